// Pattern-matching compilation to decision trees (see match.h).
#include "match.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "compiler_limits.h"
#include "opcodes.h"
#include "source.h"

namespace vesk {

namespace {

Pattern *any_pattern()
{
  static Pattern any = [] {
    Pattern p;
    p.kind = Pattern::Kind::Any;
    return p;
  }();
  return &any;
}

// The pattern without its constraints and aliases (which test nothing).
Pattern *core(Pattern *p)
{
  while (p->kind == Pattern::Kind::Constraint || p->kind == Pattern::Kind::Alias) p = p->sub[0];
  return p;
}

// Whether a pattern matches every value.
bool wild(Pattern *p)
{
  p = core(p);
  switch (p->kind) {
  case Pattern::Kind::Any:
  case Pattern::Kind::Var: return true;
  case Pattern::Kind::Or: return wild(p->sub[0]) || wild(p->sub[1]);
  default: return false;
  }
}

bool same_constructor(const ConstructorDesc *a, const ConstructorDesc *b)
{
  if (a == b) return true;
  if (a->exception != b->exception) return false;
  if (!a->exception) return a->tag == b->tag;
  // One exception described twice (from two interfaces) is one exception.
  return a->module == b->module && a->name == b->name && a->loc.file == b->loc.file &&
         a->loc.start == b->loc.start;
}

bool same_constant(const Constant &a, const Constant &b)
{
  switch (a.kind) {
  case Constant::Kind::Int:
  case Constant::Kind::Char: return a.int_value == b.int_value;
  case Constant::Kind::Float: return a.float_value == b.float_value;
  case Constant::Kind::String: return a.string_value == b.string_value;
  }
  return false;
}

struct Row {
  std::vector<Pattern *> pats;
  size_t index; // of its case
};

// A subproblem met again (the same values left to test, the same rows) is
// compiled once: or-patterns and wildcards make the branches of a switch
// continue with the same rows, and a tree of copies would grow with the
// product of the alternatives. The first tree becomes the handler of a
// static exit that every place reaching the subproblem takes.
struct Shared {
  Lam *tree;
  int exit = -1; // once met twice
};

class Matcher {
public:
  Matcher(LamBuilder &b, const std::vector<MatchCase> &cases, const std::vector<int> &exits,
          const std::function<Lam *(size_t)> &guard, Lam *fail,
          const std::function<TagRef(const ConstructorDesc *)> &tag_of, Location where)
      : b_(b), cases_(cases), exits_(exits), guard_(guard), fail_(fail), tag_of_(tag_of),
        where_(where)
  {
  }
  Lam *compile(const std::vector<Lam *> &occs, std::vector<Row> rows);
  // Names the values matched, so that a subproblem is known by them.
  void add_root(Lam *root) { occ_ids_[root] = (int)occ_ids_.size(); }
  // The tree of the whole match, with the shared subtrees it exits to.
  Lam *finish(Lam *tree)
  {
    return handlers_.empty() ? tree : b_.catch_(tree, std::move(ids_), std::move(handlers_));
  }

private:
  LamBuilder &b_;
  const std::vector<MatchCase> &cases_;
  const std::vector<int> &exits_;
  const std::function<Lam *(size_t)> &guard_;
  Lam *fail_;
  const std::function<TagRef(const ConstructorDesc *)> &tag_of_;
  // Each value matched has a number, the same for the same access path.
  std::unordered_map<const Lam *, int> occ_ids_;
  std::map<std::pair<int, size_t>, int> field_ids_; // (value, field) -> number
  std::map<std::vector<uintptr_t>, Shared> seen_;
  std::vector<int> ids_;
  std::vector<Lam *> handlers_;
  Location where_; // of the match, for its refusal
  size_t work_ = 0; // row patterns examined (see max_match_work)

