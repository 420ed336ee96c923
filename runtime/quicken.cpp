/* The load-time pass that rewrites instruction pairs to fused instructions
 * (see quicken.h). */
#include "quicken.h"

#include <stdint.h>

#include "vesk/prims.h"

int fused_code_loaded = 0;

/* Bytes of the instruction at p, opcode included (verified code), op
 * being its original opcode (the byte at p may have been rewritten). */
static size_t instruction_length(int op, const unsigned char *p)
{
  enum operand_kind kind = opcode_operands(op);
  return 1 + operand_bytes(kind, kind == Opnd_TABLE ? p[1] : 0);
}

/* Whether the PRIM_CALL_n at p calls the function f of the primitive table:
 * a table a program brings may number the primitives otherwise, and only
 * the real function may be specialised. */
static bool calls_primitive(const unsigned char *p, c_primitive f)
{
  return cprim[p[1] | p[2] << 8] == f;
}

static void quicken_floats(unsigned char *code, size_t size);

/* Whether an opcode is the pattern's instruction, or one of its class. */
static bool matches(int pattern, int op)
{
  if (pattern == Any_local) return op >= GET_LOCAL_0 && op <= GET_LOCAL_5;
  return op == pattern;
}

static int fused_opcode(int first, int second)
{
#define Match(name, a, b) \
  if (matches(a, first) && matches(b, second)) return name;
  FUSED_OPCODES(Match)
#undef Match
  return -1;
}

static int fused_triple(int first, int second, int third)
{
#define Match(name, a, b, c) \
  if (matches(a, first) && matches(b, second) && matches(c, third)) return name;
  FUSED_TRIPLES(Match)
#undef Match
  return -1;
}

static int fused_quad(int first, int second, int third, int fourth)
{
#define Match(name, a, b, c, d) \
  if (matches(a, first) && matches(b, second) && matches(c, third) && matches(d, fourth)) \
    return name;
  FUSED_QUADS(Match)
#undef Match
  return -1;
}

void quicken(unsigned char *code, size_t size)
{
  const unsigned char *end = code + size;
  /* Each instruction's own opcode is read before the next one may rewrite
   * it, so sequences are always judged on the original opcodes. The four
   * instructions before the current one are remembered (index 0 the
   * nearest); a longer sequence ending here overrides the shorter one its
   * first instruction began with. */
  int ops[4] = {-1, -1, -1, -1};
  unsigned char *at[4] = {nullptr, nullptr, nullptr, nullptr};
  for (unsigned char *p = code; p < end;) {
    int op = *p;
    size_t length = instruction_length(op, p);
    if (at[0] != nullptr) {
      int fused = fused_opcode(ops[0], op);
      if (fused >= 0) *at[0] = (unsigned char)fused;
    }
    if (at[1] != nullptr) {
      int fused = fused_triple(ops[1], ops[0], op);
      if (fused >= 0) *at[1] = (unsigned char)fused;
    }
    if (at[2] != nullptr) {
      int fused = fused_quad(ops[2], ops[1], ops[0], op);
      if (fused >= 0) *at[2] = (unsigned char)fused;
    }
    if (op == PRIM_CALL_2 && calls_primitive(p, (c_primitive)(void (*)(void))compare))
      *p = PRIM_CALL_2_COMPARE;
    if (op == PRIM_CALL_2 && calls_primitive(p, (c_primitive)(void (*)(void))equal))
      *p = PRIM_CALL_2_EQUAL;
    if (op == PRIM_CALL_3 && calls_primitive(p, (c_primitive)(void (*)(void))hash_univ_param)) {
      *p = PRIM_CALL_3_HASH;
      if (ops[3] == PUSH && ops[2] == CONST_U8 && ops[1] == PUSH && ops[0] == CONST_U8)
        *at[3] = PUSH_HASH_CONST_BUDGETS;
    }
    if (op == PRIM_CALL_1 && calls_primitive(p, (c_primitive)(void (*)(void))create_string))
      *p = PRIM_CALL_1_CREATE_STRING;
    if (op == PRIM_CALL_5 && calls_primitive(p, (c_primitive)(void (*)(void))blit_string))
      *p = PRIM_CALL_5_BLIT;
    if (op == PRIM_CALL_2 && calls_primitive(p, (c_primitive)(void (*)(void))format_int))
      *p = PRIM_CALL_2_FORMAT_INT;
    if (op == FLOAT_OP && p[1] >= 2 && p[1] <= 5) *p = (unsigned char)(FLOAT_OP_ADD + (p[1] - 2));
    ops[3] = ops[2], at[3] = at[2];
    ops[2] = ops[1], at[2] = at[1];
    ops[1] = ops[0], at[1] = at[0];
    ops[0] = op, at[0] = p;
    p += length;
  }
  quicken_floats(code, size);
}

/* An instruction of rewritten code: its own opcode (the first of the
 * sequence it begins), its first operand byte and where it lies. */
struct float_step {
  int op;
  int operand;
  unsigned char *at;
};

/* FLOAT_OP 4 twice. */
static bool product_of_three(const struct float_step *s)
{
  return s[0].op == FLOAT_OP && s[0].operand == 4 && s[1].op == FLOAT_OP && s[1].operand == 4;
}

/* The instruction at *p, which it then passes; op -1 at the end. */
static struct float_step next_step(unsigned char **p, const unsigned char *end)
{
  if (*p >= end) return {-1, -1, nullptr};
  unsigned char *at = *p;
  int op = fused_first.of[*at];
  *p += instruction_length(op, at);
  return {op, opcode_operands(op) == Opnd_NONE ? -1 : at[1], at};
}

/* The last step of quicken: the float idioms, over code whose sequences
 * were rewritten. */
static void quicken_floats(unsigned char *code, size_t size)
{
  /* The next four instructions, the longest idiom. */
  enum { Window = 4 };
  struct float_step s[Window];
  unsigned char *p = code;
  const unsigned char *end = code + size;
  for (int i = 0; i < Window; i++) s[i] = next_step(&p, end);
  while (s[0].at != nullptr) {
    if (product_of_three(s)) *s[0].at = FLOAT_OP_MUL_MUL;
    if (s[0].op == PUSH && s[1].op >= GET_LOCAL && s[1].op <= GET_LOCAL_5 && *s[1].at == s[1].op &&
        product_of_three(s + 2))
      *s[0].at = PUSH_LOCAL_MUL_MUL;
    if (s[0].op == PRIM_CALL_1 && calls_primitive(s[0].at, (c_primitive)(void (*)(void))sqrt_float))
      *s[0].at = PRIM_CALL_1_SQRT;
    for (int i = 0; i < Window - 1; i++) s[i] = s[i + 1];
    s[Window - 1] = next_step(&p, end);
  }
}
