// The bytecode verifier: what it refuses in a whole code section and in a
// block entered at run time, and the messages that name the fault. (The
// disassembler's tests cover the faults of single instructions and jumps.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opcodes.h"
#include "verify.h"
#include "vesk/prims.h"

namespace {

using code = std::vector<unsigned char>;

// Tables of 20 globals and 125 primitives.
const code_limits limits = {20, Prim_count};

// "" when the code passes, else the fault's text.
std::string whole(const code &c)
{
  code_fault fault;
  return verify_code(c.data(), (uint32_t)c.size(), &limits, &fault) ? "" : fault.text;
}

std::string entered(const code &c, uint32_t entry)
{
  code_fault fault;
  return verify_entry(c.data(), (uint32_t)c.size(), entry, &limits, &fault) ? "" : fault.text;
}

TEST(Verify, WholeCodeSections)
{
  const struct {
    code c;
    const char *fault;
  } cases[] = {
      {{HALT}, ""},
      {{}, "code offset 0: the code is empty"},
      {{GLOBAL_GET, 19, 0, HALT}, ""},
      {{GLOBAL_GET, 20, 0, HALT}, "code offset 0: GLOBAL_GET names global 20, outside the global table (0 to 19)"},
      {{CONST_U8, 1, PUSH_TAIL_CALL_GLOBAL, 0, 1},
       "code offset 2: PUSH_TAIL_CALL_GLOBAL names global 256, outside the global table (0 to 19)"},
      {{PRIM_CALL_1, 124, 0, HALT}, ""},
      {{PRIM_CALL_1, 125, 0, HALT},
       "code offset 0: PRIM_CALL_1 calls primitive 125, outside the primitive table (0 to 124)"},
      {{PRIM_CALL_N, 6, 0xFF, 0xFF, HALT},
       "code offset 0: PRIM_CALL_N calls primitive 65535, outside the primitive table (0 to 124)"},
      // The code may not run off its end; a call of sys_exit does not return.
      {{CONST_U8, 1}, "code offset 0: CONST_U8 ends the code, but execution would go on past it"},
      {{CONST_U8, 1, PRIM_CALL_1, Prim_sys_exit, 0}, ""},
      {{CONST_U8, 1, PRIM_CALL_1, Prim_flush, 0},
       "code offset 2: PRIM_CALL_1 ends the code, but execution would go on past it"},
      {{JUMP_IF_TRUE, 0xFF, 0xFF, HALT}, ""},  // back to itself
      {{JUMP_IF_TRUE, 0xFE, 0xFF, HALT}, "code offset 0: JUMP_IF_TRUE jumps to -1, outside the code (0 to 3)"},
      {{RAISE}, ""},
      // Closure bodies and handlers are targets too.
      {{MAKE_CLOSURE, 2, 0, RETURN}, ""},
      {{MAKE_CLOSURE, 3, 0, RETURN}, "code offset 0: MAKE_CLOSURE jumps to 4, outside the code (0 to 3)"},
      {{PUSH_HANDLER, 1, 0, HALT}, "code offset 0: PUSH_HANDLER jumps to 2, inside the instruction at 0"},
      {{BIND_REC_CLOSURE, 0, 0x80, HALT},
       "code offset 0: BIND_REC_CLOSURE jumps to -32767, outside the code (0 to 3)"},
  };
  for (const auto &c : cases) EXPECT_EQ(whole(c.c), c.fault);
}

TEST(Verify, BlocksEnteredAtRunTime)
{
  // Three pieces in one block, then bytes that are no instructions: only
  // what can run from the entry counts.
  code block = {HALT, CONST_U8, 85, HALT, CONST_ATOM, 7, RAISE, 200, 200, 0};
  EXPECT_EQ(entered(block, 0), "");
  EXPECT_EQ(entered(block, 1), "");
  EXPECT_EQ(entered(block, 4), "");
  EXPECT_EQ(entered(block, 2), "");  // the operand 85 read as DIV_INT, then HALT
  EXPECT_EQ(entered(block, 7), "code offset 7: opcode 200 is not an instruction (the last opcode is 122)");
  EXPECT_EQ(entered(block, 10), "code offset 10: the entry point lies outside the code block (0 to 9)");

  const struct {
    code c;
    uint32_t entry;
    const char *fault;
  } cases[] = {
      {{CONST_U8, 1, PUSH}, 0,
       "code offset 2: PUSH is the last instruction of the code block, but execution would go on past it"},
      // A jump forward over garbage, and a loop back to the entry.
      {{JUMP, 3, 0, 200, POLL, JUMP, 0xFA, 0xFF}, 0, ""},
      {{JUMP_IF_TRUE, 5, 0, HALT, HALT, 200}, 0,
       "code offset 0: JUMP_IF_TRUE jumps to 6, outside the code (0 to 5)"},
      {{CONST_U8, HALT, HALT, JUMP, 0x10, 0x10}, 0, ""},  // the jump is never reached
      // No two instructions overlap: a jump into one decoded before (or
      // after), an instruction that runs into the start of another.
      {{CONST_U8, HALT, JUMP_IF_TRUE, 0xFE, 0xFF, HALT}, 0,
       "code offset 2: JUMP_IF_TRUE jumps to 1, inside the instruction at 0"},
      {{JUMP_IF_TRUE, 3, 0, CONST_U8, HALT, HALT}, 0,
       "code offset 0: JUMP_IF_TRUE jumps to 4, inside the instruction at 3"},
      {{JUMP_IF_TRUE, 6, 0, JUMP_IF_TRUE, 4, 0, HALT, CONST_U8, HALT}, 0,
       "code offset 7: CONST_U8 overlaps the instruction at 8"},
      {{GLOBAL_GET, 25, 0, HALT}, 0, "code offset 0: GLOBAL_GET names global 25, outside the global table (0 to 19)"},
  };
  for (const auto &c : cases) EXPECT_EQ(entered(c.c, c.entry), c.fault);
}

TEST(Verify, NamesEveryOpcode)
{
  EXPECT_STREQ(opcode_name(CONST_U8), "CONST_U8");
  EXPECT_STREQ(opcode_name(BREAKPOINT), "BREAKPOINT");
  EXPECT_STREQ(opcode_name(Opcode_count), "?");
}

}  // namespace
