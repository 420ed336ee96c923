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

#endif
