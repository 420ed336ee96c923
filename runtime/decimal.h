/* "%d", the most frequent integer format (every integer shown or made a
 * string), written without the C library's formatting: the digits are
 * counted first, so that they go straight into their string. Shared by
 * format_int and the interpreter's handler that formats in line. */
#ifndef VESK_DECIMAL_H
#define VESK_DECIMAL_H

#include <stdint.h>
#include <string.h>

#include "vesk/values.h"

/* The text of "%d" as the first word of a string's block: the two bytes,
 * then the padding (a 0, and the count 1 of the bytes before it). Only the
 * two-byte string "%d" has a block of one word that holds it. */
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte is the low byte");
inline constexpr uint32_t percent_d_word = '%' | 'd' << 8 | 1u << 24;

/* Whether the string fmt is "%d". */
static inline bool is_percent_d(value fmt)
{
  return Size_val(fmt) == 1 && Field(fmt, 0) == percent_d_word;
}

/* The bytes of n in decimal, its sign included. */
static inline mlsize_t decimal_length(int32_t n)
{
  uint32_t u = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
  mlsize_t len = n < 0 ? 2 : 1;
  for (uint32_t bound = 10; u >= bound; bound *= 10) {
    len++;
    if (bound == 1000000000u) break; /* 10^10 does not fit in 32 bits */
  }
  return len;
}

/* The decimal digits of 0 to 99, two for each, so that the writing divides
 * once for every two digits. */
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/* Writes the decimal_length(n) bytes of n so that they end at end. */
static inline void write_decimal(char *end, int32_t n)
{
  uint32_t u = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
  char *p = end;
  for (; u >= 100; u /= 100) {
    p -= 2;
    memcpy(p, digit_pairs + 2 * (u % 100), 2);
  }
  if (u >= 10) {
    p -= 2;
    memcpy(p, digit_pairs + 2 * u, 2);
  } else {
    *--p = (char)('0' + u);
  }
  if (n < 0) *--p = '-';
}

#endif
