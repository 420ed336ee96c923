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

#include <functional>
#include <string>
#include <utility>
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


// ---- operations on types (types.cpp) ----
//
// Types are made in the Arena of the compilation; none of these functions
// prints or throws CompileError: unification reports a failure with Clash,
// and the caller words the message.

Type *new_var(Arena &arena, int level);
Type *new_arrow(Arena &arena, Type *arg, Type *result);
Type *new_tuple(Arena &arena, std::vector<Type *> items);
Type *new_constr(Arena &arena, TypeDecl *decl, std::vector<Type *> args = {});

// Thrown by unify when the two types cannot be made equal.
struct Clash {
  bool occurs = false; // a variable would occur in its own binding (a recursive type)
};

// Thrown by any operation below that would visit more parts of a type, or
// go deeper into one, than compiler_limits.h allows: types that share parts
// can be exponentially large, and the checker must end with a diagnostic
// rather than run out of time or stack.
struct TypeTooLarge {};

// Makes `a` and `b` equal by binding variables, expanding abbreviations
// only where the heads differ. A bound variable lowers the levels of the
// variables of its binding to its own (so that generalisation stays sound).
void unify(Arena &arena, Type *a, Type *b);

// Expands abbreviations at the head of `t` until it is not one.
Type *expand_head(Arena &arena, Type *t);

// Instantiation: a copy in which every generic variable is replaced by a
// fresh one at `level`; the rest of the type is shared. One Instance
// shares its substitution across several calls (a constructor's arguments
// and result; a record's fields).
class Instance {
public:
  Instance(Arena &arena, int level) : arena_(arena), level_(level) {}
  Type *operator()(Type *t);

private:
  Arena &arena_;
  int level_;
  std::vector<std::pair<Type *, Type *>> map_;
};
Type *instance(Arena &arena, Type *scheme, int level);

// Marks the variables of `t` whose level is above `level` as generic.
void generalize(Type *t, int level);
// Lowers the level of every variable of `t` to at most `level` (a type
// that stays monomorphic: its variables belong to the enclosing let).
void lower_levels(Type *t, int level);
// Whether `t` has a variable that is not generic (a weak one, at top level).
bool has_weak_variable(Type *t);
// Whether `t` mentions `decl` (through arguments, not expansions).
bool mentions(Type *t, const TypeDecl *decl);
// A copy of `t` with each variable of `from` replaced by the type at the
// same index of `to` (a type definition's body applied to arguments).
Type *substitute(Arena &arena, Type *t, const std::vector<Type *> &from,
                 const std::vector<Type *> &to);

// Prints types as the programmer writes them: `'a list`, `(int, string)
// hashtbl__t`, `int -> int -> int`, `(int -> int) -> int`, `int * string`.
// Variables are named 'a, 'b, ... in order of appearance, across every type
// printed by one printer (so that two types of one message agree). With
// `keep_names` a variable written by the programmer keeps its name (the
// parameters of a type definition, a constraint's 'expr in a message);
// with `mark_weak`, non-generic variables print as '_a. `is_visible` says
// whether the unqualified name of a type denotes that type where the
// message is read; when it does not, the name is printed qualified.
class TypePrinter {
public:
  explicit TypePrinter(bool mark_weak = false, bool keep_names = false)
      : mark_weak_(mark_weak), keep_names_(keep_names)
  {
  }
  std::function<bool(const TypeDecl *)> is_visible;
  // `precedence`: 0 where an arrow may stand, 1 a tuple, 2 only an atom.
  std::string print(Type *t, int precedence = 0);
  // The name of a type constructor as this printer writes it.
  std::string decl_name(const TypeDecl *decl);
  // Names the variables of `t` in order of appearance without printing it,
  // so that a type definition's parameters come first.
  void name_variables(Type *t);

private:
  void print(Type *t, int precedence, std::string &out, int depth);
  std::string var_name(Type *var);
  bool mark_weak_;
  bool keep_names_;
  std::vector<std::pair<Type *, std::string>> names_;
  int next_ = 0;
};

// ---- the predefined types and constructors ----
//
// In every scope, unqualified, in no module (module ""): int char string
// float unit bool list vect exn, the constructors (), false, true, [], ::.
struct Predefined {
  TypeDecl *int_, *char_, *string_, *float_, *unit, *bool_, *list, *vect, *exn;
  ConstructorDesc *unit_value, *false_, *true_, *nil, *cons;
  std::vector<TypeDecl *> types; // all of them, for lookup by name
  Type *int_type, *char_type, *string_type, *float_type, *unit_type, *bool_type, *exn_type;
};
const Predefined &predefined();

} // namespace vesk

#endif
