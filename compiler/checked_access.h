// Bounds-checked accesses to strings and vectors, compiled in line.
//
// `s.[i]`, `v.(i)` and their stores are the library's `nth_char`,
// `vect_item`, `set_nth_char` and `vect_assign`, `%` externals whose
// terms test the position against the length and then make the unchecked
// access, so that the common access costs a few instructions where a call
// of a library function would cost a dozen.
#ifndef VESK_COMPILER_CHECKED_ACCESS_H
#define VESK_COMPILER_CHECKED_ACCESS_H

#include <vector>

#include "lambda.h"

namespace vesk {

// Whether e is an integer constant of 0 or more.
bool is_natural(const Lam *e);

// Whether e cannot be negative: an integer constant of 0 or more, or a for
// loop's variable counted from one.
bool known_non_negative(const Lam *e);

// The term of the unchecked access `access_op` (STRING_GET, STRING_SET,
// VECTOR_GET or VECTOR_SET) applied to `args` (the string or vector, the
// position, and for a store the value), preceded by the test 0 <= position
// < length, which runs `failure` (a raise) when it fails. The arguments are
// evaluated once each, last first, as those of any call, before the test.
Lam *checked_access(LamBuilder &b, int access_op, const std::vector<Lam *> &args, Lam *failure);

} // namespace vesk

#endif
