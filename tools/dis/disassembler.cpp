// Decoding and printing a code section (see disassembler.h).
#include "disassembler.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "instruction_set.h"
#include "verify.h"

namespace {

// Decodes code that the verifier has passed.
struct decoder {
  const bytes &code;
  std::vector<decoded_instruction> &out;

  // Code fields are little-endian, unlike the big-endian words of the file's trailer: the bytes 34
  // 12 give 0x1234. There is no bounds check here, so the code must have passed verify_code first.
  uint32_t u16(size_t at) const { return code[at] | (uint32_t)code[at + 1] << 8; }
  uint32_t u32(size_t at) const { return u16(at) | u16(at + 2) << 16; }
  // The target of the jump field at `at`, relative to `base`.
  uint32_t target(size_t at, size_t base) const { return (uint32_t)(base + (int16_t)u16(at)); }

  // Appends the instruction at `offset` to `out` and returns the offset of the one after it, which
  // decode_code passes back in to walk the code.
  uint32_t instruction(uint32_t offset)
  {
    decoded_instruction ins{offset, code[offset]};
    operand_kind kind = opcode_table[ins.opcode].operands;
    size_t field = offset + 1;
    // The length of a table instruction depends on its entry count, so the count is read before
    // anything else; it stays 0 for the other kinds.
    unsigned entries = kind == Opnd_TABLE ? code[field] : 0;
    switch (kind) {
    case Opnd_NONE: break;
    case Opnd_U8: ins.numbers[0] = code[field]; break;
    case Opnd_S16:
    case Opnd_U16:
    case Opnd_PRIM: ins.numbers[0] = u16(field); break;
    // The signed distance counts from the field, not from the opcode: with the opcode at 10 and -4
    // in the field at 11, the target is 7.
    case Opnd_OFS: ins.targets.push_back(target(field, field)); break;
    // Each of the two distances counts from its own field, so the second has a base two bytes
    // further on.
    case Opnd_OFS_OFS:
      ins.targets.push_back(target(field, field));
      ins.targets.push_back(target(field + 2, field + 2));
      break;
    case Opnd_U8_OFS:
      ins.numbers[0] = code[field];
      ins.targets.push_back(target(field + 1, field + 1));
      break;
    case Opnd_U8_PRIM:
      ins.numbers[0] = code[field];
      ins.numbers[1] = u16(field + 1);
      break;
    case Opnd_U32: ins.numbers[0] = u32(field); break;
    case Opnd_TABLE:
      // All entries count from the first entry, not from their own place. With the opcode at 10,
      // the count is at 11 and the entries start at 12; a 6 in the second entry, at 14, means 18,
      // not 20.
      for (unsigned i = 0; i < entries; i++) ins.targets.push_back(target(field + 1 + 2 * i, field + 1));
      break;
    }
    out.push_back(std::move(ins));
    return (uint32_t)(field + operand_bytes(kind, entries));
  }
};

std::string label_name(uint32_t offset)
{
  return "L" + std::to_string(offset);
}

// The operands as the assembler reads them, and what a reader may want to
// know besides (the integer that a constant word stands for).
void operand_text(const decoded_instruction &ins, std::string &text, std::string &note)
{
  auto number = [&](uint32_t n) { text += " " + std::to_string(n); };
  auto primitive = [&](uint32_t p) {
    // A number without a name in our table is printed as it is, since decode_code lets such
    // primitives through.
    const char *name = primitive_name(p);
    text += " " + (name ? std::string(name) : std::to_string(p));
  };
  switch (opcode_table[ins.opcode].operands) {
  case Opnd_NONE: break;
  case Opnd_U8:
    number(ins.numbers[0]);
    // An odd constant word 2n + 1 stands for the integer n, so 7 is noted as int 3. Other opcodes
    // with a byte operand get no note, as their byte is not known to be a constant.
    if (ins.opcode == CONST_U8 && ins.numbers[0] % 2 == 1) note = "int " + std::to_string(ins.numbers[0] / 2);
    break;
  case Opnd_S16: {
    int16_t word = (int16_t)ins.numbers[0];
    text += " " + std::to_string(word);
    // Division rounds toward zero, so the 1 must be taken off first: -3 gives -4 / 2 = -2, where
    // -3 / 2 would give -1.
    if (word % 2 != 0) note = "int " + std::to_string((word - 1) / 2);
    break;
  }
  case Opnd_U16: number(ins.numbers[0]); break;
  case Opnd_PRIM: primitive(ins.numbers[0]); break;
  case Opnd_U8_OFS: number(ins.numbers[0]); break;
  case Opnd_U8_PRIM:
    number(ins.numbers[0]);
    primitive(ins.numbers[1]);
    break;
  case Opnd_U32: {
    uint32_t header = ins.numbers[0];
    // With bits 8 and 9 clear, the size and the tag say everything about the header: 0x0802 is
    // written as "2 2", size 2 and tag 2.
    if ((header & 0x300) == 0) {
      number(header >> 10);
      number(header & 0xFF);
    } else {
      // Bits 8 and 9 are not read; keep them by writing the raw header.
      char hex[16];
      std::snprintf(hex, sizeof hex, " 0x%08X", header);
      text += hex;
    }
    break;
  }
  case Opnd_OFS:
  case Opnd_OFS_OFS:
  case Opnd_TABLE: break;
  }
  // Labels come last for every kind, so the cases above write only the numbers, and the kinds made
  // of targets alone write nothing there.
  for (uint32_t t : ins.targets) text += " " + label_name(t);
}

}  // namespace

bool decode_code(const bytes &code, uint32_t globals, std::vector<decoded_instruction> &out,
                 std::string &error)
{
  // Primitives are not limited: a stand-alone run-time may have more than
  // ours, and the listing names those by number.
  code_limits limits = {globals, 0x10000};
  code_fault fault;
  // Cleared before the checks, so a failed call leaves the list empty and a second call does not
  // add to the first one's result.
  out.clear();
  // Offsets are 32-bit from here on, and the size is narrowed for verify_code, so a larger section
  // has to be refused first.
  if (code.size() > UINT32_MAX) {
    error = "the code section is larger than 4 GB";
    return false;
  }
  if (!verify_code(code.data(), (uint32_t)code.size(), &limits, &fault)) {
    error = fault.text;
    return false;
  }
  decoder d{code, out};
  for (uint32_t offset = 0; offset < code.size();) offset = d.instruction(offset);
  return true;
}

std::string format_code(const std::vector<decoded_instruction> &code)
{
  // The targets are gathered in a pass of their own, because a backward jump comes after the line
  // that needs its label.
  std::unordered_set<uint32_t> targets;
  for (const decoded_instruction &ins : code) targets.insert(ins.targets.begin(), ins.targets.end());
  std::string s;
  for (const decoded_instruction &ins : code) {
    if (targets.count(ins.offset)) s += label_name(ins.offset) + ":\n";
    std::string text = "        " + std::string(opcode_table[ins.opcode].name), note;
    operand_text(ins, text, note);
    // Pads to column 40 so that the comments line up; a longer text still gets one space before
    // its semicolon.
    text.resize(std::max<size_t>(text.size() + 1, 40), ' ');
    s += text + "; " + std::to_string(ins.offset) + (note.empty() ? "" : "  " + note) + "\n";
  }
  return s;
}

std::string format_table(const global_table &table)
{
  std::string s = ".globals " + std::to_string(table.size) + "\n";
  for (const global_slot &g : table.slots)
    s += ".global " + std::to_string(g.slot) + " " + format_constant(table.pool, g.node) + "\n";
  return s;
}
