// Translation of typed units to intermediate terms (see translate.h).
#include "translate.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>

#include "checked_access.h"
#include "string_ops.h"
#include "inline.h"
#include "match.h"
#include "opcodes.h"

namespace vesk {

namespace {

// Turns the typed syntax tree of one unit into intermediate terms, one term for each phrase that
// runs code, together with the unit's slot names and exception names. A first walk counts how
// often each local is read; a second translates the phrases in order, and the tables it fills
// (slots, own exceptions, inlinable functions) serve the phrases after. Expressions go through one
// recursive switch, while patterns in matches, functions, handlers and lets meet in one matching
// routine that binds a clause's variables before its guard and body are translated. Primitive
// applications become single instructions where the name and the operand type allow, and C calls
// otherwise.
enum class Builtin {
#define BUILTIN(id, name, arity) b_##id,
#include "builtins.def"
#undef BUILTIN
};

const std::unordered_map<std::string, Builtin> &builtins()
{
  // The include expands to one entry for each builtin, so the enum above and this table come from
  // the same list and cannot disagree. The table is built at the first call and kept.
  static const std::unordered_map<std::string, Builtin> table = {
#define BUILTIN(id, name, arity) {name, Builtin::b_##id},
#include "builtins.def"
#undef BUILTIN
  };
  return table;
}

// The type constructor at the head of a type, through abbreviations
// without parameters; null for a variable or a function type.
TypeDecl *head_decl(Type *t)
{
  // The bound on depth ends the walk if abbreviations ever lead back to themselves; the answer is
  // then null, which callers treat as an unknown type. An abbreviation with parameters is not
  // expanded but returned as the declaration itself, so a comparison at such a type takes the
  // general route.
  for (int depth = 0; t && depth < 100; depth++) {
    t = repr(t);
    if (t->kind != Type::Kind::Constr) return nullptr;
    TypeDecl *d = t->decl;
    if (d->kind == TypeDecl::Kind::Abbrev && d->abbrev && d->params.empty()) {
      t = d->abbrev;
      continue;
    }
    return d;
  }
  return nullptr;
}

bool is_predefined(const TypeDecl *d, const char *name)
{
  // An empty module marks a type built into the compiler, so a user's own type called `int` in
  // some module is not taken for the predefined one. A null declaration gives false, which lets
  // callers pass the result of head_decl unchecked.
  return d && d->module.empty() && d->name == name;
}

// How values of a type may be compared: as words, as strings, as atoms (equality only), or by the
// general C function.
enum class CompareKind { Int, String, Atoms, Other };

CompareKind compare_kind(Type *t)
{
  TypeDecl *d = head_decl(t);
  if (is_predefined(d, "int") || is_predefined(d, "char")) return CompareKind::Int;
  if (is_predefined(d, "string")) return CompareKind::String;
  // A variant qualifies only when none of its constructors takes an argument: `A | B | C` is
  // Atoms, while a list type is Other because `::` has arity 2. A variant without listed
  // constructors is Other too, since nothing is known of its values.
  if (d && d->kind == TypeDecl::Kind::Variant && !d->constructors.empty()) {
    for (const ConstructorDesc *c : d->constructors)
      if (c->arity != 0) return CompareKind::Other;
    return CompareKind::Atoms; // every value is an atom: equal iff the same
  }
  return CompareKind::Other;
}

// Removes type constraints around an expression, `((e : t) : u)` giving e, so that tests on its
// kind see what is really there. Constraints have no effect at run time.
Expr *strip(Expr *e)
{
  while (e->kind == Expr::Kind::Constraint) e = e->args[0];
  return e;
}

Pattern *strip(Pattern *p)
{
  while (p->kind == Pattern::Kind::Constraint) p = p->sub[0];
  return p;
}

// A case of a match as translation sees it: the body is made once the
// case's variables are bound.
struct Clause {
  std::vector<Pattern *> pats;
  Expr *guard = nullptr;
  // Called once by match, after the variables of `pats` are in env_. Translating the body any
  // earlier would fail in ident, which throws on a local it cannot find.
  std::function<Lam *()> body;
};

// Translates one unit, and once only: run moves the result out. The builder, the unit and the
// options are held by reference and must outlive it.
class Translator {
public:
  Translator(LamBuilder &b, const Unit &unit, const TranslateOptions &options)
      : b_(b), unit_(unit), exported_(options.interface_values)
  {
    out_.module = unit.module;
    out_.source_file = unit.file ? unit.file->name : unit.module + ".ml";
    // The interface's exceptions take the first indices, in the order listed, before any phrase is
    // translated. A phrase that names one can then find it through exception_names_.
    for (const std::string &name : options.interface_exceptions) own_exception(name);
  }
  LUnit run();

private:
  LamBuilder &b_;
  const Unit &unit_;
  const std::set<std::string> &exported_; // see TranslateOptions::interface_values
  LUnit out_;
  std::unordered_map<const Variable *, Lam *> env_; // a local: its variable or access path
  // Occurrences in the source, not executions: one read inside a loop counts as one. match uses it
  // to decide whether a variable may stand for its access path.
  std::unordered_map<const Variable *, int> uses_;
  // Keyed by descriptor and not by name, so a definition that shadows an earlier one of the same
  // name has a slot of its own, and code translated before it still reads the old slot.
  std::unordered_map<const ValueDesc *, int> own_slots_;
  std::unordered_map<const ValueDesc *, const Lam *> inlinable_; // own functions, see inline.h
  std::unordered_map<const ConstructorDesc *, int> own_exceptions_;
  std::unordered_map<std::string, int> exception_names_; // own exceptions by name, the latest
  std::map<std::string, SConst *> messages_; // the strings of Invalid_argument raised in line
  SConst *decimal_format_ = nullptr;         // "%d" of string_of_int in line
  // The concatenations made in line, with their pieces (string_ops.h).
  std::unordered_map<const Lam *, std::vector<Lam *>> concat_pieces_;

  void count_uses(const Expr *e);
  void count_uses(const Phrase *p);

