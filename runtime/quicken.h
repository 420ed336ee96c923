/* Fused instructions and the load-time pass that uses them.
 *
 * A fused instruction stands for a pair of instructions that often follow
 * each other (a push and a load, mostly). The pass rewrites only the opcode
 * byte of the first instruction of such a pair, to an opcode above 122; the
 * second instruction's bytes stay as they were. The fused handler does the
 * work of both and continues after the second, so a jump to either
 * instruction still finds what it expects, and every offset, length and code
 * address is unchanged. Only the program's code is rewritten, and only when
 * it parses as a whole, instruction by instruction; otherwise the fused
 * opcodes stay unused and every opcode above 122 stops the program, as it
 * would without the pass. In code loaded at run time (start_interp) they
 * are bad opcodes too: the interpreter checks where a fused instruction
 * lies before it runs one there.
 *
 * FUSED(name, first, second) */
#ifndef VESK_QUICKEN_H
#define VESK_QUICKEN_H

#include <stddef.h>

#include "opcodes.h"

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
  LOCAL_JUMPS(FUSED, 0) LOCAL_JUMPS(FUSED, 1) LOCAL_JUMPS(FUSED, 2) LOCAL_JUMPS(FUSED, 3) \
  LOCAL_ARITHMETIC(FUSED, 0) LOCAL_ARITHMETIC(FUSED, 1) LOCAL_ARITHMETIC(FUSED, 2)     \
  FUSED(GET_LOCAL_0_MAKE_BLOCK_1, GET_LOCAL_0, MAKE_BLOCK_1) \
  FUSED(GET_LOCAL_1_MAKE_BLOCK_1, GET_LOCAL_1, MAKE_BLOCK_1) \
  FUSED(GET_LOCAL_0_MAKE_BLOCK_2, GET_LOCAL_0, MAKE_BLOCK_2) \
  FUSED(GET_LOCAL_1_MAKE_BLOCK_2, GET_LOCAL_1, MAKE_BLOCK_2) \
  FUSED(GET_LOCAL_2_MAKE_BLOCK_2, GET_LOCAL_2, MAKE_BLOCK_2)

/* A local as the left operand of an arithmetic instruction. */
#define LOCAL_ARITHMETIC(FUSED, n)                                     \
  FUSED(GET_LOCAL_##n##_ADD_INT, GET_LOCAL_##n, ADD_INT)               \
  FUSED(GET_LOCAL_##n##_SUB_INT, GET_LOCAL_##n, SUB_INT)               \
  FUSED(GET_LOCAL_##n##_MUL_INT, GET_LOCAL_##n, MUL_INT)               \
  FUSED(GET_LOCAL_##n##_DIV_INT, GET_LOCAL_##n, DIV_INT)               \
  FUSED(GET_LOCAL_##n##_MOD_INT, GET_LOCAL_##n, MOD_INT)

/* A local compared with the popped value, then a conditional jump. */
#define LOCAL_JUMPS(FUSED, n)                                          \
  FUSED(GET_LOCAL_##n##_JUMP_IF_EQ, GET_LOCAL_##n, JUMP_IF_EQ)         \
  FUSED(GET_LOCAL_##n##_JUMP_IF_NE, GET_LOCAL_##n, JUMP_IF_NE)         \
  FUSED(GET_LOCAL_##n##_JUMP_IF_LT, GET_LOCAL_##n, JUMP_IF_LT)         \
  FUSED(GET_LOCAL_##n##_JUMP_IF_GT, GET_LOCAL_##n, JUMP_IF_GT)         \
  FUSED(GET_LOCAL_##n##_JUMP_IF_LE, GET_LOCAL_##n, JUMP_IF_LE)         \
  FUSED(GET_LOCAL_##n##_JUMP_IF_GE, GET_LOCAL_##n, JUMP_IF_GE)

/* Triples, rewritten over the pair their first two would make:
 * FUSED_TRIPLE(name, first, second, third). */
#define FUSED_TRIPLES(FUSED_TRIPLE)                                              \
  FUSED_TRIPLE(PUSH_GLOBAL_GET_VECTOR_GET, PUSH, GLOBAL_GET, VECTOR_GET)         \
  FUSED_TRIPLE(PUSH_GLOBAL_GET_VECTOR_SET, PUSH, GLOBAL_GET, VECTOR_SET)

/* Besides the pairs and triples, one instruction is specialised: PRIM_CALL_2
 * of the polymorphic compare (primitive 0), whose handler compares two
 * integers itself and calls the primitive for everything else. */

enum fused_opcode {
  Fused_before_first = Opcode_count - 1,
#define Vesk_fused_enum(name, first, second) name,
  FUSED_OPCODES(Vesk_fused_enum)
#undef Vesk_fused_enum
#define Vesk_triple_enum(name, first, second, third) name,
  FUSED_TRIPLES(Vesk_triple_enum)
#undef Vesk_triple_enum
  PRIM_CALL_2_COMPARE,
  Fused_end
};

static_assert(Fused_end <= 256, "fused opcodes fit a byte");

/* Rewrites the pairs of the code [code, code + size) in place when it parses
 * as a whole; returns whether it did. */
int quicken(unsigned char *code, size_t size);

/* Whether the program's code was rewritten: only then do the fused opcodes
 * run; otherwise they are bad opcodes like every other above 122. Set once,
 * before the first activation. */
extern int fused_code_loaded;

#endif
