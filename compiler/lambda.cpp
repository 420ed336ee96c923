// Construction and listing of intermediate terms.
#include "lambda.h"

#include "opcodes.h"

namespace vesk {

// Ids count up from 0 in the order of creation. Names may repeat, and a listing tells two
// variables `x` apart as `x/0` and `x/3`.
LVar *LamBuilder::var(const std::string &name)
{
  LVar *v = arena_.make<LVar>();
  v->name = name;
  v->id = next_var_++;
  return v;
}

// The value is stored as given: keeping it within 31 bits is up to the caller.
SConst *LamBuilder::int_const(int32_t n)
{
  SConst *c = arena_.make<SConst>();
  c->kind = SConst::Kind::Int;
  c->int_value = n;
  return c;
}

SConst *LamBuilder::atom(int tag)
{
  SConst *c = arena_.make<SConst>();
  c->kind = SConst::Kind::Atom;
  c->tag = tag;
  return c;
}

Lam *LamBuilder::node(Lam::Kind kind)
{
  Lam *l = arena_.make<Lam>();
  l->kind = kind;
  return l;
}

// Each use of a variable gets a node of its own; what the uses share is the LVar, whose address
// says which variable is meant.
Lam *LamBuilder::var(LVar *v)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Var;
  l->var = v;
  return l;
}

Lam *LamBuilder::constant(SConst *c)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Const;
  l->constant = c;
  return l;
}

Lam *LamBuilder::function(std::vector<LVar *> params, Lam *body)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Function;
  l->params = std::move(params);
  l->args = {body};
  return l;
}

// The function goes first, so argument i of the call is args[i + 1] of the node. format_lambda
// lists the children in that same order.
Lam *LamBuilder::apply(Lam *fn, std::vector<Lam *> args)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Apply;
  l->args.push_back(fn);
  l->args.insert(l->args.end(), args.begin(), args.end());
  return l;
}

Lam *LamBuilder::let(LVar *v, Lam *value, Lam *body)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Let;
  l->var = v;
  l->args = {value, body};
  return l;
}

Lam *LamBuilder::prim(LPrim prim, std::vector<Lam *> args)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Prim;
  l->prim = std::move(prim);
  l->args = std::move(args);
  return l;
}

// The operand stays 0. An instruction that takes a byte, such as FLOAT_OP, has to go through prim
// with an LPrim whose operand the caller has set.
Lam *LamBuilder::instr(int opcode, std::vector<Lam *> args)
{
  LPrim p;
  p.kind = LPrim::Kind::Instr;
  p.opcode = opcode;
  return prim(std::move(p), std::move(args));
}

// Calls nest to make an access path: with v holding ((a, b), c), b is field(1, field(0, v)).
Lam *LamBuilder::field(int index, Lam *block)
{
  LPrim p;
  p.kind = LPrim::Kind::Field;
  p.operand = index;
  return prim(std::move(p), {block});
}

Lam *LamBuilder::seq(Lam *a, Lam *b)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Seq;
  l->args = {a, b};
  return l;
}

Lam *LamBuilder::if_(Lam *cond, Lam *then_, Lam *else_)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::If;
  l->args = {cond, then_, else_};
  return l;
}

// The id should come from new_exit and be listed by a Catch around this node; nothing here checks
// that.
Lam *LamBuilder::exit(int id)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Exit;
  l->exit_id = id;
  return l;
}

// `ids` and `handlers` run in parallel and must have the same length. With ids {4, 7}, an Exit 7
// continues at handlers[1], which is stored as args[2] because the body takes args[0].
Lam *LamBuilder::catch_(Lam *body, std::vector<int> ids, std::vector<Lam *> handlers)
{
  Lam *l = arena_.make<Lam>();
  l->kind = Lam::Kind::Catch;
  l->exit_ids = std::move(ids);
  l->args = {body};
  l->args.insert(l->args.end(), handlers.begin(), handlers.end());
  return l;
}

// ---- listing ----

static const char *const opcode_names[] = {
#define Vesk_opcode_name(name, operands) #name,
    OPCODES(Vesk_opcode_name)
#undef Vesk_opcode_name
};

// The order of the tests matters: `tag` means something only for a variant, and the module and
// name only for an exception that is not the unit's own.
static std::string tag_text(const TagRef &t)
{
  if (!t.exception) return std::to_string(t.tag);
  if (t.own >= 0) return "exn#" + std::to_string(t.own);
  return t.module + "__" + t.name;
}

static std::string global_text(const GlobalRef &g)
{
  if (g.own >= 0) return "slot#" + std::to_string(g.own);
  return g.module + "__" + g.name;
}

