/* Byte strings (the layout is in vesk/values.h): the comparison kernel shared
 * by polymorphic comparison and the string primitives, and the range check
 * of every primitive that takes a start and a length in a string. */
#ifndef VESK_STR_H
#define VESK_STR_H

#include <stdint.h>
#include <string.h>

#include "vesk/values.h"

/* The number of leading bytes on which p and q agree, at most n. Eight bytes
 * at a time, then four, while they agree; in the first word that differs,
 * the lowest differing byte of the little-endian load is the first in
 * memory. Never reads beyond n bytes of either. Allocates nothing. */
static inline mlsize_t common_prefix_length(const unsigned char *p, const unsigned char *q,
                                            mlsize_t n)
{
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "words are loaded little-endian");
  mlsize_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    memcpy(&x, p + i, 8);
    memcpy(&y, q + i, 8);
    if (x != y) return i + (mlsize_t)__builtin_ctzll(x ^ y) / 8;
  }
  if (i + 4 <= n) {
    uint32_t x, y;
    memcpy(&x, p + i, 4);
    memcpy(&y, q + i, 4);
    if (x != y) return i + (mlsize_t)__builtin_ctz(x ^ y) / 8;
    i += 4;
  }
  while (i < n && p[i] == q[i]) i++;
  return i;
}

/* A start and length that lie inside the string s, or Invalid_argument with
 * the primitive's name: the byte range is trusted nowhere below. */
void check_range(value s, value start, value length, const char *primitive);

#endif
