/* Fused instructions and the load-time pass that uses them.
 *
 * A fused instruction stands for a pair of instructions that often follow
 * each other (a push and a load, mostly). The pass rewrites only the opcode
 * byte of the first instruction of such a pair, to an opcode above 122; the
 * second instruction's bytes stay as they were. The fused handler does the
 * work of both and continues after the second, so a jump to either
 * instruction still finds what it expects, and every offset, length and code
 * address is unchanged. Only the program's code is rewritten, once the
 * verifier (verify.h) has passed it, and not in the checked mode, whose
 * interpreter runs only the plain instructions. In code loaded at run time
 * (start_interp) they
 * are bad opcodes too: the interpreter checks where a fused instruction
 * lies before it runs one there.
 *
 * Longer sequences work the same way: the first opcode of three or four
 * instructions becomes one that does the work of all of them.
 *
 * A pattern may name, after its first instruction, Any_local in place of
 * one: any of GET_LOCAL_0 .. GET_LOCAL_5. One fused opcode then serves
 * them all, its handler finding the local from that instruction's opcode
 * (fused_local_at, below). The pass leaves such an instruction plain: no
 * sequence that begins there is rewritten, so the handler reads the local's
 * number straight from the byte, with no table between the code and the
 * local. Only a jump to that instruction would have run such a sequence
 * (the fused handler passes over it), and it runs the plain instructions
 * instead. This keeps the per-local variants few (scripts/fused-counts
 * tells which are used).
 *
 * FUSED(name, first, second) */
#ifndef VESK_QUICKEN_H
#define VESK_QUICKEN_H

#include <stddef.h>

#include "opcodes.h"

/* The class of instructions a pattern may name (see above). */
enum { Any_local = 256 };

