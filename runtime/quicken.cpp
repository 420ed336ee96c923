/* The load-time pass that rewrites instruction pairs to fused instructions
 * (see quicken.h). */
#include "quicken.h"

#include <stdint.h>

#include "hash.h"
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

/* The slots of each fused opcode's sequence that its pattern names
 * Any_local: bit j for the instruction j after the first. */
struct local_slot_table {
  unsigned char of[256];
};
constexpr local_slot_table make_local_slots(void)
{
  local_slot_table t{};
#define Any_bit(pattern, j) ((int)(pattern) == Any_local ? 1 << (j) : 0)
#define Pair_slots(name, a, b) t.of[name] = Any_bit(b, 0);
  FUSED_OPCODES(Pair_slots)
#undef Pair_slots
#define Triple_slots(name, a, b, c) t.of[name] = Any_bit(b, 0) | Any_bit(c, 1);
  FUSED_TRIPLES(Triple_slots)
#undef Triple_slots
#define Quad_slots(name, a, b, c, d) t.of[name] = Any_bit(b, 0) | Any_bit(c, 1) | Any_bit(d, 2);
  FUSED_QUADS(Quad_slots)
#undef Quad_slots
#undef Any_bit
  return t;
}
static constexpr local_slot_table local_slots = make_local_slots();

/* The sequence of the fused opcode begun k + 1 instructions before the
 * current one, whose other instructions lie at at[k - 1] .. at[0] and at the
 * current one: those its pattern names Any_local get their original opcode
 * back and are kept from rewriting (kept_here for the current one). */
static void keep_plain(int fused, int k, unsigned char *const at[3], const int ops[3],
                       bool kept[3], bool *kept_here)
{
  for (int j = 0; j <= k; j++) {
    if (!(local_slots.of[fused] & (1 << j))) continue;
    int slot = k - 1 - j;
    if (slot < 0) {
      *kept_here = true;
    } else {
      *at[slot] = (unsigned char)ops[slot];
      kept[slot] = true;
    }
  }
}

void quicken(unsigned char *code, size_t size)
{
  const unsigned char *end = code + size;
  /* Each instruction's own opcode is read before the next one may rewrite
   * it, so sequences are always judged on the original opcodes. The three
   * instructions before the current one are remembered (index 0 the
   * nearest, the current one index -1 below), and a fourth for the hash
   * call of constant budgets (below); a longer sequence ending here
   * overrides the shorter one its first instruction began with. An
   * instruction that a chosen sequence names Any_local keeps its plain
   * opcode (kept): its handler reads the local's number from it. */
  int ops[4] = {-1, -1, -1, -1};
  unsigned char *at[4] = {nullptr, nullptr, nullptr, nullptr};
  bool kept[3] = {false, false, false};
  for (unsigned char *p = code; p < end;) {
    int op = *p;
    size_t length = instruction_length(op, p);
    bool kept_here = false;
    if (at[0] != nullptr && !kept[0]) {
      int fused = fused_opcode(ops[0], op);
      if (fused >= 0) *at[0] = (unsigned char)fused, keep_plain(fused, 0, at, ops, kept, &kept_here);
    }
    if (at[1] != nullptr && !kept[1]) {
      int fused = fused_triple(ops[1], ops[0], op);
      if (fused >= 0) *at[1] = (unsigned char)fused, keep_plain(fused, 1, at, ops, kept, &kept_here);
    }
    if (at[2] != nullptr && !kept[2]) {
      int fused = fused_quad(ops[2], ops[1], ops[0], op);
      if (fused >= 0) *at[2] = (unsigned char)fused, keep_plain(fused, 2, at, ops, kept, &kept_here);
    }
    if (op == PRIM_CALL_2 && calls_primitive(p, (c_primitive)(void (*)(void))compare))
      *p = PRIM_CALL_2_COMPARE;
    if (op == PRIM_CALL_2 && calls_primitive(p, (c_primitive)(void (*)(void))equal))
      *p = PRIM_CALL_2_EQUAL;
    if (op == JUMP_IF_FALSE && ops[0] == PRIM_CALL_2 && *at[0] == PRIM_CALL_2_EQUAL)
      *at[0] = PRIM_CALL_2_EQUAL_JUMP_IF_FALSE;
    if (op == PRIM_CALL_3 && calls_primitive(p, (c_primitive)(void (*)(void))hash_univ_param)) {
      *p = PRIM_CALL_3_HASH;
      if (ops[3] == PUSH && ops[2] == CONST_U8 && ops[1] == PUSH && ops[0] == CONST_U8 &&
          hash_lets_one_value(at[0][1], at[2][1]))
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
    ops[2] = ops[1], at[2] = at[1], kept[2] = kept[1];
    ops[1] = ops[0], at[1] = at[0], kept[1] = kept[0];
    ops[0] = op, at[0] = p, kept[0] = kept_here;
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

/* A GET_LOCAL (n or a short one), then a GET_FIELD (k or a short one)
 * whose opcode is its own: a local's field, as the update handlers read it
 * from the code. */
static bool local_field(const struct float_step *s)
{
  return s[0].op >= GET_LOCAL && s[0].op <= GET_LOCAL_5 && s[1].op >= GET_FIELD &&
         s[1].op <= GET_FIELD_3 && *s[1].at == s[1].op;
}

/* A float update: PUSH, a local's field, FLOAT_OP 2 .. 5, then PUSH and
 * the same GET_LOCAL and the SET_FIELD of the same field, in the same
 * forms (so that the store takes as many bytes as the read). */
static bool float_update(const struct float_step *s)
{
  static_assert(SET_FIELD - GET_FIELD == SET_FIELD_3 - GET_FIELD_3, "opcodes.h");
  return s[0].op == PUSH && local_field(s + 1) && s[3].op == FLOAT_OP && s[3].operand >= 2 &&
         s[3].operand <= 5 && s[4].op == PUSH && s[5].op == s[1].op &&
         s[5].operand == s[1].operand && s[6].op == s[2].op + (SET_FIELD - GET_FIELD) &&
         s[6].operand == s[2].operand;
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
  /* The next seven instructions, the longest idiom. */
  enum { Window = 7 };
  struct float_step s[Window];
  unsigned char *p = code;
  const unsigned char *end = code + size;
  for (int i = 0; i < Window; i++) s[i] = next_step(&p, end);
  while (s[0].at != nullptr) {
    if (product_of_three(s)) *s[0].at = FLOAT_OP_MUL_MUL;
    if (s[0].op == PUSH && s[1].op >= GET_LOCAL && s[1].op <= GET_LOCAL_5 && *s[1].at == s[1].op &&
        product_of_three(s + 2))
      *s[0].at = PUSH_LOCAL_MUL_MUL;
    if (float_update(s))
      *s[0].at = s[1].op != GET_LOCAL ? PUSH_LOCAL_FLOAT_UPDATE
                 : s[2].op == GET_FIELD ? PUSH_GET_LOCAL_GET_FIELD_FLOAT_UPDATE
                                        : PUSH_GET_LOCAL_FLOAT_UPDATE;
    if (s[0].op == PRIM_CALL_1 && calls_primitive(s[0].at, (c_primitive)(void (*)(void))sqrt_float))
      *s[0].at = PRIM_CALL_1_SQRT;
    for (int i = 0; i < Window - 1; i++) s[i] = s[i + 1];
    s[Window - 1] = next_step(&p, end);
  }
}