  // Gives a definition the next slot. The slot number is the position in out_.slot_names, so names
  // may only be appended, and a shadowed name appears there twice.
  int new_slot(const ValueDesc *desc)
  {
    int slot = (int)out_.slot_names.size();
    out_.slot_names.push_back(desc->name);
    own_slots_[desc] = slot;
    return slot;
  }
  // A value that already has a slot in this unit is referred to by slot number, another by module
  // and name. The choice is made at the time of the call, so new_slot must come before any
  // reference meant to use the slot.
  GlobalRef global_ref(const ValueDesc *desc)
  {
    GlobalRef g;
    auto own = own_slots_.find(desc);
    if (own != own_slots_.end()) {
      g.own = own->second;
    } else {
      g.module = desc->module;
      g.name = desc->name;
    }
    return g;
  }
  Lam *get_global(const ValueDesc *desc, Location loc)
  {
    LPrim p;
    p.kind = LPrim::Kind::GetGlobal;
    p.global = global_ref(desc);
    Lam *l = b_.prim(p, {});
    l->loc = loc;
    return l;
  }
  Lam *set_global(const ValueDesc *desc, Lam *value)
  {
    LPrim p;
    p.kind = LPrim::Kind::SetGlobal;
    p.global = global_ref(desc);
    return b_.prim(p, {value});
  }
  // Appends without looking for an equal name: two exceptions of one name keep separate indices,
  // and lookups by name find the later one.
  int own_exception(const std::string &name)
  {
    int index = (int)out_.exceptions.size();
    out_.exceptions.push_back(name);
    exception_names_[name] = index;
    return index;
  }
  TagRef tag_of(const ConstructorDesc *c);
  Lam *make_block(TagRef tag, std::vector<Lam *> fields, bool immutable, Location loc);
  Lam *raise(Lam *exn, Location loc)
  {
    LPrim p;
    p.kind = LPrim::Kind::Raise;
    Lam *l = b_.prim(p, {exn});
    l->loc = loc;
    return l;
  }
  Lam *match_failure(Location loc);
  TagRef exc_tag(const std::string &name); // a predefined exception of exc.mli
  Lam *invalid_argument(const std::string &name, Location loc);
  // Makes the term variable of a source variable and records it in env_. Call it before
  // translating code in the variable's scope.
  LVar *local(Variable *v)
  {
    LVar *lv = b_.var(v->name);
    env_[v] = b_.var(lv);
    return lv;
  }

