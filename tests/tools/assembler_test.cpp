// The assembler's encodings, checked against bytes worked out by hand from
// the instruction formats, and its error messages.
#include <gtest/gtest.h>

#include "assemble.h"
#include "opcodes.h"

namespace {

std::string repeat(const std::string &line, int n)
{
  std::string s;
  for (int i = 0; i < n; i++) s += line;
  return s;
}

struct encoding_case {
  const char *source;
  bytes expected;
};

// Jump fields hold the distance from the field itself to the target; the
// entries of JUMP_TABLE count from the first entry.
TEST(Assembler, EncodesEachKindOfOperand)
{
  const encoding_case cases[] = {
      // JUMP at 0, its field at 1, l at 4: 4 - 1 = 3.
      {"JUMP l\nHALT\nl: HALT", {6, 3, 0, 58, 58}},
      // JUMP at 1, its field at 2, l at 0: -2.
      {"l: HALT\nJUMP l", {58, 6, 0xFE, 0xFF}},
      // The offset of JUMP_IF_NOT_TAG follows the tag byte: field at 2, l at 4.
      {"JUMP_IF_NOT_TAG 3 l\nl: HALT", {10, 3, 2, 0, 58}},
      // RANGE_CHECK at 0 (5 bytes): a at 5 from field 1, b at 6 from field 3.
      {"RANGE_CHECK a b\na: HALT\nb: HALT", {17, 4, 0, 3, 0, 58, 58}},
      // JUMP_TABLE at 0 with 2 entries, first entry T at 2, a at 6, b at 7.
      {"JUMP_TABLE a b\na: HALT\nb: HALT", {5, 2, 4, 0, 5, 0, 58, 58}},
      // A backward entry: s at 0, T at 3.
      {"s: HALT\nJUMP_TABLE s", {58, 5, 1, 0xFD, 0xFF}},
      {"JUMP_TABLE", {5, 0}},
      {"l: MAKE_CLOSURE l\nPUSH_HANDLER l\nBIND_REC_CLOSURE l",
       {4, 0xFF, 0xFF, 70, 0xFC, 0xFF, 65, 0xF9, 0xFF}},
      // Header: size in bits 10-31, tag in bits 0-7.
      {"MAKE_BLOCK 256 0", {24, 0x00, 0x00, 0x04, 0x00}},
      {"MAKE_BLOCK 3 251", {24, 0xFB, 0x0C, 0x00, 0x00}},
      {"MAKE_BLOCK 0x40000", {24, 0x00, 0x00, 0x04, 0x00}},
      {"MAKE_BLOCK 4194303 255", {24, 0xFF, 0xFC, 0xFF, 0xFF}},
      // The operand of CONST_U8 and CONST_S16 is the word itself.
      {"CONST_U8 7\nCONST_S16 -2\nCONST_S16 0x7FFF", {0, 7, 1, 0xFE, 0xFF, 1, 0xFF, 0x7F}},
      {"GLOBAL_GET 300\nGLOBAL_SET 65535\nPUSH_CALL_GLOBAL 19",
       {2, 0x2C, 0x01, 3, 0xFF, 0xFF, 76, 19, 0}},
      {"PRIM_CALL_2 compare\nPRIM_CALL_1 300\nPRIM_CALL_N 6 shift_left_nat",
       {19, 0, 0, 18, 0x2C, 0x01, 23, 6, 116, 0}},
      {"GET_LOCAL 255\nFLOAT_OP 5\nCONST_ATOM 9", {30, 255, 101, 5, 37, 9}},
      {"PUSH_MARK\nCALL\nRETURN\nBREAKPOINT", {75, 60, 61, 122}},
      // Labels: several on a line, on the line of their instruction, or
      // alone before it; comments and blank lines.
      {"a: b:\n\n  ; nothing\nc: JUMP a ; back\nJUMP b\nJUMP c", {6, 0xFF, 0xFF, 6, 0xFC, 0xFF, 6, 0xF9, 0xFF}},
  };
  for (const encoding_case &c : cases) EXPECT_EQ(assemble_ok(c.source).code, c.expected) << c.source;
}

// CONST_INT n loads the word 2n+1 with CONST_U8 when it fits a byte, else
// with CONST_S16.
TEST(Assembler, ConstIntPicksTheShortestLoad)
{
  const encoding_case cases[] = {
      {"CONST_INT 0", {0, 1}},
      {"CONST_INT -1", {1, 0xFF, 0xFF}},
      {"CONST_INT 127", {0, 255}},
      {"CONST_INT 128", {1, 0x01, 0x01}},
      {"CONST_INT -16384", {1, 0x01, 0x80}},
      {"CONST_INT 16383", {1, 0xFF, 0x7F}},
      {"CONST_INT 'A'", {0, 131}},
      {"CONST_INT 0x10", {0, 33}},
  };
  for (const encoding_case &c : cases) EXPECT_EQ(assemble_ok(c.source).code, c.expected) << c.source;
}

// PRIM picks PRIM_CALL_k from the arity, PRIM_CALL_N beyond 5.
TEST(Assembler, PrimPicksTheCallFromTheArity)
{
  const encoding_case cases[] = {
      {"PRIM flush", {PRIM_CALL_1, 35, 0}},
      {"PRIM compare", {PRIM_CALL_2, 0, 0}},
      {"PRIM hash_univ_param", {PRIM_CALL_3, 28, 0}},
      {"PRIM output", {PRIM_CALL_4, 38, 0}},
      {"PRIM blit_string", {PRIM_CALL_5, 61, 0}},
      {"PRIM add_nat", {PRIM_CALL_N, 7, 110, 0}},
      {"PRIM 115", {PRIM_CALL_N, 9, 115, 0}},
  };
  for (const encoding_case &c : cases) EXPECT_EQ(assemble_ok(c.source).code, c.expected) << c.source;
}

TEST(Assembler, JumpsReachExactlyThe16BitRange)
{
  // Forward: JUMP at 0, field at 1, target after n one-byte PUSHes at n + 3.
  EXPECT_EQ(assemble_ok("JUMP far\n" + repeat("PUSH\n", 32765) + "far: HALT").code.size(), 32769u);
  EXPECT_EQ(errors_of("JUMP far\n" + repeat("PUSH\n", 32766) + "far: HALT"),
            std::vector<std::string>{"t.vs:1: jump to far out of the 16-bit range (offset 32768)"});
  // Backward: far at 0, JUMP at n + 1, its field at n + 2.
  bytes code = assemble_ok("far: HALT\n" + repeat("PUSH\n", 32766) + "JUMP far").code;
  EXPECT_EQ(bytes(code.end() - 2, code.end()), (bytes{0x00, 0x80}));
  EXPECT_EQ(errors_of("far: HALT\n" + repeat("PUSH\n", 32767) + "JUMP far"),
            std::vector<std::string>{"t.vs:32769: jump to far out of the 16-bit range (offset -32769)"});
}

struct error_case {
  std::string source;
  std::vector<std::string> messages;
};

TEST(Assembler, ReportsEveryErrorWithItsLine)
{
  const error_case cases[] = {
      {"HALTT", {"t.vs:1: unknown opcode HALTT"}},
      {"halt", {"t.vs:1: unknown opcode halt (opcodes are upper case: HALT)"}},
      {"Const_Int 5", {"t.vs:1: unknown opcode Const_Int (opcodes are upper case: CONST_INT)"}},
      {"\xEF\xBB\xBFHALT",
       {"t.vs:1: the file starts with a UTF-8 byte-order mark (bytes EF BB BF); save it without one"}},
      {"HALT\n" + std::string(50000, 'X'),
       {"t.vs:2: unknown opcode " + std::string(40, 'X') + "... (50000 bytes)"}},
      {".data 1", {"t.vs:1: unknown directive .data"}},
      {"JUMP a b\na: HALT", {"t.vs:1: wrong operand count: JUMP takes 1 operand (a label), 2 given"}},
      {"GET_LOCAL", {"t.vs:1: wrong operand count: GET_LOCAL takes 1 operand (a byte), 0 given"}},
      {"HALT 1", {"t.vs:1: wrong operand count: HALT takes no operand, 1 given"}},
      {"MAKE_BLOCK 1 2 3",
       {"t.vs:1: wrong operand count: MAKE_BLOCK takes 1 or 2 operands (a block header, or a size "
        "and a tag), 3 given"}},
      {"CONST_INT", {"t.vs:1: wrong operand count: CONST_INT takes 1 operand (an integer), 0 given"}},
      {"JUMP nowhere", {"t.vs:1: undefined label nowhere"}},
      {"a: HALT\na: HALT", {"t.vs:2: duplicate label a (first defined on line 1)"}},
      {"HALT\nJUMP end\nend:", {"t.vs:2: jump to end, which names the end of the code and no instruction"}},
      {"JUMP 5", {"t.vs:1: expected a label, got 5"}},
      {"GET_LOCAL x", {"t.vs:1: expected a number, got x"}},
      {"MAKE_BLOCK 256, 0",
       {"t.vs:1: unexpected ',' among the operands of MAKE_BLOCK (operands are separated by spaces)"}},
      {"PRIM_CALL_2 frobnicate", {"t.vs:1: unknown primitive frobnicate"}},
      {"PRIM frobnicate", {"t.vs:1: unknown primitive frobnicate"}},
      {"PRIM gr_plot",
       {"t.vs:1: gr_plot takes any number of arguments; write PRIM_CALL_1 .. PRIM_CALL_N"}},
      {"PRIM 125",
       {"t.vs:1: PRIM needs a primitive of the table (0 to 124) to know its arity; write "
        "PRIM_CALL_1 .. PRIM_CALL_N"}},
      {"PRIM_CALL_1 65536", {"t.vs:1: constant out of range: 65536 (a primitive number is 0 to 65535)"}},
      {"CONST_INT 16384",
       {"t.vs:1: constant out of range: 16384 (CONST_INT takes -16384 to 16383, the integers that "
        "CONST_S16 can hold)"}},
      {"CONST_INT -16385",
       {"t.vs:1: constant out of range: -16385 (CONST_INT takes -16384 to 16383, the integers that "
        "CONST_S16 can hold)"}},
      {"GET_LOCAL 256", {"t.vs:1: constant out of range: 256 (GET_LOCAL takes 0 to 255)"}},
      {"CONST_U8 -1", {"t.vs:1: constant out of range: -1 (CONST_U8 takes 0 to 255)"}},
      {"CONST_S16 32768", {"t.vs:1: constant out of range: 32768 (CONST_S16 takes -32768 to 32767)"}},
      {"GLOBAL_GET 65536", {"t.vs:1: constant out of range: 65536 (GLOBAL_GET takes 0 to 65535)"}},
      {"FLOAT_OP 6", {"t.vs:1: constant out of range: 6 (FLOAT_OP takes 0 to 5)"}},
      {"JUMP_IF_NOT_TAG 256 l\nl: HALT",
       {"t.vs:1: constant out of range: 256 (JUMP_IF_NOT_TAG takes a tag 0 to 255)"}},
      {"MAKE_BLOCK 3",
       {"t.vs:1: the header 3 has size 0; write MAKE_BLOCK SIZE TAG, with a size of at least 1"}},
      {"MAKE_BLOCK 0 0", {"t.vs:1: constant out of range: 0 (MAKE_BLOCK takes a size 1 to 4194303)"}},
      {"MAKE_BLOCK 1 256", {"t.vs:1: constant out of range: 256 (MAKE_BLOCK takes a tag 0 to 255)"}},
      {"GET_LOCAL 99999999999999999999",
       {"t.vs:1: constant out of range: 99999999999999999999 (GET_LOCAL takes 0 to 255)"}},
      {"JUMP_TABLE" + std::string(repeat(" l", 256)) + "\nl: HALT",
       {"t.vs:1: wrong operand count: JUMP_TABLE takes 0 to 255 operands (labels), 256 given"}},
      // The parser goes on after an error; every error comes in line order.
      {"JUMP nowhere\nBAD\nHALT\nGET_LOCAL 300",
       {"t.vs:1: undefined label nowhere", "t.vs:2: unknown opcode BAD",
        "t.vs:4: constant out of range: 300 (GET_LOCAL takes 0 to 255)"}},
  };
  for (const error_case &c : cases) EXPECT_EQ(errors_of(c.source), c.messages) << c.source;
}

// Junk must not grow memory and output without bound: after 100 errors the
// assembler stops reading and says so; the errors shown are the first ones.
TEST(Assembler, StopsAfterAHundredErrors)
{
  std::vector<std::string> errors = errors_of(repeat("FROB\n", 200000));
  ASSERT_EQ(errors.size(), 101u);
  EXPECT_EQ(errors[0], "t.vs:1: unknown opcode FROB");
  EXPECT_EQ(errors[99], "t.vs:100: unknown opcode FROB");
  EXPECT_EQ(errors[100], "t.vs: too many errors");
  // Exactly 100 errors are all shown, and no label check runs on a part.
  errors = errors_of(repeat("FROB\n", 100) + "JUMP later\nlater: HALT");
  ASSERT_EQ(errors.size(), 100u);
  EXPECT_EQ(errors.back(), "t.vs:100: unknown opcode FROB");
  errors = errors_of(repeat("\"\n", 150) + "JUMP nowhere");
  ASSERT_EQ(errors.size(), 101u);
  EXPECT_EQ(errors[0], "t.vs:1: unterminated string");
}

TEST(Assembler, ReportsBadGlobalDeclarations)
{
  const error_case cases[] = {
      {".global 19 1073741824",
       {"t.vs:1: constant out of range: 1073741824 (an integer is -1073741824 to 1073741823)"}},
      {".global 19 -1073741825",
       {"t.vs:1: constant out of range: -1073741825 (an integer is -1073741824 to 1073741823)"}},
      {".global 19 \"abc", {"t.vs:1: unterminated string"}},
      {".global 19 \"a\\qb\"",
       {"t.vs:1: unknown escape \\q (known: \\n \\t \\r \\0 \\\\ \\\" \\' \\xHH)"}},
      {".global 19 \"\\x4\"", {"t.vs:1: \\x takes two hexadecimal digits"}},
      {".global 19 block 251 (1)", {"t.vs:1: constant out of range: 251 (a block tag is 0 to 250)"}},
      {".global 19 atom 256", {"t.vs:1: constant out of range: 256 (an atom tag is 0 to 255)"}},
      {".global 19 block 0 ()", {"t.vs:1: a block has at least one field; write atom 0"}},
      {".global 19 block 0 (1 2)",
       {"t.vs:1: expected ',' or ')' in the block opened on line 1, got 2"}},
      {".global 19 block 0 (1,\n2,\n", {"t.vs:3: expected a constant, got the end of the file"}},
      {".global 19 1e999", {"t.vs:1: constant out of range: 1e999 (beyond the range of a double)"}},
      {".global 19 float 12", {"t.vs:1: float takes the 64 bits of a double in hexadecimal (float 0x7FF8000000000001)"}},
      {".global 19 HALT", {"t.vs:1: expected a constant, got HALT"}},
      {".global 19 1 2", {"t.vs:1: unexpected 2 after the statement"}},
      {".global 4194303 1",
       {"t.vs:1: constant out of range: 4194303 (a global slot is 19 to 4194302: the run-time's "
        "start-up fills slots 0 to 18, whatever they were declared to hold)"}},
      {".global 5 999",
       {"t.vs:1: constant out of range: 5 (a global slot is 19 to 4194302: the run-time's "
        "start-up fills slots 0 to 18, whatever they were declared to hold)"}},
      {"GLOBAL_SET 15\nHALT",
       {"t.vs:1: GLOBAL_SET 15 writes a slot that the run-time's start-up fills (0 to 18); the "
        "program's globals start at 19"}},
      {".globals 20\nGLOBAL_GET 19\nGLOBAL_SET 500\nHALT",
       {"t.vs:3: GLOBAL_SET 500 names a slot outside the table of 20 slots set by .globals on "
        "line 1 (realloc_global grows it at run time)"}},
      {".global 19 1\n.global 19 2", {"t.vs:2: global slot 19 declared twice (first on line 1)"}},
      {".globals 18",
       {"t.vs:1: constant out of range: 18 (the global table has 19 to 4194303 slots: the "
        "run-time's start-up fills slots 1 to 18)"}},
      {".globals 20\n.globals 21", {"t.vs:2: duplicate .globals (first on line 1)"}},
      {".global 20 1\n.globals 20",
       {"t.vs:1: global slot 20 lies outside the table of 20 slots set by .globals on line 2"}},
  };
  for (const error_case &c : cases) EXPECT_EQ(errors_of(c.source), c.messages) << c.source;
}

TEST(Assembler, SizesTheGlobalTable)
{
  EXPECT_EQ(assemble_ok("HALT").table.size, 19u);  // slots 1 to 18 always exist
  EXPECT_EQ(assemble_ok(".global 30 1\n.global 19 2").table.size, 31u);
  EXPECT_EQ(assemble_ok(".globals 40\n.global 30 1").table.size, 40u);
  // Without .globals the table holds the slots the instructions name.
  EXPECT_EQ(assemble_ok(".global 20 1\nGLOBAL_SET 44\nGLOBAL_GET 19\nHALT").table.size, 45u);
  // A program that grows its table may name slots beyond its first size.
  EXPECT_EQ(assemble_ok(".globals 20\nCONST_INT 600\nPRIM realloc_global\nGLOBAL_GET 511\nHALT")
                .table.size,
            20u);
  global_table t = assemble_ok(".global 30 1\n.global 19 2\n.global 25 3").table;
  ASSERT_EQ(t.slots.size(), 3u);
  EXPECT_EQ(t.slots[0].slot, 19u);
  EXPECT_EQ(t.slots[2].slot, 30u);
}

// Every kind of constant, read and written back in the syntax that
// format_constant uses (one line, fields separated by ", ").
TEST(Assembler, ReadsEveryKindOfConstant)
{
  const struct {
    const char *source, *canonical;
  } cases[] = {
      {"-1073741824", "-1073741824"},
      {"0x3FFFFFFF", "1073741823"},
      {"'\\n'", "10"},
      {"1.5", "1.5"},
      {"-0.0", "-0.0"},
      {"3.", "3.0"},
      {"+2e3", "2000.0"},
      {"1e300", "1e+300"},
      {"0.1", "0.1"},
      {"-inf", "-inf"},
      {"nan", "nan"},
      {"-nan", "-nan"},
      {"float 0x7FF8000000000001", "float 0x7FF8000000000001"},
      {"float 0x3FF0000000000000", "1.0"},
      {"\"tab\\there \\\"q\\\" \\\\ \\x00\\xff\\r\"", "\"tab\\there \\\"q\\\" \\\\ \\x00\\xFF\\r\""},
      {"\"\"", "\"\""},
      {"atom 255", "atom 255"},
      {"block 250 (atom 0)", "block 250 (atom 0)"},
      {"block 0 (1,\n  block 1 ( \"x\" , 2.5 ),\n  atom 3)", "block 0 (1, block 1 (\"x\", 2.5), atom 3)"},
  };
  for (const auto &c : cases) {
    global_table t = assemble_ok(std::string(".global 19 ") + c.source).table;
    ASSERT_EQ(t.slots.size(), 1u) << c.source;
    EXPECT_EQ(format_constant(t.pool, t.slots[0].node), c.canonical) << c.source;
  }
}

// Nesting is read and written without recursion: a list of 200000 cells
// neither overflows the stack nor loses a cell.
TEST(Assembler, NestsConstantsToAnyDepth)
{
  const int cells = 200000;
  std::string list = repeat("block 1 (7, ", cells) + "atom 0" + repeat(")", cells);
  global_table t = assemble_ok(".global 19 " + list).table;
  ASSERT_EQ(t.slots.size(), 1u);
  EXPECT_EQ(t.pool.nodes.size(), 2u * cells + 1);
  EXPECT_EQ(format_constant(t.pool, t.slots[0].node), list);
}

}  // namespace
