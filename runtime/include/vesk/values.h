/* Values: the one 32-bit word that every datum of a program is.
 *
 *   low bit 1   a tagged integer: n is stored as 2n+1 (31 bits, two's complement)
 *   low bit 0   the address of the first field of a block; the header is the
 *               word just before it
 *
 * Header word: bits 0-7 tag, bits 8-9 colour, bits 10-31 size in words.
 *
 *   tag 0..250  structured block, fields are values (constructors, tuples, arrays)
 *   251         closure: field 0 code address, field 1 environment
 *   252         abstract: raw words owned by primitives (natural numbers)
 *   253         string: bytes, then padding whose last byte is 4*size-1-length
 *   254         float: a double in host byte order (2 words, 4-byte aligned)
 *   255         finalised: field 0 the index of a finalisation routine, rest raw
 *
 * Blocks of size 0 are never allocated: the atom of tag t, the address just
 * after entry t of the static header table first_atoms, stands for every
 * zero-size block of tag t (unit, false, [] are atom 0; true is atom 1).
 *
 * The process is 64-bit but every address that can be stored in a value
 * lives in an arena mapped below 4 GB, so pointer <-> value is a cast.
 * This header is C99 and C++. */
#ifndef VESK_VALUES_H
#define VESK_VALUES_H

#include <stdint.h>
#include <string.h>
#include "config.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t value;
typedef uint32_t header_t;
typedef uint32_t mlsize_t;
typedef uint32_t tag_t;
typedef uint32_t color_t;

/* Integers */
#define Is_int(v) (((v) & 1) != 0)
#define Is_block(v) (((v) & 1) == 0)
#define Val_int(n) ((value)(((uint32_t)(int32_t)(n) << 1) + 1u))
#define Int_val(v) ((int32_t)(v) >> 1)
#define Max_int 1073741823
#define Min_int (-1073741824)

/* Pointer <-> value. Only arena addresses (below 4 GB) may be converted. */
#define Val_ptr(p) ((value)(uintptr_t)(p))
#define Ptr_val(v) ((value *)(uintptr_t)(v))
#define Bytes_val(v) ((unsigned char *)(uintptr_t)(v))

/* Headers */
#define Color_white 0u
#define Color_gray 0x100u
#define Color_blue 0x200u
#define Color_black 0x300u
#define Make_header(size, color, tag) \
  ((header_t)(((uint32_t)(size) << 10) + (uint32_t)(color) + (uint32_t)(tag)))
#define Tag_hd(hd) ((tag_t)((hd) & 0xFF))
#define Color_hd(hd) ((color_t)((hd) & 0x300))
#define Size_hd(hd) ((mlsize_t)((hd) >> 10))
#define With_color_hd(hd, color) (((hd) & ~0x300u) | (color))

#define Hd_val(v) (Ptr_val(v)[-1])
#define Hp_val(v) (Ptr_val(v) - 1)   /* address of the header word */
#define Val_hp(hp) (Val_ptr((value *)(hp) + 1))
#define Tag_val(v) Tag_hd(Hd_val(v))
#define Size_val(v) Size_hd(Hd_val(v))
#define Color_val(v) Color_hd(Hd_val(v))
#define Field(v, i) (Ptr_val(v)[i])

/* Tags */
#define No_scan_tag 252
#define Closure_tag 251
#define Abstract_tag 252
#define String_tag 253
#define Double_tag 254
#define Final_tag 255

/* Atoms */
extern header_t *first_atoms;   /* 256 headers, in the arena */
#define Atom(t) (Val_ptr(first_atoms + (t) + 1))
#define Is_atom(v) ((v) >= Atom(0) && (v) <= Atom(255))

/* Fixed values */
#define Val_unit Atom(0)
#define Val_false Atom(0)
#define Val_true Atom(1)
#define Val_bool(b) ((b) ? Val_true : Val_false)
#define Bool_val(v) (Tag_val(v) != 0)
#define Val_emptylist Atom(0)

/* The young test: young_start < v < young_end. */
extern char *young_start, *young_end, *young_ptr;
#define Is_young(v) \
  ((char *)(uintptr_t)(v) > young_start && (char *)(uintptr_t)(v) < young_end)

/* The major-heap test: one subtraction, one unsigned compare that stands for
 * both bounds, one shift and one byte load. heap_span is heap_end -
 * heap_start. */
extern char *heap_start, *heap_end;
extern uint32_t heap_span;
extern unsigned char *page_table;
static inline int Is_in_heap(value v)
{
  uint32_t off = v - (uint32_t)(uintptr_t)heap_start;
  return off < heap_span && page_table[off >> Page_log];
}
/* A pointer that leads to an atom or into one of the heaps (the most
 * frequent first). */
#define Is_known_block(v) (Is_young(v) || Is_in_heap(v) || Is_atom(v))

/* Strings */
#define String_val(v) ((char *)(uintptr_t)(v))
static inline mlsize_t string_length(value s)
{
  mlsize_t bytes = Size_val(s) * 4;
  return bytes - 1 - Bytes_val(s)[bytes - 1];
}
#define Max_string_length 16777211u

/* Floats: 8 bytes, only 4-aligned, so they are copied in and out. */
static inline double Double_val(value v)
{
  double d;
  memcpy(&d, Ptr_val(v), sizeof d);
  return d;
}
static inline void Store_double_val(value v, double d)
{
  memcpy(Ptr_val(v), &d, sizeof d);
}
#define Double_wosize 2

/* Closures */
#define Code_val(v) Field(v, 0)
#define Env_val(v) Field(v, 1)

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(value) == 4, "a value is one 32-bit word");
static_assert(Make_header(Max_block_size, Color_black, 255) == 0xFFFFFFFFu,
              "the largest header fills the word without wrapping");
static_assert(Val_int(Max_int) == 0x7FFFFFFFu, "largest integer");
static_assert(Val_int(Min_int) == 0x80000001u, "smallest integer");
static_assert(sizeof(double) == 2 * sizeof(value), "a float is two words");
#endif

#endif
