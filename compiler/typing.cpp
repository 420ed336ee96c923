/*
 * Infers the types of a unit phrase by phrase, writing them into the tree's expressions and
 * patterns while names are resolved and constructor uses are rewritten in place. Expressions and
 * patterns are walked recursively with an expected type handed down, and unification binds type
 * variables as mismatches are looked for. Local names live in per-name stacks, and a level
 * counter, raised while a let is typed, decides which variables may be generalised when it closes.
 * Match and binding checks are queued during the walk and run after the phrase, when its types are
 * final. Top-level definitions go into the environment's own signature, through which later
 * phrases find them.
 */
#include "typing.h"

#include <unordered_map>

#include "compiler_limits.h"
#include "patcheck.h"
#include "typedecl.h"

namespace vesk {

namespace {

// Joins module and name with two underscores for messages: module "list" and name "map" give
// "list__map", while an empty module leaves "map" alone.
std::string qualified(const Name &name)
{
  return name.module.empty() ? name.name : name.module + "__" + name.name;
}

std::string arity_text(int arity)
{
  if (arity == 0)
    return "no arguments";
  return std::to_string(arity) + (arity == 1 ? " argument" : " arguments");
}

// Holds the state shared by all phrases of one unit. The scope stacks and the level return to
// their starting state after a phrase that succeeds; the constraint variables and pending checks
// are reset at the start of each phrase, while the list of locals grows until the final warnings.
class Typer {
public:
  Typer(Env &env, const TypingOptions &options) : env_(env), arena_(env.arena), options_(options)
  {
  }

  // Types one phrase and adds its definitions to the environment; then
  // checks its matches (on the phrase's final types). An error throws.
  void phrase(Phrase &p, bool interface);
  // With -W, warns of every local variable never used.
  void finish_unused_warnings();

private:
  void phrase_body(Phrase &p, bool interface);
  // ---- expressions ----
  // Types `e` and records its type; with `expected`, also makes it that
  // type, or reports the mismatch at `e`. The expected type is handed down
  // to where a result comes from (branches, bodies, a literal that may be
  // a format), so that a mismatch is reported at the innermost place.
  Type *expr(Expr *e, Type *expected = nullptr);
  Type *infer(Expr *e, Type *expected);
  Type *ident(Expr *e);
  Type *apply(Expr *e, Type *expected);
  Type *construct(Expr *e, ConstructorDesc *c, Expr *argument, Type *expected);
  Type *record(Expr *e);
  Type *function(Expr *e, Type *expected);
  Type *cases(std::vector<Case> &cs, Type *argument, Type *result);
  Type *format(Expr *e, TypeDecl *format_decl);
  // Types the bindings of one `let` a level deeper and generalises the
  // types of those bound to values (the others are lowered: weak). `bound`
  // receives the variables, in order; a top-level binding's variables get
  // their globals and enter the module's signature.
  void bindings(std::vector<Binding> &bs, bool rec, bool top, std::vector<Variable *> &bound);
  void expect(Expr *e, Type *found, Type *expected);
  LabelDesc *label(const Name &name);

  // ---- patterns ----
  void pattern(Pattern *p, Type *expected, std::vector<Variable *> &vars);
  void expect_pattern(Pattern *p, Type *found, Type *expected);
  void constructor_pattern(Pattern *p, ConstructorDesc *c, Type *expected,
                           std::vector<Variable *> &vars);

  // ---- scope ----
  void bind(Variable *v) { locals_[v->name].push_back(v); }
  // Pops the newest variable of that name without checking that it is `v`, so calls must nest
  // exactly: whatever was bound last under a name is unbound first.
  void unbind(Variable *v) { locals_[v->name].pop_back(); }
  Variable *local(const Name &name);
  Type *constraint_type(TypeExpr *t) { return type_of_expression(env_, t, named_); }
  [[noreturn]] void unknown(Location loc, const std::string &what);

