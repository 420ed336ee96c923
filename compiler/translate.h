// Translation: a completed implementation (syntax.h after typing) becomes an
// intermediate unit (lambda.h).
//
// Each top-level value is one of the unit's named slots, set when its
// phrase runs; an `external` costs nothing until it is used, where it becomes
// its instructions or its primitive call (or a closure when it is not
// applied to all its arguments). A call of one of the unit's own small
// functions with all its arguments is its body (inline.h). Comparisons use the integer or string
// instructions where the argument type is int, char or string, physical
// equality for types whose values are all constant constructors, and the
// run-time's comparison otherwise.
#ifndef VESK_COMPILER_TRANSLATE_H
#define VESK_COMPILER_TRANSLATE_H

#include <set>
#include <string>
#include <vector>

#include "lambda.h"
#include "types.h"

namespace vesk {

struct TranslateOptions {
  // The exceptions that the unit's interface declares, in order: the unit
  // defines them (its implementation does not declare them again).
  std::vector<std::string> interface_exceptions;
  // The values that the interface declares with `value`: an `external` of
  // the implementation that defines one also makes it a global, a closure
  // over the primitive, for the modules that use it.
  std::set<std::string> interface_values;
};

// Throws CompileError (after printing it) on what the machine cannot do
// (a `let rec` whose right-hand side is neither a function nor a
// constructor, tuple or record).
LUnit translate_unit(LamBuilder &b, const Unit &unit, const TranslateOptions &options);

} // namespace vesk

#endif
