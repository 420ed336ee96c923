/*
 * Turns a syntax tree into text by walking it recursively, so that a test can compare whole trees
 * as strings. The sexp overloads for expressions, patterns, type expressions and phrases call one
 * another as the tree requires, and the helpers above them print names, constants and the lists
 * that nodes hold. No state is shared: a call returns a new string built from those of its
 * children. Child pointers are followed without a null check, except for the guard of a case, so
 * the tree must be complete, and the recursion goes as deep as the tree does.
 */
#include "parse_sexp.h"

#include <cstdio>

namespace vesk {

namespace {

// An empty module means an unqualified name; module m with name C gives m.C.
std::string name(const Name &n) { return n.module.empty() ? n.name : n.module + "." + n.name; }

// Wraps `s` in `quote` and escapes the backslash, that same quote and the bytes outside printable
// ASCII; the other kind of quote stays as it is. Bytes are read as unsigned so that those from 128
// up print as positive numbers: a tab gives \009 and byte 195 gives \195.
std::string quoted(const std::string &s, char quote)
{
  std::string out(1, quote);
  for (unsigned char c : s) {
    if (c == '\\' || c == (unsigned char)quote) {
      out += '\\';
      out += (char)c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 32 || c >= 127) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03d", c);
      out += buffer;
    } else {
      out += (char)c;
    }
  }
  return out + quote;
}

std::string constant(const Constant &c)
{
  switch (c.kind) {
  case Constant::Kind::Int: return std::to_string(c.int_value);
  case Constant::Kind::Char: return quoted(std::string(1, (char)c.int_value), '`');
  case Constant::Kind::String: return quoted(c.string_value, '"');
  case Constant::Kind::Float: {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", c.float_value);
    std::string s = buffer;
    // %g prints a whole number without a point, so 2.0 would look like the integer 2; the added
    // point makes it `2.`. An exponent already marks a float, as in 1e+10, and the `n` covers inf
    // and nan.
    if (s.find_first_of(".en") == std::string::npos)
      s += ".";
    return s;
  }
  }
  return "?";
}

// The items from `first` on, each after a blank.
template <class T> std::string list(const std::vector<T *> &items, size_t first = 0)
{
  // The blank goes before an item, not between items, so an empty list adds nothing and an empty
  // vector prints as (vect).
  std::string out;
  for (size_t i = first; i < items.size(); i++)
    out += " " + sexp(items[i]);
  return out;
}

std::string cases(const std::vector<Case> &cs)
{
  std::string out;
  for (const Case &c : cs) {
    out += " (" + sexp(c.pattern);
    if (c.guard)
      out += " when " + sexp(c.guard);
    out += " " + sexp(c.body) + ")";
  }
  return out;
}

std::string bindings(const std::vector<Binding> &bs)
{
  std::string out;
  for (const Binding &b : bs)
    out += " (" + sexp(b.pattern) + " " + sexp(b.expr) + ")";
  return out;
}

// Pairs labels[i] with values[first + i]. For {r with x = 1; y = 2} the values are r, 1 and 2, so
// `first` is 1 to step over the record being copied; a plain record passes 0.
std::string fields(const std::vector<Name> &labels, const std::vector<Expr *> &values, size_t first)
{
  std::string out;
  for (size_t i = 0; i < labels.size(); i++)
    out += " (" + name(labels[i]) + " " + sexp(values[first + i]) + ")";
  return out;
}

std::string type_def(const TypeDef &d)
{
  std::string out = "(" + d.name;
  for (const std::string &p : d.params)
    out += " '" + p;
  switch (d.kind) {
  // An abstract type has nothing after its name and parameters, so `type t` prints as (t).
  case TypeDef::Kind::Abstract: break;
  case TypeDef::Kind::Abbrev: out += " == " + sexp(d.abbrev); break;
  case TypeDef::Kind::Variant:
    out += " =";
    for (const ConstructorDef &c : d.constructors)
      out += " (" + c.name + list(c.args) + ")";
    break;
  case TypeDef::Kind::Record:
    out += " =";
    for (const LabelDef &l : d.labels)
      out += std::string(" {") + (l.mutable_ ? "mutable " : "") + l.name + " " + sexp(l.type) + "}";
    break;
  }
  return out + ")";
}

} // namespace

