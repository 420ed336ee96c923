// The load-time rewriting of instruction pairs to fused instructions.
#include <gtest/gtest.h>

#include <vector>

#include "quicken.h"
#include "runtime_fixture.h"
#include "vesk/prims.h"

TEST(Quicken, RewritesOnlyTheFirstOpcodeOfAPair)
{
  // PUSH; GET_LOCAL_0; CONST_U8 7; PUSH; HALT
  std::vector<unsigned char> code = {PUSH, GET_LOCAL_0, CONST_U8, 7, PUSH, HALT};
  std::vector<unsigned char> original = code;
  quicken(code.data(), code.size());
  EXPECT_EQ(code[0], PUSH_GET_LOCAL_0);
  EXPECT_EQ(code[1], GET_LOCAL_0);  // GET_LOCAL_0 then CONST_U8 is no pair
  EXPECT_EQ(code[2], CONST_U8_PUSH);
  // Operands and the instructions that follow a rewritten opcode stay as
  // they were, so a jump to any instruction still finds it.
  EXPECT_EQ(code[3], original[3]);
  EXPECT_EQ(code[4], PUSH);
  EXPECT_EQ(code[5], HALT);
}

TEST(Quicken, TriplesOverrideThePairOfTheirFirstTwo)
{
  // PUSH; GLOBAL_GET 19; VECTOR_GET; HALT
  std::vector<unsigned char> code = {PUSH, GLOBAL_GET, 19, 0, VECTOR_GET, HALT};
  quicken(code.data(), code.size());
  EXPECT_EQ(code[0], PUSH_GLOBAL_GET_VECTOR_GET);
  EXPECT_EQ(code[1], GLOBAL_GET_VECTOR_GET);  // a jump to it still finds its pair
  EXPECT_EQ(code[2], 19);
  EXPECT_EQ(code[4], VECTOR_GET);
}

TEST(Quicken, QuadruplesOverrideTheTripleOrPairOfTheirFirstInstructions)
{
  // CONST_U8 7; PUSH; GET_LOCAL_1; MUL_INT; PUSH; HALT
  std::vector<unsigned char> code = {CONST_U8, 7, PUSH, GET_LOCAL_1, MUL_INT, PUSH, HALT};
  quicken(code.data(), code.size());
  EXPECT_EQ(code[0], CONST_U8_PUSH_LOCAL_MUL_INT);
  EXPECT_EQ(code[2], PUSH_GET_LOCAL_1);
  EXPECT_EQ(code[3], GET_LOCAL_1);  // the quadruple's local: left plain
  EXPECT_EQ(code[4], MUL_INT_PUSH);
  EXPECT_EQ(code[5], PUSH);
}

TEST(Quicken, AClassOfLocalsKeepsItsPlainOpcode)
{
  // CONST_U8 5; PUSH; GET_LOCAL_4; JUMP_IF_LT +0; GET_LOCAL_1; PUSH;
  // GET_LOCAL_1; MUL_INT; PUSH_MARK; GET_LOCAL_0; JUMP_IF_EQ +0;
  // PUSH_MARK; GET_LOCAL_2; DEC_INT; PUSH_CALL_GLOBAL 30; HALT
  std::vector<unsigned char> code = {CONST_U8, 5, PUSH, GET_LOCAL_4, JUMP_IF_LT, 2, 0,
                                     GET_LOCAL_1, PUSH, GET_LOCAL_1, MUL_INT,
                                     PUSH_MARK, GET_LOCAL_0, JUMP_IF_EQ, 2, 0,
                                     PUSH_MARK, GET_LOCAL_2, DEC_INT, PUSH_CALL_GLOBAL, 30, 0,
                                     HALT};
  quicken(code.data(), code.size());
  EXPECT_EQ(code[0], CONST_U8_PUSH_LOCAL_JUMP_IF_LT);
  EXPECT_EQ(fused_local_at(&code[3]), 4u);
  // Local 1 pushed then loaded: no pair of its own, the class's opcode.
  // The load, which would begin the pair GET_LOCAL_1 MUL_INT, stays plain.
  EXPECT_EQ(code[7], GET_LOCAL_1_PUSH_LOCAL);
  EXPECT_EQ(code[9], GET_LOCAL_1);
  EXPECT_EQ(fused_local_at(&code[9]), 1u);
  // A pair that names its local (PUSH_MARK GET_LOCAL_0) leaves the local's
  // own pair as it is.
  EXPECT_EQ(code[11], PUSH_MARK_GET_LOCAL_0);
  EXPECT_EQ(code[12], GET_LOCAL_0_JUMP_IF_EQ);
  // The class in the second place of a quadruple: the pair PUSH_MARK
  // GET_LOCAL_2 written first gives way to it, and the local stays plain.
  EXPECT_EQ(code[16], PUSH_MARK_LOCAL_DEC_INT_PUSH_CALL_GLOBAL);
  EXPECT_EQ(code[17], GET_LOCAL_2);
}

