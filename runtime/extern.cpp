/* Writing a value as an image (see extern.h), and the sharing table that
 * both writers use.
 *
 * The image is built in memory: emit copies a block to the end of the image
 * the first time it is met (its fields still the original values) and
 * records its offset; emit_all then scans the image from its start and
 * replaces each field of each structured block by what emit gives for it.
 * Since the scan follows the order in which blocks were appended, the
 * blocks come out in breadth-first order. The image and the table grow by
 * doubling; the image is sent with one block transfer. */
#include "extern.h"

#include <string.h>

#include "raise_guard.h"
#include "vesk/fail.h"
#include "vesk/io.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the image is sent in host order and labelled little-endian");

/* ---- The sharing table ---- */

struct extern_entry *extern_table;
uint32_t extern_table_size, extern_table_used;

static struct extern_entry *new_table(uint32_t size)
{
  size_t bytes = (size_t)size * sizeof(struct extern_entry);
  struct extern_entry *table = (struct extern_entry *)stat_alloc(bytes);
  memset(table, 0, bytes);
  return table;
}

void alloc_extern_table(void)
{
  extern_table = new_table(Extern_table_initial_size);
  extern_table_size = Extern_table_initial_size;
  extern_table_used = 0;
}

void free_extern_table(void)
{
  stat_free(extern_table);
  extern_table = nullptr;
}

static struct extern_entry *probe(struct extern_entry *table, uint32_t size, value v)
{
  uint32_t i = (v >> 2) % size;
  while (table[i].obj != 0 && table[i].obj != v) i = i + 1 == size ? 0 : i + 1;
  return &table[i];
}

/* A table of twice the size holding the same entries. The old table is
 * released only once the new one exists, so the clean-up of a writer that
 * runs out of memory here still finds a table to release. */
static void resize_extern_table(void)
{
  uint32_t size = extern_table_size * 2;
  struct extern_entry *table = new_table(size);
  for (uint32_t i = 0; i < extern_table_size; i++)
    if (extern_table[i].obj != 0) *probe(table, size, extern_table[i].obj) = extern_table[i];
  stat_free(extern_table);
  extern_table = table;
  extern_table_size = size;
}

struct extern_entry *extern_table_find(value v)
{
  if (2 * (uint64_t)extern_table_used >= extern_table_size) resize_extern_table();
  return probe(extern_table, extern_table_size, v);
}

/* ---- The image ---- */

static uint32_t *extern_block;  /* the image being built */
static uint32_t extern_size;    /* words allocated */
static uint32_t extern_pos;     /* words used */

static void release_extern_buffers(void)
{
  stat_free(extern_block);
  extern_block = nullptr;
  free_extern_table();
}

static void resize_result(void)
{
  extern_size *= 2;
  extern_block = (uint32_t *)stat_resize(extern_block, (size_t)extern_size * 4);
}

/* The word that stands for v in the image; appends v's block when it is met
 * for the first time. Raises invalid_argument for a pointer to no known
 * block, and out of memory. */
static uint32_t emit(value v)
{
  if (Is_int(v)) return v;
  if (!Is_known_block(v)) invalid_argument("output_value: abstract value");
  header_t hd = Hd_val(v);
  mlsize_t size = Size_hd(hd);
  if (size == 0) return Atom_code(Tag_hd(hd));
  struct extern_entry *entry = extern_table_find(v);
  if (entry->obj == v) return entry->data;
  while (extern_size <= extern_pos + size + 1) resize_result();
  extern_block[extern_pos] = hd;
  memcpy(extern_block + extern_pos + 1, Ptr_val(v), (size_t)size * 4);
  uint32_t offset = 4 * (extern_pos + 1);
  extern_table_record(entry, v, offset);
  extern_pos += size + 1;
  return offset;
}

/* Builds the whole image; returns the word that stands for v. Raises
 * invalid_argument for closures and abstract or finalised blocks. */
static uint32_t emit_all(value v)
{
  uint32_t root = emit(v);
  for (uint32_t scan = 0; scan < extern_pos;) {
    header_t hd = extern_block[scan];
    mlsize_t size = Size_hd(hd);
    switch (Tag_hd(hd)) {
    case Closure_tag: invalid_argument("output_value: functional value");
    case Abstract_tag:
    case Final_tag: invalid_argument("output_value: abstract value");
    case String_tag:
    case Double_tag: break;
    default:
      for (mlsize_t i = 1; i <= size; i++) {
        uint32_t word = emit(extern_block[scan + i]);  // emit may move the image
        extern_block[scan + i] = word;
      }
    }
    scan += size + 1;
  }
  return root;
}

/* Never allocates in the heap; raises (see emit_all, and the channel's
 * system errors), releasing its buffers first. */
value extern_val(value vchannel, value v)
{
  struct channel *channel = Channel_val(vchannel);
  struct raise_guard guard;
  Begin_raise_guard(guard, release_extern_buffers());
  extern_size = Extern_initial_words;
  extern_block = (uint32_t *)stat_alloc((size_t)extern_size * 4);
  extern_pos = 0;
  alloc_extern_table();
  uint32_t root = emit_all(v);
  free_extern_table();
  putword(channel, Intern_magic_32_little);
  putword(channel, extern_pos);
  if (extern_pos == 0)
    putword(channel, root);
  else
    putblock(channel, extern_block, (size_t)extern_pos * 4);
  release_extern_buffers();
  End_raise_guard(guard);
  return Val_unit;
}
