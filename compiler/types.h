// Types, and the descriptions of what names denote: values, constructors,
// record labels, type constructors. The type checker creates them (from
// source or from compiled interfaces); code generation reads them.
//
// A type variable is a Type of kind Var; unification binds it by setting
// `link`, and every reader goes through `repr` first. Levels implement
// let-polymorphism: a variable whose level is `generic_level` is quantified
// (in a ValueDesc's scheme); other variables belong to the innermost `let`
// whose level they carry. A weak variable is an unquantified variable left in
// a top-level value's type (the value restriction).
#ifndef VESK_COMPILER_TYPES_H
#define VESK_COMPILER_TYPES_H

#include <string>
#include <vector>

#include "syntax.h"

namespace vesk {

constexpr int generic_level = 1 << 30;

struct Type : Node {
  enum class Kind {
    Var,    // `link` when bound; else `level` and an optional source `name`
    Arrow,  // args[0] -> args[1]
    Tuple,  // args, n >= 2
    Constr, // (args) decl
  };
  Kind kind = Kind::Var;
  Type *link = nullptr;
  int level = 0;
  std::string name;        // 'a as written, for printing; may be empty
  TypeDecl *decl = nullptr;
  std::vector<Type *> args;
};

// Follows the links of bound variables.
inline Type *repr(Type *t)
{
  while (t->kind == Type::Kind::Var && t->link)
    t = t->link;
  return t;
}

struct ConstructorDesc;
struct LabelDesc;

// A type constructor: a predefined type, a variant, a record, an
// abbreviation or an abstract type.
struct TypeDecl : Node {
  enum class Kind { Abstract, Variant, Record, Abbrev };
  Kind kind = Kind::Abstract;
  std::string module; // the defining module ("" for the predefined types)
  std::string name;
  Location loc;
  std::vector<Type *> params;                // variables, in order
  std::vector<ConstructorDesc *> constructors; // Variant: in declaration order
  std::vector<LabelDesc *> labels;             // Record: in declaration order
  Type *abbrev = nullptr;                      // Abbrev: the body, over `params`
};

// A constructor of a variant type, or an exception.
//
// Representation: constructor k of a variant (numbered in declaration
// order, constant and non-constant together) is the atom of tag k when
// `arity` is 0, else a block of tag k with `arity` fields. An exception is
// the same with the exception's tag, which the linker assigns: code refers
// to it by (module, name).
struct ConstructorDesc : Node {
  std::string module;
  std::string name;
  Location loc;
  int tag = 0;      // variants only
  int arity = 0;    // number of arguments (fields)
  bool exception = false;
  TypeDecl *decl = nullptr;     // the variant's type; null for exceptions
  std::vector<Type *> args;     // argument types, over decl->params
  Type *result = nullptr;       // the constructed type, over decl->params (exn for exceptions)
};

// A record label. Records are blocks of tag 0 with fields in declaration order.
struct LabelDesc : Node {
  std::string module;
  std::string name;
  Location loc;
  int index = 0;
  bool mutable_ = false;
  TypeDecl *decl = nullptr; // the record type; decl->labels.size() fields
  Type *type = nullptr;     // the field's type, over decl->params
};

// A value defined at the top of a module, or a primitive bound by `external`.
struct ValueDesc : Node {
  enum class Kind {
    Global,    // a global slot, named (module, name) until the linker numbers it
    Primitive, // `external`: `prim` is the run-time primitive's name, or a
               // `%` operation of builtins.def; `arity` is the number of
               // arrows of the declared type as written
  };
  Kind kind = Kind::Global;
  std::string module;
  std::string name;
  Location loc;
  Type *scheme = nullptr; // generalised variables at generic_level
  std::string prim;
  int arity = 0;
};

} // namespace vesk

#endif
