/* Division of a 32-bit word by a small even constant, by multiplication:
 * what the interpreter does for CONST_U8 k, PUSH, GET_LOCAL_n, DIV_INT or
 * MOD_INT, where the rewriting at load time sees the divisor.
 *
 * The integer k is the word 2k+1, and the instructions divide the word n
 * (acc - 1) by the word 2k with C's truncation. |n| / 2k is (|n| / 2) / k,
 * and |n| / 2 lies below 2^31; for numerators below 2^N, with l =
 * ceil(log2 k) and m = ceil(2^(N+l) / k), floor(x * m / 2^(N+l)) =
 * floor(x / k) (m k - 2^(N+l) < k <= 2^l), so one 64-bit multiplication
 * and a shift give the quotient. */
#ifndef VESK_DIVIDE_H
#define VESK_DIVIDE_H

#include <stdint.h>

/* The largest k a CONST_U8 word holds: 2k+1 <= 255. */
#define Max_small_divisor 127

struct divisor_magic {
  uint64_t multiplier;
  unsigned shift;
};

struct divisor_magic_table {
  struct divisor_magic of[Max_small_divisor + 1];
};

constexpr divisor_magic_table make_divisor_magic(void)
{
  divisor_magic_table t{};
  for (unsigned k = 1; k <= Max_small_divisor; k++) {
    unsigned l = 0;
    while ((1u << l) < k) l++;
    unsigned shift = 31 + l;
    t.of[k].multiplier = ((uint64_t)1 << shift) / k + (((uint64_t)1 << shift) % k != 0);
    t.of[k].shift = shift;
  }
  return t;
}
inline constexpr divisor_magic_table divisor_magic = make_divisor_magic();

/* n / 2k, truncated toward zero, for 1 <= k <= Max_small_divisor. */
static inline int32_t divide_by_twice(int32_t n, unsigned k)
{
  uint32_t magnitude = n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
  const struct divisor_magic d = divisor_magic.of[k];
  uint32_t q = (uint32_t)(((uint64_t)(magnitude >> 1) * d.multiplier) >> d.shift);
  return n < 0 ? (int32_t)(0u - q) : (int32_t)q;
}

#endif