  Env &env_;
  Arena &arena_;
  const TypingOptions &options_;
  // Raised and lowered in pairs around a let or a top-level expression, so it is 0 between
  // phrases.
  int level_ = 0;
  // One stack per name, with the innermost binding at the back, so shadowing needs no copy of the
  // scope.
  std::unordered_map<std::string, std::vector<Variable *>> locals_;
  TypeVars named_; // the type variables written in the phrase's constraints
  std::vector<Variable *> made_; // every local, for the unused warnings
  // Holds pointers into the tree, which must stay in place until the phrase ends. Exactly one of
  // `cases` and `binding` is set, and that tells which check to run.
  struct PendingCheck {
    std::vector<Case> *cases;
    Pattern *binding;
    Location where;
  };
  std::vector<PendingCheck> checks_; // run once the phrase is typed
};

// Whether `e` is a value in the sense of the value restriction: its type
// may be generalised.
bool nonexpansive(Expr *e)
{
  // The last argument of a constructor is followed in a loop: a list
  // literal is a chain of them.
  while (e->kind == Expr::Kind::Construct && !e->args.empty()) {
    // Recursion covers the arguments before the last one, so its depth follows the nesting of
    // elements and not the length of a list.
    for (size_t i = 0; i + 1 < e->args.size(); i++)
      if (!nonexpansive(e->args[i]))
        return false;
    e = e->args.back();
  }
  switch (e->kind) {
  case Expr::Kind::Constant:
  case Expr::Kind::Ident:
  // A function is a value whatever its body holds, because evaluating it does not run the body.
  case Expr::Kind::Function:
    return true;
  case Expr::Kind::Construct:
  case Expr::Kind::Tuple:
    for (Expr *a : e->args)
      if (!nonexpansive(a))
        return false;
    return true;
  case Expr::Kind::Record:
    // A mutable field could be assigned at one type and read at another if the record's type were
    // generalised, so one such label is enough to refuse.
    for (LabelDesc *l : e->label_descs)
      if (l->mutable_)
        return false;
    for (Expr *a : e->args)
      if (!nonexpansive(a))
        return false;
    return true;
  case Expr::Kind::Constraint:
    return nonexpansive(e->args[0]);
  // Applications, matches, lets and `with` records, among others, end here. Treating an expression
  // as expansive costs some polymorphism but never soundness.
  default:
    return false;
  }
}

// Finds the innermost local of that name, or null. A name written with a module never refers to a
// local.
Variable *Typer::local(const Name &name)
{
  if (!name.module.empty())
    return nullptr;
  auto it = locals_.find(name.name);
  // Unbinding leaves an empty stack in the map, so finding the key does not prove that the name is
  // in scope.
  if (it == locals_.end() || it->second.empty())
    return nullptr;
  return it->second.back();
}

void Typer::unknown(Location loc, const std::string &what)
{
  std::string message = what + " is not defined";
  if (!options_.missing_standard.empty()) {
    message += " (the standard modules";
    for (const std::string &m : options_.missing_standard)
      message += " " + m;
    message += " could not be opened: is the library directory given by -stdlib right, and "
               "are its compiled interfaces up to date?)";
  }
  if (options_.hides_library_module)
    message += " (this file is module " + env_.module + ", which takes the place of the "
               "library's module " + env_.module + " in this file)";
  error(loc, message);
}

// Unifies the two types, which may bind variables in either of them, and turns a clash into an
// error located at `e`.
void Typer::expect(Expr *e, Type *found, Type *expected)
{
  try {
    unify(arena_, found, expected);
  } catch (Clash &clash) {
    TypePrinter p = env_.printer(false, true);
    std::string f = p.print(found), x = p.print(expected);
    std::string message = "this expression has type " + f + ", but an expression of type " + x +
                          " was expected";
    if (clash.occurs)
      message += " (a type variable would occur inside its own type)";
    error(e->loc, message);
  }
}

void Typer::expect_pattern(Pattern *p, Type *found, Type *expected)
{
  try {
    unify(arena_, found, expected);
  } catch (Clash &clash) {
    TypePrinter pr = env_.printer(false, true);
    std::string f = pr.print(found), x = pr.print(expected);
    error(p->loc, "this pattern matches values of type " + f + ", but a pattern of type " + x +
                      " was expected" +
                      (clash.occurs ? " (a type variable would occur inside its own type)" : ""));
  }
}

// `infer` treats `expected` largely as a hint and may return a type that disagrees with it; the
// check here enforces the agreement. `construct`, for one, swallows a clash and relies on this
// call to report it.
Type *Typer::expr(Expr *e, Type *expected)
{
  Type *t = infer(e, expected);
  e->type = t;
  if (expected)
    expect(e, t, expected);
  return t;
}

Type *Typer::infer(Expr *e, Type *expected)
{
  const Predefined &pre = predefined();
  switch (e->kind) {
  case Expr::Kind::Constant:
    switch (e->constant.kind) {
    case Constant::Kind::Int:
      return pre.int_type;
    case Constant::Kind::Char:
      return pre.char_type;
    case Constant::Kind::Float:
      return pre.float_type;
    case Constant::Kind::String:
      // A string literal is a plain string unless the type already known for its place is the
      // three-parameter `format` of module `printf`. The decision is made now, so a type
      // discovered later does not turn the literal into a format.
      if (expected) {
        Type *x = expand_head(arena_, expected);
        if (x->kind == Type::Kind::Constr && x->decl->module == "printf" &&
            x->decl->name == "format" && x->decl->params.size() == 3)
          return format(e, x->decl);
      }
      return pre.string_type;
    }
    break;
  case Expr::Kind::Ident:
    return ident(e);
  case Expr::Kind::Construct: // already resolved (a tree typed twice)
    return construct(e, e->constr, nullptr, expected);
  case Expr::Kind::Apply:
    return apply(e, expected);
  case Expr::Kind::Tuple: {
    std::vector<Type *> items;
    for (Expr *a : e->args)
      items.push_back(expr(a));
    return new_tuple(arena_, std::move(items));
  }
  case Expr::Kind::Vector: {
    // All elements are unified with this one variable. An empty vector leaves it unbound, to be
    // settled by later uses.
    Type *elem = new_var(arena_, level_);
    for (Expr *a : e->args)
      expr(a, elem);
    return new_constr(arena_, pre.vect, {elem});
  }
  case Expr::Kind::Record:
  case Expr::Kind::RecordWith:
    return record(e);
  case Expr::Kind::Field:
  case Expr::Kind::SetField: {
    // The label alone picks the record type; the operand is then checked against that type and
    // does not influence the choice.
    LabelDesc *l = label(e->labels[0]);
    e->label_descs = {l};
    // One instance serves both the record type and the field type, so they share fresh variables.
    // With a field of type 'a in a record typed with 'a = int, the field comes out as int; two
    // separate instances would lose that link.
    Instance inst(arena_, level_);
    expr(e->args[0], inst(new_constr(arena_, l->decl, l->decl->params)));
    Type *field = inst(l->type);
    if (e->kind == Expr::Kind::Field)
      return field;
    if (!l->mutable_)
      error(e->labels[0].loc, "the field " + l->name + " is not mutable, so it cannot be assigned");
    expr(e->args[1], field);
    return pre.unit_type;
  }
  case Expr::Kind::Sequence:
    expr(e->args[0]);
    return expr(e->args[1], expected);
  case Expr::Kind::If:
    expr(e->args[0], pre.bool_type);
    if (e->args.size() == 2) {
      // Without an else branch there is no value when the condition is false, so the branch must
      // be unit.
      expr(e->args[1], pre.unit_type);
      return pre.unit_type;
    } else {
      // The first branch's type becomes the expected type of the second, so with no outside
      // expectation a disagreement is reported in the second branch.
      Type *t = expr(e->args[1], expected);
      expr(e->args[2], t);
      return t;
    }
  case Expr::Kind::While:
    expr(e->args[0], pre.bool_type);
    expr(e->args[1]);
    return pre.unit_type;
  case Expr::Kind::For: {
    expr(e->args[0], pre.int_type);
    expr(e->args[1], pre.int_type);
    Variable *v = arena_.make<Variable>();
    v->name = e->var_name;
    v->loc = e->loc;
    v->type = pre.int_type;
    e->var = v;
    made_.push_back(v);
    bind(v);
    expr(e->args[2]);
    unbind(v);
    return pre.unit_type;
  }
  case Expr::Kind::Let: {
    std::vector<Variable *> bound;
    // `bindings` has already unbound the variables of a let rec when it returns, so both kinds of
    // let are bound here for the body, now with their generalised or lowered types.
    bindings(e->bindings, e->rec, false, bound);
    for (Variable *v : bound)
      bind(v);
    Type *t = expr(e->args[0], expected);
    for (auto it = bound.rbegin(); it != bound.rend(); ++it)
      unbind(*it);
    return t;
  }
  case Expr::Kind::Function:
    return function(e, expected);
  case Expr::Kind::Match: {
    Type *scrutinee = expr(e->args[0]);
    // The result type is shared by all the cases; a fresh variable stands in when the context
    // expects nothing, and the first body typed gives it a shape.
    Type *t = cases(e->cases, scrutinee, expected ? expected : new_var(arena_, level_));
    // Only queued: the scrutinee's type may still be refined by the rest of the phrase.
    checks_.push_back({&e->cases, nullptr, e->loc});
    return t;
  }
  case Expr::Kind::Try: {
    Type *t = expr(e->args[0], expected);
    // Handlers match exceptions and must yield the type of the protected expression. No
    // exhaustiveness check is queued for them.
    cases(e->cases, pre.exn_type, t);
    return t;
  }
  case Expr::Kind::Constraint: {
    Type *t = constraint_type(e->type_expr);
    expr(e->args[0], t);
    return t;
  }
  case Expr::Kind::And:
  case Expr::Kind::Or:
    expr(e->args[0], pre.bool_type);
    expr(e->args[1], pre.bool_type);
    return pre.bool_type;
  }
  return nullptr;
}

Type *Typer::ident(Expr *e)
{
  // Looks up locals first, then constructors, then the environment's values. The order matters,
  // since a local hides both of the others.
  if (Variable *v = local(e->name)) {
    v->used = true;
    // A variable of a top-level let rec has its global already while its own bodies are typed, so
    // a recursive use refers to the global and not to a local slot.
    if (v->global)
      e->value = v->global;
    else
      e->local = v;
    return instance(arena_, v->type, level_);
  }
  if (ConstructorDesc *c = env_.constructor(e->name))
    return construct(e, c, nullptr, nullptr);
  if (ValueDesc *v = env_.value(e->name)) {
    e->value = v;
    return instance(arena_, v->scheme, level_);
  }
  unknown(e->loc, "the value " + qualified(e->name));
}

// `e` becomes Construct: `c` applied to `argument` (null for none), whose
// components are its arguments when `c` takes several. The type expected of
// `e`, when known, is given to the arguments, so that a wrong element of a
// list literal is reported as itself, not as the wrong type of the list's
// tail. A constructor application in the last argument (the tail of a list
// literal, which may be thousands of elements long) is typed in a loop, not
// by recursion; the links are checked against what held them on the way
// back, innermost first, as the recursion would.
Type *Typer::construct(Expr *e, ConstructorDesc *c, Expr *argument, Type *expected)
{
  struct Link {
    Expr *e;
    Type *result;
    Type *last_expected; // of its last argument, the next link
  };
  std::vector<Link> chain;
  // Each turn types one constructor application and then follows its last argument if that is one
  // too. `e`, `c`, `argument` and `expected` together describe the link to be done next.
  for (;;) {
    // A node that is already Construct has its final argument list, so `argument` is ignored for
    // it and the arguments are not unpacked twice.
    if (e->kind != Expr::Kind::Construct) {
      std::vector<Expr *> args;
      if (argument) {
        // With arity 2, C (1, 2) gets the two arguments 1 and 2. With arity 1 the tuple stays
        // whole as the single argument. Arity 2 applied to some other expression leaves one
        // argument and fails the count below.
        if (c->arity >= 2 && argument->kind == Expr::Kind::Tuple &&
            (int)argument->args.size() == c->arity)
          args = argument->args;
        else
          args = {argument};
      }
      if ((int)args.size() != c->arity)
        error(e->loc, "the constructor " + c->name + " takes " + arity_text(c->arity));
      e->kind = Expr::Kind::Construct;
      e->args = std::move(args);
      e->constr = c;
    }
    Instance inst(arena_, level_);
    Type *result = inst(c->result);
    // The result is the constructor's type over fresh variables: unifying
    // it binds only those, or fails at its head having bound nothing, in
    // which case the caller reports the clash with the arguments' types
    // known.
    if (expected) {
      try {
        unify(arena_, result, expected);
      } catch (Clash &) {
      }
    }
    size_t n = e->args.size();
    for (size_t i = 0; i + 1 < n; i++)
      expr(e->args[i], inst(c->args[i]));
    // The last argument is not typed yet; its expected type is kept in the link for the next turn
    // or for the `expr` call that ends the chain. It is null only when there are no arguments,
    // which also ends the chain.
    chain.push_back({e, result, n ? inst(c->args[n - 1]) : nullptr});
    if (n == 0)
      break;
    Expr *last = e->args[n - 1];
    ConstructorDesc *next = nullptr;
    if (last->kind == Expr::Kind::Construct) {
      // An application whose head names a constructor is still an Apply node here. It joins the
      // chain only if no local hides the name, the same rule as in `apply`.
      next = last->constr;
    } else if (last->kind == Expr::Kind::Apply && last->args.size() == 2 &&
               last->args[0]->kind == Expr::Kind::Ident && !local(last->args[0]->name)) {
      next = env_.constructor(last->args[0]->name);
      if (next) {
        last->name = last->args[0]->name;
        argument = last->args[1];
      }
    }
    if (!next) {
      expr(last, chain.back().last_expected);
      break;
    }
    e = last;
    c = next;
    expected = chain.back().last_expected;
  }
  // For three links `k` takes the values 2 and 1. Link 0 is left out because its type is recorded
  // and checked by the `expr` call that led here.
  for (size_t k = chain.size(); k-- > 1;) {
    chain[k].e->type = chain[k].result;
    expect(chain[k].e, chain[k].result, chain[k - 1].last_expected);
  }
  return chain[0].result;
}

Type *Typer::apply(Expr *e, Type *expected)
{
  Expr *f = e->args[0];
  // A constructor in head position is handled before the head is typed as a value, because typing
  // it alone would demand that it take no arguments.
  if (f->kind == Expr::Kind::Ident && !local(f->name)) {
    if (ConstructorDesc *c = env_.constructor(f->name)) {
      if (e->args.size() != 2)
        error(e->loc, "the constructor " + c->name + " takes " + arity_text(c->arity));
      e->name = f->name;
      return construct(e, c, e->args[1], expected);
    }
  }
  // The function's type is known before its arguments are typed, so that
  // an argument is checked against what the function expects (a format
  // string reads its conversions from it).
  Type *ft = expr(f);
  // Peels one arrow per argument. For f a b with f of type int -> bool -> char, `a` is checked
  // against int, `b` against bool, and the result is char.
  for (size_t i = 1; i < e->args.size(); i++) {
    Type *x = expand_head(arena_, ft);
    // A function of unknown type is made into an arrow on the spot. The fresh result variable can
    // become an arrow in the next turn if more arguments follow.
    if (x->kind == Type::Kind::Var) {
      Type *arrow = new_arrow(arena_, new_var(arena_, level_), new_var(arena_, level_));
      unify(arena_, x, arrow);
      x = arrow;
    }
    if (x->kind != Type::Kind::Arrow) {
      TypePrinter p = env_.printer(false, true);
      if (i == 1)
        error(f->loc, "this expression has type " + p.print(ft) +
                          "; it is not a function and cannot be applied");
      error(e->args[i]->loc, "this argument is one too many: the function's result has type " +
                                 p.print(ft) + ", which is not a function");
    }
    expr(e->args[i], x->args[0]);
    ft = x->args[1];
  }
  return ft;
}

LabelDesc *Typer::label(const Name &name)
{
  LabelDesc *l = env_.label(name);
  if (!l)
    unknown(name.loc, "the record label " + qualified(name));
  return l;
}

Type *Typer::record(Expr *e)
{
  bool with = e->kind == Expr::Kind::RecordWith;
  e->label_descs.clear();
  for (const Name &n : e->labels)
    e->label_descs.push_back(label(n));
  // The first label fixes the record type, so the list of labels must not be empty.
  TypeDecl *decl = e->label_descs[0]->decl;
  for (size_t i = 0; i < e->labels.size(); i++) {
    LabelDesc *l = e->label_descs[i];
    if (l->decl != decl)
      error(e->labels[i].loc, "the label " + l->name + " belongs to the type " +
                                  env_.printer().decl_name(l->decl) + ", not to " +
                                  env_.printer().decl_name(decl));
    for (size_t k = 0; k < i; k++)
      if (e->label_descs[k] == l)
        error(e->labels[i].loc, "the label " + l->name + " is given twice in this record");
  }
  // Foreign and repeated labels have been rejected above, so equal counts mean that every field is
  // present.
  if (!with && e->labels.size() != decl->labels.size()) {
    std::string missing;
    for (LabelDesc *l : decl->labels)
      if (std::find(e->label_descs.begin(), e->label_descs.end(), l) == e->label_descs.end())
        missing += (missing.empty() ? "" : ", ") + l->name;
    error(e->loc, "this record of type " + env_.printer().decl_name(decl) +
                      " has no value for the field(s) " + missing);
  }
  Instance inst(arena_, level_);
  Type *t = inst(new_constr(arena_, decl, decl->params));
  // In a `with` record argument 0 is the record being copied, so the value for label i sits at i +
  // 1; otherwise it sits at i.
  size_t first = 0;
  if (with) {
    expr(e->args[0], t);
    first = 1;
  }
  for (size_t i = 0; i < e->labels.size(); i++)
    expr(e->args[first + i], inst(e->label_descs[i]->type));
  return t;
}

Type *Typer::function(Expr *e, Type *expected)
{
  // An expected arrow is split so that parameter patterns and bodies see their types early. If
  // something other than an arrow is expected, fresh variables are used and the mismatch is left
  // for `expr` to report.
  Type *arg = nullptr, *result = nullptr;
  if (expected) {
    Type *x = expand_head(arena_, expected);
    if (x->kind == Type::Kind::Arrow) {
      arg = x->args[0];
      result = x->args[1];
    }
  }
  if (!arg) {
    arg = new_var(arena_, level_);
    result = new_var(arena_, level_);
  }
  cases(e->cases, arg, result);
  checks_.push_back({&e->cases, nullptr, e->loc});
  return new_arrow(arena_, arg, result);
}

// Unifies every pattern with `argument` and every body with `result`. A case's variables are in
// scope for its guard and body and are gone before the next case.
Type *Typer::cases(std::vector<Case> &cs, Type *argument, Type *result)
{
  for (Case &c : cs) {
    std::vector<Variable *> vars;
    pattern(c.pattern, argument, vars);
    for (Variable *v : vars)
      bind(v);
    if (c.guard)
      expr(c.guard, predefined().bool_type);
    expr(c.body, result);
    for (auto it = vars.rbegin(); it != vars.rend(); ++it)
      unbind(*it);
  }
  return result;
}

// A string literal where a format is expected: ('a, 'b, 'c) format where 'a
// is the conversions' argument types in order, ending in 'c.
Type *Typer::format(Expr *e, TypeDecl *format_decl)
{
  const Predefined &pre = predefined();
  const std::string &s = e->constant.string_value;
  std::vector<Type *> args;
  // On reaching a conversion the inner steps move `i` to its final letter, and the loop's own
  // increment passes it. "%-5.2f %s" adds float and then string, giving float -> string -> 'c.
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] != '%')
      continue;
    size_t start = i++;
    while (i < s.size() && std::string("-0+ #").find(s[i]) != std::string::npos)
      i++;
    auto number = [&]() {
      // A star takes the width or precision from an extra int argument, placed before the
      // converted value: "%*d" gives int -> int -> 'c.
      if (i < s.size() && s[i] == '*') {
        args.push_back(pre.int_type);
        i++;
      }
      while (i < s.size() && isdigit((unsigned char)s[i]))
        i++;
    };
    number();
    if (i < s.size() && s[i] == '.') {
      i++;
      number();
    }
    if (i >= s.size())
      error(e->loc, "this format string ends inside the conversion \"" + s.substr(start) + "\"");
    switch (s[i]) {
    case 'd': case 'i': case 'x': case 'X': case 'o': case 'u':
      args.push_back(pre.int_type);
      break;
    case 's':
      args.push_back(pre.string_type);
      break;
    case 'c':
      args.push_back(pre.char_type);
      break;
    case 'f': case 'e': case 'E': case 'g': case 'G':
      args.push_back(pre.float_type);
      break;
    case 'b':
      args.push_back(pre.bool_type);
      break;
    case '%':
      // The second % must follow the first directly: "%%" adds no argument, while "%5%" is an
      // error.
      if (i != start + 1)
        error(e->loc, "this format string has flags or a width on %%");
      break;
    default:
      error(e->loc, "this format string has the unknown conversion \"" +
                        s.substr(start, i + 1 - start) + "\"");
    }
  }
  Type *b = new_var(arena_, level_);
  Type *c = new_var(arena_, level_);
  // Arrows are built from the last argument backwards so that the first conversion ends up
  // outermost. With no conversions 'a is simply 'c.
  Type *a = c;
  for (auto it = args.rbegin(); it != args.rend(); ++it)
    a = new_arrow(arena_, *it, a);
  return new_constr(arena_, format_decl, {a, b, c});
}

