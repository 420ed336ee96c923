// The disassembler: what it refuses in a code section, what it prints, and
// that its listing assembles back to the same bytes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "disassembler.h"
#include "assemble.h"
#include "instruction_set.h"

namespace {

std::string listing_of(const bytes &code)
{
  std::vector<decoded_instruction> decoded;
  std::string error;
  EXPECT_TRUE(decode_code(code, Global_slots, decoded, error)) << error;
  return format_code(decoded);
}

TEST(Disassembler, RefusesMalformedCode)
{
  const struct {
    bytes code;
    const char *error;
  } cases[] = {
      {{123}, "code offset 0: opcode 123 is not an instruction (the last opcode is 122)"},
      {{58, 255}, "code offset 1: opcode 255 is not an instruction (the last opcode is 122)"},
      {{58, 6, 0}, "code offset 1: JUMP is cut short by the end of the code"},
      {{5}, "code offset 0: JUMP_TABLE is cut short by the end of the code"},
      {{5, 3, 0, 0}, "code offset 0: JUMP_TABLE is cut short by the end of the code"},
      {{24, 0, 4, 0}, "code offset 0: MAKE_BLOCK is cut short by the end of the code"},
      // Targets count from the jump field: 1 + 16.
      {{6, 16, 0}, "code offset 0: JUMP jumps to 17, outside the code (0 to 2)"},
      {{58, 6, 0xF0, 0xFF}, "code offset 1: JUMP jumps to -14, outside the code (0 to 3)"},
      // The end of the code is no instruction.
      {{6, 2, 0}, "code offset 0: JUMP jumps to 3, outside the code (0 to 2)"},
      {{6, 1, 0, 58}, "code offset 0: JUMP jumps to 2, inside the instruction at 0"},
      {{10, 1, 0, 0}, "code offset 0: JUMP_IF_NOT_TAG jumps to 2, inside the instruction at 0"},
      // The second offset of RANGE_CHECK counts from its own field, at 3.
      {{17, 4, 0, 16, 0, 58}, "code offset 0: RANGE_CHECK jumps to 19, outside the code (0 to 5)"},
      // Table entries count from the first entry, at 2.
      {{5, 1, 16, 0}, "code offset 0: JUMP_TABLE jumps to 18, outside the code (0 to 3)"},
      {{101, 6}, "code offset 0: FLOAT_OP has sub-operation 6 (they are 0 to 5)"},
      {{24, 0xFF, 0x03, 0, 0}, "code offset 0: MAKE_BLOCK makes a block of size 0"},
  };
  for (const auto &c : cases) {
    std::vector<decoded_instruction> decoded;
    std::string error;
    EXPECT_FALSE(decode_code(c.code, Global_slots, decoded, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(Disassembler, ListsOperandsOffsetsAndLabels)
{
  bytes code = {0, 11,                  // CONST_U8 11, the integer 5
                10, 1, 0xFC, 0xFF,      // JUMP_IF_NOT_TAG 1, offset field at 4, back to 0
                23, 7, 110, 0,          // PRIM_CALL_N 7 add_nat
                18, 200, 0,             // PRIM_CALL_1 200, outside our table
                24, 0x01, 0x08, 0, 0,   // MAKE_BLOCK, size 2 tag 1
                24, 0x00, 0x07, 0, 0,   // MAKE_BLOCK, size 1 and colour bits set
                1, 0xFD, 0xFF,          // CONST_S16 -3, the integer -2
                58};
  EXPECT_EQ(listing_of(code),
            "L0:\n"
            "        CONST_U8 11                     ; 0  int 5\n"
            "        JUMP_IF_NOT_TAG 1 L0            ; 2\n"
            "        PRIM_CALL_N 7 add_nat           ; 6\n"
            "        PRIM_CALL_1 200                 ; 10\n"
            "        MAKE_BLOCK 2 1                  ; 13\n"
            "        MAKE_BLOCK 0x00000700           ; 18\n"
            "        CONST_S16 -3                    ; 23  int -2\n"
            "        HALT                            ; 26\n");
  EXPECT_EQ(assemble_ok(listing_of(code)).code, code);
}

// One instruction of every opcode, with operands at the edges of their
// ranges, jumps forward and back: the listing gives back the same bytes.
TEST(Disassembler, EveryOpcodeAssemblesBackToItsBytes)
{
  std::string source = "first:\n";
  for (int op = 0; op < Opcode_count; op++) {
    source += opcode_table[op].name;
    switch (opcode_table[op].operands) {
    case Opnd_NONE: break;
    case Opnd_U8: source += op == FLOAT_OP ? " 5" : " 255"; break;
    case Opnd_S16: source += " -32768"; break;
    case Opnd_U16: source += " 65535"; break;
    case Opnd_PRIM: source += " 124"; break;
    case Opnd_OFS: source += " first"; break;
    case Opnd_OFS_OFS: source += " first last"; break;
    case Opnd_U8_OFS: source += " 0 last"; break;
    case Opnd_U8_PRIM: source += " 9 65535"; break;
    case Opnd_U32: source += " 0xFFFFFFFF"; break;
    case Opnd_TABLE: source += " last first last"; break;
    }
    source += "\n";
  }
  source += "last: HALT\n";
  bytes code = assemble_ok(source).code;
  std::vector<decoded_instruction> decoded;
  std::string error;
  ASSERT_TRUE(decode_code(code, Global_slots, decoded, error)) << error;
  ASSERT_EQ(decoded.size(), (size_t)Opcode_count + 1);
  for (int op = 0; op < Opcode_count; op++) EXPECT_EQ(decoded[op].opcode, op);
  EXPECT_EQ(assemble_ok(format_code(decoded)).code, code);
}

TEST(Disassembler, ListsTheDeclaredSlots)
{
  EXPECT_EQ(format_table(assemble_ok(".globals 25\n.global 24 atom 2\n.global 19 \"a\"").table),
            ".globals 25\n.global 19 \"a\"\n.global 24 atom 2\n");
}

// A float is printed so that it reads back to the same 64 bits.
TEST(Disassembler, FloatsReadBackToTheirBits)
{
  using limits = std::numeric_limits<double>;
  const double values[] = {0.0, -0.0, 0.1, 0.1 + 0.2, 1.0 / 3, 100.0, 1e21, 123456789012345678.0,
                           limits::min(), limits::denorm_min(), limits::max(), -limits::max(),
                           limits::infinity(), -limits::infinity(), limits::quiet_NaN(),
                           -limits::quiet_NaN(), std::bit_cast<double>(uint64_t(0x7FF0000000000001)),
                           std::bit_cast<double>(uint64_t(0xFFFFFFFFFFFFFFFF))};
  for (double d : values) {
    uint64_t bits = std::bit_cast<uint64_t>(d);
    std::string text = format_float(bits);
    global_table t = assemble_ok(".global 19 " + text).table;
    ASSERT_EQ(t.slots.size(), 1u) << text;
    EXPECT_EQ(t.pool.nodes[t.slots[0].node].float_bits, bits) << text;
  }
}

}  // namespace
