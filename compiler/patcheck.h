// Warnings on typed patterns: a match that is not exhaustive (with an
// example of a value it misses) and a case that can never be reached.
//
// Both questions are usefulness over pattern matrices: a row is useless
// when no value matched by it escapes the rows above it, and a match is
// exhaustive when the wildcard is useless after all its cases. A case with
// a guard may fail, so it does not count for the cases below it nor for
// exhaustiveness.
#ifndef VESK_COMPILER_PATCHECK_H
#define VESK_COMPILER_PATCHECK_H

#include "syntax.h"

namespace vesk {

// The cases of a `match`, `function` or `fun` at `where`.
void check_cases(const std::vector<Case> &cases, Location where);
// The pattern of a `let` binding.
void check_binding(Pattern *pattern);

} // namespace vesk

#endif
