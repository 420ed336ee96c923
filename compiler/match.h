// Pattern-matching compilation: the cases of a `match`, `function`, `try`,
// `let` or curried `fun` become a decision tree of intermediate terms.
//
// The values matched are the roots (pure terms: variables, or fields of
// them). A case has one pattern per root. The tree tests each constructor
// tag, constant and field at most once on every path: it switches on one
// column at a time (the first that the first remaining case tests), and
// each branch goes on with the cases that the branch's outcome leaves
// possible, in their order. A leaf is `Exit(exits[i])` for the case i that
// matched (after its guard, when it has one); the caller puts the case's
// action behind that exit. No value is copied: a pattern variable is named
// by its access path from a root (fields of fields), the same on every path
// of the tree, so an action can bind its variables itself.
#ifndef VESK_COMPILER_MATCH_H
#define VESK_COMPILER_MATCH_H

#include <functional>

#include "lambda.h"
#include "types.h"

namespace vesk {

struct MatchCase {
  std::vector<Pattern *> patterns; // one per root
  bool guarded = false;
};

// A variable of a case's patterns and the path to its value.
struct PatternBinding {
  Variable *var;
  Lam *path;
  bool immutable; // every field on the path is immutable: the path may be
                  // read again later with the same result
};

// The variables that `patterns` bind, each with its path from `roots`.
std::vector<PatternBinding> pattern_bindings(LamBuilder &b, const std::vector<Pattern *> &patterns,
                                             const std::vector<Lam *> &roots);

// The decision tree. `guard(i)` is case i's guard, evaluated with its
// variables bound; `fail` is what an unmatched value runs (it may appear at
// several leaves); `tag_of` gives a constructor's tag as code names it.
// A match whose tree would pass max_match_work is an error at `where`.
Lam *compile_match(LamBuilder &b, const std::vector<Lam *> &roots,
                   const std::vector<MatchCase> &cases, const std::vector<int> &exits,
                   const std::function<Lam *(size_t)> &guard, Lam *fail,
                   const std::function<TagRef(const ConstructorDesc *)> &tag_of,
                   Location where);

} // namespace vesk

#endif
