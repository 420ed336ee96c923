// The statements of an assembler source, checked and resolved except for the
// jump targets, which the encoder resolves once every label has an offset.
//
// A line holds labels ("name:"), then at most one statement, then perhaps a
// comment:
//   OPCODE OPERAND ...        an instruction of the instruction set
//   CONST_INT n               the shortest CONST_U8 or CONST_S16 for the integer n
//   PRIM name                 PRIM_CALL_1..5 or PRIM_CALL_N, chosen by the arity
//   .global SLOT CONSTANT     the initial constant of a global slot
//   .globals COUNT            the number of slots of the global table
// Operands are separated by spaces. A constant may run over several lines
// inside the parentheses of a block.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "constant.h"
#include "diagnostics.h"
#include "lexer.h"

struct instruction {
  uint8_t opcode;
  uint32_t line;
  // The operands that are numbers, in the order of their fields (a header,
  // a byte, a primitive number, ...), already in range.
  uint32_t numbers[2] = {0, 0};
  // The jump targets, in the order of their fields.
  std::vector<std::string> labels{};
};

struct label_definition {
  uint32_t line;
  uint32_t instruction;  // index of the instruction it names (the end for a final label)
};

struct program {
  std::vector<instruction> code;
  std::unordered_map<std::string, label_definition> labels;
  global_table table;
};

// Parses every statement, reporting each error and going on with the next
// line (until too many errors); the result is meaningful only when no error
// was reported.
program parse_program(std::string_view source, diagnostics &diag);
