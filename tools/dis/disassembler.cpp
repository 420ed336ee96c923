// Decoding and printing a code section (see disassembler.h).
#include "disassembler.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "instruction_set.h"

namespace {

struct decoder {
  const bytes &code;
  std::string &error;
  std::vector<decoded_instruction> &out;

  bool fail(uint32_t offset, const std::string &problem)
  {
    error = "code offset " + std::to_string(offset) + ": " + problem;
    return false;
  }

  uint32_t u16(size_t at) const { return code[at] | (uint32_t)code[at + 1] << 8; }
  uint32_t u32(size_t at) const { return u16(at) | u16(at + 2) << 16; }
  // The target of the jump field at `at`, relative to `base`.
  uint32_t target(size_t at, size_t base) const { return (uint32_t)(base + (int16_t)u16(at)); }

  bool instruction(uint32_t offset, uint32_t &next)
  {
    decoded_instruction ins{offset, code[offset]};
    if (ins.opcode >= Opcode_count)
      return fail(offset, "opcode " + std::to_string(ins.opcode) +
                              " is not an instruction (the last opcode is " +
                              std::to_string(Opcode_count - 1) + ")");
    const opcode_info &info = opcode_table[ins.opcode];
    size_t field = offset + 1;
    unsigned entries = info.operands == Opnd_TABLE && field < code.size() ? code[field] : 0;
    size_t end = field + operand_bytes(info.operands, entries);
    if (end > code.size())
      return fail(offset, std::string(info.name) + " is cut short by the end of the code");
    switch (info.operands) {
    case Opnd_NONE: break;
    case Opnd_U8:
      ins.numbers[0] = code[field];
      if (ins.opcode == FLOAT_OP && ins.numbers[0] >= Float_op_count)
        return fail(offset, "FLOAT_OP has sub-operation " + std::to_string(ins.numbers[0]) +
                                " (they are 0 to " + std::to_string(Float_op_count - 1) + ")");
      break;
    case Opnd_S16:
    case Opnd_U16:
    case Opnd_PRIM: ins.numbers[0] = u16(field); break;
    case Opnd_OFS: ins.targets.push_back(target(field, field)); break;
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
    case Opnd_U32:
      ins.numbers[0] = u32(field);
      if (ins.numbers[0] >> 10 == 0) return fail(offset, "MAKE_BLOCK makes a block of size 0");
      break;
    case Opnd_TABLE:
      for (unsigned i = 0; i < entries; i++) ins.targets.push_back(target(field + 1 + 2 * i, field + 1));
      break;
    }
    out.push_back(std::move(ins));
    next = (uint32_t)end;
    return true;
  }

  bool run()
  {
    out.clear();
    for (uint32_t offset = 0; offset < code.size();)
      if (!instruction(offset, offset)) return false;
    // Every target must start an instruction; the starts are in order.
    for (const decoded_instruction &ins : out)
      for (uint32_t t : ins.targets) {
        const char *name = opcode_table[ins.opcode].name;
        if (t >= code.size())
          return fail(ins.offset, std::string(name) + " jumps to " + std::to_string((int32_t)t) +
                                      ", outside the code (0 to " + std::to_string(code.size() - 1) +
                                      ")");
        auto it = std::upper_bound(out.begin(), out.end(), t,
                                   [](uint32_t t, const decoded_instruction &i) { return t < i.offset; });
        if (std::prev(it)->offset != t)
          return fail(ins.offset, std::string(name) + " jumps to " + std::to_string(t) +
                                      ", inside the instruction at " +
                                      std::to_string(std::prev(it)->offset));
      }
    return true;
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
    const char *name = primitive_name(p);
    text += " " + (name ? std::string(name) : std::to_string(p));
  };
  switch (opcode_table[ins.opcode].operands) {
  case Opnd_NONE: break;
  case Opnd_U8:
    number(ins.numbers[0]);
    if (ins.opcode == CONST_U8 && ins.numbers[0] % 2 == 1) note = "int " + std::to_string(ins.numbers[0] / 2);
    break;
  case Opnd_S16: {
    int16_t word = (int16_t)ins.numbers[0];
    text += " " + std::to_string(word);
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
  for (uint32_t t : ins.targets) text += " " + label_name(t);
}

}  // namespace

bool decode_code(const bytes &code, std::vector<decoded_instruction> &out, std::string &error)
{
  return decoder{code, error, out}.run();
}

std::string format_code(const std::vector<decoded_instruction> &code)
{
  std::unordered_set<uint32_t> targets;
  for (const decoded_instruction &ins : code) targets.insert(ins.targets.begin(), ins.targets.end());
  std::string s;
  for (const decoded_instruction &ins : code) {
    if (targets.count(ins.offset)) s += label_name(ins.offset) + ":\n";
    std::string text = "        " + std::string(opcode_table[ins.opcode].name), note;
    operand_text(ins, text, note);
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