  Lam *expr(Expr *e);
  Lam *ident(Expr *e);
  Lam *apply(Expr *e);
  Lam *prim_app(const ValueDesc *desc, std::vector<Lam *> args, Type *first_arg, Location loc);
  Lam *prim_closure(const ValueDesc *desc, Type *type, Location loc);
  Lam *function(Expr *e);
  Lam *match(const std::vector<Lam *> &roots, const std::vector<Clause> &clauses, Lam *on_fail);
  Lam *match_expr(Expr *e);
  Lam *let(Expr *e, size_t from);
  Lam *let_rec(const std::vector<Binding> &bindings, const std::function<Lam *()> &body);
  Lam *record(Expr *e);
  Lam *phrase(Phrase *p);
  Lam *top_let(Phrase *p);
  Lam *set_pattern_globals(Pattern *p, Lam *t);
};

void Translator::count_uses(const Expr *e)
{
  if (!e) return;
  // Patterns hold no expressions, so the walk covers arguments, bindings, guards and bodies.
  // Idents with no local (globals, primitives) are not counted.
  if (e->kind == Expr::Kind::Ident && e->local) uses_[e->local]++;
  for (const Expr *a : e->args) count_uses(a);
  for (const Binding &b : e->bindings) count_uses(b.expr);
  for (const Case &c : e->cases) {
    count_uses(c.guard);
    count_uses(c.body);
  }
}

void Translator::count_uses(const Phrase *p)
{
  count_uses(p->expr);
  for (const Binding &b : p->bindings) count_uses(b.expr);
}

// An ordinary constructor has its fixed tag. An exception is looked up by descriptor, which finds
// those declared by phrases already translated; then by name when it belongs to this module,
// adding it if it is not there yet; otherwise it is left as a module and a name.
TagRef Translator::tag_of(const ConstructorDesc *c)
{
  TagRef t;
  t.tag = c->tag;
  if (!c->exception) return t;
  t.exception = true;
  auto own = own_exceptions_.find(c);
  if (own != own_exceptions_.end()) {
    t.own = own->second;
    return t;
  }
  if (c->module == unit_.module) {
    // Declared by the interface (which the caller may not have listed).
    auto named = exception_names_.find(c->name);
    t.own = named != exception_names_.end() ? named->second : own_exception(c->name);
    return t;
  }
  t.module = c->module;
  t.name = c->name;
  return t;
}

// A block, or a constant when every field is one and the block can never
// change (a structured constant never holds an exception: its tag is not
// known before linking).
Lam *Translator::make_block(TagRef tag, std::vector<Lam *> fields, bool immutable, Location loc)
{
  // A constructor without arguments is the atom of its tag, a constant that allocates nothing. An
  // exception without arguments is still a MakeBlock, because its tag is not yet a number.
  if (fields.empty()) {
    if (!tag.exception) return b_.constant(b_.atom(tag.tag));
    LPrim p;
    p.kind = LPrim::Kind::MakeBlock;
    p.tag = tag;
    return b_.prim(p, {});
  }
  // So `(1, 2)` becomes one constant block of tag 0, while `(x, 2)` is built each time it is
  // evaluated. Nested literals fold from the inside out, since an inner block is already a Const
  // when the outer one is made. The field constants are shared with the new block, not copied.
  if (immutable && !tag.exception) {
    bool constant = true;
    for (Lam *f : fields) constant &= f->kind == Lam::Kind::Const;
    if (constant) {
      SConst *c = b_.arena().make<SConst>();
      c->kind = SConst::Kind::Block;
      c->tag = tag.tag;
      for (Lam *f : fields) c->fields.push_back(f->constant);
      return b_.constant(c);
    }
  }
  if (fields.size() <= max_block_fields) {
    LPrim p;
    p.kind = LPrim::Kind::MakeBlock;
    p.tag = tag;
    return b_.prim(p, std::move(fields));
  }
  // The long form below makes its block as a vector, which has no room for another tag, so only
  // tuples, records, vector literals and constructors of tag 0 can pass this size.
  if (tag.tag != 0 || tag.exception)
    error(loc, "a constructor of more than 200 arguments cannot be built");
  // Made empty, then filled from the last field to the first.
  LVar *v = b_.var("block");
  // Each turn wraps the term made so far, so the last turn ends up outermost and runs first: for
  // fields 0, 1, 2 the result is set 2, set 1, set 0, then the block.
  Lam *body = b_.var(v);
  for (size_t i = 0; i < fields.size(); i++)
    body = b_.seq(b_.instr(VECTOR_SET, {b_.var(v), b_.integer((int32_t)i), fields[i]}), body);
  return b_.let(v, b_.instr(MAKE_VECTOR, {b_.integer((int32_t)fields.size()), b_.integer(0)}), body);
}

// The exception carries the source file name, line and column of the match. Without a file in the
// location, line and column are 0. Callers build this term for each match, and it is dropped when
// no leaf of the tree can fail.
Lam *Translator::match_failure(Location loc)
{
  int line = 0, column = 0;
  if (loc.file) loc.file->position(loc.start, line, column);
  SConst *file = b_.arena().make<SConst>();
  file->kind = SConst::Kind::String;
  file->text = out_.source_file;
  LPrim p;
  p.kind = LPrim::Kind::MakeBlock;
  p.tag = exc_tag("Match_failure");
  return raise(b_.prim(p, {b_.constant(file), b_.integer(line), b_.integer(column)}), loc);
}

// The predefined exceptions are defined by the module `exc`. While that module itself is compiled
// they are its own and are named by index; from any other unit they are named by module and name.
TagRef Translator::exc_tag(const std::string &name)
{
  TagRef tag;
  tag.exception = true;
  auto own = exception_names_.find(name);
  if (unit_.module == "exc" && own != exception_names_.end()) {
    tag.own = own->second;
  } else {
    tag.module = "exc";
    tag.name = name;
  }
  return tag;
}

// `Invalid_argument name` raised at loc, with one message string for the
// unit (as the library function's one literal was).
Lam *Translator::invalid_argument(const std::string &name, Location loc)
{
  // A reference into the map: the first request for a name leaves null here and fills it in just
  // below, and later requests reuse the same constant. The exception block around it is made anew
  // for each raise.
  SConst *&message = messages_[name];
  if (!message) {
    message = b_.arena().make<SConst>();
    message->kind = SConst::Kind::String;
    message->text = name;
  }
  LPrim p;
  p.kind = LPrim::Kind::MakeBlock;
  p.tag = exc_tag("Invalid_argument");
  return raise(b_.prim(p, {b_.constant(message)}), loc);
}


// ---- names ----

Lam *Translator::ident(Expr *e)
{
  if (e->local) {
    // A variable bound at top level lives in a slot, even though it is also a local of its
    // pattern, so it is read from there and env_ is not consulted.
    if (e->local->global) return get_global(e->local->global, e->loc);
    auto found = env_.find(e->local);
    if (found == env_.end()) throw std::logic_error("translate: unbound local " + e->local->name);
    // The stored node itself is returned, not a copy. match records a path that is not a variable
    // only for a variable read at most once, so the node does not end up in two places of the
    // tree.
    if (found->second->kind != Lam::Kind::Var) return found->second; // an access path
    Lam *use = b_.var(found->second->var); // located, for a message about it
    use->loc = e->loc;
    return use;
  }
  const ValueDesc *desc = e->value;
  if (desc->kind == ValueDesc::Kind::Primitive) return prim_closure(desc, e->type, e->loc);
  return get_global(desc, e->loc);
}

// A primitive used as a value: a closure of its arity.
Lam *Translator::prim_closure(const ValueDesc *desc, Type *type, Location loc)
{
  std::vector<LVar *> params;
  std::vector<Lam *> args;
  for (int i = 0; i < desc->arity; i++) {
    params.push_back(b_.var("arg"));
    args.push_back(b_.var(params.back()));
  }
  // The first parameter's type lets a comparison passed as a value be specialised as a direct call
  // would be: `prefix <` used at int -> int -> bool becomes a closure over LT_INT. When the type
  // is absent or not visibly an arrow, `first` stays null and the general comparison is used.
  Type *first = nullptr;
  if (type && (type = repr(type))->kind == Type::Kind::Arrow) first = type->args[0];
  return b_.function(params, prim_app(desc, args, first, loc));
}

// Builds the application of a primitive to exactly its arity of arguments; apply and prim_closure
// see to the count. `first_arg` matters only to the polymorphic comparisons and may be null. Cases
// that need several nodes return from inside the switch; the others fill `p` and share the end.
Lam *Translator::prim_app(const ValueDesc *desc, std::vector<Lam *> args, Type *first_arg,
                          Location loc)
{
  const std::string &name = desc->prim;
  LPrim p;
  auto instr = [&](int opcode, int operand = 0) {
    p.kind = LPrim::Kind::Instr;
    p.opcode = opcode;
    p.operand = operand;
  };
  auto ccall = [&](const std::string &prim) {
    p.kind = LPrim::Kind::CCall;
    p.name = prim;
  };
  // A polymorphic comparison: an instruction where the type allows. A value
  // is structurally equal to an integer or an atom exactly when it is that
  // word (atoms are unique).
  auto immediate = [](const Lam *t) {
    return t->kind == Lam::Kind::Const &&
           (t->constant->kind == SConst::Kind::Int || t->constant->kind == SConst::Kind::Atom);
  };
  auto compare = [&](int int_op, int string_op, const char *prim) {
    // This looks at the operands before the type: `l = []` has a list type, which compare_kind
    // calls Other, yet one side is an atom, so a word comparison is enough. Ordering tests do not
    // qualify and go on to the type.
    if ((int_op == EQ || int_op == NE) && (immediate(args[0]) || immediate(args[1]))) {
      instr(int_op);
      return;
    }
    switch (compare_kind(first_arg)) {
    case CompareKind::Int: instr(int_op); break;
    case CompareKind::String: instr(string_op); break;
    case CompareKind::Atoms:
      if (int_op == EQ || int_op == NE) {
        instr(int_op);
        break;
      }
      // Only equality can be decided on the words of two atoms; `<` and its like on a
      // constant-only variant still call the C function.
      ccall(prim);
      break;
    case CompareKind::Other: ccall(prim); break;
    }
  };
  // A primitive whose name does not begin with `%` is a C function called by that name, and so is
  // a `%` name that is not in the table.
  auto found = name.empty() || name[0] != '%' ? builtins().end() : builtins().find(name);
  if (found == builtins().end()) {
    ccall(name);
  } else {
    switch (found->second) {
    case Builtin::b_identity: p.kind = LPrim::Kind::Identity; break;
    case Builtin::b_raise: p.kind = LPrim::Kind::Raise; break;
    case Builtin::b_eq: instr(EQ); break;
    case Builtin::b_noteq: instr(NE); break;
    case Builtin::b_equal: compare(EQ, EQ_STRING, "equal"); break;
    case Builtin::b_notequal: compare(NE, NE_STRING, "notequal"); break;
    case Builtin::b_lessthan: compare(LT_INT, LT_STRING, "lessthan"); break;
    case Builtin::b_lessequal: compare(LE_INT, LE_STRING, "lessequal"); break;
    case Builtin::b_greaterthan: compare(GT_INT, GT_STRING, "greaterthan"); break;
    case Builtin::b_greaterequal: compare(GE_INT, GE_STRING, "greaterequal"); break;
    case Builtin::b_not: instr(NOT); break;
    case Builtin::b_neg_int: instr(NEG_INT); break;
    case Builtin::b_succ_int: instr(INC_INT); break;
    case Builtin::b_pred_int: instr(DEC_INT); break;
    case Builtin::b_add_int: instr(ADD_INT); break;
    case Builtin::b_sub_int: instr(SUB_INT); break;
    case Builtin::b_mul_int: instr(MUL_INT); break;
    case Builtin::b_div_int: instr(DIV_INT); break;
    case Builtin::b_mod_int: instr(MOD_INT); break;
    case Builtin::b_and_int: instr(AND_INT); break;
    case Builtin::b_or_int: instr(OR_INT); break;
    case Builtin::b_xor_int: instr(XOR_INT); break;
    case Builtin::b_lsl_int: instr(SHL_INT); break;
    case Builtin::b_asr_int: instr(ASR_INT); break;
    case Builtin::b_lsr_int: instr(LSR_INT); break;
    case Builtin::b_eq_int: instr(EQ); break;
    case Builtin::b_neq_int: instr(NE); break;
    case Builtin::b_lt_int: instr(LT_INT); break;
    case Builtin::b_le_int: instr(LE_INT); break;
    case Builtin::b_gt_int: instr(GT_INT); break;
    case Builtin::b_ge_int: instr(GE_INT); break;
    case Builtin::b_float_of_int: instr(FLOAT_OP, 0); break;
    case Builtin::b_neg_float: instr(FLOAT_OP, 1); break;
    case Builtin::b_add_float: instr(FLOAT_OP, 2); break;
    case Builtin::b_sub_float: instr(FLOAT_OP, 3); break;
    case Builtin::b_mul_float: instr(FLOAT_OP, 4); break;
    case Builtin::b_div_float: instr(FLOAT_OP, 5); break;
    case Builtin::b_int_of_float: instr(INT_OF_FLOAT); break;
    case Builtin::b_eq_float: instr(EQ_FLOAT); break;
    case Builtin::b_neq_float: instr(NE_FLOAT); break;
    case Builtin::b_lt_float: instr(LT_FLOAT); break;
    case Builtin::b_le_float: instr(LE_FLOAT); break;
    case Builtin::b_gt_float: instr(GT_FLOAT); break;
    case Builtin::b_ge_float: instr(GE_FLOAT); break;
    case Builtin::b_string_length: instr(STRING_LENGTH); break;
    case Builtin::b_string_get: instr(STRING_GET); break;
    case Builtin::b_string_set: instr(STRING_SET); break;
    case Builtin::b_string_concat: {
      // An operand that is itself a concatenation gives its pieces, as the
      // leftmost one always may: it is evaluated last, and its string was
      // copied just after. Another one is evaluated before the operands to
      // its left, which could change the bytes of its pieces before the
      // one copy made of them all: only when those operands are variables
      // or constants.
      auto effectless = [](const Lam *a) {
        return a->kind == Lam::Kind::Var || a->kind == Lam::Kind::Const;
      };
      std::vector<Lam *> pieces;
      for (size_t k = 0; k < args.size(); k++) {
        auto inner = concat_pieces_.find(args[k]);
        // The operands still to come, each of which needs at least one place. With two operands
        // and a limit of 6, a left operand of 5 pieces is opened (0 + 5 + 1 = 6), while one of 6
        // pieces stays whole and counts as one.
        size_t after = args.size() - 1 - k;
        // In `a ^ (b ^ c)` with a variable a, the inner term is found with pieces b and c, and the
        // result is one concatenation of a, b, c. In `f x ^ (b ^ c)` the call on the left is
        // neither a variable nor a constant, so the inner string is made first.
        if (inner != concat_pieces_.end() &&
            pieces.size() + inner->second.size() + after <= max_concat_pieces &&
            std::all_of(pieces.begin(), pieces.end(), effectless))
          pieces.insert(pieces.end(), inner->second.begin(), inner->second.end());
        else
          pieces.push_back(args[k]);
      }
      Lam *made = concat_in_line(b_, pieces);
      // Remembered under the address of the new term, so that an enclosing concatenation can take
      // the pieces and leave this term unused.
      concat_pieces_[made] = pieces;
      return made;
    }
    case Builtin::b_sub_string:
      return sub_string_in_line(b_, args, invalid_argument("sub_string", loc));
    case Builtin::b_string_of_int:
      // Made at the first use and shared by the later ones of the unit.
      if (!decimal_format_) {
        decimal_format_ = b_.arena().make<SConst>();
        decimal_format_->kind = SConst::Kind::String;
        decimal_format_->text = "%d";
      }
      return string_of_int_in_line(b_, args, decimal_format_);
    case Builtin::b_eq_string: instr(EQ_STRING); break;
    case Builtin::b_neq_string: instr(NE_STRING); break;
    case Builtin::b_lt_string: instr(LT_STRING); break;
    case Builtin::b_le_string: instr(LE_STRING); break;
    case Builtin::b_gt_string: instr(GT_STRING); break;
    case Builtin::b_ge_string: instr(GE_STRING); break;
    case Builtin::b_make_vect: instr(MAKE_VECTOR); break;
    case Builtin::b_vect_length: instr(VECTOR_LENGTH); break;
    case Builtin::b_vect_get: instr(VECTOR_GET); break;
    case Builtin::b_vect_set: instr(VECTOR_SET); break;
    case Builtin::b_checked_string_get:
      return checked_access(b_, STRING_GET, args, invalid_argument("nth_char", loc));
    case Builtin::b_checked_string_set:
      return checked_access(b_, STRING_SET, args, invalid_argument("set_nth_char", loc));
    case Builtin::b_checked_vect_get:
      return checked_access(b_, VECTOR_GET, args, invalid_argument("vect_item", loc));
    case Builtin::b_checked_vect_set:
      return checked_access(b_, VECTOR_SET, args, invalid_argument("vect_assign", loc));
    case Builtin::b_tag_of: instr(TAG_OF); break;
    case Builtin::b_field0:
    case Builtin::b_field1:
      p.kind = LPrim::Kind::Field;
      p.operand = found->second == Builtin::b_field0 ? 0 : 1;
      break;
    case Builtin::b_set_field0:
      p.kind = LPrim::Kind::SetField;
      p.operand = 0;
      break;
    // Built as a MakeBlock directly and not through make_block, so even `ref 0` is a fresh block
    // at each evaluation.
    case Builtin::b_makeref:
      p.kind = LPrim::Kind::MakeBlock;
      p.tag.tag = 0;
      break;
    case Builtin::b_incr: instr(INC_REF); break;
    case Builtin::b_decr: instr(DEC_REF); break;
    case Builtin::b_obj_field: instr(VECTOR_GET); break;
    case Builtin::b_set_obj_field: instr(VECTOR_SET); break;
    case Builtin::b_global:
      // The number becomes part of the instruction, so it must be a literal at the call. Using the
      // primitive as a value ends in this error as well, since prim_closure passes a variable.
      if (args[0]->kind != Lam::Kind::Const || args[0]->constant->kind != SConst::Kind::Int ||
          args[0]->constant->int_value < 0 || args[0]->constant->int_value > 18)
        error(loc, "`%global` takes an integer constant from 0 to 18");
      p.kind = LPrim::Kind::GlobalSlot;
      p.operand = args[0]->constant->int_value;
      args.clear();
      break;
    case Builtin::b_exception_names: p.kind = LPrim::Kind::ExceptionNames; break;
    }
  }
  // The identity leaves no trace: its argument takes the place of the whole application.
  if (p.kind == LPrim::Kind::Identity) return args[0];
  // x + 1, 1 + x, x - 1 and the same with 2: INC_INT or DEC_INT, once or
  // twice (the constant has no effect, so the order does not matter).
  if (p.kind == LPrim::Kind::Instr && (p.opcode == ADD_INT || p.opcode == SUB_INT)) {
    auto small = [](const Lam *t) {
      return t->kind == Lam::Kind::Const && t->constant->kind == SConst::Kind::Int &&
                     (t->constant->int_value == 1 || t->constant->int_value == 2)
                 ? t->constant->int_value
                 : 0;
    };
    auto steps = [&](int opcode, Lam *x, int count) {
      for (int i = 0; i < count; i++) x = b_.instr(opcode, {x});
      return x;
    };
    // `x - 2` becomes DEC_INT applied twice to x. `1 + x` finds no small constant on the right and
    // is caught by the next line, which asks for ADD_INT because `2 - x` is not a number of steps
    // from x.
    if (int k = small(args[1])) return steps(p.opcode == ADD_INT ? INC_INT : DEC_INT, args[0], k);
    if (int k = small(args[0]); k && p.opcode == ADD_INT) return steps(INC_INT, args[1], k);
  }
  Lam *l = b_.prim(p, std::move(args));
  l->loc = loc;
  return l;
}

Lam *Translator::apply(Expr *e)
{
  // Constraints around the function are skipped, so `(f : t) x` is still seen as a call of the
  // primitive or global f.
  Expr *head = strip(e->args[0]);
  std::vector<Lam *> args;
  for (size_t i = 1; i < e->args.size(); i++) args.push_back(expr(e->args[i]));
  if (head->kind == Expr::Kind::Ident && !head->local && head->value &&
      head->value->kind == ValueDesc::Kind::Primitive) {
    const ValueDesc *desc = head->value;
    size_t arity = (size_t)desc->arity;
    // Too few arguments: the full closure of the primitive is made and applied to those given,
    // leaving the partial application to the ordinary call mechanism.
    if (args.size() < arity) {
      Lam *l = b_.apply(prim_closure(desc, head->type, head->loc), args);
      l->loc = e->loc;
      return l;
    }
    // Too many arguments, possible when the primitive returns a function: the first `arity` go to
    // the primitive and its result is applied to the others. With arity 1 and three arguments, two
    // are left here.
    std::vector<Lam *> rest(args.begin() + (long)arity, args.end());
    args.resize(arity);
    Lam *result = prim_app(desc, args, e->args[1]->type, e->loc);
    if (rest.empty()) return result;
    Lam *l = b_.apply(result, rest);
    l->loc = e->loc;
    return l;
  }
  if (head->kind == Expr::Kind::Ident && !head->local && head->value) {
    // A function is expanded in place only when it is given exactly its parameters; with fewer or
    // more arguments the call goes through its slot. top_let fills the table after translating a
    // definition, so only later code finds it.
    auto found = inlinable_.find(head->value);
    if (found != inlinable_.end() && found->second->params.size() == args.size())
      return inline_call(b_, found->second, args);
  }
  Lam *fn = expr(head);
  if (fn->kind == Lam::Kind::Apply) {
    // (f a) b is f a b: the same order of evaluation, one call.
    std::vector<Lam *> all(fn->args.begin() + 1, fn->args.end());
    all.insert(all.end(), args.begin(), args.end());
    fn = fn->args[0];
    args = std::move(all);
  }
  Lam *l = b_.apply(fn, args);
  l->loc = e->loc;
  return l;
}

// ---- matching ----

// The decision tree of `clauses` over `roots`, and the actions behind it.
// An action (or the failure) that one leaf reaches is put at that leaf; one
// that several reach is a handler of a static exit.
Lam *Translator::match(const std::vector<Lam *> &roots, const std::vector<Clause> &clauses,
                       Lam *on_fail)
{
  std::vector<MatchCase> cases;
  std::vector<int> exits;
  std::vector<Lam *> guards, actions;
  for (const Clause &c : clauses) {
    std::vector<std::pair<LVar *, Lam *>> lets;
    for (const PatternBinding &pb : pattern_bindings(b_, c.pats, roots)) {
      // A variable whose path is itself a variable becomes another name for it. One reached
      // through fields can stand for the path if those fields never change and it is read at most
      // once. Otherwise it is bound by a let, because a read put off until later could see an
      // assignment made in between, and several reads would walk the path again.
      if (pb.path->kind == Lam::Kind::Var || (pb.immutable && uses_[pb.var] <= 1)) {
        env_[pb.var] = pb.path;
      } else {
        lets.push_back({local(pb.var), pb.path});
      }
    }
    // Wraps a term in the clause's lets, the first outermost. The guard and the body are separate
    // terms, so each is wrapped on its own.
    auto bind = [&](Lam *t) {
      for (size_t i = lets.size(); i-- > 0;) t = b_.let(lets[i].first, lets[i].second, t);
      return t;
    };
    guards.push_back(c.guard ? bind(expr(c.guard)) : nullptr);
    actions.push_back(bind(c.body()));
    cases.push_back({c.pats, c.guard != nullptr});
    exits.push_back(b_.new_exit());
  }
  // The failure takes the last exit, after those of the clauses, so exits[i] and actions[i] belong
  // together throughout. compile_match receives the clause exits without it, and the failure as a
  // term.
  int fail_exit = b_.new_exit();
  exits.push_back(fail_exit);
  actions.push_back(on_fail);
  Lam *tree = compile_match(
      b_, roots, cases, std::vector<int>(exits.begin(), exits.end() - 1),
      [&](size_t i) { return guards[i]; }, b_.exit(fail_exit),
      [&](const ConstructorDesc *c) { return tag_of(c); }, clauses[0].pats[0]->loc);

  // The leaves of the tree, by exit (the tree is made of switches, of
  // tests whose branches are args[1] and args[2], and of the subtrees it
  // shares, under a Catch).
  std::map<int, std::vector<Lam *>> leaves;
  // This must run before any action is put in, since an action may hold switches and exits of its
  // own. A test's condition, args[0], is not entered: it may be a guard, whose insides are not
  // leaves of this tree.
  std::vector<Lam *> work = {tree};
  while (!work.empty()) {
    Lam *t = work.back();
    work.pop_back();
    switch (t->kind) {
    case Lam::Kind::Exit: leaves[t->exit_id].push_back(t); break;
    case Lam::Kind::Switch:
      for (Lam *c : t->cases) work.push_back(c);
      if (t->fallback) work.push_back(t->fallback);
      break;
    case Lam::Kind::If:
      work.push_back(t->args[1]);
      work.push_back(t->args[2]);
      break;
    case Lam::Kind::Catch: work.insert(work.end(), t->args.begin(), t->args.end()); break;
    default: break;
    }
  }
  std::vector<int> ids;
  std::vector<Lam *> handlers;
  for (size_t i = 0; i < exits.size(); i++) {
    std::vector<Lam *> &at = leaves[exits[i]];
    // The node is overwritten in place because its parent in the tree points at it. When the whole
    // tree is that one exit there is no parent, and the branch below replaces the tree instead. An
    // exit with no leaf matches no branch, so the action of an unreachable case, or a failure that
    // cannot happen, is dropped.
    if (at.size() == 1 && at[0] != tree) {
      *at[0] = *actions[i];
    } else if (at.size() == 1) {
      tree = actions[i];
    } else if (at.size() > 1) {
      ids.push_back(exits[i]);
      handlers.push_back(actions[i]);
    }
  }
  return ids.empty() ? tree : b_.catch_(tree, ids, handlers);
}

Lam *Translator::match_expr(Expr *e)
{
  Expr *scrutinee = strip(e->args[0]);
  std::vector<Expr *> parts = {scrutinee};
  // `match (a, b) with (p, q) -> ...` matches a and b without the pair.
  if (scrutinee->kind == Expr::Kind::Tuple) {
    // Splitting needs each case to be a tuple pattern of the same size or `_`. A single case such
    // as `p -> ... p ...` needs the pair itself, so the scrutinee is then kept whole.
    bool split = true;
    for (const Case &c : e->cases) {
      Pattern *p = strip(c.pattern);
      split &= (p->kind == Pattern::Kind::Tuple && p->sub.size() == scrutinee->args.size()) ||
               p->kind == Pattern::Kind::Any;
    }
    if (split) parts = scrutinee->args;
  }
  std::vector<Lam *> roots(parts.size());
  std::vector<std::pair<LVar *, Lam *>> lets;
  // Right to left, as a tuple's components are evaluated.
  for (size_t i = parts.size(); i-- > 0;) {
    Expr *part = strip(parts[i]);
    // A local can be matched where it is. Anything else is evaluated once into a variable, as the
    // tree may look at it several times; that includes a top-level variable, which is read from
    // its slot.
    if (part->kind == Expr::Kind::Ident && part->local && !part->local->global) {
      roots[i] = ident(part);
    } else {
      LVar *v = b_.var("match");
      lets.push_back({v, expr(part)});
      roots[i] = b_.var(v);
    }
  }
  std::vector<Clause> clauses;
  for (Case &c : e->cases) {
    // After a split, `(p, q)` gives one pattern for each part, and `_` is repeated for each, which
    // works because it binds nothing.
    Pattern *p = strip(c.pattern);
    std::vector<Pattern *> pats;
    if (parts.size() == 1)
      pats = {c.pattern};
    else if (p->kind == Pattern::Kind::Tuple)
      pats = p->sub;
    else
      pats.assign(parts.size(), p);
    Expr *body = c.body;
    clauses.push_back({pats, c.guard, [this, body] { return expr(body); }});
  }
  Lam *t = match(roots, clauses, match_failure(e->loc));
  // `lets` was filled from the last part to the first and is wrapped from its end, so the last
  // part is outermost. For `match (f x, g y)` the order is g y, f x, then the match.
  for (size_t i = lets.size(); i-- > 0;) t = b_.let(lets[i].first, lets[i].second, t);
  return t;
}

// `fun p1 p2 -> e` and `function` cases: one function of as many
// parameters as the nesting of one-case functions gives, matched at once.
Lam *Translator::function(Expr *e)
{
  struct Row {
    std::vector<Pattern *> pats;
    Expr *guard;
    Expr *body;
  };
  std::vector<Row> rows;
  for (Case &c : e->cases) rows.push_back({{c.pattern}, c.guard, c.body});
  // `fun x -> function 0 -> a | n -> b` starts as one row {x}, is opened once into the rows {x, 0}
  // and {x, n}, and stops there because two rows remain. A guard stops it as well. A pattern on an
  // early parameter is thus tested only once the later arguments have arrived. The limit keeps a
  // function to 255 parameters.
  while (rows.size() == 1 && !rows[0].guard && rows[0].body->kind == Expr::Kind::Function &&
         rows[0].pats.size() < 255) {
    Row outer = rows[0];
    rows.clear();
    for (Case &c : outer.body->cases) {
      Row r{outer.pats, c.guard, c.body};
      r.pats.push_back(c.pattern);
      rows.push_back(r);
    }
  }
  size_t n = rows[0].pats.size();
  std::vector<LVar *> params;
  // Stays true when there is one row without a guard and each of its patterns is a variable or
  // `_`; nothing can then fail, and the body is translated without a match.
  bool direct = rows.size() == 1 && !rows[0].guard;
  for (size_t j = 0; j < n; j++) {
    Pattern *p = strip(rows[0].pats[j]);
    // With a single row the parameter can carry the pattern's own variable. With several rows the
    // same position may have different names, so it gets a neutral parameter that match then binds
    // to each row's variable.
    if (rows.size() == 1 && p->kind == Pattern::Kind::Var)
      params.push_back(local(p->var));
    else {
      params.push_back(b_.var("param"));
      direct &= p->kind == Pattern::Kind::Any;
    }
  }
  if (direct) return b_.function(params, expr(rows[0].body));
  std::vector<Lam *> roots;
  for (LVar *p : params) roots.push_back(b_.var(p));
  std::vector<Clause> clauses;
  for (Row &r : rows) {
    Expr *body = r.body;
    clauses.push_back({r.pats, r.guard, [this, body] { return expr(body); }});
  }
  return b_.function(params, match(roots, clauses, match_failure(e->loc)));
}

// ---- definitions ----

// The bindings of a `let` from `from` on, then its body.
Lam *Translator::let(Expr *e, size_t from)
{
  // Bindings of one `let ... and ...` become nested lets, evaluated first to last. The nesting
  // does not let a later expression see an earlier name by mistake, since names were resolved to
  // Variables during typing.
  if (from == e->bindings.size()) return expr(e->args[0]);
  const Binding &binding = e->bindings[from];
  Pattern *p = strip(binding.pattern);
  Lam *value = expr(binding.expr);
  if (p->kind == Pattern::Kind::Var) {
    LVar *v = local(p->var);
    return b_.let(v, value, let(e, from + 1));
  }
  if (p->kind == Pattern::Kind::Any) return b_.seq(value, let(e, from + 1));
  LVar *v = b_.var("let");
  // The remaining bindings and the body are the action of the match, so they are translated with
  // the pattern's variables in env_.
  Clause clause{{binding.pattern}, nullptr, [this, e, from] { return let(e, from + 1); }};
  return b_.let(v, value, match({b_.var(v)}, {clause}, match_failure(binding.pattern->loc)));
}

// Recursive definitions are functions, or constructors, tuples and records
// that may hold themselves (made in place over placeholders). Constants
// cannot refer to anything and are bound first.
Lam *Translator::let_rec(const std::vector<Binding> &bindings, const std::function<Lam *()> &body)
{
  // The variables are registered before any expression is translated, because each definition may
  // refer to the others and to itself.
  std::vector<LVar *> vars;
  for (const Binding &binding : bindings) {
    Pattern *p = strip(binding.pattern);
    if (p->kind != Pattern::Kind::Var)
      error(binding.pattern->loc, "only a variable may be defined by `let rec`");
    vars.push_back(local(p->var));
  }
  std::vector<std::pair<LVar *, Lam *>> constants;
  Lam *t = b_.node(Lam::Kind::LetRec);
  for (size_t i = 0; i < bindings.size(); i++) {
    Lam *value = expr(bindings[i].expr);
    // Judged on the translated term, not the source: a constructor whose arguments are constants
    // has already become a Const and takes the other branch. A block too large for one MakeBlock
    // comes back as a Let and is refused.
    bool block = value->kind == Lam::Kind::Prim && value->prim.kind == LPrim::Kind::MakeBlock &&
                 !value->args.empty();
    if (value->kind == Lam::Kind::Const) {
      constants.push_back({vars[i], value});
    } else if (value->kind == Lam::Kind::Function || block) {
      t->params.push_back(vars[i]);
      t->args.push_back(value);
    } else {
      error(bindings[i].expr->loc,
            "this expression cannot be defined by `let rec`: only functions, constructors, "
            "tuples and records may be");
    }
  }
  Lam *rest = body();
  // A LetRec holds one argument for each parameter and then the body. If the definitions were all
  // constants there is no LetRec at all, only the lets below. These go outside it, so `let rec f =
  // ... and k = 3` gives let k, then f, and f can read k.
  if (t->params.empty()) {
    t = rest;
  } else {
    t->args.push_back(rest);
  }
  for (size_t i = constants.size(); i-- > 0;) t = b_.let(constants[i].first, constants[i].second, t);
  return t;
}

Lam *Translator::record(Expr *e)
{
  const TypeDecl *decl = e->label_descs[0]->decl;
  size_t n = decl->labels.size();
  bool immutable = true;
  for (const LabelDesc *l : decl->labels) immutable &= !l->mutable_;
  // One entry for each label of the type, by index. `{r with ...}` first fills them with reads of
  // r, then replaces those written. A plain record starts from nulls that make_block would
  // dereference, so each label must be written.
  std::vector<Lam *> fields(n, nullptr);
  std::vector<std::pair<LVar *, Lam *>> lets;
  size_t written_from = 0;
  if (e->kind == Expr::Kind::RecordWith) {
    LVar *r = b_.var("record");
    lets.push_back({r, expr(e->args[0])});
    for (size_t i = 0; i < n; i++) fields[i] = b_.field((int)i, b_.var(r));
    written_from = 1;
  }
  // The written fields are evaluated right to left; when that is not the
  // order of the block's fields, through temporaries.
  bool in_order = true;
  // For labels a (index 0) and b (index 1), `{a = ..; b = ..}` is in order and its values go
  // straight into the block. `{b = f (); a = g ()}` is not: g () is bound first, then f (), and
  // the block is made from the two variables as a, b.
  for (size_t k = 0; k + 1 < e->label_descs.size(); k++)
    in_order &= e->label_descs[k]->index < e->label_descs[k + 1]->index;
  for (size_t k = e->label_descs.size(); k-- > 0;) {
    Lam *value = expr(e->args[k + written_from]);
    size_t index = (size_t)e->label_descs[k]->index;
    if (in_order) {
      fields[index] = value;
    } else {
      LVar *v = b_.var(e->label_descs[k]->name);
      lets.push_back({v, value});
      fields[index] = b_.var(v);
    }
  }
  // A record with a mutable label must never become a shared constant, or an assignment would show
  // in later evaluations of the same expression.
  Lam *t = make_block(TagRef{}, fields, immutable && e->kind == Expr::Kind::Record, e->loc);
  for (size_t i = lets.size(); i-- > 0;) t = b_.let(lets[i].first, lets[i].second, t);
  return t;
}

// ---- expressions ----

Lam *Translator::expr(Expr *e)
{
  switch (e->kind) {
  case Expr::Kind::Constant: {
    SConst *c = b_.arena().make<SConst>();
    switch (e->constant.kind) {
    case Constant::Kind::Int:
    // A character is the integer of its code; the kind is left as the constant was made.
    case Constant::Kind::Char: c->int_value = e->constant.int_value; break;
    case Constant::Kind::Float:
      c->kind = SConst::Kind::Float;
      c->float_value = e->constant.float_value;
      break;
    case Constant::Kind::String:
      c->kind = SConst::Kind::String;
      c->text = e->constant.string_value;
      break;
    }
    return b_.constant(c);
  }
  case Expr::Kind::Ident: return ident(e);
  case Expr::Kind::Construct: {
    // Constructors nested through their last argument (a list literal's
    // `::`) are walked in a loop: the chain is as long as the data written.
    // The arguments are translated in the order of the recursion.
    std::vector<Expr *> chain;
    std::vector<std::vector<Lam *>> fields;
    Expr *c = e;
    for (; c->kind == Expr::Kind::Construct && !c->args.empty(); c = c->args.back()) {
      chain.push_back(c);
      fields.emplace_back();
      for (size_t i = 0; i + 1 < c->args.size(); i++) fields.back().push_back(expr(c->args[i]));
    }
    // For `[x; y]` the chain holds the two `::` and c stops at `[]`, whose own translation comes
    // back here with an empty chain and gives an atom. The loop below then builds from the inside:
    // y with that atom, then x with the result.
    Lam *t = chain.empty() ? make_block(tag_of(c->constr), {}, true, c->loc) : expr(c);
    for (size_t i = chain.size(); i-- > 0;) {
      fields[i].push_back(t);
      t = make_block(tag_of(chain[i]->constr), std::move(fields[i]), true, chain[i]->loc);
    }
    return t;
  }
  case Expr::Kind::Apply: return apply(e);
  case Expr::Kind::Tuple: {
    std::vector<Lam *> args;
    for (Expr *a : e->args) args.push_back(expr(a));
    return make_block(TagRef{}, std::move(args), true, e->loc);
  }
  case Expr::Kind::Vector: {
    std::vector<Lam *> args;
    for (Expr *a : e->args) args.push_back(expr(a));
    // Not immutable: elements can be assigned, so `[|1; 2|]` must be a new block at each
    // evaluation even though its elements are constants.
    return make_block(TagRef{}, std::move(args), false, e->loc);
  }
  case Expr::Kind::Record:
  case Expr::Kind::RecordWith: return record(e);
  case Expr::Kind::Field: return b_.field(e->label_descs[0]->index, expr(e->args[0]));
  case Expr::Kind::SetField: {
    LPrim p;
    p.kind = LPrim::Kind::SetField;
    p.operand = e->label_descs[0]->index;
    Lam *value = expr(e->args[1]);
    return b_.prim(p, {expr(e->args[0]), value});
  }
  case Expr::Kind::Sequence: {
    // A sequence nests to the right, as long as the code written: a loop.
    std::vector<Lam *> firsts;
    Expr *rest = e;
    for (; rest->kind == Expr::Kind::Sequence; rest = rest->args[1])
      firsts.push_back(expr(rest->args[0]));
    Lam *t = expr(rest);
    for (size_t i = firsts.size(); i-- > 0;) t = b_.seq(firsts[i], t);
    return t;
  }
  case Expr::Kind::If: {
    Lam *cond = expr(e->args[0]);
    Lam *then_ = expr(e->args[1]);
    return b_.if_(cond, then_, e->args.size() > 2 ? expr(e->args[2]) : b_.unit());
  }
  case Expr::Kind::While: {
    Lam *t = b_.node(Lam::Kind::While);
    Lam *cond = expr(e->args[0]);
    t->args = {cond, expr(e->args[1])};
    return t;
  }
  case Expr::Kind::For: {
    Lam *t = b_.node(Lam::Kind::For);
    t->downto = e->downto;
    Lam *lo = expr(e->args[0]);
    Lam *hi = expr(e->args[1]);
    Variable *v = e->var ? e->var : e->local;
    t->var = local(v);
    // An upward loop never goes below its first bound and a downward one never below its last, so
    // that bound being natural makes the index so: 0 in `for i = 0 to n` and in `for i = n downto
    // 0`. The flag is set before the body is translated, so it is known while the body's terms are
    // made.
    t->var->non_negative = is_natural(e->downto ? hi : lo);
    t->args = {lo, hi, expr(e->args[2])};
    return t;
  }
  case Expr::Kind::Let:
    if (e->rec) return let_rec(e->bindings, [this, e] { return expr(e->args[0]); });
    return let(e, 0);
  case Expr::Kind::Function: return function(e);
  case Expr::Kind::Match: return match_expr(e);
  case Expr::Kind::Try: {
    Lam *body = expr(e->args[0]);
    LVar *exn = b_.var("exn");
    std::vector<Clause> clauses;
    for (Case &c : e->cases) {
      Expr *action = c.body;
      clauses.push_back({{c.pattern}, c.guard, [this, action] { return expr(action); }});
    }
    Lam *t = b_.node(Lam::Kind::Try);
    t->var = exn;
    // The failure of this match raises the same exception again, so one that fits no case goes on
    // to the next handler out.
    t->args = {body, match({b_.var(exn)}, clauses, raise(b_.var(exn), e->loc))};
    return t;
  }
  case Expr::Kind::Constraint: return expr(e->args[0]);
  case Expr::Kind::And: {
    Lam *a = expr(e->args[0]);
    // Atom 0 is false and atom 1, used for `||` below, is true. The right operand sits in a
    // branch, so it is evaluated only when the left one does not settle the answer.
    return b_.if_(a, expr(e->args[1]), b_.constant(b_.atom(0)));
  }
  case Expr::Kind::Or: {
    Lam *a = expr(e->args[0]);
    Lam *rest = expr(e->args[1]);
    return b_.if_(a, b_.constant(b_.atom(1)), rest);
  }
  }
  throw std::logic_error("translate: an expression of unknown kind");
}

// ---- phrases ----

// A top-level `let`: each variable is a new slot of the unit.
Lam *Translator::top_let(Phrase *p)
{
  if (p->rec) {
    // Functions refer to each other through their slots; other values are
    // made in place over placeholders set first, so that they can refer
    // to each other and to themselves.
    Lam *t = b_.unit();
    // Slots are given to the whole group before any expression is translated; otherwise global_ref
    // would name a member by module and name instead of by slot.
    std::vector<const ValueDesc *> descs;
    for (const Binding &binding : p->bindings) {
      Pattern *pat = strip(binding.pattern);
      if (pat->kind != Pattern::Kind::Var || !pat->var->global)
        error(binding.pattern->loc, "only a variable may be defined by `let rec`");
      descs.push_back(pat->var->global);
      new_slot(descs.back());
    }
    std::vector<Lam *> steps;
    for (size_t i = 0; i < p->bindings.size(); i++) {
      Lam *value = expr(p->bindings[i].expr);
      bool block = value->kind == Lam::Kind::Prim && value->prim.kind == LPrim::Kind::MakeBlock &&
                   !value->args.empty();
      if (value->kind == Lam::Kind::Function || value->kind == Lam::Kind::Const) {
        steps.push_back(set_global(descs[i], value));
      } else if (block) {
        // For `let rec a = 1 :: b and b = 2 :: a` the code is: placeholder of 2 fields in a, the
        // same in b, fill a, fill b. Filling keeps the block's address, so the b that a took while
        // still a placeholder is the finished one afterwards.
        Lam *dummy = b_.instr(MAKE_DUMMY, {});
        dummy->prim.operand = (int)value->args.size();
        t = b_.seq(t, set_global(descs[i], dummy));
        steps.push_back(b_.instr(FILL_DUMMY, {get_global(descs[i], p->loc), value}));
      } else {
        error(p->bindings[i].expr->loc,
              "this expression cannot be defined by `let rec`: only functions, constructors, "
              "tuples and records may be");
      }
    }
    for (Lam *step : steps) t = b_.seq(t, step);
    return t;
  }
  Lam *t = b_.unit();
  for (const Binding &binding : p->bindings) {
    Pattern *pat = strip(binding.pattern);
    // Translated before the slot exists, as a plain `let` is not in scope of its own expression.
    // In `let x = x + 1` the two x have different descriptors, and the right one keeps its own
    // slot.
    Lam *value = expr(binding.expr);
    if (pat->kind == Pattern::Kind::Var && pat->var->global) {
      new_slot(pat->var->global);
      if (inlinable(value)) inlinable_[pat->var->global] = value;
      t = b_.seq(t, set_global(pat->var->global, value));
      continue;
    }
    if (pat->kind == Pattern::Kind::Any) {
      t = b_.seq(t, value);
      continue;
    }
    // A pattern: its variables' slots are set from the matched value.
    LVar *v = b_.var("let");
    Pattern *whole = binding.pattern;
    Clause clause{{whole}, nullptr, [this, whole] { return set_pattern_globals(whole, b_.unit()); }};
    t = b_.seq(t, b_.let(v, value, match({b_.var(v)}, {clause}, match_failure(whole->loc))));
  }
  return t;
}

// Sets the slot of every variable of a top-level pattern from its value.
Lam *Translator::set_pattern_globals(Pattern *p, Lam *t)
{
  // An alias sets its own slot and the walk then goes on into the pattern under it. new_slot comes
  // first so that set_global finds the slot, and env_.at relies on match having bound the
  // variables already, which holds because this runs as the action of a clause.
  if ((p->kind == Pattern::Kind::Var || p->kind == Pattern::Kind::Alias) && p->var &&
      p->var->global) {
    new_slot(p->var->global);
    t = b_.seq(t, set_global(p->var->global, env_.at(p->var)));
  }
  for (Pattern *sub : p->sub) t = set_pattern_globals(sub, t);
  return t;
}

Lam *Translator::phrase(Phrase *p)
{
  switch (p->kind) {
  case Phrase::Kind::Let: return top_let(p);
  case Phrase::Kind::Expr: return expr(p->expr);
  case Phrase::Kind::Exception:
    // Declaring an exception runs no code; it only gives the descriptor an index for tag_of. Null
    // tells run that there is no term to add.
    for (const ExceptionDef &def : p->exceptions)
      if (def.constr) own_exceptions_[def.constr] = own_exception(def.name);
    return nullptr;
  case Phrase::Kind::External: {
    const ValueDesc *desc = p->external_desc;
    // Uses of a primitive are translated on the spot and need no slot. One that the interface
    // exports as a value does, because other units read it from there, so it is stored as a
    // closure. Its general type gives polymorphic comparisons the C function.
    if (!desc || !exported_.count(desc->name)) return nullptr;
    new_slot(desc);
    return set_global(desc, prim_closure(desc, desc->scheme, p->loc));
  }
  default: return nullptr; // types, #open, #close, #ident: no code
  }
}

LUnit Translator::run()
{
  // The counts must be complete first: match consults them when it binds a clause's variables,
  // before it has translated the body that reads them.
  for (const Phrase *p : unit_.phrases) count_uses(p);
  for (Phrase *p : unit_.phrases)
    if (Lam *t = phrase(p)) out_.phrases.push_back(t);
  return std::move(out_);
}

} // namespace

LUnit translate_unit(LamBuilder &b, const Unit &unit, const TranslateOptions &options)
{
  Translator t(b, unit, options);
  return t.run();
}

} // namespace vesk
