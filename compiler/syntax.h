// The syntax tree of implementations (.ml) and interfaces (.mli), as the parser
// builds it and the type checker completes it.
//
// The parser knows nothing of scope: every name is a `Name` (an optional module
// and a base name), a bare name in a pattern is a variable and an application
// is an application. The type checker then resolves in place:
//   - Expr::Ident naming a constructor becomes Expr::Construct, and
//     Expr::Apply of such a name to an argument becomes Expr::Construct with
//     the argument unpacked (n arguments for an n-ary constructor);
//   - Pattern::Var naming a constant constructor becomes Pattern::Construct;
//   - every Expr and Pattern gets its `type`; every Ident its `value` (a
//     global or primitive) or its `local` (the binding's variable);
//     every label its `label`, every constructor its `constr`.
// Later passes read only the completed tree. Nodes live in the Arena of the
// compilation unit and are freed with it.
#ifndef VESK_COMPILER_SYNTAX_H
#define VESK_COMPILER_SYNTAX_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <vector>

#include "source.h"

namespace vesk {

struct Type;
struct ValueDesc;
struct ConstructorDesc;
struct LabelDesc;
struct TypeDecl;

// A possibly qualified name: `m__x` is {module "m", name "x"}; `x` has an
// empty module. Operators keep their text as the name (`+`, `::`, `[]`, `()`).
struct Name {
  std::string module;
  std::string name;
  Location loc;
};

// Base of every node kind, so that one arena owns them all.
struct Node {
  virtual ~Node() = default;
};

// Owns the nodes of one compilation unit (syntax trees and types alike).
// Nodes are carved from large blocks and destroyed, last made first, with
// the arena: a compilation makes hundreds of thousands of small nodes, and
// one allocation each, with the page faults of its scattered memory, was
// a large part of its time. The blocks ask the system for huge pages.
class Arena {
public:
  Arena() = default;
  Arena(const Arena &) = delete;
  Arena &operator=(const Arena &) = delete;
  ~Arena();

  template <class T, class... Args> T *make(Args &&...args)
  {
    static_assert(std::is_base_of_v<Node, T> && alignof(T) <= alignof(std::max_align_t));
    T *raw = new (allocate(sizeof(T))) T(std::forward<Args>(args)...);
    nodes_.push_back(raw);
    return raw;
  }

private:
  void *allocate(size_t size)
  {
    size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (size > left_)
      new_block();
    void *p = next_;
    next_ += size;
    left_ -= size;
    return p;
  }
  void new_block();

  std::vector<void *> blocks_;
  unsigned char *next_ = nullptr;
  size_t left_ = 0;
  std::vector<Node *> nodes_; // in the order made
};

// ---- type expressions, as written ----

struct TypeExpr : Node {
  enum class Kind {
    Var,    // 'a: `name` without the quote
    Constr, // (args) name: `constr`, `args`
    Arrow,  // args[0] -> args[1]
    Tuple,  // args[0] * ... * args[n-1], n >= 2
  };
  Kind kind;
  Location loc;
  std::string name;
  Name constr;
  std::vector<TypeExpr *> args;
};

// ---- constants ----

struct Constant {
  enum class Kind { Int, Char, Float, String };
  Kind kind = Kind::Int;
  int32_t int_value = 0; // Int (already within 31 bits) and Char (0..255)
  double float_value = 0;
  std::string string_value; // String: the bytes after escapes
};

// ---- patterns ----

struct Variable; // a local binding, created by the type checker

struct Pattern : Node {
  enum class Kind {
    Any,        // _
    Var,        // x: `var_name`; typing sets `var`
    Alias,      // p as x: `sub[0]`, `var_name`; typing sets `var`
    Constant,   // `constant`
    Tuple,      // `sub`, n >= 2
    Construct,  // C, C p, C (p1, ..., pn): `constr_name`, `sub` (the arguments:
                // as written by the parser, one pattern or none; after typing,
                // exactly the constructor's arity), typing sets `constr`
    Record,     // {f = p; ...}: `labels[i]` with `sub[i]`; typing sets `label_descs`
    Or,         // sub[0] | sub[1]
    Constraint, // (sub[0] : type_expr)
  };
  Kind kind;
  Location loc;
  std::string var_name;
  Constant constant;
  Name constr_name;
  std::vector<Name> labels;
  std::vector<Pattern *> sub;
  TypeExpr *type_expr = nullptr;

