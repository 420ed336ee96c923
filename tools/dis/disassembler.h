// Reading a code section back as assembler source.
//
// Decoding first runs the run-time's own verifier (verify.h), which the
// loader runs too, so the disassembler refuses exactly the code that
// veskrun refuses (but for primitive numbers, which it does not limit),
// then walks the code from its first byte, one instruction after the other.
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

// False, with "code offset N: problem", on malformed code; global slots
// must lie below `globals` (Global_slots allows every slot).
constexpr uint32_t Global_slots = 0x10000;
[[nodiscard]] bool decode_code(const bytes &code, uint32_t globals,
                               std::vector<decoded_instruction> &out, std::string &error);

// The instructions as assembler lines, a label line before every jump
// target; the byte offset of each instruction ends its line as a comment.
std::string format_code(const std::vector<decoded_instruction> &code);

// The declarations of a global table: .globals, then one .global per slot
// that does not hold the integer 0.
std::string format_table(const global_table &table);
