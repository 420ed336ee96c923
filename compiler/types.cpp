// Operations on types: construction, unification with the occurrence check,
// levels, instantiation, abbreviation expansion and printing; and the
// predefined types.
#include "types.h"

#include <algorithm>

#include "compiler_limits.h"

namespace vesk {

namespace {

// Counts the parts of types that one public operation visits, nested calls
// included (unify expands abbreviations, which substitutes).
class Walk {
public:
  // The outermost Walk fills the budget and nested ones leave it alone, so a recursion and the
  // substitutions inside it draw on one count.
  Walk() : outer_(active_)
  {
    if (!outer_) {
      active_ = true;
      left_ = max_type_walk;
    }
  }
  // This also runs when TypeTooLarge unwinds the stack, so the next operation starts with a full
  // budget.
  ~Walk()
  {
    if (!outer_)
      active_ = false;
  }
  static void step(int depth = 0)
  {
    // The count is tested before it is lowered: a budget of n lets n steps pass and the next one
    // throws.
    if (left_-- == 0 || depth > max_type_depth)
      throw TypeTooLarge{};
  }

private:
  bool outer_;
  // One state for the whole program, not one for each thread, so two threads must not work on
  // types at once.
  static inline bool active_ = false;
  static inline size_t left_ = 0;
};

} // namespace

Type *new_var(Arena &arena, int level)
{
  Type *t = arena.make<Type>();
  t->kind = Type::Kind::Var;
  t->level = level;
  return t;
}

Type *new_arrow(Arena &arena, Type *arg, Type *result)
{
  Type *t = arena.make<Type>();
  t->kind = Type::Kind::Arrow;
  t->args = {arg, result};
  return t;
}

Type *new_tuple(Arena &arena, std::vector<Type *> items)
{
  Type *t = arena.make<Type>();
  t->kind = Type::Kind::Tuple;
  t->args = std::move(items);
  return t;
}

Type *new_constr(Arena &arena, TypeDecl *decl, std::vector<Type *> args)
{
  Type *t = arena.make<Type>();
  t->kind = Type::Kind::Constr;
  t->decl = decl;
  t->args = std::move(args);
  return t;
}

Type *substitute(Arena &arena, Type *t, const std::vector<Type *> &from,
                 const std::vector<Type *> &to)
{
  Walk walk;
  Walk::step();
  t = repr(t);
  if (t->kind == Type::Kind::Var) {
    // Matching is by identity after repr, and `to` must be at least as long as `from`. For
    // parameter 'a and argument int, the body `'a * 'a` becomes `int * int`, with both items the
    // same node.
    for (size_t i = 0; i < from.size(); i++)
      if (repr(from[i]) == t)
        return to[i];
    return t;
  }
  if (t->args.empty())
    return t;
  Type *copy = arena.make<Type>();
  copy->kind = t->kind;
  copy->decl = t->decl;
  for (Type *arg : t->args)
    copy->args.push_back(substitute(arena, arg, from, to));
  return copy;
}

Type *expand_head(Arena &arena, Type *t)
{
  Walk walk;
  t = repr(t);
  // An abbreviation's body never leads back to it (checked at definition),
  // so this ends.
  while (t->kind == Type::Kind::Constr && t->decl->kind == TypeDecl::Kind::Abbrev) {
    // Each round replaces the head alone, and abbreviations inside the arguments stay. If q is p
    // and p is `int * int`, q takes two rounds. The Walk above makes the rounds share one budget.
    t = repr(substitute(arena, t->decl->abbrev, t->decl->params, t->args));
  }
  return t;
}

namespace {

// Checks that `var` does not occur in `t` and lowers the levels of t's
// variables to var's.
void occur_adjust(Type *var, Type *t, int depth)
{
  t = repr(t);
  Walk::step(depth);
  // unify_at has already returned for two equal variables, so meeting `var` here means a recursive
  // type, such as 'a against `'a list`.
  if (t == var)
    throw Clash{true};
  if (t->kind == Type::Kind::Var) {
    // If a variable of level 1 is bound to a type holding one of level 3, the latter drops to 1;
    // otherwise an inner let could generalize a variable that the outer scope still uses.
    if (t->level > var->level)
      t->level = var->level;
    return;
  }
  for (Type *arg : t->args)
    occur_adjust(var, arg, depth + 1);
}

void unify_at(Arena &arena, Type *a, Type *b, int depth)
{
  a = repr(a);
  b = repr(b);
  if (a == b)
    return;
  Walk::step(depth);
  if (a->kind == Type::Kind::Var || b->kind == Type::Kind::Var) {
    // After the swap `a` is a variable, and it is the one that gets bound; `b` may be a variable
    // too.
    if (a->kind != Type::Kind::Var)
      std::swap(a, b);
    // A variable the programmer named keeps its name through the binding.
    if (b->kind == Type::Kind::Var && b->name.empty() && !a->name.empty()) {
      b->name = a->name;
    }
    // This must come before the link: once it is set, repr(a) is b and the occurrence could no
    // longer be seen. A Clash leaves `a` unbound, but bindings made earlier by the same unify
    // stay.
    occur_adjust(a, b, depth);
    a->link = b;
    return;
  }
  // The same constructor on both sides is compared by arguments, without expansion, even when it
  // is an abbreviation.
  if (a->kind == Type::Kind::Constr && b->kind == Type::Kind::Constr && a->decl == b->decl) {
    for (size_t i = 0; i < a->args.size() && i < b->args.size(); i++)
      unify_at(arena, a->args[i], b->args[i], depth + 1);
    return;
  }
  bool a_abbrev = a->kind == Type::Kind::Constr && a->decl->kind == TypeDecl::Kind::Abbrev;
  bool b_abbrev = b->kind == Type::Kind::Constr && b->decl->kind == TypeDecl::Kind::Abbrev;
  if (a_abbrev || b_abbrev) {
    // expand_head returns a type that is not an abbreviation unchanged, so both sides can be
    // passed whichever needed it.
    unify_at(arena, expand_head(arena, a), expand_head(arena, b), depth + 1);
    return;
  }
  // Two Constr types that get here have different declarations and no abbreviation left, so they
  // clash whatever their arguments.
  if (a->kind != b->kind || a->args.size() != b->args.size() || a->kind == Type::Kind::Constr)
    throw Clash{};
  for (size_t i = 0; i < a->args.size(); i++)
    unify_at(arena, a->args[i], b->args[i], depth + 1);
}

} // namespace

void unify(Arena &arena, Type *a, Type *b)
{
  Walk walk;
  unify_at(arena, a, b, 0);
}

Type *Instance::operator()(Type *t)
{
  Walk walk;
  Walk::step();
  t = repr(t);
  if (t->kind == Type::Kind::Var) {
    // A variable that is not generic is returned itself, so what unification learns about it later
    // reaches all its users.
    if (t->level != generic_level)
      return t;
    // A generic variable met before gives the same fresh one: `'a -> 'a` becomes `'b -> 'b`, not
    // `'b -> 'c`. The map outlives the call, which ties together several types read by one
    // Instance.
    for (auto &[from, to] : map_)
      if (from == t)
        return to;
    Type *fresh = new_var(arena_, level_);
    fresh->name = t->name;
    map_.emplace_back(t, fresh);
    return fresh;
  }
  if (t->args.empty())
    return t;
  Type *copy = arena_.make<Type>();
  copy->kind = t->kind;
  copy->decl = t->decl;
  copy->args.reserve(t->args.size());
  bool changed = false;
  for (Type *arg : t->args) {
    Type *c = (*this)(arg);
    changed |= c != arg;
    copy->args.push_back(c);
  }
  // A type without generic variables is shared rather than copied.
  return changed ? copy : t;
}

// A new Instance for each call gives two uses of one scheme independent variables.
Type *instance(Arena &arena, Type *scheme, int level) { return Instance(arena, level)(scheme); }

void generalize(Type *t, int level)
{
  Walk walk;
  Walk::step();
  t = repr(t);
  if (t->kind == Type::Kind::Var) {
    // The comparison is strict: with `level` 1, a variable of level 2 becomes generic and one of
    // level 1 stays as it is.
    if (t->level > level && t->level != generic_level)
      t->level = generic_level;
    return;
  }
  for (Type *arg : t->args)
    generalize(arg, level);
}

void lower_levels(Type *t, int level)
{
  Walk walk;
  Walk::step();
  t = repr(t);
  if (t->kind == Type::Kind::Var) {
    // generic_level is the largest level in use, so generic variables are lowered too and stop
    // being quantified.
    if (t->level > level)
      t->level = level;
    return;
  }
  for (Type *arg : t->args)
    lower_levels(arg, level);
}

bool has_weak_variable(Type *t)
{
  Walk walk;
  Walk::step();
  t = repr(t);
  if (t->kind == Type::Kind::Var)
    return t->level != generic_level;
  return std::any_of(t->args.begin(), t->args.end(), has_weak_variable);
}

bool mentions(Type *t, const TypeDecl *decl)
{
  Walk walk;
  Walk::step();
  t = repr(t);
  if (t->kind == Type::Kind::Constr && t->decl == decl)
    return true;
  for (Type *arg : t->args)
    if (mentions(arg, decl))
      return true;
  return false;
}

// ---- printing ----

std::string TypePrinter::var_name(Type *var)
{
  for (auto &[v, name] : names_)
    if (v == var)
      return name;
  auto taken = [&](const std::string &name) {
    for (auto &entry : names_)
      if (entry.second == name)
        return true;
    return false;
  };
  bool weak = mark_weak_ && var->level != generic_level;
  std::string name;
  // A written name is kept if no other variable of this printer holds it; otherwise the variable
  // gets a generated one.
  if (keep_names_ && !var->name.empty() && !weak && !taken("'" + var->name)) {
    name = "'" + var->name;
  } else {
    // Counter values 0 to 25 give a to z, 26 gives a1 and 52 gives a2. Weak and generic variables
    // share the counter, and the loop skips names already taken.
    do {
      int n = next_++;
      std::string letters(1, char('a' + n % 26));
      if (n >= 26)
        letters += std::to_string(n / 26);
      name = (weak ? "'_" : "'") + letters;
    } while (taken(name));
  }
  names_.emplace_back(var, name);
  return name;
}

void TypePrinter::name_variables(Type *t)
{
  Walk walk;
  Walk::step();
  t = repr(t);
  if (t->kind == Type::Kind::Var) {
    var_name(t);
    return;
  }
  for (Type *arg : t->args)
    name_variables(arg);
}

std::string TypePrinter::decl_name(const TypeDecl *decl)
{
  // Without an is_visible function, a type that has a module is printed qualified.
  if (decl->module.empty() || (is_visible && is_visible(decl)))
    return decl->name;
  return decl->module + "__" + decl->name;
}

// Precedence: 0 an arrow may stand here, 1 a tuple, 2 only an atom.
void TypePrinter::print(Type *t, int precedence, std::string &out, int depth)
{
  t = repr(t);
  // Once the limit is passed no new part is printed, but the enclosing calls still add their
  // separators, parentheses and type names, so the text can end somewhat longer than the limit.
  if (out.size() > max_printed_type_length || depth > max_printed_type_depth)
    return; // the caller marks the text as cut
  switch (t->kind) {
  case Type::Kind::Var:
    out += var_name(t);
    return;
  case Type::Kind::Arrow:
    // The left side is printed at 1 and the right at 0, so `(int -> int) -> int` keeps its
    // parentheses and `int -> int -> int` needs none.
    if (precedence > 0)
      out += '(';
    print(t->args[0], 1, out, depth + 1);
    out += " -> ";
    print(t->args[1], 0, out, depth + 1);
    if (precedence > 0)
      out += ')';
    return;
  case Type::Kind::Tuple:
    // Items are printed at 2, so a tuple inside a tuple shows its own parentheses: `(int * int) *
    // int`.
    if (precedence > 1)
      out += '(';
    for (size_t i = 0; i < t->args.size(); i++) {
      if (i)
        out += " * ";
      print(t->args[i], 2, out, depth + 1);
    }
    if (precedence > 1)
      out += ')';
    return;
  case Type::Kind::Constr:
    // A single argument must be an atom, as in `(int * int) list`; several stand between
    // parentheses and commas, so there even an arrow needs none of its own.
    if (t->args.size() == 1) {
      print(t->args[0], 2, out, depth + 1);
      out += ' ';
    } else if (t->args.size() > 1) {
      out += '(';
      for (size_t i = 0; i < t->args.size(); i++) {
        if (i)
          out += ", ";
        print(t->args[i], 0, out, depth + 1);
      }
      out += ") ";
    }
    out += decl_name(t->decl);
    return;
  }
}

std::string TypePrinter::print(Type *t, int precedence)
{
  std::string out;
  print(t, precedence, out, 0);
  if (out.size() > max_printed_type_length)
    out += "...";
  return out;
}

// ---- predefined types ----

namespace {

Predefined make_predefined()
{
  static Arena arena; // lives as long as the program: every unit shares these
  Predefined p;
  auto decl = [&](const char *name, int params, TypeDecl::Kind kind) {
    TypeDecl *d = arena.make<TypeDecl>();
    d->name = name;
    d->kind = kind;
    for (int i = 0; i < params; i++)
      d->params.push_back(new_var(arena, generic_level));
    p.types.push_back(d);
    return d;
  };
  p.int_ = decl("int", 0, TypeDecl::Kind::Abstract);
  p.char_ = decl("char", 0, TypeDecl::Kind::Abstract);
  p.string_ = decl("string", 0, TypeDecl::Kind::Abstract);
  p.float_ = decl("float", 0, TypeDecl::Kind::Abstract);
  p.unit = decl("unit", 0, TypeDecl::Kind::Variant);
  p.bool_ = decl("bool", 0, TypeDecl::Kind::Variant);
  p.list = decl("list", 1, TypeDecl::Kind::Variant);
  p.vect = decl("vect", 1, TypeDecl::Kind::Abstract);
  p.exn = decl("exn", 0, TypeDecl::Kind::Abstract);
  p.int_type = new_constr(arena, p.int_);
  p.char_type = new_constr(arena, p.char_);
  p.string_type = new_constr(arena, p.string_);
  p.float_type = new_constr(arena, p.float_);
  p.unit_type = new_constr(arena, p.unit);
  p.bool_type = new_constr(arena, p.bool_);
  p.exn_type = new_constr(arena, p.exn);
  auto constr = [&](TypeDecl *d, const char *name, std::vector<Type *> args) {
    ConstructorDesc *c = arena.make<ConstructorDesc>();
    c->name = name;
    c->decl = d;
    // Tags follow the order of the calls below: false is 0 and true 1, [] is 0 and :: is 1.
    // Reordering those calls changes how values are represented.
    c->tag = (int)d->constructors.size();
    c->arity = (int)args.size();
    c->args = std::move(args);
    c->result = new_constr(arena, d, d->params);
    d->constructors.push_back(c);
    return c;
  };
  p.unit_value = constr(p.unit, "()", {});
  p.false_ = constr(p.bool_, "false", {});
  p.true_ = constr(p.bool_, "true", {});
  // The list's own parameter serves as the element type, so the arguments and the result of ::
  // share one variable and are instantiated together.
  Type *elem = p.list->params[0];
  p.nil = constr(p.list, "[]", {});
  p.cons = constr(p.list, "::", {elem, new_constr(arena, p.list, {elem})});
  return p;
}

} // namespace

const Predefined &predefined()
{
  // Built once, at the first call. Types are compared by the address of their declaration, so
  // there must be a single set of these.
  static const Predefined p = make_predefined();
  return p;
}

} // namespace vesk