  // Completed by the type checker.
  Type *type = nullptr;
  Variable *var = nullptr;
  ConstructorDesc *constr = nullptr;
  std::vector<LabelDesc *> label_descs;
};

// ---- expressions ----

struct Expr;

struct Case {
  Pattern *pattern = nullptr;
  Expr *guard = nullptr; // `when e`, or null
  Expr *body = nullptr;
};

struct Binding {
  Pattern *pattern = nullptr; // `let f x = e` has the pattern f, and e wrapped in Function
  Expr *expr = nullptr;
};

struct Expr : Node {
  enum class Kind {
    Constant,   // `constant`
    Ident,      // `name`; typing sets `value` or `local` (or rewrites to Construct)
    Construct,  // made by typing only: `constr`, `args` (exactly its arity)
    Apply,      // args[0] applied to args[1..n], n >= 1 (the function first)
    Tuple,      // `args`, n >= 2
    Vector,     // [| args |]
    Record,     // {labels[i] = args[i]; ...}
    RecordWith, // {args[0] with labels[i] = args[i+1]; ...}
    Field,      // args[0].labels[0]
    SetField,   // args[0].labels[0] <- args[1]
    Sequence,   // args[0]; args[1]
    If,         // if args[0] then args[1] [else args[2]]: 2 or 3 args
    While,      // while args[0] do args[1] done
    For,        // for var_name = args[0] to|downto args[1] do args[2] done; typing sets `var`
    Let,        // let [rec] bindings in args[0]
    Function,   // function cases; `fun p1 p2 -> e` is Function [p1 -> Function [p2 -> e]]
    Match,      // match args[0] with cases
    Try,        // try args[0] with cases
    Constraint, // (args[0] : type_expr)
    And,        // args[0] && args[1]
    Or,         // args[0] || args[1]
  };
  Kind kind;
  Location loc;
  Constant constant;
  Name name;
  std::vector<Expr *> args;
  std::vector<Name> labels;
  std::vector<Binding> bindings;
  std::vector<Case> cases;
  bool rec = false;          // Let
  bool downto = false;       // For
  std::string var_name;      // For
  TypeExpr *type_expr = nullptr;

  // Completed by the type checker.
  Type *type = nullptr;
  ValueDesc *value = nullptr;  // Ident of a global or primitive
  Variable *local = nullptr;   // Ident of a local; For's loop variable in `var`
  Variable *var = nullptr;     // For
  ConstructorDesc *constr = nullptr;
  std::vector<LabelDesc *> label_descs; // Record, RecordWith, Field, SetField
};

// A local binding: a variable of a pattern, a `for` index. Identity is the
// pointer; `name` is for messages and for the inferred interface.
struct Variable : Node {
  std::string name;
  Location loc;
  Type *type = nullptr;
  bool used = false; // for the unused-variable warning (-W)
  // Set when the binding is a top-level definition of the module: the value
  // is then the global `global` names, not a local. Each top-level binding
  // has its own ValueDesc, even when it shadows an earlier one of the name.
  ValueDesc *global = nullptr;
};

// ---- definitions ----

struct ConstructorDef {
  std::string name;
  Location loc;
  // `C of t1 * t2` has two arguments; `C of (t1 * t2)` one, a tuple type.
  std::vector<TypeExpr *> args;
};

struct LabelDef {
  std::string name;
  Location loc;
  bool mutable_ = false;
  TypeExpr *type = nullptr;
};

struct TypeDef {
  enum class Kind { Abstract, Variant, Record, Abbrev };
  Kind kind = Kind::Abstract;
  std::string name;
  Location loc;
  std::vector<std::string> params; // 'a 'b without the quotes
  std::vector<ConstructorDef> constructors;
  std::vector<LabelDef> labels;
  TypeExpr *abbrev = nullptr;
  TypeDecl *decl = nullptr; // completed by the type checker
};

struct ExceptionDef {
  std::string name;
  Location loc;
  std::vector<TypeExpr *> args;
  ConstructorDesc *constr = nullptr; // completed by the type checker
};

struct ValueDecl { // in an interface: value x : t
  std::string name;
  Location loc;
  TypeExpr *type = nullptr;
};

struct Phrase : Node {
  enum class Kind {
    Let,       // implementation: let [rec] bindings
    Expr,      // implementation: an expression evaluated for its effects (args... `expr`)
    Value,     // interface: value decls
    Type,      // type defs (mutually recursive)
    Exception, // exception defs
    External,  // external name : type = "prim"
    Open,      // #open "module"
    Close,     // #close "module"
    Ident,     // #ident "text" (recorded only)
  };
  Kind kind;
  Location loc;
  bool rec = false;
  std::vector<Binding> bindings;
  Expr *expr = nullptr;
  std::vector<ValueDecl> values;
  std::vector<TypeDef> types;
  std::vector<ExceptionDef> exceptions;
  std::string text;            // Open, Close, Ident: the string; External: the primitive's name
  ValueDecl external;          // External: the name and type
  ValueDesc *external_desc = nullptr; // completed by the type checker
};

// A whole file; the parser makes it in the unit's arena.
struct Unit : Node {
  bool interface = false; // .mli
  std::string module;     // the file's base name
  const SourceFile *file = nullptr;
  std::vector<Phrase *> phrases;
};

} // namespace vesk

#endif
