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

/* A start and length that lie inside the string s, or Invalid_argument with
 * the primitive's name: the byte range is trusted nowhere below. */
void check_range(value s, value start, value length, const char *primitive);

#endif
