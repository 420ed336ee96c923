// The intermediate form: what translation makes of a typed unit and what
// emission turns into bytecode.
//
// A term is a tree of Lam nodes over variables (LVar, identity by pointer).
// Every name is resolved: a local is an LVar, a global is a GlobalRef (this
// unit's own slot, or another module's value by name), an exception's tag is
// an ExnRef the linker fills in. Patterns are gone: matching is made of
// Switch, If and the static exits Catch/Exit, and pattern variables are
// bound by Let to access paths (Field of Field of a variable).
//
// Static exits: `Catch(body, ids, handlers)` runs body; an `Exit(ids[i])`
// anywhere in body's tail positions (never under a Function, a Try or in the
// middle of an expression) leaves body and runs handlers[i], with the locals
// that were bound when the Catch was entered. A handler may exit so to
// another handler of its Catch (never, through others, back to itself).
// Pattern matching uses them to share a case's action between the leaves of
// the decision tree that reach it, and a subtree between the branches that
// continue with it.
//
// Closures need no list of free variables: the machine's closure keeps the
// whole environment of the code that makes it, so a Function sees every
// variable in scope where it stands.
#ifndef VESK_COMPILER_LAMBDA_H
#define VESK_COMPILER_LAMBDA_H

#include <cstdint>
#include <string>
#include <vector>

#include "syntax.h"

namespace vesk {

// A MakeBlock has at most this many fields: MAKE_BLOCK pops all but one
// without a stack check, and the machine guarantees 256 free words only.
// Translation makes a larger tuple, record or vector empty and fills it.
constexpr size_t max_block_fields = 200;

struct LVar : Node {
  std::string name; // for listings only
  int id = 0;       // unique within a unit, for listings
  // A for loop's variable whose lower bound is a constant of 0 or more:
  // never negative in the body, so a checked access at it tests the length
  // only.
  bool non_negative = false;
};

// A constant as the data section will hold it, or an immediate.
struct SConst : Node {
  enum class Kind { Int, Float, String, Atom, Block };
  Kind kind = Kind::Int;
  int32_t int_value = 0;   // Int (31-bit)
  double float_value = 0;  // Float
  std::string text;        // String
  int tag = 0;             // Atom, Block (0..250, never an exception)
  std::vector<SConst *> fields; // Block
};

// A global slot: this unit's own slots[own], or the last slot that module
// `module` gave to `name`.
struct GlobalRef {
  int own = -1;
  std::string module, name;
};

// The tag of a constructor: a constant for variants, linked for exceptions
// (this unit's exceptions[own], or (module, name)).
struct TagRef {
  int tag = 0;
  bool exception = false;
  int own = -1;
  std::string module, name;
};

// An operation on evaluated arguments. Arguments are evaluated right to
// left; the first ends in the accumulator and the others are on the
// argument stack, first on top, which is the machine's convention for
// every instruction and primitive call.
struct LPrim {
  enum class Kind {
    Instr,          // `opcode`, with `operand` when it takes a byte (FLOAT_OP, MAKE_DUMMY)
    Field,          // GET_FIELD operand
    SetField,       // SET_FIELD operand (args: block, value)
    MakeBlock,      // a block of tag `tag` with the arguments as fields
    CCall,          // the run-time primitive `name`
    GetGlobal,      // `global`
    SetGlobal,      // `global` <- args[0]; the result is unit
    GlobalSlot,     // the run-time's slot `operand` (1..18)
    ExceptionNames, // the linker's table of exception names
    Raise,
    Identity,
  };
  Kind kind = Kind::Instr;
  int opcode = 0;
  int operand = 0;
  std::string name;
  TagRef tag;
  GlobalRef global;
};

struct Lam : Node {
  enum class Kind {
    Var,      // var
    Const,    // constant
    Function, // params (the first taken by the call, the others by TAKE_ARG), body = args[0]
    Apply,    // args[0] applied to args[1..]
    Let,      // let var = args[0] in args[1]
    LetRec,   // let rec params[i] = args[i] in args.back(); each value a Function or a MakeBlock
    Prim,     // prim applied to args
    Seq,      // args[0]; args[1]
    If,       // if args[0] then args[1] else args[2]
    Switch,   // on args[0]: keys[i] -> cases[i], else fallback (null: a key always matches)
    Catch,    // args[0], with Exit(exit_ids[i]) continuing at args[i + 1]
    Exit,     // exit_id
    Try,      // try args[0] with var -> args[1]
    While,    // while args[0] do args[1]
    For,      // for var = args[0] to|downto args[1] do args[2]
  };
  Kind kind = Kind::Const;
  Location loc;
  LVar *var = nullptr;
  SConst *constant = nullptr;
  std::vector<LVar *> params;
  std::vector<Lam *> args;
  LPrim prim;
  // Switch: on the tag of a block or atom (on_tag), else on an integer.
  bool on_tag = false;
  std::vector<TagRef> keys;
  std::vector<Lam *> cases;
  Lam *fallback = nullptr;
  int exit_id = 0;            // Exit
  std::vector<int> exit_ids;  // Catch
  bool downto = false;
};

// What translation hands to emission for one implementation.
struct LUnit {
  std::string module;
  std::string source_file;
  std::vector<Lam *> phrases;          // the module's initialisation, in order
  std::vector<std::string> slot_names; // the named slots, own slot i is slot_names[i]
  std::vector<std::string> exceptions; // defined by the unit, in order
};

// Builds the terms of one unit in its arena.
class LamBuilder {
public:
  explicit LamBuilder(Arena &arena) : arena_(arena) {}
  Arena &arena() { return arena_; }

  LVar *var(const std::string &name);
  SConst *int_const(int32_t n);
  SConst *atom(int tag);

  // A node of `kind` with no fields set: the caller fills them.
  Lam *node(Lam::Kind kind);
  Lam *var(LVar *v);
  Lam *constant(SConst *c);
  Lam *integer(int32_t n) { return constant(int_const(n)); }
  Lam *unit() { return constant(atom(0)); }
  Lam *function(std::vector<LVar *> params, Lam *body);
  Lam *apply(Lam *fn, std::vector<Lam *> args);
  Lam *let(LVar *v, Lam *value, Lam *body);
  Lam *prim(LPrim prim, std::vector<Lam *> args);
  Lam *instr(int opcode, std::vector<Lam *> args);
  Lam *field(int index, Lam *block);
  Lam *seq(Lam *a, Lam *b);
  Lam *if_(Lam *cond, Lam *then_, Lam *else_);
  Lam *exit(int id);
  Lam *catch_(Lam *body, std::vector<int> ids, std::vector<Lam *> handlers);
  int new_exit() { return next_exit_++; }

private:
  Arena &arena_;
  int next_var_ = 0;
  int next_exit_ = 0;
};

// A readable listing of a term, one construct per line (for tests and
// debugging).
std::string format_lambda(const Lam *term);

} // namespace vesk

#endif
