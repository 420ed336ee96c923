/* The bytecode verifier: what the loader, start_interp and the disassembler
 * check of code before anything runs it.
 *
 * Of every instruction: its opcode exists (0..122), its operands lie inside
 * the code, FLOAT_OP names a sub-operation (0..5), MAKE_BLOCK makes a block
 * of at least one field, a global slot lies inside the global table and a
 * primitive number inside the primitive table; every jump, table entry,
 * closure body (MAKE_CLOSURE, BIND_REC_CLOSURE) and handler (PUSH_HANDLER)
 * lands on the first byte of an instruction of the code. The code cannot
 * run off its end.
 *
 * A fault is described in `text` as "code offset N: <instruction> <what is
 * wrong>", N counting from the first byte of the code. Neither function
 * allocates in the heaps, collects or raises. */
#ifndef VESK_VERIFY_H
#define VESK_VERIFY_H

#include <stdint.h>

/* What the operands may name: global slots 0 .. globals - 1, primitives
 * 0 .. primitives - 1. */
struct code_limits {
  uint32_t globals;
  uint32_t primitives;
};

struct code_fault {
  uint32_t offset;   /* of the faulty instruction */
  char text[192];
};

/* A whole code section: from its first byte to its last, a sequence of
 * instructions ending with one that does not go on to the next (HALT,
 * RETURN, TAIL_CALL, PUSH_TAIL_CALL_GLOBAL, JUMP, JUMP_TABLE, RAISE, or
 * PRIM_CALL_1 of sys_exit). The
 * loader rewrites only code that passed this. Returns 1, or 0 with fault
 * filled. */
[[nodiscard]] int verify_code(const unsigned char *code, uint32_t size,
                              const struct code_limits *limits, struct code_fault *fault);

/* Code of a block made at run time, entered at `entry`: only the
 * instructions reachable from the entry are checked, so a block may hold
 * several pieces of code and unused bytes; none of them may run past the
 * end of the block, and no instruction may overlap another. Returns 1, or 0
 * with fault filled. */
[[nodiscard]] int verify_entry(const unsigned char *code, uint32_t size, uint32_t entry,
                               const struct code_limits *limits, struct code_fault *fault);

/* The name of an opcode 0..122, as the instruction list spells it. */
const char *opcode_name(unsigned op);

#endif