#define FUSED_OPCODES(FUSED)                    \
  FUSED(PUSH_GET_LOCAL_0, PUSH, GET_LOCAL_0)    \
  FUSED(PUSH_GET_LOCAL_1, PUSH, GET_LOCAL_1)    \
  FUSED(PUSH_GET_LOCAL_2, PUSH, GET_LOCAL_2)    \
  FUSED(PUSH_GET_LOCAL_3, PUSH, GET_LOCAL_3)    \
  FUSED(PUSH_GET_LOCAL, PUSH, GET_LOCAL)        \
  FUSED(PUSH_CONST_U8, PUSH, CONST_U8)          \
  FUSED(PUSH_CONST_S16, PUSH, CONST_S16)        \
  FUSED(PUSH_CONST_ATOM_0, PUSH, CONST_ATOM_0)  \
  FUSED(PUSH_GLOBAL_GET, PUSH, GLOBAL_GET)      \
  FUSED(GET_LOCAL_0_PUSH, GET_LOCAL_0, PUSH)    \
  FUSED(GET_LOCAL_1_PUSH, GET_LOCAL_1, PUSH)    \
  FUSED(GET_LOCAL_2_PUSH, GET_LOCAL_2, PUSH)    \
  FUSED(GET_LOCAL_3_PUSH, GET_LOCAL_3, PUSH)    \
  FUSED(CONST_U8_PUSH, CONST_U8, PUSH)          \
  FUSED(CONST_S16_PUSH, CONST_S16, PUSH)        \
  FUSED(PUSH_MARK_GET_LOCAL_0, PUSH_MARK, GET_LOCAL_0) \
  FUSED(PUSH_MARK_GET_LOCAL_1, PUSH_MARK, GET_LOCAL_1) \
  FUSED(PUSH_MARK_GET_LOCAL_2, PUSH_MARK, GET_LOCAL_2) \
  FUSED(PUSH_MARK_CONST_U8, PUSH_MARK, CONST_U8)       \
  FUSED(PUSH_MARK_CONST_S16, PUSH_MARK, CONST_S16)       \
  FUSED(TAKE_ARG_TAKE_ARG, TAKE_ARG, TAKE_ARG)           \
  FUSED(GET_LOCAL_0_GET_FIELD_0, GET_LOCAL_0, GET_FIELD_0) \
  FUSED(GET_LOCAL_0_GET_FIELD_1, GET_LOCAL_0, GET_FIELD_1) \
  FUSED(GET_LOCAL_1_GET_FIELD_0, GET_LOCAL_1, GET_FIELD_0) \
  FUSED(GET_LOCAL_1_GET_FIELD_1, GET_LOCAL_1, GET_FIELD_1) \
  FUSED(GET_LOCAL_0_JUMP_IF_NOT_TAG, GET_LOCAL_0, JUMP_IF_NOT_TAG) \
  FUSED(GET_LOCAL_1_JUMP_IF_NOT_TAG, GET_LOCAL_1, JUMP_IF_NOT_TAG) \
  FUSED(GET_LOCAL_0_RETURN, GET_LOCAL_0, RETURN)         \
  FUSED(CONST_U8_RETURN, CONST_U8, RETURN)               \
  FUSED(GLOBAL_GET_VECTOR_GET, GLOBAL_GET, VECTOR_GET)   \
  FUSED(GET_FIELD_0_PUSH_CALL_GLOBAL, GET_FIELD_0, PUSH_CALL_GLOBAL) \
  FUSED(GET_FIELD_1_PUSH_CALL_GLOBAL, GET_FIELD_1, PUSH_CALL_GLOBAL) \
  FUSED(GET_FIELD_0_PUSH_TAIL_CALL_GLOBAL, GET_FIELD_0, PUSH_TAIL_CALL_GLOBAL) \
  FUSED(GET_FIELD_1_PUSH_TAIL_CALL_GLOBAL, GET_FIELD_1, PUSH_TAIL_CALL_GLOBAL) \
  FUSED(DEC_INT_PUSH_CALL_GLOBAL, DEC_INT, PUSH_CALL_GLOBAL) \
  FUSED(DEC_INT_PUSH_TAIL_CALL_GLOBAL, DEC_INT, PUSH_TAIL_CALL_GLOBAL) \
  FUSED(INC_INT_PUSH_TAIL_CALL_GLOBAL, INC_INT, PUSH_TAIL_CALL_GLOBAL) \
  FUSED(ADD_INT_RETURN, ADD_INT, RETURN)                 \
  FUSED(INC_INT_RETURN, INC_INT, RETURN)                 \
  FUSED(EQ_STRING_JUMP_IF_FALSE, EQ_STRING, JUMP_IF_FALSE) \
  FUSED(LT_STRING_JUMP_IF_FALSE, LT_STRING, JUMP_IF_FALSE) \
  LOCAL_JUMPS(FUSED, GET_LOCAL_0)                                                      \
  LOCAL_JUMPS(FUSED, GET_LOCAL_1)                                                      \
  FUSED(GET_LOCAL_2_JUMP_IF_NE, GET_LOCAL_2, JUMP_IF_NE)   \
  FUSED(GET_LOCAL_2_JUMP_IF_LT, GET_LOCAL_2, JUMP_IF_LT)   \
  FUSED(GET_LOCAL_2_JUMP_IF_LE, GET_LOCAL_2, JUMP_IF_LE)   \
  LOCAL_ARITHMETIC(FUSED, 0) LOCAL_ARITHMETIC(FUSED, 1)                                \
  FUSED(GET_LOCAL_2_ADD_INT, GET_LOCAL_2, ADD_INT)         \
  FUSED(GET_LOCAL_0_MAKE_BLOCK_1, GET_LOCAL_0, MAKE_BLOCK_1) \
  FUSED(GET_LOCAL_0_MAKE_BLOCK_2, GET_LOCAL_0, MAKE_BLOCK_2) \
  FUSED(GET_LOCAL_1_MAKE_BLOCK_2, GET_LOCAL_1, MAKE_BLOCK_2) \
  FUSED(GET_LOCAL_GET_FIELD, GET_LOCAL, GET_FIELD)         \
  FUSED(MAKE_BLOCK_2_RETURN, MAKE_BLOCK_2, RETURN)         \
  ARITHMETIC_PUSH(FUSED) LOCAL_JUMPS_NE_GE(FUSED, GET_LOCAL)                           \
  FUSED(GET_LOCAL_JUMP_IF_LT, GET_LOCAL, JUMP_IF_LT) BACK_EDGES(FUSED)

/* An arithmetic result pushed as an argument. */
#define ARITHMETIC_PUSH(FUSED)                                         \
  FUSED(ADD_INT_PUSH, ADD_INT, PUSH)                                   \
  FUSED(SUB_INT_PUSH, SUB_INT, PUSH)                                   \
  FUSED(MUL_INT_PUSH, MUL_INT, PUSH)                                   \
  FUSED(DIV_INT_PUSH, DIV_INT, PUSH)                                   \
  FUSED(MOD_INT_PUSH, MOD_INT, PUSH)