void Typer::bindings(std::vector<Binding> &bs, bool rec, bool top, std::vector<Variable *> &bound)
{
  // Variables made from here on are deeper than the enclosing level, which is how they are told
  // apart from those belonging to the surroundings when the let closes.
  level_++;
  std::vector<std::vector<Variable *>> vars(bs.size());
  for (size_t i = 0; i < bs.size(); i++) {
    Binding &b = bs[i];
    if (rec) {
      // Constraints are looked through on both sides, so a let rec may annotate its variable or
      // its function.
      Pattern *p = b.pattern;
      while (p->kind == Pattern::Kind::Constraint)
        p = p->sub[0];
      if (p->kind != Pattern::Kind::Var)
        error(b.pattern->loc, "only a variable may be defined by let rec");
      Expr *x = b.expr;
      while (x->kind == Expr::Kind::Constraint)
        x = x->args[0];
      if (x->kind != Expr::Kind::Function)
        error(b.expr->loc, "let rec defines functions only: this expression is not a function");
    }
    pattern(b.pattern, new_var(arena_, level_), vars[i]);
    // Repeats inside one pattern are caught by `pattern`; this compares against the variables of
    // earlier bindings in the same let.
    for (Variable *v : vars[i])
      for (Variable *w : bound)
        if (w->name == v->name)
          error(v->loc, "the variable " + v->name + " is bound twice in this let");
    bound.insert(bound.end(), vars[i].begin(), vars[i].end());
  }
  // The globals must exist before the right-hand sides are typed, because `ident` stores them in
  // recursive uses. Their schemes are filled in only at the end.
  if (top)
    for (Variable *v : bound) {
      ValueDesc *g = arena_.make<ValueDesc>();
      g->module = env_.module;
      g->name = v->name;
      g->loc = v->loc;
      v->global = g;
    }
  // Without rec the right-hand sides still see the outer variables of the same names. With rec the
  // new ones are visible but not yet generalised, so recursive uses share a single type.
  if (rec)
    for (Variable *v : bound)
      bind(v);
  for (Binding &b : bs)
    expr(b.expr, b.pattern->type);
  if (rec)
    for (auto it = bound.rbegin(); it != bound.rend(); ++it)
      unbind(*it);
  // The level has to drop before the loop below, since generalising and lowering are both relative
  // to the enclosing level.
  level_--;
  for (Binding &b : bs) {
    if (nonexpansive(b.expr))
      generalize(b.pattern->type, level_);
    else
      lower_levels(b.pattern->type, level_);
    checks_.push_back({nullptr, b.pattern, b.pattern->loc});
  }
  if (top)
    for (Variable *v : bound) {
      // The scheme is taken after generalisation; entering the value earlier would publish an
      // unfinished type.
      v->global->scheme = v->type;
      env_.own.add_value(v->global, line_of(v->loc));
    }
}

