// Bounds-checked accesses compiled in line (see checked_access.h).
#include "checked_access.h"

#include "inline.h"
#include "opcodes.h"

namespace vesk {

bool is_natural(const Lam *e)
{
  return e->kind == Lam::Kind::Const && e->constant->kind == SConst::Kind::Int &&
         e->constant->int_value >= 0;
}

bool known_non_negative(const Lam *e)
{
  return is_natural(e) || (e->kind == Lam::Kind::Var && e->var->non_negative);
}

Lam *checked_access(LamBuilder &b, int access_op, const std::vector<Lam *> &args, Lam *failure)
{
  // The access as a small function of its operands, applied as a call in
  // line would be: an argument that is a variable or a constant is used
  // where it stands, any other is bound first, so that the test and the
  // access read each value without evaluating it again.
  std::vector<LVar *> params;
  for (size_t k = 0; k < args.size(); k++) params.push_back(b.var(k == 0 ? "block" : "arg"));
  auto param = [&](size_t k) { return b.var(params[k]); };
  std::vector<Lam *> operands;
  for (size_t k = 0; k < args.size(); k++) operands.push_back(param(k));
  // The length is the left operand (length <= position), loaded last, so
  // that the position and the block are loaded by one fused instruction. A
  // position known not to be negative (a constant, or a for loop's variable
  // counting from one) needs the upper test only.
  bool string = access_op == STRING_GET || access_op == STRING_SET;
  Lam *length = b.instr(string ? STRING_LENGTH : VECTOR_LENGTH, {param(0)});
  Lam *too_far = b.instr(LE_INT, {length, param(1)});
  Lam *outside = known_non_negative(args[1]) ? too_far
                         : b.if_(b.instr(LT_INT, {param(1), b.integer(0)}),
                                 b.constant(b.atom(1)), too_far);
  // The failure first: the test's last jump, taken when the position lies
  // inside, lands on the access, which goes on with no jump of its own.
  Lam *fn = b.function(params, b.if_(outside, failure, b.instr(access_op, operands)));
  return inline_call(b, fn, args);
}

} // namespace vesk
