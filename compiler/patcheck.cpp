#include "patcheck.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "compiler_limits.h"
#include "types.h"

namespace vesk {

namespace {

using Row = std::vector<Pattern *>;
using Matrix = std::vector<Row>;

// What is left of max_pattern_check_work (cells of the matrices examined)
// for the match being checked.
size_t work_left = 0;
struct TooComplex {};

// Counts the cells of a matrix of `rows` rows and `width` columns examined,
// and what a call costs besides (as many cells again as a small matrix).
void step(size_t rows, size_t width)
{
  size_t cells = (rows + 1) * (width + 1) + 64;
  if (cells >= work_left)
    throw TooComplex{};
  work_left -= cells;
}

Pattern *wildcard()
{
  static Pattern any{};
  any.kind = Pattern::Kind::Any;
  return &any;
}

// The pattern with aliases, constraints and variables looked through: what
// it tests of the value.
Pattern *strip(Pattern *p)
{
  while (p->kind == Pattern::Kind::Alias || p->kind == Pattern::Kind::Constraint)
    p = p->sub[0];
  return p->kind == Pattern::Kind::Var ? wildcard() : p;
}

// What the head of a column tests: one constructor of the value's type.
struct Head {
  Pattern::Kind kind; // Construct, Constant, Tuple or Record
  ConstructorDesc *constr = nullptr;
  const Constant *constant = nullptr;
  const TypeDecl *record = nullptr;
  int arity = 0;
  const Pattern *sample = nullptr; // a pattern with this head, for printing