// ---- patterns ----

void Typer::constructor_pattern(Pattern *p, ConstructorDesc *c, Type *expected,
                                std::vector<Variable *> &vars)
{
  std::vector<Pattern *> args = p->sub;
  if (c->arity >= 2 && args.size() == 1) {
    // A tuple is spread only when its size equals the arity. Arity 1 never comes here, so its
    // tuple pattern remains one argument.
    Pattern *a = args[0];
    if (a->kind == Pattern::Kind::Tuple && (int)a->sub.size() == c->arity)
      args = a->sub;
    else if (a->kind == Pattern::Kind::Any) {
      // C _ stands for C (_, ..., _): one wildcard per argument, each with
      // its own type.
      args.clear();
      for (int i = 0; i < c->arity; i++) {
        Pattern *any = arena_.make<Pattern>();
        any->kind = Pattern::Kind::Any;
        any->loc = a->loc;
        args.push_back(any);
      }
    }
  }
  if ((int)args.size() != c->arity)
    error(p->loc, "the constructor " + c->name + " takes " + arity_text(c->arity));
  p->kind = Pattern::Kind::Construct;
  p->constr = c;
  // The unpacked list replaces the original sub-patterns, so typing the same pattern again finds
  // the right count and skips the unpacking.
  p->sub = std::move(args);
  Instance inst(arena_, level_);
  // Unifying before descending lets the sub-patterns see argument types already narrowed by the
  // expected type.
  expect_pattern(p, inst(c->result), expected);
  for (size_t i = 0; i < p->sub.size(); i++)
    pattern(p->sub[i], inst(c->args[i]), vars);
}

