// Type expressions as written, and the definitions that make names: type
// definitions, exceptions, externals and the value declarations of
// interfaces. Each definition adds its names to the file's own signature.
#ifndef VESK_COMPILER_TYPEDECL_H
#define VESK_COMPILER_TYPEDECL_H

#include "env.h"

namespace vesk {

// How the variables of a type expression are read.
struct TypeVars {
  enum class Policy {
    Fixed,  // only the listed ones (a type definition's parameters)
    Shared, // a new name is added to the list at `level` (the variables of
            // a phrase's constraints, shared across the phrase)
    None,   // no variable may appear (an exception's arguments)
  };
  Policy policy = Policy::Shared;
  int level = 0;
  std::vector<std::pair<std::string, Type *>> vars;
  std::string owner; // for messages: "the type t", "the exception E"
};

// The type that `texpr` denotes. An unknown type, a wrong number of
// arguments or a variable the policy refuses is an error at its place.
Type *type_of_expression(Env &env, TypeExpr *texpr, TypeVars &vars);

// The phrases that define names. `interface` is the signature of the file's
// .mli when an implementation has one: its types (but the abstract ones)
// and exceptions are already in scope and may not be defined again. An
// abstract type is refused in an implementation.
void define_types(Env &env, Phrase &phrase, const Signature *interface, bool implementation);
void define_exceptions(Env &env, Phrase &phrase, const Signature *interface);
void define_external(Env &env, Phrase &phrase);
void declare_values(Env &env, Phrase &phrase);

// The line of `loc` (1 for a location without a file).
int line_of(Location loc);

} // namespace vesk

#endif