/* The step of a loop that a local recursive function became: the
 * parameters bound afresh (the newest local replaced, or several dropped
 * and one bound), then the poll and the jump back to the loop's head. */
#define BACK_EDGES(FUSED)                                              \
  FUSED(UNBIND_LOCAL_BIND_LOCAL, UNBIND_LOCAL, BIND_LOCAL)             \
  FUSED(UNBIND_LOCALS_BIND_LOCAL, UNBIND_LOCALS, BIND_LOCAL)           \
  FUSED(POLL_JUMP, POLL, JUMP)

/* A local as the left operand of an arithmetic instruction. No program
 * measured runs a division or a remainder of a local this way (a constant
 * divisor comes first, CONST_U8_PUSH_LOCAL_DIV_INT), and local 2 is rarely
 * the left operand of a subtraction or of a product. */
#define LOCAL_ARITHMETIC(FUSED, n)                                     \
  FUSED(GET_LOCAL_##n##_ADD_INT, GET_LOCAL_##n, ADD_INT)               \
  FUSED(GET_LOCAL_##n##_SUB_INT, GET_LOCAL_##n, SUB_INT)               \
  FUSED(GET_LOCAL_##n##_MUL_INT, GET_LOCAL_##n, MUL_INT)

/* A local (a short form, or GET_LOCAL n) compared with the popped value,
 * then a conditional jump. No program measured runs JUMP_IF_GT after a
 * local this way; nor JUMP_IF_EQ or JUMP_IF_LE after GET_LOCAL n, which has
 * the other three; nor JUMP_IF_EQ or JUMP_IF_GE after GET_LOCAL_2, which
 * has the others. */
#define LOCAL_JUMPS_NE_GE(FUSED, load)                                 \
  FUSED(load##_JUMP_IF_NE, load, JUMP_IF_NE)                           \
  FUSED(load##_JUMP_IF_GE, load, JUMP_IF_GE)
#define LOCAL_JUMPS(FUSED, load)                                       \
  FUSED(load##_JUMP_IF_EQ, load, JUMP_IF_EQ) LOCAL_JUMPS_NE_GE(FUSED, load) \
  FUSED(load##_JUMP_IF_LT, load, JUMP_IF_LT)                           \
  FUSED(load##_JUMP_IF_LE, load, JUMP_IF_LE)

/* Triples, rewritten over the pair their first two would make:
 * FUSED_TRIPLE(name, first, second, third). */
#define FUSED_TRIPLES(FUSED_TRIPLE)                                              \
  FUSED_TRIPLE(PUSH_GLOBAL_GET_VECTOR_GET, PUSH, GLOBAL_GET, VECTOR_GET)         \
  FUSED_TRIPLE(PUSH_GLOBAL_GET_VECTOR_SET, PUSH, GLOBAL_GET, VECTOR_SET)         \
  FUSED_TRIPLE(PUSH_GET_LOCAL_GET_FIELD, PUSH, GET_LOCAL, GET_FIELD)             \
  FUSED_TRIPLE(PUSH_GET_LOCAL_SET_FIELD, PUSH, GET_LOCAL, SET_FIELD)             \
  LOCALS_PUSHED(FUSED_TRIPLE, 0, 1) LOCALS_PUSHED(FUSED_TRIPLE, 0, 2)             \
  LOCALS_PUSHED(FUSED_TRIPLE, 1, 0) LOCALS_PUSHED(FUSED_TRIPLE, 1, 2)             \
  LOCALS_PUSHED(FUSED_TRIPLE, 2, 0) LOCALS_PUSHED(FUSED_TRIPLE, 2, 1)             \
  LOCAL_PUSH_LOCAL(FUSED_TRIPLE, 0) LOCAL_PUSH_LOCAL(FUSED_TRIPLE, 1)              \
  LOCAL_PUSH_LOCAL(FUSED_TRIPLE, 2) LOCAL_PUSH_LOCAL(FUSED_TRIPLE, 3)              \
  LIST_IDIOMS(FUSED_TRIPLE) CALL_IDIOMS(FUSED_TRIPLE)

/* Local a pushed, another loaded: the operands of a binary operation or
 * of a call. The most frequent pairs of locals have their own opcodes
 * (listed first, so that they are chosen first), the others one for each
 * pushed local. */
#define LOCALS_PUSHED(FUSED_TRIPLE, a, b)                                        \
  FUSED_TRIPLE(GET_LOCAL_##a##_PUSH_GET_LOCAL_##b, GET_LOCAL_##a, PUSH, GET_LOCAL_##b)
#define LOCAL_PUSH_LOCAL(FUSED_TRIPLE, a)                                        \
  FUSED_TRIPLE(GET_LOCAL_##a##_PUSH_LOCAL, GET_LOCAL_##a, PUSH, Any_local)

/* A call's arguments begun after a pushed one: the second call of an
 * addition (fib (n-1) + fib (n-2)) or of arguments computed by calls; a
 * tail call through a global, as a compiler may write it; a call of a
 * global on its argument less two (f (n-2)). */
#define CALL_IDIOMS(FUSED_TRIPLE)                                                \
  FUSED_TRIPLE(PUSH_PUSH_MARK_LOCAL, PUSH, PUSH_MARK, Any_local)                 \
  FUSED_TRIPLE(PUSH_GLOBAL_GET_TAIL_CALL, PUSH, GLOBAL_GET, TAIL_CALL)           \
  FUSED_TRIPLE(DEC_INT_DEC_INT_PUSH_CALL_GLOBAL, DEC_INT, DEC_INT, PUSH_CALL_GLOBAL)

/* Idioms of functions over lists, as compiled code has them: the entry of
 * a two-argument function matching on its first argument, or taking a
 * constant operand first; a cons made as an argument; a tail call on the
 * tail of a list. */
#define LIST_IDIOMS(FUSED_TRIPLE)                                                         \
  FUSED_TRIPLE(TAKE_ARG_GET_LOCAL_1_JUMP_IF_NOT_TAG, TAKE_ARG, GET_LOCAL_1, JUMP_IF_NOT_TAG) \
  FUSED_TRIPLE(TAKE_ARG_CONST_U8_PUSH, TAKE_ARG, CONST_U8, PUSH)                         \
  FUSED_TRIPLE(MAKE_BLOCK_2_PUSH_GET_LOCAL_1, MAKE_BLOCK_2, PUSH, GET_LOCAL_1)           \
  FUSED_TRIPLE(GET_LOCAL_1_GET_FIELD_1_PUSH_TAIL_CALL_GLOBAL, GET_LOCAL_1, GET_FIELD_1,   \
               PUSH_TAIL_CALL_GLOBAL)

/* Quadruples, rewritten over the triple or pair their first instructions
 * would make: FUSED_QUAD(name, first, second, third, fourth): a local and
 * a small constant as the operands of an arithmetic instruction (x op k);
 * a local compared with a small constant, then a conditional jump (if n <
 * 2, if n = 0); a call of a global on a local less one, a new call's only
 * argument (f (n-1)) or its last after another pushed (f x (n-1)); a tail
 * call of a global whose last argument is a local plus one, after another
 * pushed (loop n (i+1)); the
 * entry of a function of five arguments or more; locals 1 and 2 compared
 * by JUMP_IF_GE (if y < x, x and y the first two arguments of a function
 * of three). */
#define FUSED_QUADS(FUSED_QUAD)                                                           \
  CONSTANT_ARITHMETIC(FUSED_QUAD)                                                         \
  CONSTANT_COMPARE_JUMP(FUSED_QUAD)                                                       \
  FUSED_QUAD(PUSH_MARK_LOCAL_DEC_INT_PUSH_CALL_GLOBAL, PUSH_MARK, Any_local, DEC_INT,    \
             PUSH_CALL_GLOBAL)                                                            \
  FUSED_QUAD(PUSH_LOCAL_DEC_INT_PUSH_CALL_GLOBAL, PUSH, Any_local, DEC_INT,               \
             PUSH_CALL_GLOBAL)                                                            \
  FUSED_QUAD(PUSH_LOCAL_INC_INT_PUSH_TAIL_CALL_GLOBAL, PUSH, Any_local, INC_INT,          \
             PUSH_TAIL_CALL_GLOBAL)                                                       \
  FUSED_QUAD(TAKE_ARG_TAKE_ARG_TAKE_ARG_TAKE_ARG, TAKE_ARG, TAKE_ARG, TAKE_ARG, TAKE_ARG) \
  FUSED_QUAD(GET_LOCAL_2_PUSH_GET_LOCAL_1_JUMP_IF_GE, GET_LOCAL_2, PUSH, GET_LOCAL_1, JUMP_IF_GE)

/* CONST_U8 k, PUSH, a short GET_LOCAL, then the operation on the local
 * and k. */
#define CONSTANT_THEN(FUSED_QUAD, op) \
  FUSED_QUAD(CONST_U8_PUSH_LOCAL_##op, CONST_U8, PUSH, Any_local, op)
#define CONSTANT_ARITHMETIC(FUSED_QUAD)                                         \
  CONSTANT_THEN(FUSED_QUAD, ADD_INT) CONSTANT_THEN(FUSED_QUAD, SUB_INT)         \
  CONSTANT_THEN(FUSED_QUAD, MUL_INT) CONSTANT_THEN(FUSED_QUAD, DIV_INT)         \
  CONSTANT_THEN(FUSED_QUAD, MOD_INT)
#define CONSTANT_COMPARE_JUMP(FUSED_QUAD)                                       \
  CONSTANT_THEN(FUSED_QUAD, JUMP_IF_EQ) CONSTANT_THEN(FUSED_QUAD, JUMP_IF_NE)   \
  CONSTANT_THEN(FUSED_QUAD, JUMP_IF_LT) CONSTANT_THEN(FUSED_QUAD, JUMP_IF_GT)   \
  CONSTANT_THEN(FUSED_QUAD, JUMP_IF_LE) CONSTANT_THEN(FUSED_QUAD, JUMP_IF_GE)

/* Besides the sequences, single instructions are specialised: PRIM_CALL_2
 * of the polymorphic compare (primitive 0) and of the polymorphic equality,
 * whose handlers compare two integers themselves and call the primitive for
 * everything else, and PRIM_CALL_2_EQUAL_JUMP_IF_FALSE, that equality
 * followed by JUMP_IF_FALSE (the test of a search loop), whose handler also
 * jumps on two integers (the primitive's result goes on to the plain
 * JUMP_IF_FALSE); PRIM_CALL_3 of hash_univ_param, whose handler hashes an
 * integer key itself, and PUSH_HASH_CONST_BUDGETS, the same call as it is
 * usually written (PUSH, CONST_U8 limit, PUSH, CONST_U8 count, PRIM_CALL_3:
 * the key in acc, both budgets constants), whose handler hashes an integer
 * key with no word pushed; PRIM_CALL_1 of create_string, whose handler takes
 * a string that fits the minor heap's room from it, and PRIM_CALL_5 of
 * blit_string, whose handler copies a range that lies inside both strings,
 * and PRIM_CALL_2 of format_int, whose handler writes "%d" into a string
 * that fits the minor heap's room (the primitives do the rest: collect,
 * other formats, or raise); and the
 * binary operations of FLOAT_OP (2 .. 5, in that order), one handler each
 * rather than one that chooses among them.
 *
 * Float idioms, recognised from their operands too, after the sequences
 * (quicken_floats); each handler makes one float where the instructions
 * make two or call out:
 * - FLOAT_OP_MUL_MUL: FLOAT_OP 4, FLOAT_OP 4, a product of three;
 * - PUSH_LOCAL_MUL_MUL: PUSH, a GET_LOCAL (n or a short one), then the
 *   same, the local a factor of the product;
 * - PRIM_CALL_1_SQRT: PRIM_CALL_1 of sqrt_float, the root taken in the
 *   handler (the primitive still runs for a negative or NaN argument);
 * - the float updates of a field (r.f <- r.f +. e, any of FLOAT_OP 2 ..
 *   5): PUSH, a local's field, FLOAT_OP, then PUSH, the same GET_LOCAL and
 *   the SET_FIELD of the same field, in the same forms; the float is stored
 *   where its left operand came from, the pushed acc its right one. By the
 *   forms of the local and the field: PUSH_GET_LOCAL_GET_FIELD_FLOAT_UPDATE
 *   (GET_LOCAL n, GET_FIELD k), PUSH_GET_LOCAL_FLOAT_UPDATE (GET_LOCAL n, a
 *   short GET_FIELD), PUSH_LOCAL_FLOAT_UPDATE (a short GET_LOCAL, either).
 *   A product of three that an update takes next is not made: the
 *   product's handler goes on with the update's work. */

enum fused_opcode {
  Fused_before_first = Opcode_count - 1,
#define Vesk_fused_enum(name, first, second) name,
  FUSED_OPCODES(Vesk_fused_enum)
#undef Vesk_fused_enum
#define Vesk_triple_enum(name, first, second, third) name,
  FUSED_TRIPLES(Vesk_triple_enum)
#undef Vesk_triple_enum
#define Vesk_quad_enum(name, first, second, third, fourth) name,
  FUSED_QUADS(Vesk_quad_enum)
#undef Vesk_quad_enum
  PRIM_CALL_2_COMPARE,
  PRIM_CALL_2_EQUAL,
  PRIM_CALL_2_EQUAL_JUMP_IF_FALSE,
  PRIM_CALL_3_HASH,
  PUSH_HASH_CONST_BUDGETS,
  PRIM_CALL_1_CREATE_STRING,
  PRIM_CALL_5_BLIT,
  PRIM_CALL_2_FORMAT_INT,
  FLOAT_OP_ADD,
  FLOAT_OP_SUB,
  FLOAT_OP_MUL,
  FLOAT_OP_DIV,
  FLOAT_OP_MUL_MUL,
  PUSH_LOCAL_MUL_MUL,
  PRIM_CALL_1_SQRT,
  PUSH_GET_LOCAL_GET_FIELD_FLOAT_UPDATE,
  PUSH_GET_LOCAL_FLOAT_UPDATE,
  PUSH_LOCAL_FLOAT_UPDATE,
  Fused_end
};

static_assert(Fused_end <= 256, "fused opcodes fit a byte");

/* The first instruction of each opcode: itself for a plain one, the first
 * of its sequence for a fused one (the table has 256 entries; those past
 * Fused_end are BREAKPOINT, which begins no sequence). */
struct fused_first_table {
  unsigned char of[256];
};
constexpr fused_first_table make_fused_first(void)
{
  fused_first_table t{};
  for (int op = 0; op < 256; op++) t.of[op] = op < Opcode_count ? op : BREAKPOINT;
#define Vesk_first_pair(name, first, second) t.of[name] = first;
  FUSED_OPCODES(Vesk_first_pair)
#undef Vesk_first_pair
#define Vesk_first_triple(name, first, second, third) t.of[name] = first;
  FUSED_TRIPLES(Vesk_first_triple)
#undef Vesk_first_triple
#define Vesk_first_quad(name, first, second, third, fourth) t.of[name] = first;
  FUSED_QUADS(Vesk_first_quad)
#undef Vesk_first_quad
  t.of[PRIM_CALL_2_COMPARE] = PRIM_CALL_2;
  t.of[PRIM_CALL_2_EQUAL] = PRIM_CALL_2;
  t.of[PRIM_CALL_2_EQUAL_JUMP_IF_FALSE] = PRIM_CALL_2;
  t.of[PRIM_CALL_3_HASH] = PRIM_CALL_3;
  t.of[PUSH_HASH_CONST_BUDGETS] = PUSH;
  t.of[PRIM_CALL_1_CREATE_STRING] = PRIM_CALL_1;
  t.of[PRIM_CALL_5_BLIT] = PRIM_CALL_5;
  t.of[PRIM_CALL_2_FORMAT_INT] = PRIM_CALL_2;
  for (int op = FLOAT_OP_ADD; op <= FLOAT_OP_DIV; op++) t.of[op] = FLOAT_OP;
  t.of[FLOAT_OP_MUL_MUL] = FLOAT_OP;
  t.of[PUSH_LOCAL_MUL_MUL] = PUSH;
  t.of[PRIM_CALL_1_SQRT] = PRIM_CALL_1;
  t.of[PUSH_GET_LOCAL_GET_FIELD_FLOAT_UPDATE] = PUSH;
  t.of[PUSH_GET_LOCAL_FLOAT_UPDATE] = PUSH;
  t.of[PUSH_LOCAL_FLOAT_UPDATE] = PUSH;
  return t;
}
inline constexpr fused_first_table fused_first = make_fused_first();

/* The local that the instruction at p, a short GET_LOCAL as a pattern's
 * Any_local matched it (and left plain), loads. */
static inline unsigned fused_local_at(const unsigned char *p)
{
  return *p - GET_LOCAL_0;
}

/* Rewrites the sequences of the verified code [code, code + size) in
 * place. */
void quicken(unsigned char *code, size_t size);

/* Whether the program's code was rewritten: only then do the fused opcodes
 * run; otherwise they are bad opcodes like every other above 122. Set once,
 * before the first activation. */
extern int fused_code_loaded;

#endif