// Records the expected type on the pattern and appends the variables it binds to `vars`. It does
// not put them in scope; the caller does that once the whole pattern is typed.
void Typer::pattern(Pattern *p, Type *expected, std::vector<Variable *> &vars)
{
  const Predefined &pre = predefined();
  p->type = expected;
  switch (p->kind) {
  case Pattern::Kind::Any:
    return;
  case Pattern::Kind::Var:
  case Pattern::Kind::Alias: {
    if (p->kind == Pattern::Kind::Var) {
      // A bare name parses as a variable, so it becomes a constructor pattern here if the
      // environment knows a constructor of that name.
      if (ConstructorDesc *c = env_.constructor(Name{"", p->var_name, p->loc})) {
        p->constr_name = Name{"", p->var_name, p->loc};
        constructor_pattern(p, c, expected, vars);
        return;
      }
    } else {
      // The inner pattern goes first, so its variables are already in `vars` for the test below:
      // (x, _) as x is rejected.
      pattern(p->sub[0], expected, vars);
    }
    for (Variable *v : vars)
      if (v->name == p->var_name)
        error(p->loc, "the variable " + p->var_name + " is bound twice in this pattern");
    Variable *v = arena_.make<Variable>();
    v->name = p->var_name;
    v->loc = p->loc;
    v->type = expected;
    p->var = v;
    vars.push_back(v);
    made_.push_back(v);
    return;
  }
  case Pattern::Kind::Constant: {
    Type *t = pre.int_type;
    if (p->constant.kind == Constant::Kind::Char)
      t = pre.char_type;
    else if (p->constant.kind == Constant::Kind::Float)
      t = pre.float_type;
    else if (p->constant.kind == Constant::Kind::String)
      t = pre.string_type;
    expect_pattern(p, t, expected);
    return;
  }
  case Pattern::Kind::Tuple: {
    std::vector<Type *> items;
    for (size_t i = 0; i < p->sub.size(); i++)
      items.push_back(new_var(arena_, level_));
    expect_pattern(p, new_tuple(arena_, items), expected);
    for (size_t i = 0; i < p->sub.size(); i++)
      pattern(p->sub[i], items[i], vars);
    return;
  }
  case Pattern::Kind::Construct: {
    ConstructorDesc *c = p->constr ? p->constr : env_.constructor(p->constr_name);
    if (!c)
      unknown(p->constr_name.loc, "the constructor " + qualified(p->constr_name));
    constructor_pattern(p, c, expected, vars);
    return;
  }
  case Pattern::Kind::Record: {
    p->label_descs.clear();
    for (const Name &n : p->labels)
      p->label_descs.push_back(label(n));
    TypeDecl *decl = p->label_descs[0]->decl;
    for (size_t i = 0; i < p->labels.size(); i++) {
      if (p->label_descs[i]->decl != decl)
        error(p->labels[i].loc, "the label " + p->labels[i].name + " belongs to the type " +
                                    env_.printer().decl_name(p->label_descs[i]->decl) +
                                    ", not to " + env_.printer().decl_name(decl));
      for (size_t k = 0; k < i; k++)
        if (p->label_descs[k] == p->label_descs[i])
          error(p->labels[i].loc, "the label " + p->labels[i].name + " appears twice");
    }
    Instance inst(arena_, level_);
    expect_pattern(p, inst(new_constr(arena_, decl, decl->params)), expected);
    for (size_t i = 0; i < p->sub.size(); i++)
      pattern(p->sub[i], inst(p->label_descs[i]->type), vars);
    return;
  }
  case Pattern::Kind::Or:
    for (Pattern *side : p->sub) {
      // A list of its own for each side catches a variable at any depth inside it, without
      // confusing it with those bound elsewhere in the pattern.
      std::vector<Variable *> inner;
      pattern(side, expected, inner);
      if (!inner.empty())
        error(inner[0]->loc, "the variable " + inner[0]->name +
                                 " is bound inside an alternative (|): the sides of | bind no "
                                 "variables");
    }
    return;
  case Pattern::Kind::Constraint: {
    // The written type is unified with the expected one before the inner pattern is typed against
    // it, so a conflict is reported at the constraint.
    Type *t = constraint_type(p->type_expr);
    expect_pattern(p, t, expected);
    pattern(p->sub[0], t, vars);
    return;
  }
  }
}

