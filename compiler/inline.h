// Calls of a unit's own small functions replaced by their bodies.
//
// A top-level `let f = fun x y -> e` of a unit sets f's slot once, and a
// later definition of the name is a new slot, so a call of that slot with
// as many arguments as f has parameters can run e in place of the call.
// Only bodies made of variables, constants, applications, operations,
// sequences, `let` and `if`, and at most a few dozen nodes, are taken:
// nothing in them binds a closure, a handler or a static exit, so a copy
// can stand anywhere.
#ifndef VESK_COMPILER_INLINE_H
#define VESK_COMPILER_INLINE_H

#include <vector>

#include "lambda.h"

namespace vesk {

// Whether a call of the function `fn` (a Function) may be replaced by its body.
bool inlinable(const Lam *fn);

// The body of `fn` (inlinable) applied to `args`, one for each parameter:
// an argument that is a variable or a constant stands for its parameter,
// the others are bound by `let`, evaluated as the call would, last first.
Lam *inline_call(LamBuilder &b, const Lam *fn, const std::vector<Lam *> &args);

} // namespace vesk

#endif
