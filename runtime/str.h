/* Byte strings (the layout is in vesk/values.h): the comparison kernel shared
 * by polymorphic comparison and the string primitives, and the range check
 * of every primitive that takes a start and a length in a string. */
#ifndef VESK_STR_H
#define VESK_STR_H

#include <stdint.h>
#include <string.h>

#include "vesk/values.h"

/* The index of the lowest nonzero byte of a difference of two words loaded
 * from memory: the first byte at which they differ, as the host is
 * little-endian (the byte at the lowest address is the low byte). */
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte is the low byte");
static inline mlsize_t first_nonzero_byte(uint64_t d)
{
  return (mlsize_t)__builtin_ctzll(d) / 8;
}

static inline uint64_t load8(const unsigned char *p)
{
  uint64_t x;
  memcpy(&x, p, 8);
  return x;
}

static inline uint32_t load4(const unsigned char *p)
{
  uint32_t x;
  memcpy(&x, p, 4);
  return x;
}

/* The number of leading bytes on which the strings s1 and s2 agree, at most
 * n, which is no more than the length of either. No byte loop: eight bytes
 * at a time, and the last eight (or four) bytes below n read once more as a
 * word that may overlap bytes already found equal, which add nothing to the
 * difference. Under four bytes, the word of four at the start is read with
 * the bytes from n on masked off: a string's block is whole words, so that
 * word lies inside both blocks. Allocates nothing. */
static inline mlsize_t common_prefix_length(value s1, value s2, mlsize_t n)
{
  const unsigned char *p = Bytes_val(s1), *q = Bytes_val(s2);
  if (n >= 8) {
    for (mlsize_t i = 0; i + 8 <= n; i += 8) {
      uint64_t d = load8(p + i) ^ load8(q + i);
      if (d != 0) return i + first_nonzero_byte(d);
    }
    uint64_t d = load8(p + n - 8) ^ load8(q + n - 8);
    return d != 0 ? n - 8 + first_nonzero_byte(d) : n;
  }
  if (n >= 4) {
    uint32_t d = load4(p) ^ load4(q);
    if (d != 0) return first_nonzero_byte(d);
    d = load4(p + n - 4) ^ load4(q + n - 4);
    return d != 0 ? n - 4 + first_nonzero_byte(d) : n;
  }
  uint32_t d = (load4(p) ^ load4(q)) & (((uint32_t)1 << (8 * n)) - 1);
  return d != 0 ? first_nonzero_byte(d) : n;
}

/* compare_strings' result, untagged: -1 or 1 at the first byte that
 * differs (as unsigned numbers), -2 when s1 is a proper prefix of s2, 2
 * when s2 is one of s1, 0 when they are equal. Never allocates, collects or
 * raises. */
static inline int32_t string_order(value s1, value s2)
{
  mlsize_t l1 = string_length(s1), l2 = string_length(s2);
  mlsize_t shorter = l1 < l2 ? l1 : l2;
  mlsize_t i = common_prefix_length(s1, s2, shorter);
  if (i < shorter) return Bytes_val(s1)[i] < Bytes_val(s2)[i] ? -1 : 1;
  int32_t longer = (int32_t)(l1 - l2); /* lengths are below 2^24 */
  return longer == 0 ? 0 : longer < 0 ? -2 : 2;
}

/* For equality alone: nonzero when two strings differ. Strings of different
 * lengths need no look at their bytes. */
static inline int32_t string_inequality(value a, value b)
{
  mlsize_t la = string_length(a);
  if (la != string_length(b)) return 1;
  return common_prefix_length(a, b, la) != la;
}

/* Whether the integers start and length name a range of bytes inside the
 * string s. A negative start or length, taken as unsigned 32 bits, is at
 * least 2^32 - 2^30, past the length of any string: the end of the range
 * summed in 64 bits (where it cannot wrap) is then one compare that refuses
 * them too. */
static inline bool range_inside(value s, value start, value length)
{
  uint64_t end = (uint64_t)(uint32_t)Int_val(start) + (uint32_t)Int_val(length);
  return end <= string_length(s);
}

/* A start and length that lie inside the string s, or Invalid_argument with
 * the primitive's name: the byte range is trusted nowhere below. */
void check_range(value s, value start, value length, const char *primitive);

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

/* blit_string's work: len bytes of src from src_start copied to dst from
 * dst_start as a memory move (overlapping ranges of one string come out
 * right), when both ranges lie inside their strings; false, and nothing
 * copied, otherwise. Neither allocates nor raises, so that the interpreter
 * may run it without calling out. */
static inline bool blit_inside(value src, value src_start, value dst, value dst_start, value len)
{
  if (!range_inside(src, src_start, len) || !range_inside(dst, dst_start, len)) return false;
  /* Checked, so none is negative: taken unsigned, they need no widening. */
  move_bytes(String_val(dst) + (uint32_t)Int_val(dst_start),
             String_val(src) + (uint32_t)Int_val(src_start), (uint32_t)Int_val(len));
  return true;
}

#endif