  bool matches(Pattern *p) const
  {
    if (p->kind != kind)
      return false;
    switch (kind) {
    case Pattern::Kind::Construct:
      return p->constr == constr;
    case Pattern::Kind::Constant:
      return p->constant.kind == constant->kind && p->constant.int_value == constant->int_value &&
             p->constant.string_value == constant->string_value &&
             (p->constant.float_value == constant->float_value ||
              (p->constant.float_value != p->constant.float_value &&
               constant->float_value != constant->float_value));
    default:
      return true;
    }
  }
};

Head head_of(Pattern *p)
{
  Head h;
  h.kind = p->kind;
  h.sample = p;
  switch (p->kind) {
  case Pattern::Kind::Construct:
    h.constr = p->constr;
    h.arity = p->constr ? p->constr->arity : (int)p->sub.size();
    break;
  case Pattern::Kind::Constant:
    h.constant = &p->constant;
    break;
  case Pattern::Kind::Tuple:
    h.arity = (int)p->sub.size();
    break;
  case Pattern::Kind::Record:
    h.record = p->label_descs.empty() ? nullptr : p->label_descs[0]->decl;
    h.arity = h.record ? (int)h.record->labels.size() : 0;
    break;
  default:
    break;
  }
  return h;
}

// The arguments of `p`, which has head `h`, as `h.arity` patterns.
void arguments(const Head &h, Pattern *p, Row &out)
{
  if (p->kind == Pattern::Kind::Any) {
    out.insert(out.end(), h.arity, wildcard());
    return;
  }
  if (p->kind == Pattern::Kind::Record) {
    size_t base = out.size();
    out.insert(out.end(), h.arity, wildcard());
    for (size_t i = 0; i < p->sub.size() && i < p->label_descs.size(); i++)
      if (p->label_descs[i] && p->label_descs[i]->index < h.arity)
        out[base + p->label_descs[i]->index] = p->sub[i];
    return;
  }
  for (int i = 0; i < h.arity; i++)
    out.push_back(i < (int)p->sub.size() ? p->sub[i] : wildcard());
}

// Calls `f` with each row of `rows` whose alternatives (|) at the head are
// spread into rows of their own.
template <class F> void spread(const Row &row, F &&f)
{
  Pattern *p = strip(row[0]);
  if (p->kind == Pattern::Kind::Or) {
    for (Pattern *side : p->sub) {
      Row r = row;
      r[0] = side;
      spread(r, f);
    }
    return;
  }
  Row r = row;
  r[0] = p;
  f(r);
}

Matrix specialize(const Matrix &m, const Head &h)
{
  Matrix out;
  for (const Row &row : m)
    spread(row, [&](const Row &r) {
      if (r[0]->kind != Pattern::Kind::Any && !h.matches(r[0]))
        return;
      Row s;
      arguments(h, r[0], s);
      s.insert(s.end(), r.begin() + 1, r.end());
      out.push_back(std::move(s));
    });
  return out;
}

Matrix default_matrix(const Matrix &m)
{
  Matrix out;
  for (const Row &row : m)
    spread(row, [&](const Row &r) {
      if (r[0]->kind == Pattern::Kind::Any)
        out.emplace_back(r.begin() + 1, r.end());
    });
  return out;
}

// The distinct heads of the first column.
std::vector<Head> column_heads(const Matrix &m)
{
  std::vector<Head> heads;
  for (const Row &row : m)
    spread(row, [&](const Row &r) {
      if (r[0]->kind == Pattern::Kind::Any)
        return;
      for (const Head &h : heads)
        if (h.matches(r[0]))
          return;
      heads.push_back(head_of(r[0]));
    });
  return heads;
}

// Whether the heads cover every value of their type.
bool complete(const std::vector<Head> &heads)
{
  if (heads.empty())
    return false;
  const Head &h = heads[0];
  if (h.kind == Pattern::Kind::Tuple || h.kind == Pattern::Kind::Record)
    return true;
  if (h.kind != Pattern::Kind::Construct || !h.constr || !h.constr->decl)
    return false; // constants and exceptions are never all listed
  return heads.size() == h.constr->decl->constructors.size();
}

bool useful(const Matrix &m, const Row &q)
{
  step(m.size(), q.size());
  if (q.empty())
    return m.empty();
  Pattern *p = strip(q[0]);
  if (p->kind == Pattern::Kind::Or) {
    bool any = false;
    spread(q, [&](const Row &r) { any = any || useful(m, r); });
    return any;
  }
  if (p->kind != Pattern::Kind::Any) {
    Head h = head_of(p);
    Row s;
    arguments(h, p, s);
    s.insert(s.end(), q.begin() + 1, q.end());
    return useful(specialize(m, h), s);
  }
  std::vector<Head> heads = column_heads(m);
  if (complete(heads)) {
    for (const Head &h : heads) {
      Row s(h.arity, wildcard());
      s.insert(s.end(), q.begin() + 1, q.end());
      if (useful(specialize(m, h), s))
        return true;
    }
    return false;
  }
  return useful(default_matrix(m), Row(q.begin() + 1, q.end()));
}

// ---- an example of a value that no row matches ----

std::string constant_text(const Constant &c)
{
  switch (c.kind) {
  case Constant::Kind::Int:
    return std::to_string(c.int_value);
  case Constant::Kind::Char:
    return std::string("`") + (char)c.int_value + "`";
  case Constant::Kind::Float:
    return std::to_string(c.float_value);
  case Constant::Kind::String:
    return "\"" + c.string_value + "\"";
  }
  return "_";
}

bool atomic(const std::string &s)
{
  int depth = 0;
  for (char ch : s) {
    if (ch == '(' || ch == '[' || ch == '{')
      depth++;
    else if (ch == ')' || ch == ']' || ch == '}')
      depth--;
    else if (ch == ' ' && depth == 0)
      return false;
  }
  return true;
}

std::string paren(const std::string &s) { return atomic(s) ? s : "(" + s + ")"; }

// The text of the value of head `h` with arguments `args`.
std::string build(const Head &h, const std::vector<std::string> &args)
{
  switch (h.kind) {
  case Pattern::Kind::Tuple: {
    std::string s;
    for (size_t i = 0; i < args.size(); i++)
      s += (i ? ", " : "") + args[i];
    return "(" + s + ")";
  }
  case Pattern::Kind::Record: {
    std::string s;
    for (size_t i = 0; i < args.size() && h.record; i++)
      s += (i ? "; " : "") + h.record->labels[i]->name + " = " + args[i];
    return "{" + s + "}";
  }
  case Pattern::Kind::Constant:
    return constant_text(*h.constant);
  default:
    break;
  }
  const std::string &name = h.constr ? h.constr->name : h.sample->constr_name.name;
  if (name == "::" && args.size() == 2)
    return paren(args[0]) + " :: " + args[1];
  if (args.empty())
    return name;
  if (args.size() == 1)
    return name + " " + paren(args[0]);
  std::string s;
  for (size_t i = 0; i < args.size(); i++)
    s += (i ? ", " : "") + args[i];
  return name + " (" + s + ")";
}

// A value of the column's type that none of `heads` (an incomplete set)
// matches, or "_" when it has no simple name.
std::string missing_head(const std::vector<Head> &heads)
{
  if (heads.empty())
    return "_";
  const Head &h = heads[0];
  if (h.kind == Pattern::Kind::Construct && h.constr && h.constr->decl) {
    for (ConstructorDesc *c : h.constr->decl->constructors) {
      bool listed = std::any_of(heads.begin(), heads.end(),
                                [&](const Head &x) { return x.constr == c; });
      if (listed)
        continue;
      Head m;
      m.kind = Pattern::Kind::Construct;
      m.constr = c;
      return build(m, std::vector<std::string>(c->arity, "_"));
    }
  }
  if (h.kind == Pattern::Kind::Constant) {
    std::set<std::string> present;
    for (const Head &x : heads)
      present.insert(constant_text(*x.constant));
    Constant c;
    c.kind = h.constant->kind;
    for (int i = 0; i < 1000; i++) {
      c.int_value = c.kind == Constant::Kind::Char ? 'a' + i % 26 : i;
      c.float_value = i;
      c.string_value = std::string(i % 27 == 0 ? 0 : 1, char('a' + i % 27 - 1));
      if (!present.count(constant_text(c)))
        return constant_text(c);
    }
  }
  return "_";
}

// The texts of `n` values (one per column) that no row of `m` matches, or
// nothing when every value is matched.
std::optional<std::vector<std::string>> unmatched(const Matrix &m, int n)
{
  step(m.size(), n);
  if (n == 0) {
    if (m.empty())
      return std::vector<std::string>{};
    return std::nullopt;
  }
  std::vector<Head> heads = column_heads(m);
  if (complete(heads)) {
    for (const Head &h : heads) {
      auto rest = unmatched(specialize(m, h), h.arity + n - 1);
      if (rest) {
        std::vector<std::string> args(rest->begin(), rest->begin() + h.arity);
        std::vector<std::string> out{build(h, args)};
        out.insert(out.end(), rest->begin() + h.arity, rest->end());
        return out;
      }
    }
    return std::nullopt;
  }
  auto rest = unmatched(default_matrix(m), n - 1);
  if (!rest)
    return std::nullopt;
  rest->insert(rest->begin(), missing_head(heads));
  return rest;
}

// ---- a match of constants alone ----

// The alternatives of `p` when each is a constant or a wildcard, else
// false.
bool constant_alternatives(Pattern *p, std::vector<Pattern *> &out)
{
  p = strip(p);
  if (p->kind == Pattern::Kind::Or) {
    for (Pattern *side : p->sub)
      if (!constant_alternatives(side, out))
        return false;
    return true;
  }
  if (p->kind != Pattern::Kind::Constant && p->kind != Pattern::Kind::Any)
    return false;
  out.push_back(p);
  return true;
}

// Constants ordered so that those Head::matches takes for one are equal:
// every NaN is one constant, and so are the two zeros.
using ConstantKey = std::tuple<int, int32_t, std::string, bool, double>;
ConstantKey key_of(const Constant &c)
{
  bool nan = c.float_value != c.float_value;
  return {(int)c.kind, c.int_value, c.string_value, nan,
          nan || c.float_value == 0 ? 0.0 : c.float_value};
}

// A table of constant cases (one column of constants and wildcards, as a
// lexer's or a decoder's match often is) is checked with a set of the
// constants seen: the matrices would take time quadratic in the cases and
// leave a few thousand unchecked. Returns false, having printed nothing,
// when the cases are not all of that form.
bool check_constant_cases(const std::vector<Case> &cases, Location where)
{
  std::vector<std::vector<Pattern *>> rows(cases.size());
  for (size_t i = 0; i < cases.size(); i++)
    if (!constant_alternatives(cases[i].pattern, rows[i]))
      return false;
  std::set<ConstantKey> seen;
  std::vector<Head> heads; // the distinct constants, for the example
  bool wildcard_seen = false;
  for (size_t i = 0; i < cases.size(); i++) {
    bool used = false;
    for (Pattern *p : rows[i])
      used = used || (!wildcard_seen && (p->kind == Pattern::Kind::Any ||
                                         !seen.count(key_of(p->constant))));
    if (!used)
      warning(cases[i].pattern->loc, "this case is never used: the cases above match every "
                                     "value it matches");
    if (cases[i].guard)
      continue;
    for (Pattern *p : rows[i]) {
      if (p->kind == Pattern::Kind::Any)
        wildcard_seen = true;
      else if (seen.insert(key_of(p->constant)).second)
        heads.push_back(head_of(p));
    }
  }
  if (!wildcard_seen)
    warning(where, "this match is not exhaustive; for example, the value " +
                       missing_head(heads) + " is not matched");
  return true;
}

} // namespace

void check_cases(const std::vector<Case> &cases, Location where)
{
  if (check_constant_cases(cases, where))
    return;
  work_left = max_pattern_check_work;
  try {
    Matrix m;
    for (const Case &c : cases) {
      Row row{c.pattern};
      if (!useful(m, row))
        warning(c.pattern->loc, "this case is never used: the cases above match every value "
                                "it matches");
      if (!c.guard)
        m.push_back(row);
    }
    auto missing = unmatched(m, 1);
    if (missing)
      warning(where, "this match is not exhaustive; for example, the value " + (*missing)[0] +
                         " is not matched");
  } catch (TooComplex &) {
    warning(where, "this match is too complex to check for missing and unused cases");
  }
}

void check_binding(Pattern *pattern)
{
  work_left = max_pattern_check_work;
  try {
    Matrix m{{pattern}};
    auto missing = unmatched(m, 1);
    if (missing)
      warning(pattern->loc, "this pattern does not match every value; for example, the value " +
                                (*missing)[0] + " is not matched");
  } catch (TooComplex &) {
    warning(pattern->loc, "this pattern is too complex to check for the values it misses");
  }
}

} // namespace vesk
