// The instruction set and the primitive table as the assembler and the
// disassembler see them: names, operand kinds and arities, all taken from the
// run-time's own lists (OPCODES in opcodes.h, PRIMITIVES in vesk/prims.h).
//
// Operand layout after the opcode byte, little-endian and unaligned:
//   NONE 0 bytes; U8 1; S16, U16, PRIM, OFS 2; OFS_OFS 4; U8_OFS, U8_PRIM 3;
//   U32 4; TABLE a count byte n then n 16-bit entries (1 + 2n).
// A jump offset is relative to the address of its own field; the entries of
// a JUMP_TABLE are relative to the address of the first entry.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "opcodes.h"

struct opcode_info {
  const char *name;
  operand_kind operands;
};

// Indexed by opcode, 0 .. Opcode_count - 1.
extern const opcode_info opcode_table[Opcode_count];

// The opcode of an instruction name, spelled exactly as in the list.
std::optional<int> find_opcode(std::string_view name);

// operand_bytes(kind, entries), the bytes of an instruction's operands,
// comes with the list in opcodes.h.

// Arity of a primitive: 1..5 (arguments as parameters), 6..9 (an argument
// array), or Any_arity for the graphics entry points.
constexpr int Any_arity = -1;

struct primitive_info {
  const char *name;
  int arity;
};

// Indexed by primitive number, 0 .. Prim_count - 1.
extern const primitive_info primitive_table[];
extern const unsigned primitive_count;

std::optional<unsigned> find_primitive(std::string_view name);

// The name of a primitive number, or null for a number outside the table
// (a stand-alone run-time may have more primitives than ours).
const char *primitive_name(unsigned number);

// Prim_call_first + k - 1 is PRIM_CALL_k for k = 1..5; PRIM_CALL_N takes more.
constexpr int Prim_call_first = PRIM_CALL_1;
constexpr int Prim_call_direct_max = 5;