std::string sexp(const Expr *e)
{
  using K = Expr::Kind;
  switch (e->kind) {
  case K::Constant: return constant(e->constant);
  case K::Ident: return name(e->name);
  case K::Construct: return "(construct" + list(e->args) + ")";
  // The function is args[0] and its arguments follow; operators come through here too, which is
  // why 1 + 2 prints as (+ 1 2).
  case K::Apply: return "(" + sexp(e->args[0]) + list(e->args, 1) + ")";
  case K::Tuple: return "(," + list(e->args) + ")";
  case K::Vector: return "(vect" + list(e->args) + ")";
  case K::Record: return "(record" + fields(e->labels, e->args, 0) + ")";
  case K::RecordWith: return "(with " + sexp(e->args[0]) + fields(e->labels, e->args, 1) + ")";
  case K::Field: return "(. " + sexp(e->args[0]) + " " + name(e->labels[0]) + ")";
  case K::SetField:
    return "(<- " + sexp(e->args[0]) + " " + name(e->labels[0]) + " " + sexp(e->args[1]) + ")";
  case K::Sequence: return "(;" + list(e->args) + ")";
  // An `if` without `else` has two children instead of three, and the output shows it by the
  // missing third item.
  case K::If: return "(if" + list(e->args) + ")";
  case K::While: return "(while" + list(e->args) + ")";
  case K::For:
    // The children are, in order, the first bound, the last bound and the body.
    return "(for " + e->var_name + " " + sexp(e->args[0]) + (e->downto ? " downto " : " to ") +
           sexp(e->args[1]) + " " + sexp(e->args[2]) + ")";
  case K::Let:
    return std::string("(let") + (e->rec ? " rec" : "") + bindings(e->bindings) + " " +
           sexp(e->args[0]) + ")";
  case K::Function: return "(function" + cases(e->cases) + ")";
  case K::Match: return "(match " + sexp(e->args[0]) + cases(e->cases) + ")";
  case K::Try: return "(try " + sexp(e->args[0]) + cases(e->cases) + ")";
  case K::Constraint: return "(: " + sexp(e->args[0]) + " " + sexp(e->type_expr) + ")";
  case K::And: return "(&&" + list(e->args) + ")";
  case K::Or: return "(||" + list(e->args) + ")";
  }
  return "?";
}

std::string sexp(const Pattern *p)
{
  using K = Pattern::Kind;
  switch (p->kind) {
  case K::Any: return "_";
  case K::Var: return p->var_name;
  case K::Alias: return "(as " + sexp(p->sub[0]) + " " + p->var_name + ")";
  case K::Constant: return constant(p->constant);
  case K::Tuple: return "(," + list(p->sub) + ")";
  // The parentheses stay even without an argument, so the pattern [] prints as ([]), unlike the
  // expression [] and unlike a variable, which prints bare.
  case K::Construct: return "(" + name(p->constr_name) + list(p->sub) + ")";
  case K::Record: {
    std::string out = "(record";
    for (size_t i = 0; i < p->labels.size(); i++)
      out += " (" + name(p->labels[i]) + " " + sexp(p->sub[i]) + ")";
    return out + ")";
  }
  case K::Or: return "(|" + list(p->sub) + ")";
  case K::Constraint: return "(: " + sexp(p->sub[0]) + " " + sexp(p->type_expr) + ")";
  }
  return "?";
}

std::string sexp(const TypeExpr *t)
{
  switch (t->kind) {
  case TypeExpr::Kind::Var: return "'" + t->name;
  case TypeExpr::Kind::Constr:
    // The constructor comes first although the source writes it last: `int list` gives (list int).
    return t->args.empty() ? name(t->constr) : "(" + name(t->constr) + list(t->args) + ")";
  case TypeExpr::Kind::Arrow: return "(->" + list(t->args) + ")";
  case TypeExpr::Kind::Tuple: return "(*" + list(t->args) + ")";
  }
  return "?";
}

std::string sexp(const Phrase *p)
{
  using K = Phrase::Kind;
  switch (p->kind) {
  // A phrase `let` has no body after its bindings; a `let ... in` used as a phrase is an
  // expression and prints inside (expr ...).
  case K::Let: return std::string("(let") + (p->rec ? " rec" : "") + bindings(p->bindings) + ")";
  case K::Expr: return "(expr " + sexp(p->expr) + ")";
  case K::Value: {
    std::string out = "(value";
    for (const ValueDecl &v : p->values)
      out += " (" + v.name + " " + sexp(v.type) + ")";
    return out + ")";
  }
  case K::Type: {
    std::string out = "(type";
    for (const TypeDef &d : p->types)
      out += " " + type_def(d);
    return out + ")";
  }
  case K::Exception: {
    std::string out = "(exception";
    for (const ExceptionDef &d : p->exceptions)
      out += " (" + d.name + list(d.args) + ")";
    return out + ")";
  }
  case K::External:
    // The name and type sit in `external`, while the primitive's string is in `text`, the field
    // the directives below also use.
    return "(external " + p->external.name + " " + sexp(p->external.type) + " " +
           quoted(p->text, '"') + ")";
  case K::Open: return "(open " + quoted(p->text, '"') + ")";
  case K::Close: return "(close " + quoted(p->text, '"') + ")";
  case K::Ident: return "(ident " + quoted(p->text, '"') + ")";
  }
  return "?";
}

} // namespace vesk
