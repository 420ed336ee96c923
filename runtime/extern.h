/* Marshalled values: the stream formats and the writers' sharing table.
 *
 * Image format (written by extern_val, read by intern_val):
 *   magic (4 bytes), n the number of image words (4 bytes), both most
 *   significant byte first; then, if n = 0, the value itself (an integer, or
 *   an atom coded tag*4+2) as a 4-byte word, else the n words of the image.
 *   The image is the blocks reachable from the value, each once, header then
 *   fields as in memory, in breadth-first order from the root (which comes
 *   first). A field of a structured block is an integer (unchanged), the
 *   byte offset from the image's start to another block's first field (low
 *   bits 00), or an atom (tag*4+2). String and float contents are bytes as
 *   in memory; header colours carry no meaning.
 *   The magic gives the image's word size and byte order; this system writes
 *   only 32-bit little-endian images and reads all four kinds.
 *
 * Compact format (written by extern_compact_val, read by intern_val):
 *   magic, the number of blocks, the words the value takes in a 32-bit heap
 *   and in a 64-bit heap (4 bytes each, most significant first), then the
 *   value as a depth-first sequence of one-byte codes with operands
 *   (see externcp.cpp); a shared block is coded as the distance back to its
 *   number.
 *
 * The sharing table maps a block's address to the word that stands for it
 * (its offset in the image, or its number in the compact format). Open
 * addressing with linear probing, starting at (address >> 2) modulo the
 * size; kept at most half full by doubling. Its memory is outside the heap
 * and is released by the writer, also when the writer raises. */
#ifndef VESK_EXTERN_H
#define VESK_EXTERN_H

#include <stdint.h>

#include "vesk/values.h"

#define Intern_magic_32_big 0x8495A6B9u
#define Intern_magic_32_little 0x8495A6BAu
#define Intern_magic_64_big 0x8495A6BBu
#define Intern_magic_64_little 0x8495A6BCu
#define Compact_magic 0x8495A6BDu

/* The code of an atom in an image: tag*4+2 (low bits 10). */
#define Atom_code(tag) ((value)(tag) * 4 + 2)

struct extern_entry {
  value obj;      /* the block's address; 0 for an empty entry */
  uint32_t data;  /* the word that stands for it */
};

extern struct extern_entry *extern_table;
extern uint32_t extern_table_size, extern_table_used;

/* A table of the initial size, every entry empty. Raises out of memory. */
void alloc_extern_table(void);
/* Releases the table, if there is one. */
void free_extern_table(void);
/* The entry of v, or the empty entry where v goes; doubles the table first
 * when it is half full. Raises out of memory. */
struct extern_entry *extern_table_find(value v);
/* Fills the empty entry found for v. */
static inline void extern_table_record(struct extern_entry *entry, value v, uint32_t data)
{
  entry->obj = v;
  entry->data = data;
  extern_table_used++;
}

#endif
