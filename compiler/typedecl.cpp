/*
 * Turns written type expressions into type graphs, and enters a phrase's types, exceptions,
 * externals and declared values in the file's own signature. Written types are read under a
 * TypeVars policy that decides what a type variable may mean. A type phrase needs its passes in
 * order: create the declarations, make their names visible, read the bodies, look for cyclic
 * abbreviations, then tie the interface's abstract types to the new definitions. Mistakes go to
 * error() with a location, and the code after such a call relies on it not returning.
 */
#include "typedecl.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

namespace vesk {

namespace {

// A type's constructors are numbered by block tags, of which 0..250 are
// free for them.
constexpr size_t max_constructors = 251;

struct Builtin {
  const char *name;
  int arity;
};

// The rows come from builtins.def, so there is no second list to keep in step; the id is dropped
// because define_external needs just the name and the arity.
const Builtin builtins[] = {
#define BUILTIN(id, name, arity) {name, arity},
#include "builtins.def"
#undef BUILTIN
};

// For messages: 0 gives "no arguments", 1 gives "1 argument", 2 gives "2 arguments".
std::string plural(size_t n, const char *word)
{
  if (n == 0)
    return std::string("no ") + word + "s";
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string qualified(const Name &name)
{
  return name.module.empty() ? name.name : name.module + "__" + name.name;
}

// The parser bounds the nesting of type expressions (compiler_limits.h).
Type *translate(Env &env, TypeExpr *t, TypeVars &vars)
{
  switch (t->kind) {
  case TypeExpr::Kind::Var: {
    // A name already listed gives back the same Type object, which is what makes both sides of `'a
    // -> 'a` one variable.
    for (auto &[name, type] : vars.vars)
      if (name == t->name)
        return type;
    // The name is not in the list. Fixed and None have no break, as error must not return; Shared
    // goes on to create the variable.
    switch (vars.policy) {
    case TypeVars::Policy::Fixed:
      error(t->loc, "the type variable '" + t->name + " is not a parameter of " + vars.owner);
    case TypeVars::Policy::None:
      error(t->loc, "the type variable '" + t->name + " cannot appear in " + vars.owner +
                        ", which has no parameters");
    case TypeVars::Policy::Shared:
      break;
    }
    // The caller's level decides what the variable is: at generic_level it is quantified from the
    // start.
    Type *v = new_var(env.arena, vars.level);
    v->name = t->name;
    vars.vars.emplace_back(t->name, v);
    return v;
  }
  case TypeExpr::Kind::Arrow: {
    // Translated in its own statement because C++ does not fix the order in which call arguments
    // are evaluated, and new variables must enter the list from left to right.
    Type *arg = translate(env, t->args[0], vars);
    return new_arrow(env.arena, arg, translate(env, t->args[1], vars));
  }
  case TypeExpr::Kind::Tuple: {
    std::vector<Type *> items;
    for (TypeExpr *a : t->args)
      items.push_back(translate(env, a, vars));
    return new_tuple(env.arena, std::move(items));
  }
  case TypeExpr::Kind::Constr: {
    TypeDecl *decl = env.type(t->constr);
    if (!decl)
      error(t->loc, "the type " + qualified(t->constr) + " is not defined");
    // substitute later pairs parameters and arguments by index when it expands an abbreviation, so
    // a wrong count must stop here.
    if (decl->params.size() != t->args.size())
      error(t->loc, "the type " + qualified(t->constr) + " expects " +
                        plural(decl->params.size(), "argument") + ", but is given " +
                        std::to_string(t->args.size()) + " here");
    std::vector<Type *> args;
    for (TypeExpr *a : t->args)
      args.push_back(translate(env, a, vars));
    return new_constr(env.arena, decl, std::move(args));
  }
  }
  return nullptr;
}

// Whether the body of abbreviation `decl` leads back to `target` through
// abbreviations of the same phrase.
bool reaches(TypeDecl *decl, TypeDecl *target, const std::vector<TypeDecl *> &group,
             std::set<TypeDecl *> &seen)
{
  bool found = false;
  std::function<void(Type *)> walk = [&](Type *t) {
    t = repr(t);
    // The target is tested before `seen`, and `seen` is shared by the whole recursion, so a cycle
    // that avoids the target still ends. With `type a = b * b and b = a`, the walk from a enters b
    // once and meets a in its body. Variants and records are not entered: recursion through them
    // is legitimate.
    if (t->kind == Type::Kind::Constr) {
      if (t->decl == target)
        found = true;
      else if (t->decl->kind == TypeDecl::Kind::Abbrev && !seen.count(t->decl) &&
               std::find(group.begin(), group.end(), t->decl) != group.end()) {
        seen.insert(t->decl);
        found |= reaches(t->decl, target, group, seen);
      }
    }
    // Arguments count as well, so `type t = t list` is refused although its head is list.
    for (Type *a : t->args)
      walk(a);
  };
  walk(decl->abbrev);
  return found;
}

// The interface's abstract type of that name, or null.
TypeDecl *interface_abstract(Env &env, const std::string &name)
{
  for (TypeDecl *d : env.interface_abstract)
    if (d->name == name)
      return d;
  return nullptr;
}

// A definition of `name` in the .mli, which the .ml may not repeat.
void refuse_redefinition(Env &env, const Signature *interface, Signature::Item::Kind kind,
                         const std::string &what, const std::string &name, Location loc)
{
  if (!interface)
    return;
  // A result of 0 means that the interface has no such item.
  int line = interface->line_of(kind, name);
  if (!line)
    return;
  if (kind == Signature::Item::Kind::Types && interface_abstract(env, name))
    return; // an abstract type is defined by the implementation
  error(loc, "the " + what + " " + name + " is already defined in " + interface->source +
                 ", line " + std::to_string(line) + "; an implementation does not define again "
                 "what its interface defines");
}

} // namespace

int line_of(Location loc)
{
  if (!loc.file)
    return 1;
  int line, column;
  loc.file->position(loc.start, line, column);
  return line;
}

Type *type_of_expression(Env &env, TypeExpr *texpr, TypeVars &vars)
{
  return translate(env, texpr, vars);
}

void define_types(Env &env, Phrase &phrase, const Signature *interface, bool implementation)
{
  std::vector<TypeDecl *> group;
  for (TypeDef &def : phrase.types) {
    refuse_redefinition(env, interface, Signature::Item::Kind::Types, "type", def.name, def.loc);
    // This compares names within one phrase; a later phrase that reuses a name replaces the entry
    // in env.own.types.
    for (TypeDecl *other : group)
      if (other->name == def.name)
        error(def.loc, "the type " + def.name + " is defined twice in this phrase");
    if (def.kind == TypeDef::Kind::Abstract && implementation)
      error(def.loc, "the type " + def.name + " has no definition: an abstract type belongs "
                     "in an interface");
    TypeDecl *d = env.arena.make<TypeDecl>();
    d->module = env.module;
    d->name = def.name;
    d->loc = def.loc;
    // The cast needs TypeDef::Kind and TypeDecl::Kind to list their enumerators in the same order;
    // a kind added to one must be added at the same place in the other.
    d->kind = (TypeDecl::Kind)def.kind;
    for (const std::string &p : def.params) {
      for (Type *q : d->params)
        if (q->name == p)
          error(def.loc, "the parameter '" + p + " appears twice in the type " + def.name);
      // Parameters are generic from birth, so an Instance can replace them in constructor and
      // label types with no generalize step.
      Type *v = new_var(env.arena, generic_level);
      v->name = p;
      d->params.push_back(v);
    }
    def.decl = d;
    group.push_back(d);
  }
  // The bodies see every type of the phrase (they are mutually recursive).
  for (TypeDecl *d : group)
    env.own.types[d->name] = d;
  for (TypeDef &def : phrase.types) {
    TypeDecl *d = def.decl;
    TypeVars vars;
    vars.policy = TypeVars::Policy::Fixed;
    vars.owner = "the type " + d->name;
    // The list holds the declaration's own parameter objects. Bodies therefore refer to these very
    // variables, and substitute finds them by identity.
    for (Type *p : d->params)
      vars.vars.emplace_back(p->name, p);
    // The type applied to its own parameters, such as `'a t`; as the constructors' result it
    // shares its variables with their arguments.
    Type *self = new_constr(env.arena, d, d->params);
    switch (def.kind) {
    case TypeDef::Kind::Abstract:
      break;
    case TypeDef::Kind::Variant:
      // 251 constructors pass and take tags 0 to 250; 252 are refused.
      if (def.constructors.size() > max_constructors)
        error(def.loc, "the type " + d->name + " has " + std::to_string(def.constructors.size()) +
                           " constructors; a type has at most 251");
      for (ConstructorDef &cdef : def.constructors) {
        for (ConstructorDesc *other : d->constructors)
          if (other->name == cdef.name)
            error(cdef.loc, "the constructor " + cdef.name + " appears twice in the type " +
                                d->name);
        ConstructorDesc *c = env.arena.make<ConstructorDesc>();
        c->module = env.module;
        c->name = cdef.name;
        c->loc = cdef.loc;
        // The tag is the position in the declaration, counting constant and non-constant
        // constructors together: `A | B of int | C` gives 0, 1, 2.
        c->tag = (int)d->constructors.size();
        c->decl = d;
        for (TypeExpr *a : cdef.args)
          c->args.push_back(type_of_expression(env, a, vars));
        c->arity = (int)c->args.size();
        c->result = self;
        d->constructors.push_back(c);
      }
      break;
    case TypeDef::Kind::Record:
      for (LabelDef &ldef : def.labels) {
        for (LabelDesc *other : d->labels)
          if (other->name == ldef.name)
            error(ldef.loc, "the label " + ldef.name + " appears twice in the type " + d->name);
        LabelDesc *l = env.arena.make<LabelDesc>();
        l->module = env.module;
        l->name = ldef.name;
        l->loc = ldef.loc;
        // The index is the field's place in the block, so it follows the order of declaration.
        l->index = (int)d->labels.size();
        l->mutable_ = ldef.mutable_;
        l->decl = d;
        l->type = type_of_expression(env, ldef.type, vars);
        d->labels.push_back(l);
      }
      break;
    case TypeDef::Kind::Abbrev:
      d->abbrev = type_of_expression(env, def.abbrev, vars);
      break;
    }
  }
  // This waits until the bodies are all read: an abbreviation may use one defined later in the
  // phrase, whose `abbrev` is null until then.
  for (TypeDecl *d : group) {
    std::set<TypeDecl *> seen;
    if (d->kind == TypeDecl::Kind::Abbrev && reaches(d, d, group, seen))
      error(d->loc, "the abbreviation " + d->name + " is defined in terms of itself");
  }
  // An abstract type of the interface is from now on this definition.
  for (TypeDecl *d : group) {
    TypeDecl *abstract = interface_abstract(env, d->name);
    if (!abstract)
      continue;
    if (d->params.size() != abstract->params.size())
      error(d->loc, "the type " + d->name + " has " + std::to_string(d->params.size()) +
                        " parameters here, but " + std::to_string(abstract->params.size()) +
                        " in " + interface->source + ", line " +
                        std::to_string(interface->line_of(Signature::Item::Kind::Types, d->name)));
    // The declaration is changed in place because types already read from the interface point to
    // this object; from here on they expand to the new type. The body applies the new type to the
    // abstract type's own parameters, which is why the counts had to agree.
    abstract->kind = TypeDecl::Kind::Abbrev;
    abstract->abbrev = new_constr(env.arena, d, abstract->params);
  }
  env.own.add_types(group, line_of(phrase.loc));
}

void define_exceptions(Env &env, Phrase &phrase, const Signature *interface)
{
  for (ExceptionDef &def : phrase.exceptions) {
    refuse_redefinition(env, interface, Signature::Item::Kind::Exception, "exception", def.name,
                        def.loc);
    // With no listed variable and policy None, any type variable is refused: exn has no parameter
    // that could carry it.
    TypeVars vars;
    vars.policy = TypeVars::Policy::None;
    vars.owner = "the exception " + def.name;
    ConstructorDesc *c = env.arena.make<ConstructorDesc>();
    c->module = env.module;
    c->name = def.name;
    c->loc = def.loc;
    // `decl` stays null and `tag` stays 0, since an exception belongs to no variant and is
    // referred to by module and name.
    c->exception = true;
    for (TypeExpr *a : def.args)
      c->args.push_back(type_of_expression(env, a, vars));
    c->arity = (int)c->args.size();
    c->result = predefined().exn_type;
    def.constr = c;
    env.own.add_exception(c, line_of(def.loc));
  }
}

namespace {

// A declared type read with fresh variables, all of them generic.
Type *scheme_of(Env &env, TypeExpr *texpr)
{
  // The fresh list keeps the 'a of one declaration apart from the 'a of the next.
  TypeVars vars;
  vars.level = generic_level;
  return type_of_expression(env, texpr, vars);
}

} // namespace

void define_external(Env &env, Phrase &phrase)
{
  ValueDecl &decl = phrase.external;
  int arity = 0;
  // Counts arrows along the right side of the type as written: `int -> (int -> int) -> int` gives
  // 2. An abbreviation is not expanded, so one that stands for a function type adds nothing.
  for (TypeExpr *t = decl.type; t->kind == TypeExpr::Kind::Arrow; t = t->args[1])
    arity++;
  if (arity == 0)
    error(decl.type->loc, "the type of the external " + decl.name +
                              " has no arrow: a primitive takes at least one argument");
  // Text that starts with % must name a row of the table with the same arity; other text names a
  // run-time primitive and is recorded as it stands.
  if (!phrase.text.empty() && phrase.text[0] == '%') {
    const Builtin *found = nullptr;
    for (const Builtin &b : builtins)
      if (phrase.text == b.name)
        found = &b;
    if (!found)
      error(phrase.loc, "unknown built-in operation \"" + phrase.text + "\"");
    if (found->arity != arity)
      error(decl.type->loc, "the built-in operation \"" + phrase.text + "\" takes " +
                                plural(found->arity, "argument") + ", but this type has " +
                                plural(arity, "arrow"));
  }
  ValueDesc *v = env.arena.make<ValueDesc>();
  v->kind = ValueDesc::Kind::Primitive;
  v->module = env.module;
  v->name = decl.name;
  v->loc = decl.loc;
  v->prim = phrase.text;
  v->arity = arity;
  v->scheme = scheme_of(env, decl.type);
  phrase.external_desc = v;
  env.own.add_value(v, line_of(decl.loc));
}

void declare_values(Env &env, Phrase &phrase)
{
  for (ValueDecl &decl : phrase.values) {
    // The kind is left at its default, Global: unlike an external, a declared value is a slot of
    // its module.
    ValueDesc *v = env.arena.make<ValueDesc>();
    v->module = env.module;
    v->name = decl.name;
    v->loc = decl.loc;
    v->scheme = scheme_of(env, decl.type);
    env.own.add_value(v, line_of(decl.loc));
  }
}

} // namespace vesk
