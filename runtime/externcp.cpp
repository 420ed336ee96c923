/* Writing a value in the compact format.
 *
 * Header: magic, the number of blocks, the words the value takes in a
 * 32-bit heap and in a 64-bit heap (headers included), all 4 bytes most
 * significant first. The counts are known only at the end, so the whole
 * stream is built in memory, the header filled in last, and sent with one
 * block transfer: the channel need not seek (pipes, appending descriptors,
 * earlier bytes on the same descriptor are all fine), and a value that
 * cannot be written sends nothing.
 *
 * Items, one code byte each, then operands most significant byte first:
 *   00 int8, 01 int16, 02 int32     an integer outside 0..63
 *   03                              an integer of more than 32 bits (never
 *                                   written; refused by the reader)
 *   04 u8, 05 u16, 06 u32           a block met before, as the distance
 *                                   back from the next number to its own
 *   08 header                       a block (or an atom) that fits no short
 *                                   code, then its fields' items
 *   09 u8 len, 0A u32 len           a string, then its bytes
 *   0B 8 bytes                      a float, most significant byte first
 *   20 + len                        a string of 0..31 bytes, then its bytes
 *   40 + n                          the integer n, 0..63
 *   80 + 16*size + tag              a block of tag 0..15 and size 0..7 (size
 *                                   0: the atom), then its fields' items
 *   07 and 0C..1F are not defined.
 * Every block of size 1 or more is numbered from 0 when it is first met,
 * before its fields; blocks are met depth-first, fields left to right.
 *
 * The walk keeps the fields still to be written on an explicit stack
 * outside the heap, so deep values cannot exhaust the C stack. */
#include <string.h>

#include "extern.h"
#include "raise_guard.h"
#include "walk_stack.h"
#include "vesk/fail.h"
#include "vesk/io.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

namespace {

/* Fields still to be written: remaining fields from next on. */
struct pending_fields {
  const value *next;
  uint32_t remaining;
};

}  // namespace

/* ---- Writer state (globals, so that the raise guard's clean-up sees it) ---- */

static uint32_t obj_counter;  /* blocks numbered so far */
static uint32_t size_32, size_64;
static walk_stack<pending_fields> extern_stack;
static unsigned char *compact_bytes;  /* the stream being built, header first */
static size_t compact_size;           /* bytes allocated */
static size_t compact_pos;            /* bytes used */

static void release_compact_buffers(void)
{
  free_extern_table();
  extern_stack.release();
  stat_free(compact_bytes);
  compact_bytes = nullptr;
}

/* Room for n more bytes, by doubling. Raises out of memory. */
static void reserve_bytes(size_t n)
{
  while (compact_size - compact_pos < n) {
    compact_size *= 2;
    compact_bytes = (unsigned char *)stat_resize(compact_bytes, compact_size);
  }
}

static void put_byte(unsigned char byte)
{
  reserve_bytes(1);
  compact_bytes[compact_pos++] = byte;
}

static void put_bytes(const void *p, size_t n)
{
  reserve_bytes(n);
  memcpy(compact_bytes + compact_pos, p, n);
  compact_pos += n;
}

/* The word w at byte offset at of the stream, most significant byte first. */
static void store_word(size_t at, uint32_t w)
{
  for (int i = 0; i < 4; i++) compact_bytes[at + i] = (unsigned char)(w >> (24 - 8 * i));
}

/* Raises out of memory, also when the value is deeper than the stack's
 * bound. */
static void push_fields(const value *first, uint32_t count)
{
  if (!extern_stack.push({first, count})) raise_out_of_memory();
}

/* The code byte, then the low bits of n, most significant byte first. */
static void output_number(unsigned code, uint32_t n, int bits)
{
  put_byte((unsigned char)code);
  for (int shift = bits - 8; shift >= 0; shift -= 8) put_byte((unsigned char)(n >> shift));
}

