// The library's short string operations compiled in line (see string_ops.h).
#include "string_ops.h"

#include "checked_access.h"
#include "inline.h"
#include "opcodes.h"

namespace vesk {

namespace {

Lam *primitive(LamBuilder &b, const char *name, std::vector<Lam *> args)
{
  LPrim p;
  p.kind = LPrim::Kind::CCall;
  p.name = name;
  return b.prim(p, std::move(args));
}

// The operation as a small function of its operands, applied as a call in
// line would be: an argument that is a variable or a constant is used
// where it stands, any other is bound first, so that the body reads each
// value without evaluating it again, the arguments evaluated last first as
// those of the library function's call were.
Lam *applied(LamBuilder &b, std::vector<LVar *> params, Lam *body, const std::vector<Lam *> &args)
{
  return inline_call(b, b.function(std::move(params), body), args);
}

// The length of a string literal, known here (its bytes may be changed,
// never its length); -1 for any other argument.
int32_t known_length(const Lam *arg)
{
  if (arg->kind == Lam::Kind::Const && arg->constant->kind == SConst::Kind::String)
    return (int32_t)arg->constant->text.size();
  return -1;
}

// The longest literal piece of a concatenation stored byte by byte rather
// than copied.
constexpr int32_t max_bytes_stored = 2;

// v < 0, when v (the argument arg) may be negative; nullptr when it cannot.
Lam *negative(LamBuilder &b, LVar *v, const Lam *arg)
{
  return known_non_negative(arg) ? nullptr : b.instr(LT_INT, {b.var(v), b.integer(0)});
}

} // namespace

Lam *concat_in_line(LamBuilder &b, const std::vector<Lam *> &pieces)
{
  size_t n = pieces.size();
  std::vector<LVar *> params, lengths;
  std::vector<int32_t> known;
  // same[i]: the first piece that is the same variable as piece i (whose
  // length is then read once), or i.
  std::vector<size_t> same;
  for (size_t i = 0; i < n; i++) {
    params.push_back(b.var("piece"));
    lengths.push_back(b.var("len"));
    known.push_back(known_length(pieces[i]));
    size_t first = i;
    if (pieces[i]->kind == Lam::Kind::Var)
      for (size_t j = 0; j < i && first == i; j++)
        if (pieces[j]->kind == Lam::Kind::Var && pieces[j]->var == pieces[i]->var) first = j;
    same.push_back(first);
  }
  auto length = [&](size_t i) {
    return known[i] >= 0 ? b.integer(known[i]) : b.var(lengths[same[i]]);
  };
  // The sum of the lengths of the first k pieces and of extra, the known
  // ones folded into one constant: the offset of byte extra of piece k, or
  // for k = n the total.
  auto sum = [&](size_t k, int32_t extra) {
    int32_t constant = extra;
    Lam *e = nullptr;
    for (size_t i = 0; i < k; i++) {
      if (known[i] >= 0)
        constant += known[i];
      else
        e = e ? b.instr(ADD_INT, {e, length(i)}) : length(i);
    }
    if (!e) return b.integer(constant);
    if (constant == 1 || constant == 2) {
      for (int32_t step = 0; step < constant; step++) e = b.instr(INC_INT, {e});
      return e;
    }
    return constant ? b.instr(ADD_INT, {e, b.integer(constant)}) : e;
  };
  // A literal piece of a byte or two is stored byte by byte: nothing else
  // reads the literal (a blit only copies from it), so its bytes are known
  // here; an empty one needs nothing.
  LVar *s = b.var("s");
  Lam *body = b.var(s);
  for (size_t i = n; i-- > 0;) {
    if (known[i] >= 0 && known[i] <= max_bytes_stored) {
      const std::string &text = pieces[i]->constant->text;
      for (size_t k = text.size(); k-- > 0;)
        body = b.seq(b.instr(STRING_SET, {b.var(s), sum(i, (int32_t)k),
                                          b.integer((unsigned char)text[k])}),
                     body);
      continue;
    }
    body = b.seq(primitive(b, "blit_string",
                           {b.var(params[i]), b.integer(0), b.var(s), sum(i, 0), length(i)}),
                 body);
  }
  body = b.let(s, primitive(b, "create_string", {sum(n, 0)}), body);
  for (size_t i = n; i-- > 0;)
    if (known[i] < 0 && same[i] == i)
      body = b.let(lengths[i], b.instr(STRING_LENGTH, {b.var(params[i])}), body);
  return applied(b, params, body, pieces);
}

Lam *sub_string_in_line(LamBuilder &b, const std::vector<Lam *> &args, Lam *failure)
{
  LVar *s = b.var("s"), *start = b.var("start"), *len = b.var("len"), *r = b.var("r");
  // start < 0 || len < 0 || start > length s - len, the tests that cannot
  // fail left out. The length side cannot overflow: both are below 2^24,
  // and len is not negative there.
  int32_t known = known_length(args[0]);
  Lam *length = known >= 0 ? b.integer(known) : b.instr(STRING_LENGTH, {b.var(s)});
  Lam *outside = b.instr(GT_INT, {b.var(start), b.instr(SUB_INT, {length, b.var(len)})});
  for (Lam *test : {negative(b, len, args[2]), negative(b, start, args[1])})
    if (test) outside = b.if_(test, b.constant(b.atom(1)), outside);
  Lam *copy = b.let(r, primitive(b, "create_string", {b.var(len)}),
                    b.seq(primitive(b, "blit_string",
                                    {b.var(s), b.var(start), b.var(r), b.integer(0), b.var(len)}),
                          b.var(r)));
  return applied(b, {s, start, len}, b.if_(outside, failure, copy), args);
}

Lam *string_of_int_in_line(LamBuilder &b, const std::vector<Lam *> &args, SConst *format)
{
  return primitive(b, "format_int", {b.constant(format), args[0]});
}

} // namespace vesk
