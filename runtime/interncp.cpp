/* Reading a value in the compact format (codes in externcp.cpp).
 *
 * The header announces how many words the value takes in a 32-bit heap;
 * one string block of that size is allocated in the major heap and the
 * blocks are carved from it in the order they are met (depth-first, fields
 * left to right), each numbered before its fields so that later items can
 * refer back to it. The first block's header, which takes the place of the
 * big block's own header, is written only once the whole value has been
 * read: until then the big block is a valid string, whatever the channel
 * raises. The value must fill exactly the announced size.
 *
 * The depth-first walk keeps its pending fields on an explicit stack
 * outside the heap, so nesting depth is bounded by memory, not by the C
 * stack; the last field of a block is taken off the stack before it is
 * read, so that right-nested values (lists) do not deepen it. */
#include <string.h>

#include "intern.h"
#include "raise_guard.h"
#include "walk_stack.h"
#include "vesk/fail.h"
#include "vesk/memory.h"

#define Intern_bad_code "intern: undefined code"
#define Intern_bad_sharing "intern: bad shared reference"
#define Intern_size_mismatch "intern: value does not fill the announced size"

namespace {

/* Fields still to be read: remaining fields from next on. */
struct pending_fields {
  value *next;
  uint32_t remaining;
};

}  // namespace

/* ---- Reader state (globals, so that the raise guard's clean-up sees it) ---- */

static value intern_block;            /* the big block; 0 when the value is immediate */
static color_t intern_color;          /* its colour, given to every block */
static header_t intern_first_header;  /* the header of the first block, written last */
static value *intern_ptr;             /* where the next block's header goes */
static value *intern_end;             /* the end of the big block */
static value *intern_obj_table;       /* the numbered blocks */
static uint32_t intern_obj_limit;     /* entries of intern_obj_table */
static uint32_t obj_counter;          /* blocks numbered so far */
static walk_stack<pending_fields> intern_stack;

static void release_compact_buffers(void)
{
  stat_free(intern_obj_table);
  intern_obj_table = nullptr;
  intern_stack.release();
}

/* Raises out of memory. */
static void push_fields(value *first, uint32_t count)
{
  if (!intern_stack.push({first, count})) raise_out_of_memory();
}

/* count bytes, most significant first, sign-extended when asked. */
static uint32_t input_bytes(struct channel *channel, int count, int is_signed)
{
  uint32_t n = get_byte(channel);
  if (is_signed && count < 4) n = (uint32_t)(int32_t)(int8_t)n;
  for (int i = 1; i < count; i++) n = (n << 8) | get_byte(channel);
  return n;
}

/* Room for a block of size fields at intern_ptr, numbered; returns its
 * header address. The header is stored, except the first block's, which
 * is kept in intern_first_header. */
static value *carve(uint64_t size, header_t hd)
{
  if (size + 1 > (uint64_t)(intern_end - intern_ptr)) failwith(Intern_overrun);
  if (obj_counter >= intern_obj_limit) failwith("intern: more blocks than announced");
  value *hp = intern_ptr;
  if (hp == Hp_val(intern_block))
    intern_first_header = hd;
  else
    *hp = hd;
  intern_obj_table[obj_counter++] = Val_hp(hp);
  intern_ptr += size + 1;
  return hp;
}

static void read_block(mlsize_t size, tag_t tag, value *dest)
{
  if (size == 0) {
    *dest = Atom(tag);
    return;
  }
  if (!is_structured_tag(tag)) failwith(Intern_bad_header);
  value *hp = carve(size, Make_header(size, intern_color, tag));
  *dest = Val_hp(hp);
  push_fields(hp + 1, size);
}

static void read_string(struct channel *channel, uint32_t len, value *dest)
{
  uint64_t size = ((uint64_t)len + 4) / 4;
  value *hp = carve(size, Make_header(size, intern_color, String_tag));
  hp[size] = 0;
  ((unsigned char *)(hp + 1))[4 * size - 1] = (unsigned char)(4 * size - 1 - len);
  if (!really_getblock(channel, hp + 1, len)) failwith(Intern_truncated);
  *dest = Val_hp(hp);
}

