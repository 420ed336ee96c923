// Calls of a unit's own small functions replaced by their bodies (see inline.h).
#include "inline.h"

#include <unordered_map>

namespace vesk {

namespace {

// The most nodes a body may have: a call is about five instructions, and
// the bodies this takes (an accessor, an index computed by a primitive, a
// bounds check before an access) are a few more.
constexpr int max_nodes = 24;

bool simple(const Lam *t, int &budget)
{
  if (--budget < 0) return false;
  switch (t->kind) {
  case Lam::Kind::Var:
  case Lam::Kind::Const: return true;
  case Lam::Kind::Apply:
  case Lam::Kind::Prim:
  case Lam::Kind::Seq:
  case Lam::Kind::If:
  case Lam::Kind::Let: break;
  default: return false;
  }
  for (const Lam *a : t->args)
    if (!simple(a, budget)) return false;
  return true;
}

// A copy of t in which each variable of `subst` is replaced by (a copy of)
// its variable or constant, and each variable that t binds is a new one.
Lam *copy(LamBuilder &b, const Lam *t, std::unordered_map<const LVar *, const Lam *> &subst)
{
  if (t->kind == Lam::Kind::Var) {
    auto found = subst.find(t->var);
    const Lam *by = found == subst.end() ? t : found->second;
    Lam *c = by->kind == Lam::Kind::Var ? b.var(by->var) : b.constant(by->constant);
    c->loc = t->loc;
    return c;
  }
  Lam *c = b.node(t->kind);
  *c = *t;
  if (t->kind == Lam::Kind::Let) {
    c->args[0] = copy(b, t->args[0], subst);
    c->var = b.var(t->var->name);
    subst[t->var] = b.var(c->var);
    c->args[1] = copy(b, t->args[1], subst);
    return c;
  }
  for (Lam *&a : c->args) a = copy(b, a, subst);
  return c;
}

} // namespace

bool inlinable(const Lam *fn)
{
  int budget = max_nodes;
  return fn->kind == Lam::Kind::Function && simple(fn->args[0], budget);
}

Lam *inline_call(LamBuilder &b, const Lam *fn, const std::vector<Lam *> &args)
{
  std::unordered_map<const LVar *, const Lam *> subst;
  std::vector<std::pair<LVar *, Lam *>> lets; // in the order of evaluation
  for (size_t i = args.size(); i-- > 0;) {
    Lam *a = args[i];
    if (a->kind == Lam::Kind::Var || a->kind == Lam::Kind::Const) {
      subst[fn->params[i]] = a;
    } else {
      LVar *v = b.var(fn->params[i]->name);
      lets.push_back({v, a});
      subst[fn->params[i]] = b.var(v);
    }
  }
  Lam *body = copy(b, fn->args[0], subst);
  for (size_t i = lets.size(); i-- > 0;) body = b.let(lets[i].first, lets[i].second, body);
  return body;
}

} // namespace vesk