static void emit_integer(int32_t n)
{
  if (n >= 0 && n <= 63)
    put_byte((unsigned char)(0x40 + n));
  else if (n >= -128 && n <= 127)
    output_number(0x00, (uint32_t)n, 8);
  else if (n >= -32768 && n <= 32767)
    output_number(0x01, (uint32_t)n, 16);
  else
    output_number(0x02, (uint32_t)n, 32);
}

static void emit_string(value s)
{
  mlsize_t len = string_length(s);
  if (len <= 31)
    put_byte((unsigned char)(0x20 + len));
  else if (len <= 255)
    output_number(0x09, len, 8);
  else
    output_number(0x0A, len, 32);
  put_bytes(Bytes_val(s), len);
  size_32 += 1 + (len + 4) / 4;
  size_64 += 1 + (len + 8) / 8;
}

static void emit_float(value f)
{
  uint64_t bits;
  memcpy(&bits, Ptr_val(f), 8);
  put_byte(0x0B);
  for (int shift = 56; shift >= 0; shift -= 8) put_byte((unsigned char)(bits >> shift));
  size_32 += 1 + Double_wosize;
  size_64 += 2;
}

/* Codes one value; a new structured block's fields are left on the stack.
 * Raises invalid_argument for closures, abstract and finalised blocks and
 * pointers to no known block. */
static void emit_compact(value v)
{
  if (Is_int(v)) return emit_integer(Int_val(v));
  if (!Is_known_block(v)) invalid_argument("output_compact_value: abstract value");
  header_t hd = Hd_val(v);
  mlsize_t size = Size_hd(hd);
  tag_t tag = Tag_hd(hd);
  if (size == 0) {
    if (tag <= 15)
      put_byte((unsigned char)(0x80 + tag));
    else
      output_number(0x08, hd, 32);
    return;
  }
  struct extern_entry *entry = extern_table_find(v);
  if (entry->obj == v) {
    uint32_t distance = obj_counter - entry->data;
    if (distance <= 255)
      output_number(0x04, distance, 8);
    else if (distance <= 65535)
      output_number(0x05, distance, 16);
    else
      output_number(0x06, distance, 32);
    return;
  }
  extern_table_record(entry, v, obj_counter++);
  switch (tag) {
  case Closure_tag: invalid_argument("output_compact_value: functional value");
  case Abstract_tag:
  case Final_tag: invalid_argument("output_compact_value: abstract value");
  case String_tag: return emit_string(v);
  case Double_tag: return emit_float(v);
  default:
    if (tag <= 15 && size <= 7)
      put_byte((unsigned char)(0x80 + 16 * size + tag));
    else
      output_number(0x08, hd, 32);
    size_32 += 1 + size;
    size_64 += 1 + size;
    push_fields(&Field(v, 0), size);
  }
}

/* The whole value, depth-first; the last field of a block leaves the stack
 * before it is written, so that lists do not deepen it. */
static void emit_value(value v)
{
  push_fields(&v, 1);
  while (!extern_stack.empty()) {
    pending_fields &top = extern_stack.top();
    value field = *top.next++;
    if (--top.remaining == 0) extern_stack.pop();
    emit_compact(field);
  }
}

/* Never allocates in the heap; raises (see emit_compact, and the channel's
 * system errors), releasing its buffers first. Writes to the channel only
 * once the whole stream is built. */
value extern_compact_val(value vchannel, value v)
{
  struct channel *channel = Channel_val(vchannel);
  struct raise_guard guard;
  Begin_raise_guard(guard, release_compact_buffers());
  compact_size = Extern_initial_words * 4;
  compact_bytes = (unsigned char *)stat_alloc(compact_size);
  compact_pos = 16;
  extern_stack.init();
  alloc_extern_table();
  obj_counter = size_32 = size_64 = 0;
  emit_value(v);
  store_word(0, Compact_magic);
  store_word(4, obj_counter);
  store_word(8, size_32);
  store_word(12, size_64);
  putblock(channel, compact_bytes, compact_pos);
  release_compact_buffers();
  End_raise_guard(guard);
  return Val_unit;
}