TEST(Quicken, TheHashOfConstantBudgetsBeginsAtItsPush)
{
  // PUSH; CONST_U8 limit; PUSH; CONST_U8 count; PRIM_CALL_3 hash_univ_param
  // (primitive 28): budgets 100 and 10 make the form; a limit of 0 lets no
  // value in, and a count given by CONST_S16 is no such call: only their
  // PRIM_CALL_3 changes.
  std::vector<unsigned char> code = {
      PUSH, CONST_U8, 201, PUSH, CONST_U8, 21, PRIM_CALL_3, 28, 0,
      PUSH, CONST_U8, 1, PUSH, CONST_U8, 21, PRIM_CALL_3, 28, 0,
      PUSH, CONST_U8, 201, PUSH, CONST_S16, 21, 0, PRIM_CALL_3, 28, 0,
      HALT};
  std::vector<unsigned char> original = code;
  quicken(code.data(), code.size());
  EXPECT_EQ(code[0], PUSH_HASH_CONST_BUDGETS);
  EXPECT_EQ(code[1], CONST_U8_PUSH);  // a jump into the call finds its pairs
  EXPECT_EQ(code[3], PUSH_CONST_U8);
  EXPECT_EQ(code[6], PRIM_CALL_3_HASH);
  for (size_t i : {2, 5, 7, 8}) EXPECT_EQ(code[i], original[i]);
  EXPECT_EQ(code[9], PUSH_CONST_U8);
  EXPECT_EQ(code[15], PRIM_CALL_3_HASH);
  EXPECT_EQ(code[18], PUSH_CONST_U8);
  EXPECT_EQ(code[25], PRIM_CALL_3_HASH);
}

TEST(Quicken, StringPrimitivesAreSpecialisedByTheirFunction)
{
  // PRIM_CALL_k of create_string, format_int or blit_string becomes the
  // handler that runs it in line when it can; the same instruction calling
  // the next primitive of the table stays as it was.
  struct {
    int call;
    c_primitive function;
    int specialised;
  } cases[] = {
      {PRIM_CALL_1, (c_primitive)(void (*)(void))create_string, PRIM_CALL_1_CREATE_STRING},
      {PRIM_CALL_2, (c_primitive)(void (*)(void))format_int, PRIM_CALL_2_FORMAT_INT},
      {PRIM_CALL_5, (c_primitive)(void (*)(void))blit_string, PRIM_CALL_5_BLIT},
  };
  for (const auto &c : cases) {
    unsigned number = 0;
    while (cprim[number] != c.function) number++;
    unsigned other = number + 1;
    std::vector<unsigned char> code = {(unsigned char)c.call, (unsigned char)number,
                                       (unsigned char)(number >> 8), (unsigned char)c.call,
                                       (unsigned char)other, (unsigned char)(other >> 8), HALT};
    quicken(code.data(), code.size());
    EXPECT_EQ(code[0], c.specialised);
    EXPECT_EQ(code[3], c.call);
  }
}

TEST(Quicken, OnlyTheEqualityTakesTheFalseJumpAfterIt)
{
  // PRIM_CALL_2 equal; JUMP_IF_FALSE: one instruction, the jump's opcode
  // left for a jump to it. The equality before JUMP_IF_TRUE, and the
  // compare before JUMP_IF_FALSE, keep their own specialisation.
  unsigned eq = 0, cmp = 0;
  while (cprim[eq] != (c_primitive)(void (*)(void))equal) eq++;
  while (cprim[cmp] != (c_primitive)(void (*)(void))compare) cmp++;
  std::vector<unsigned char> code = {
      PRIM_CALL_2, (unsigned char)eq, (unsigned char)(eq >> 8), JUMP_IF_FALSE, 2, 0,
      PRIM_CALL_2, (unsigned char)eq, (unsigned char)(eq >> 8), JUMP_IF_TRUE, 2, 0,
      PRIM_CALL_2, (unsigned char)cmp, (unsigned char)(cmp >> 8), JUMP_IF_FALSE, 2, 0,
      HALT};
  quicken(code.data(), code.size());
  EXPECT_EQ(code[0], PRIM_CALL_2_EQUAL_JUMP_IF_FALSE);
  EXPECT_EQ(code[3], JUMP_IF_FALSE);
  EXPECT_EQ(code[6], PRIM_CALL_2_EQUAL);
  EXPECT_EQ(code[12], PRIM_CALL_2_COMPARE);
  EXPECT_EQ(code[15], JUMP_IF_FALSE);
}
