// Reading a code section back as assembler source.
//
// Decoding walks the code from its first byte, one instruction after the
// other, and checks what the loader and the interpreter take for granted:
// every opcode exists, every operand lies inside the code, FLOAT_OP names a
// sub-operation, MAKE_BLOCK makes a block of at least one field, and every
// jump lands on the first byte of an instruction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bytecode_file.h"
#include "constant.h"

struct decoded_instruction {
  uint32_t offset;
  uint8_t opcode;
  uint32_t numbers[2] = {0, 0};   // operands that are numbers, in field order
  std::vector<uint32_t> targets{};  // offsets of the jump targets, in field order
};

// False, with "code offset N: problem", on malformed code.
[[nodiscard]] bool decode_code(const bytes &code, std::vector<decoded_instruction> &out,
                               std::string &error);

// The instructions as assembler lines, a label line before every jump
// target; the byte offset of each instruction ends its line as a comment.
std::string format_code(const std::vector<decoded_instruction> &code);

// The declarations of a global table: .globals, then one .global per slot
// that does not hold the integer 0.
std::string format_table(const global_table &table);