  // Column `col` replaced by `n` columns, the fields 0..n-1 of its value.
  std::vector<Lam *> expand_occs(const std::vector<Lam *> &occs, size_t col, size_t n)
  {
    std::vector<Lam *> out(occs.begin(), occs.begin() + (long)col);
    int parent = occ_ids_.at(occs[col]);
    for (size_t k = 0; k < n; k++) {
      Lam *field = b_.field((int)k, occs[col]);
      auto id = field_ids_.emplace(std::make_pair(parent, k), (int)occ_ids_.size()).first;
      occ_ids_[field] = id->second;
      out.push_back(field);
    }
    out.insert(out.end(), occs.begin() + (long)col + 1, occs.end());
    return out;
  }
  // A subproblem's identity: the values left to test, then each row's case
  // and patterns (every wildcard alike: it tests nothing).
  std::vector<uintptr_t> key_of(const std::vector<Lam *> &occs, const std::vector<Row> &rows)
  {
    std::vector<uintptr_t> key;
    key.reserve(occs.size() + rows.size() * (occs.size() + 1));
    for (const Lam *occ : occs) key.push_back((uintptr_t)occ_ids_.at(occ));
    for (const Row &row : rows) {
      key.push_back(row.index);
      for (Pattern *p : row.pats) key.push_back(wild(p) ? 0 : (uintptr_t)core(p));
    }
    return key;
  }
  // A jump to a subtree already made, which becomes shared.
  Lam *share(Shared &shared)
  {
    if (shared.exit < 0) {
      shared.exit = b_.new_exit();
      Lam *handler = b_.node(Lam::Kind::Exit);
      *handler = *shared.tree;
      *shared.tree = *b_.exit(shared.exit);
      ids_.push_back(shared.exit);
      handlers_.push_back(handler);
    }
    return b_.exit(shared.exit);
  }
  Lam *decide(const std::vector<Lam *> &occs, std::vector<Row> rows);
  static Row expand_row(const Row &row, size_t col, const std::vector<Pattern *> &subs)
  {
    Row out{std::vector<Pattern *>(row.pats.begin(), row.pats.begin() + (long)col), row.index};
    out.pats.insert(out.pats.end(), subs.begin(), subs.end());
    out.pats.insert(out.pats.end(), row.pats.begin() + (long)col + 1, row.pats.end());
    return out;
  }
  static void split_or(const Row &row, size_t col, std::vector<Row> &out)
  {
    Pattern *p = core(row.pats[col]);
    if (p->kind != Pattern::Kind::Or) {
      out.push_back(row);
      return;
    }
    for (Pattern *alt : p->sub) {
      Row r = row;
      r.pats[col] = alt;
      split_or(r, col, out);
    }
  }
  Lam *tuple_like(const std::vector<Lam *> &occs, const std::vector<Row> &rows, size_t col, size_t n);
  Lam *constructors(const std::vector<Lam *> &occs, const std::vector<Row> &rows, size_t col);
  Lam *constants(const std::vector<Lam *> &occs, const std::vector<Row> &rows, size_t col);
  // The rows that match anything in `col`, without that column.
  Lam *default_case(const std::vector<Lam *> &occs, const std::vector<Row> &rows, size_t col)
  {
    std::vector<Lam *> rest = expand_occs(occs, col, 0);
    std::vector<Row> defaults;
    for (const Row &row : rows)
      if (wild(row.pats[col])) defaults.push_back(expand_row(row, col, {}));
    return compile(rest, std::move(defaults));
  }
};

Lam *Matcher::compile(const std::vector<Lam *> &occs, std::vector<Row> rows)
{
  if (rows.empty()) return fail_;
  std::vector<uintptr_t> key = key_of(occs, rows);
  work_ += key.size() + match_node_work;
  if (work_ > max_match_work)
    error(where_, "this match is too complex to compile: its cases test too many "
                  "combinations; split it into smaller matches");
  auto found = seen_.find(key);
  if (found != seen_.end()) return share(found->second);
  Lam *tree = decide(occs, std::move(rows));
  // A leaf costs no more than a jump to it.
  if (tree->kind != Lam::Kind::Exit) seen_.emplace(std::move(key), Shared{tree});
  return tree;
}

// The tree of a subproblem met for the first time.
Lam *Matcher::decide(const std::vector<Lam *> &occs, std::vector<Row> rows)
{
  const Row &first = rows[0];
  size_t col = 0;
  while (col < first.pats.size() && wild(first.pats[col])) col++;
  if (col == first.pats.size()) {
    size_t i = first.index;
    Lam *hit = b_.exit(exits_[i]);
    if (!cases_[i].guarded) return hit;
    rows.erase(rows.begin());
    return b_.if_(guard_(i), hit, compile(occs, std::move(rows)));
  }
  std::vector<Row> split;
  for (const Row &row : rows) split_or(row, col, split);
  Pattern *head = core(split[0].pats[col]);
  switch (head->kind) {
  case Pattern::Kind::Tuple: return tuple_like(occs, split, col, head->sub.size());
  case Pattern::Kind::Record:
    return tuple_like(occs, split, col, head->label_descs[0]->decl->labels.size());
  case Pattern::Kind::Construct: return constructors(occs, split, col);
  case Pattern::Kind::Constant: return constants(occs, split, col);
  default: throw std::logic_error("match: a pattern the type checker should have refused");
  }
}

// Tuples and records always match: their fields become columns.
Lam *Matcher::tuple_like(const std::vector<Lam *> &occs, const std::vector<Row> &rows, size_t col,
                         size_t n)
{
  std::vector<Lam *> fields = expand_occs(occs, col, n);
  std::vector<Row> out;
  for (const Row &row : rows) {
    Pattern *p = core(row.pats[col]);
    std::vector<Pattern *> subs(n, any_pattern());
    if (p->kind == Pattern::Kind::Tuple) {
      subs = p->sub;
    } else if (p->kind == Pattern::Kind::Record) {
      for (size_t k = 0; k < p->sub.size(); k++) subs[(size_t)p->label_descs[k]->index] = p->sub[k];
    }
    out.push_back(expand_row(row, col, subs));
  }
  return compile(fields, std::move(out));
}

Lam *Matcher::constructors(const std::vector<Lam *> &occs, const std::vector<Row> &rows, size_t col)
{
  std::vector<const ConstructorDesc *> seen;
  for (const Row &row : rows) {
    Pattern *p = core(row.pats[col]);
    if (p->kind != Pattern::Kind::Construct) continue;
    bool known = false;
    for (const ConstructorDesc *c : seen) known |= same_constructor(c, p->constr);
    if (!known) seen.push_back(p->constr);
  }
  // Constructors with arguments first: a chain of tests then falls
  // through to them (a recursive structure meets them more often than its
  // constant ends), and jumps for the rest.
  std::stable_partition(seen.begin(), seen.end(),
                        [](const ConstructorDesc *c) { return c->arity > 0; });
  Lam *sw = b_.node(Lam::Kind::Switch);
  sw->on_tag = true;
  sw->args = {occs[col]};
  for (const ConstructorDesc *c : seen) {
    size_t arity = (size_t)c->arity;
    std::vector<Row> specialised;
    for (const Row &row : rows) {
      Pattern *p = core(row.pats[col]);
      if (wild(p))
        specialised.push_back(expand_row(row, col, std::vector<Pattern *>(arity, any_pattern())));
      else if (same_constructor(c, p->constr))
        specialised.push_back(expand_row(row, col, p->sub));
    }
    sw->keys.push_back(tag_of_(c));
    sw->cases.push_back(compile(expand_occs(occs, col, arity), std::move(specialised)));
  }
  const ConstructorDesc *c0 = seen[0];
  bool complete = !c0->exception && c0->decl && seen.size() == c0->decl->constructors.size();
  if (!complete) sw->fallback = default_case(occs, rows, col);
  return sw;
}

Lam *Matcher::constants(const std::vector<Lam *> &occs, const std::vector<Row> &rows, size_t col)
{
  std::vector<const Constant *> seen;
  for (const Row &row : rows) {
    Pattern *p = core(row.pats[col]);
    if (p->kind != Pattern::Kind::Constant) continue;
    bool known = false;
    for (const Constant *c : seen) known |= same_constant(*c, p->constant);
    if (!known) seen.push_back(&p->constant);
  }
  std::vector<Lam *> cases;
  for (const Constant *c : seen) {
    std::vector<Row> specialised;
    for (const Row &row : rows) {
      Pattern *p = core(row.pats[col]);
      if (wild(p) || same_constant(*c, p->constant)) specialised.push_back(expand_row(row, col, {}));
    }
    cases.push_back(compile(expand_occs(occs, col, 0), std::move(specialised)));
  }
  Lam *fallback = default_case(occs, rows, col);
  Constant::Kind kind = seen[0]->kind;
  if (kind == Constant::Kind::Int || kind == Constant::Kind::Char) {
    Lam *sw = b_.node(Lam::Kind::Switch);
    sw->args = {occs[col]};
    for (const Constant *c : seen) {
      TagRef key;
      key.tag = c->int_value;
      sw->keys.push_back(key);
    }
    sw->cases = std::move(cases);
    sw->fallback = fallback;
    return sw;
  }
  // Strings and floats: tests in order, through the run-time's comparison.
  Lam *result = fallback;
  for (size_t k = seen.size(); k-- > 0;) {
    SConst *value = b_.arena().make<SConst>();
    Lam *test;
    if (kind == Constant::Kind::String) {
      value->kind = SConst::Kind::String;
      value->text = seen[k]->string_value;
      test = b_.instr(EQ_STRING, {occs[col], b_.constant(value)});
    } else {
      value->kind = SConst::Kind::Float;
      value->float_value = seen[k]->float_value;
      LPrim equal;
      equal.kind = LPrim::Kind::CCall;
      equal.name = "equal";
      test = b_.prim(equal, {occs[col], b_.constant(value)});
    }
    result = b_.if_(test, cases[k], result);
  }
  return result;
}

void bindings_of(LamBuilder &b, Pattern *p, Lam *path, bool immutable,
                 std::vector<PatternBinding> &out)
{
  switch (p->kind) {
  case Pattern::Kind::Var: out.push_back({p->var, path, immutable}); return;
  case Pattern::Kind::Alias:
    out.push_back({p->var, path, immutable});
    bindings_of(b, p->sub[0], path, immutable, out);
    return;
  case Pattern::Kind::Constraint: bindings_of(b, p->sub[0], path, immutable, out); return;
  case Pattern::Kind::Tuple:
  case Pattern::Kind::Construct:
    for (size_t k = 0; k < p->sub.size(); k++)
      bindings_of(b, p->sub[k], b.field((int)k, path), immutable, out);
    return;
  case Pattern::Kind::Record:
    for (size_t k = 0; k < p->sub.size(); k++) {
      const LabelDesc *label = p->label_descs[k];
      bindings_of(b, p->sub[k], b.field(label->index, path), immutable && !label->mutable_, out);
    }
    return;
  default: return; // _, constants, and alternatives (which bind nothing)
  }
}

} // namespace

std::vector<PatternBinding> pattern_bindings(LamBuilder &b, const std::vector<Pattern *> &patterns,
                                             const std::vector<Lam *> &roots)
{
  std::vector<PatternBinding> out;
  for (size_t i = 0; i < patterns.size(); i++) bindings_of(b, patterns[i], roots[i], true, out);
  return out;
}

Lam *compile_match(LamBuilder &b, const std::vector<Lam *> &roots,
                   const std::vector<MatchCase> &cases, const std::vector<int> &exits,
                   const std::function<Lam *(size_t)> &guard, Lam *fail,
                   const std::function<TagRef(const ConstructorDesc *)> &tag_of,
                   Location where)
{
  Matcher m(b, cases, exits, guard, fail, tag_of, where);
  for (Lam *root : roots) m.add_root(root);
  std::vector<Row> rows;
  for (size_t i = 0; i < cases.size(); i++) rows.push_back({cases[i].patterns, i});
  return m.finish(m.compile(roots, std::move(rows)));
}

} // namespace vesk
