// The compiler's limits, each with its reason. A source that exceeds one is
// refused with an error at the offending place, never a crash. (The name is
// not `limits.h`: this folder is on the include path, and would hide the C
// header of that name.)
#ifndef VESK_COMPILER_LIMITS_H
#define VESK_COMPILER_LIMITS_H

namespace vesk {

// How deep a syntax tree may be. The parser counts one level for each
// construct nested in another (parentheses, a `let` body, an operand, a
// pattern argument, a type argument) and one for each link of a chain it
// builds in a loop (each `::` of a list literal, each operand of a
// left-associative operator, each `;` of a sequence, each parameter of
// `fun`), because the passes after it (typing, pattern compilation,
// translation) walk the tree recursively. 2000 levels are more than
// hand-written code reaches. Measured at this depth: the parser needs less
// than 2 MB of stack in every build (its recursive paths keep small frames),
// and every pass of the release and debug builds stays within the usual
// 8 MB. With the sanitizers, frames are several times larger and typing and
// translation overflow 8 MB near this depth, so code that runs them on deep
// input in such a build gives them a larger stack (the front end's fuzz
// target runs on 256 MB).
constexpr int max_nesting = 2000;

} // namespace vesk

#endif