static std::string const_text(const SConst *c)
{
  switch (c->kind) {
  case SConst::Kind::Int: return std::to_string(c->int_value);
  case SConst::Kind::Float: return std::to_string(c->float_value);
  case SConst::Kind::String: return "\"" + c->text + "\"";
  case SConst::Kind::Atom: return "[" + std::to_string(c->tag) + "]";
  // Fields are printed recursively, each after a space: a block of tag 0 holding the integer 1 and
  // the atom 0 gives `[0: 1 [0]]`.
  case SConst::Kind::Block: {
    std::string s = "[" + std::to_string(c->tag) + ":";
    for (SConst *f : c->fields) s += " " + const_text(f);
    return s + "]";
  }
  }
  return "?";
}

static std::string var_text(const LVar *v) { return v->name + "/" + std::to_string(v->id); }

static std::string prim_text(const LPrim &p)
{
  switch (p.kind) {
  case LPrim::Kind::Instr:
    // The opcode is used directly as an index, so it must be one that OPCODES lists. Among the
    // instructions only FLOAT_OP shows its operand.
    return p.opcode == FLOAT_OP ? "FLOAT_OP " + std::to_string(p.operand) : opcode_names[p.opcode];
  case LPrim::Kind::Field: return "field " + std::to_string(p.operand);
  case LPrim::Kind::SetField: return "setfield " + std::to_string(p.operand);
  case LPrim::Kind::MakeBlock: return "block " + tag_text(p.tag);
  case LPrim::Kind::CCall: return "ccall " + p.name;
  case LPrim::Kind::GetGlobal: return "global " + global_text(p.global);
  case LPrim::Kind::SetGlobal: return "setglobal " + global_text(p.global);
  case LPrim::Kind::GlobalSlot: return "slot " + std::to_string(p.operand);
  case LPrim::Kind::ExceptionNames: return "exception_names";
  case LPrim::Kind::Raise: return "raise";
  case LPrim::Kind::Identity: return "id";
  }
  return "?";
}

// Appends the term to `out`, indented by two spaces per level. A kind that ends in `break` goes on
// to list all its args one level deeper; one that ends in `return` is a leaf or has already listed
// its parts. A new kind with children must therefore break, or list them itself.
static void list(const Lam *t, int depth, std::string &out)
{
  out.append(2 * depth, ' ');
  auto children = [&](size_t from) {
    for (size_t i = from; i < t->args.size(); i++) list(t->args[i], depth + 1, out);
  };
  switch (t->kind) {
  case Lam::Kind::Var: out += var_text(t->var) + "\n"; return;
  case Lam::Kind::Const: out += const_text(t->constant) + "\n"; return;
  case Lam::Kind::Function:
    out += "fun";
    for (LVar *p : t->params) out += " " + var_text(p);
    out += "\n";
    break;
  case Lam::Kind::Apply: out += "apply\n"; break;
  case Lam::Kind::Let: out += "let " + var_text(t->var) + "\n"; break;
  // The names stand in the order of the children below: child i is the value of the i-th name, and
  // the last child is the body.
  case Lam::Kind::LetRec:
    out += "letrec";
    for (LVar *p : t->params) out += " " + var_text(p);
    out += "\n";
    break;
  case Lam::Kind::Prim: out += prim_text(t->prim) + "\n"; break;
  case Lam::Kind::Seq: out += "seq\n"; break;
  case Lam::Kind::If: out += "if\n"; break;
  // The cases are held outside args, so the common listing of children would miss them. The
  // subject and the `case` labels stand one level deeper than the switch, and each action two
  // levels deeper.
  case Lam::Kind::Switch:
    out += t->on_tag ? "switch tag\n" : "switch int\n";
    list(t->args[0], depth + 1, out);
    for (size_t i = 0; i < t->keys.size(); i++) {
      out.append(2 * depth + 2, ' ');
      out += "case " + tag_text(t->keys[i]) + ":\n";
      list(t->cases[i], depth + 2, out);
    }
    // Without a fallback no `else:` appears, which in a listing means that one of the keys always
    // matches.
    if (t->fallback) {
      out.append(2 * depth + 2, ' ');
      out += "else:\n";
      list(t->fallback, depth + 2, out);
    }
    return;
  // The first child listed is the body, and the handlers follow in the order of the ids on this
  // line.
  case Lam::Kind::Catch:
    out += "catch";
    for (int id : t->exit_ids) out += " " + std::to_string(id);
    out += "\n";
    break;
  case Lam::Kind::Exit: out += "exit " + std::to_string(t->exit_id) + "\n"; return;
  case Lam::Kind::Try: out += "try " + var_text(t->var) + "\n"; break;
  case Lam::Kind::While: out += "while\n"; break;
  case Lam::Kind::For: out += std::string(t->downto ? "fordown " : "for ") + var_text(t->var) + "\n"; break;
  }
  children(0);
}

// The term must not be null. The result ends with a newline; `let x = 1 in x` gives the line `let
// x/0` and then, indented, `1` and `x/0`.
std::string format_lambda(const Lam *term)
{
  std::string out;
  list(term, 0, out);
  return out;
}

} // namespace vesk
