/* Structural comparison of values, the walker behind the seven comparison
 * primitives (compare, equal, ..., greaterequal in vesk/prims.h). */
#ifndef VESK_COMPARE_H
#define VESK_COMPARE_H

#include <stdint.h>

#include "vesk/values.h"

/* Negative if a comes first, 0 if a and b are structurally equal, positive
 * otherwise; the magnitude is a difference (of integers, tags, sizes, bytes),
 * not a normalised -1/0/1. The walk goes depth first, fields in order, and
 * stops at the first difference.
 *
 * Raises invalid_argument with "equal: functional value" when it meets two
 * distinct closures, with "equal: abstract value" for two distinct abstract
 * or finalised blocks, and out of memory when the pending work of a walk
 * exceeds Max_walk_depth entries (two equal cyclic values). Allocates in the
 * collected heaps only to raise, so it never collects otherwise. */
int32_t compare_val(value a, value b);

/* Integers, and an integer against a pointer (half its address): the
 * difference of the arithmetic halves, which cannot overflow 32 bits. */
static inline int32_t half_difference(value a, value b)
{
  return ((int32_t)a >> 1) - ((int32_t)b >> 1);
}

/* The result of the compare primitive for a difference: saturated into the
 * 31-bit range so that its sign survives the encoding. */
static inline value compare_result(int32_t r)
{
  if (r > Max_int) r = Max_int;
  if (r < Min_int) r = Min_int;
  return Val_int(r);
}

/* compare_result(half_difference(a, b)) for two integers, from their
 * words: the words' difference is twice the integers', and it overflows 32
 * bits exactly when the integers' difference lies outside the 31-bit range,
 * where the result saturates. */
static inline value compare_ints(value a, value b)
{
  int32_t twice;
  if (__builtin_sub_overflow((int32_t)a, (int32_t)b, &twice))
    return (int32_t)a > (int32_t)b ? Val_int(Max_int) : Val_int(Min_int);
  return (value)twice + 1;
}

#endif