// ---- phrases ----

void Typer::phrase(Phrase &p, bool interface)
{
  named_ = TypeVars{};
  // Written type variables get the level at which the phrase's own bindings are typed. With
  // `level_` 0 that is 1: an inner let closes back to level 1 and leaves them alone, while the
  // outermost let closes to 0 and may generalise them.
  named_.level = level_ + 1;
  checks_.clear();
  try {
    phrase_body(p, interface);
  } catch (TypeTooLarge &) {
    error(p.loc, "a type in this phrase is too large for the type checker (it has more than " +
                     std::to_string(max_type_walk) + " parts, or nests more than " +
                     std::to_string(max_type_depth) + " deep)");
  }
  // Exhaustiveness is judged on the final types of the phrase.
  for (PendingCheck &c : checks_) {
    if (c.cases)
      check_cases(*c.cases, c.where);
    else
      check_binding(c.binding);
  }
}

void Typer::phrase_body(Phrase &p, bool interface)
{
  const Signature *intf = options_.interface;
  switch (p.kind) {
  case Phrase::Kind::Let: {
    std::vector<Variable *> bound;
    bindings(p.bindings, p.rec, true, bound);
    break;
  }
  case Phrase::Kind::Expr:
    // A top-level expression is typed one level down and then lowered, never generalised, so its
    // remaining variables stay weak.
    level_++;
    expr(p.expr);
    level_--;
    lower_levels(p.expr->type, level_);
    break;
  case Phrase::Kind::Value:
    declare_values(env_, p);
    break;
  case Phrase::Kind::Type:
    define_types(env_, p, intf, !interface);
    break;
  case Phrase::Kind::Exception:
    define_exceptions(env_, p, intf);
    break;
  case Phrase::Kind::External:
    define_external(env_, p);
    break;
  case Phrase::Kind::Open:
    env_.open(p.text, p.loc);
    break;
  case Phrase::Kind::Close:
    env_.close(p.text);
    break;
  case Phrase::Kind::Ident:
    break;
  }
}