/* The 8 bytes come most significant first. */
static void read_float(struct channel *channel, value *dest)
{
  value *hp = carve(Double_wosize, Make_header(Double_wosize, intern_color, Double_tag));
  unsigned char bytes[8];
  if (!really_getblock(channel, bytes, 8)) failwith(Intern_truncated);
  uint64_t bits;
  memcpy(&bits, bytes, 8);
  bits = __builtin_bswap64(bits);
  memcpy(hp + 1, &bits, 8);
  *dest = Val_hp(hp);
}

static void read_shared(uint32_t distance, value *dest)
{
  if (distance == 0 || distance > obj_counter) failwith(Intern_bad_sharing);
  *dest = intern_obj_table[obj_counter - distance];
}

/* Reads one item into *dest; a block's fields are left on the stack. */
static void read_compact(struct channel *channel, value *dest)
{
  unsigned code = get_byte(channel);
  if (code >= 0x80) return read_block((code >> 4) & 7, code & 15, dest);
  if (code >= 0x40) {
    *dest = Val_int(code - 0x40);
    return;
  }
  if (code >= 0x20) return read_string(channel, code - 0x20, dest);
  switch (code) {
  case 0x00: *dest = Val_int((int32_t)input_bytes(channel, 1, 1)); return;
  case 0x01: *dest = Val_int((int32_t)input_bytes(channel, 2, 1)); return;
  case 0x02: *dest = Val_int((int32_t)input_bytes(channel, 4, 1)); return;
  case 0x03: failwith("input_value: integer too large");
  case 0x04: return read_shared(input_bytes(channel, 1, 0), dest);
  case 0x05: return read_shared(input_bytes(channel, 2, 0), dest);
  case 0x06: return read_shared(input_bytes(channel, 4, 0), dest);
  case 0x08: {
    header_t hd = getword(channel);
    return read_block(Size_hd(hd), Tag_hd(hd), dest);
  }
  case 0x09: return read_string(channel, input_bytes(channel, 1, 0), dest);
  case 0x0A: return read_string(channel, getword(channel), dest);
  case 0x0B: return read_float(channel, dest);
  default: failwith(Intern_bad_code);
  }
}

/* The whole value, depth-first. */
static value read_value(struct channel *channel)
{
  value result;
  push_fields(&result, 1);
  while (!intern_stack.empty()) {
    pending_fields &top = intern_stack.top();
    value *dest = top.next++;
    if (--top.remaining == 0) intern_stack.pop();
    read_compact(channel, dest);
  }
  return result;
}

/* After the magic number. May raise: the format's failures, the channel's
 * exceptions, out of memory; releases its tables first. */
value intern_compact_val(struct channel *channel)
{
  uint32_t objects = getword(channel);
  uint32_t words = getword(channel);
  getword(channel);  // the size in a 64-bit heap
  intern_block = 0;
  intern_ptr = intern_end = nullptr;
  obj_counter = 0;
  value result;
  struct raise_guard guard;
  Begin_raise_guard(guard, release_compact_buffers());
  intern_stack.init();
  /* Every block takes at least two words, which bounds the table whatever
   * the header claims. */
  intern_obj_limit = objects < words / 2 ? objects : words / 2;
  intern_obj_table = (value *)stat_alloc(((size_t)intern_obj_limit + 1) * sizeof(value));
  if (words == 0) {
    result = read_value(channel);
  } else if (words == 1) {
    failwith(Intern_size_mismatch);  // a header alone: no block has size 0
  } else {
    value block = alloc_intern_block(words);
    Begin_roots1(block);
    intern_block = block;
    intern_color = Color_val(block);
    intern_ptr = Hp_val(block);
    intern_end = intern_ptr + words;
    result = read_value(channel);
    if (intern_ptr != intern_end) failwith(Intern_size_mismatch);
    *Hp_val(block) = intern_first_header;
    End_roots();
  }
  release_compact_buffers();
  End_raise_guard(guard);
  return result;
}
