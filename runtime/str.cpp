/* The string primitives: allocation, comparison, copying, filling, and the
 * printable-character test.
 *
 * The language library checks its ranges before it calls these; blit_string
 * and fill_string check them again, since a range outside the string would
 * write outside its block, and a check is two compares. */
#include "str.h"

#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

/* One bit per character code, bit c & 7 of byte c >> 3: the control codes
 * 0 to 31 are not printable, every code from 32 to 255 is (127 included). */
static const unsigned char printable_chars[32] = {
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

/* A fresh string of the given length, its bytes not initialised. A length
 * that no string can have (a negative one included) fails as an allocation
 * the heap cannot hold does, with out of memory. May collect. */
value create_string(value len)
{
  int32_t n = Int_val(len);
  if (n < 0 || (uint32_t)n > Max_string_length) raise_out_of_memory();
  return alloc_string((mlsize_t)n);
}

/* -1 or 1 at the first byte that differs (as unsigned numbers), -2 when s1
 * is a proper prefix of s2, 2 when s2 is one of s1, 0 when they are equal.
 * The interpreter's string comparison instructions call this directly, with
 * no call-out protocol: it never allocates, collects or raises. */
value compare_strings(value s1, value s2)
{
  mlsize_t l1 = string_length(s1), l2 = string_length(s2);
  mlsize_t shorter = l1 < l2 ? l1 : l2;
  mlsize_t i = common_prefix_length(s1, s2, shorter);
  if (i < shorter) return Val_int(Bytes_val(s1)[i] < Bytes_val(s2)[i] ? -1 : 1);
  int32_t longer = (int32_t)(l1 - l2); /* lengths are below 2^24 */
  return Val_int(longer == 0 ? 0 : longer < 0 ? -2 : 2);
}

/* A negative start or length, taken as unsigned 32 bits, is at least
 * 2^32 - 2^30, past the length of any string: the end of the range summed in
 * 64 bits (where it cannot wrap) is then one compare that refuses them too. */
void check_range(value s, value start, value length, const char *primitive)
{
  uint64_t end = (uint64_t)(uint32_t)Int_val(start) + (uint32_t)Int_val(length);
  if (end > string_length(s)) invalid_argument(primitive);
}

/* memmove without the library call for the few bytes that most blits move
 * (pieces of short strings): every byte is loaded before any is stored, so
 * that overlapping ranges come out as memmove leaves them. Longer ranges go
 * to memmove. */
static inline void move_bytes(char *dst, const char *src, size_t n)
{
  if (n < 4) {
    if (n == 0) return;
    char first = src[0], middle = src[n / 2], last = src[n - 1];
    dst[0] = first;
    dst[n / 2] = middle;
    dst[n - 1] = last;
  } else if (n < 8) {
    uint32_t head, tail;
    memcpy(&head, src, 4);
    memcpy(&tail, src + n - 4, 4);
    memcpy(dst, &head, 4);
    memcpy(dst + n - 4, &tail, 4);
  } else if (n <= 16) {
    uint64_t head, tail;
    memcpy(&head, src, 8);
    memcpy(&tail, src + n - 8, 8);
    memcpy(dst, &head, 8);
    memcpy(dst + n - 8, &tail, 8);
  } else {
    memmove(dst, src, n);
  }
}

/* Copies len bytes as a memory move, so overlapping ranges of one string are
 * copied correctly. */
value blit_string(value src, value src_start, value dst, value dst_start, value len)
{
  check_range(src, src_start, len, "blit_string");
  check_range(dst, dst_start, len, "blit_string");
  /* Checked, so none is negative: taken unsigned, they need no widening. */
  move_bytes(String_val(dst) + (uint32_t)Int_val(dst_start),
             String_val(src) + (uint32_t)Int_val(src_start), (uint32_t)Int_val(len));
  return Val_unit;
}

/* Stores the low 8 bits of c into len bytes from start. */
value fill_string(value s, value start, value len, value c)
{
  check_range(s, start, len, "fill_string");
  memset(String_val(s) + Int_val(start), (unsigned char)Int_val(c), (size_t)Int_val(len));
  return Val_unit;
}

/* The code is taken modulo 256, so that no argument reads outside the table. */
value is_printable(value c)
{
  unsigned code = (unsigned)Int_val(c) & 0xFF;
  return Val_bool((printable_chars[code >> 3] >> (code & 7)) & 1);
}
