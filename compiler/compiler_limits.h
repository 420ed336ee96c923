// The compiler's limits, each with its reason. A source that exceeds one is
// refused with an error at the offending place, never a crash. (The name is
// not `limits.h`: this folder is on the include path, and would hide the C
// header of that name.)
#ifndef VESK_COMPILER_LIMITS_H
#define VESK_COMPILER_LIMITS_H

#include <cstddef>

namespace vesk {

// How deep a syntax tree may be. The parser counts one level for each
// construct nested in another (parentheses, a `let` body, an operand, a
// pattern argument, a type argument) and one for each link of a chain it
// builds in a loop (each `::` written, each operand of a left-associative
// operator, each parameter of `fun`; the elements of a list literal and of
// a sequence, below), because the passes after it (typing, pattern
// compilation, translation) walk the tree recursively. 2000 levels are more than
// hand-written code reaches. Measured at this depth: the parser needs less
// than 2 MB of stack in every build (its recursive paths keep small frames),
// and every pass of the release and debug builds stays within the usual
// 8 MB. With the sanitizers, frames are several times larger and typing and
// translation overflow 8 MB near this depth, so veskcomp and the front
// end's fuzz target run them on a larger stack (large_stack.h).
constexpr int max_nesting = 2000;

// The elements of a list literal and the expressions of a sequence count
// one level for every ten: a data table or generated code holds lists and
// sequences thousands long, flat to their writer, and refusing them for
// nesting would be wrong. The passes after the parser recurse down the nest
// of `::` or `;` they make, so such a chain takes them up to ten times
// deeper than 2000 levels elsewhere; measured in the sanitizer build, a
// chain of twice the 20,000 elements that this allows compiles well within
// the compiler's large stack.
constexpr size_t chain_elements_per_level = 10;

// Pattern matching: the decision tree of one match shares every subproblem
// it meets twice, which keeps or-patterns and wildcards from multiplying
// it, but unrelated columns tested against many rows can still make it grow
// with the product of their cases. The work of building one tree is
// bounded: each subproblem counts its rows times its columns, plus
// `match_node_work` for the node it makes (which emission lays out). A
// match past the bound is refused; within it, a tree takes at most a few
// seconds to build and emit in a debug build.
constexpr size_t max_match_work = 2000000;
constexpr size_t match_node_work = 100;

// Types: operations on them (unification, instantiation, generalisation)
// refuse a type nested deeper than `max_type_depth` or visiting more than
// `max_type_walk` parts. Types that share parts can be exponentially large
// (`let p x = (x, x)` applied n times) and are walked as trees; no program
// a person writes comes near either bound.
constexpr int max_type_depth = 10000;
constexpr size_t max_type_walk = 1000000;

// A type in a message is cut after this many bytes or this depth, since it
// may be exponentially large.
constexpr size_t max_printed_type_length = 2000;
constexpr int max_printed_type_depth = 200;

// A compiled interface: the types it holds are nested at most this deep (a
// corrupted file must not exhaust the stack), and one written out whole (a
// type sharing parts) may have at most this many parts.
constexpr int max_interface_type_depth = 2000;
constexpr size_t max_interface_type_parts = 10000000;

// Exhaustiveness and unused cases are decided on pattern matrices, which
// alternatives can multiply exponentially: past this many cells of the
// matrices examined a match is left unchecked, with a warning. A match of
// two thousand constant cases stays within it (its check examines about
// four million cells: each case is compared with those above it).
constexpr size_t max_pattern_check_work = 5000000;

} // namespace vesk

#endif
