// Type inference: completes the tree of a file as syntax.h describes (types
// on every expression and pattern, names resolved, constructors rewritten)
// and adds its definitions to the environment's own signature.
//
// Polymorphism is let-polymorphism with levels: the checker's level is the
// number of enclosing `let`s being typed; a variable made at a deeper level
// than the `let` being closed is generalised there when the bound
// expression is a value, and otherwise lowered to the `let`'s level (weak).
#ifndef VESK_COMPILER_TYPING_H
#define VESK_COMPILER_TYPING_H

#include "env.h"

namespace vesk {

struct TypingOptions {
  bool warn_unused = false; // -W: unused variables
  // The file's interface when it is an implementation that has one.
  const Signature *interface = nullptr;
  // Standard modules that could not be opened (missing, or of another
  // format), for the hint of an unknown name.
  std::vector<std::string> missing_standard;
  // Set when the library directory has a module of the file's name, which
  // the file's own definitions take the place of: the hint of an unknown
  // name says so.
  bool hides_library_module = false;
};

// Types every phrase of `unit` in order. An error ends it (CompileError).
void type_unit(Env &env, Unit &unit, const TypingOptions &options);

} // namespace vesk

#endif
