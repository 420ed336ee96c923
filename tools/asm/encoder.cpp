// Encoding a parsed program (see encoder.h).
#include "encoder.h"

#include "instruction_set.h"

namespace {

// Turns a parsed program into bytecode in two passes. The first adds up instruction sizes to find
// every offset, and the second emits bytes, so a jump can name a label further on. The size
// computed here must equal what encode appends for the same operand kind, or later jumps would
// land wrong. Errors are gathered in the shared diagnostics while encoding goes on.
unsigned instruction_size(const instruction &ins)
{
  return 1 + operand_bytes(opcode_table[ins.opcode].operands, (unsigned)ins.labels.size());
}

void put_u16(bytes &out, uint32_t v)
{
  out.push_back((uint8_t)v);
  out.push_back((uint8_t)(v >> 8));
}

void put_u32(bytes &out, uint32_t v)
{
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

struct encoder {
  const program &prog;
  diagnostics &diag;
  std::vector<uint32_t> offsets{};  // of each instruction, then of the end
  bytes code{};

  // The offset from `base` to the target of label `name`, as a 16-bit field.
  void jump_field(const instruction &ins, const std::string &name, uint32_t base)
  {
    auto it = prog.labels.find(name);
    if (it == prog.labels.end()) {
      diag.error(ins.line, "undefined label " + diagnostics::quoted(name));
      // A placeholder keeps the field two bytes wide, so later code stays at its computed offsets.
      put_u16(code, 0);
      return;
    }
    if (it->second.instruction == prog.code.size()) {
      // Running there would run off the code.
      diag.error(ins.line, "jump to " + diagnostics::quoted(name) +
                               ", which names the end of the code and no instruction");
      put_u16(code, 0);
      return;
    }
    // Signed 64-bit arithmetic keeps backward jumps negative: a jump at offset 0 to itself has
    // base 1 and distance -1, stored as FF FF.
    int64_t distance = (int64_t)offsets[it->second.instruction] - base;
    if (distance < -32768 || distance > 32767)
      diag.error(ins.line, "jump to " + diagnostics::quoted(name) +
                               " out of the 16-bit range (offset " + std::to_string(distance) + ")");
    put_u16(code, (uint16_t)distance);
  }

  void encode(const instruction &ins)
  {
    code.push_back(ins.opcode);
    uint32_t field = (uint32_t)code.size();  // the address of the first operand
    switch (opcode_table[ins.opcode].operands) {
    case Opnd_NONE: break;
    case Opnd_U8: code.push_back((uint8_t)ins.numbers[0]); break;
    case Opnd_S16:
    case Opnd_U16:
    case Opnd_PRIM: put_u16(code, ins.numbers[0]); break;
    case Opnd_OFS: jump_field(ins, ins.labels[0], field); break;
    case Opnd_OFS_OFS:
      jump_field(ins, ins.labels[0], field);
      // The second offset counts from its own field, two bytes after the first.
      jump_field(ins, ins.labels[1], field + 2);
      break;
    case Opnd_U8_OFS:
      code.push_back((uint8_t)ins.numbers[0]);
      jump_field(ins, ins.labels[0], field + 1);
      break;
    case Opnd_U8_PRIM:
      code.push_back((uint8_t)ins.numbers[0]);
      put_u16(code, ins.numbers[1]);
      break;
    case Opnd_U32: put_u32(code, ins.numbers[0]); break;
    case Opnd_TABLE:
      code.push_back((uint8_t)ins.labels.size());
      // Table entries all count from the first entry, just past the count byte, not from their own
      // positions.
      for (const std::string &name : ins.labels) jump_field(ins, name, field + 1);
      break;
    }
  }

  bytes run()
  {
    uint32_t offset = 0;
    for (const instruction &ins : prog.code) {
      offsets.push_back(offset);
      offset += instruction_size(ins);
    }
    offsets.push_back(offset);
    code.reserve(offset);
    for (const instruction &ins : prog.code) {
      if (diag.too_many()) break;
      encode(ins);
    }
    // A member is not moved implicitly on return; the move spares a copy and leaves this encoder
    // fit for one run only.
    return std::move(code);
  }
};

}  // namespace

bytes encode_program(const program &prog, diagnostics &diag)
{
  return encoder{prog, diag}.run();
}

assembly assemble_source(std::string_view source, diagnostics &diag)
{
  program prog = parse_program(source, diag);
  assembly result;
  // Encoding still runs after a few parse errors, so label errors are reported along with them.
  if (!diag.too_many()) result.code = encode_program(prog, diag);
  result.table = std::move(prog.table);
  // Must follow both phases, as it sorts their errors into one list by line.
  diag.finish();
  return result;
}