void Typer::finish_unused_warnings()
{
  if (!options_.warn_unused)
    return;
  // Globals are exempt because other code may use them, and a leading underscore marks a variable
  // as deliberately unused. `used` is set by `ident` when a name resolves to the local.
  for (Variable *v : made_)
    if (!v->used && !v->global && !v->name.empty() && v->name[0] != '_')
      warning(v->loc, "the variable " + v->name + " is never used");
}

} // namespace

// The interface's definitions are entered before any phrase is typed, so that the implementation
// shares its type and exception descriptors instead of making distinct ones.
void type_unit(Env &env, Unit &unit, const TypingOptions &options)
{
  Typer typer(env, options);
  // The types and exceptions of the interface are the implementation's.
  if (options.interface) {
    for (const Signature::Item &item : options.interface->items) {
      if (item.kind == Signature::Item::Kind::Types) {
        for (TypeDecl *d : item.types)
          if (d->kind != TypeDecl::Kind::Abstract)
            env.own.bind_type(d);
          else
            env.interface_abstract.push_back(d);
      } else if (item.kind == Signature::Item::Kind::Exception) {
        env.own.constructors[item.exception->name] = item.exception;
      } else if (item.value->kind == ValueDesc::Kind::Primitive) {
        env.own.values[item.value->name] = item.value;
      }
    }
  }
  for (Phrase *p : unit.phrases)
    typer.phrase(*p, unit.interface);
  // This must wait until the last phrase, when all locals have been collected and their uses
  // marked.
  typer.finish_unused_warnings();
}

} // namespace vesk
