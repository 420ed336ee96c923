// Hand-made object units for the linker's tests: code bytes written
// instruction by instruction, with a relocation wherever an operand depends
// on the link, and a small library (io, printexc) that behaves as the real
// one does at the program's start and end.
#ifndef VESK_TESTS_LINKER_UNIT_BUILDER_H
#define VESK_TESTS_LINKER_UNIT_BUILDER_H

#include <string>
#include <vector>

#include "object_file.h"
#include "opcodes.h"

namespace vesk {

class UnitBuilder {
public:
  explicit UnitBuilder(std::string module)
  {
    unit.module = std::move(module);
    unit.source_file = unit.module + ".ml";
  }

  ObjectUnit unit;

  void op(opcode o) { unit.code.push_back(uint8_t(o)); }
  void u8(uint8_t b) { unit.code.push_back(b); }
  void int_const(int n) // CONST_U8 of a small integer
  {
    op(CONST_U8);
    u8(uint8_t(2 * n + 1));
  }
  void reloc16(Relocation r)
  {
    r.offset = uint32_t(unit.code.size());
    unit.relocations.push_back(std::move(r));
    u8(0);
    u8(0);
  }
  void global(opcode o, const std::string &module, const std::string &name)
  {
    op(o);
    reloc16({0, RelocKind::global, module, name, 0});
  }
  void own(opcode o, uint32_t slot)
  {
    op(o);
    reloc16({0, RelocKind::own_slot, "", "", slot});
  }
  void prim(opcode o, const std::string &name)
  {
    op(o);
    reloc16({0, RelocKind::primitive, "", name, 0});
  }
  void exception_names()
  {
    op(GLOBAL_GET);
    reloc16({0, RelocKind::exception_names, "", "", 0});
  }
  // An opcode with a tag byte (CONST_ATOM, MAKE_BLOCK_1, ...) naming an exception.
  void tag(opcode o, const std::string &module, const std::string &name)
  {
    op(o);
    unit.relocations.push_back({uint32_t(unit.code.size()), RelocKind::exception_tag, module, name, 0});
    u8(0);
  }
  void own_tag(opcode o, uint32_t index)
  {
    op(o);
    unit.relocations.push_back({uint32_t(unit.code.size()), RelocKind::own_exception, "", "", index});
    u8(0);
  }
  // A jump whose target comes later: returns its field, for land().
  size_t jump(opcode o)
  {
    op(o);
    size_t field = unit.code.size();
    u8(0);
    u8(0);
    return field;
  }
  void land(size_t field)
  {
    uint32_t ofs = uint32_t(unit.code.size() - field);
    unit.code[field] = uint8_t(ofs);
    unit.code[field + 1] = uint8_t(ofs >> 8);
  }
  uint32_t slot(const std::string &name)
  {
    unit.slots.push_back({name, std::nullopt});
    return uint32_t(unit.slots.size() - 1);
  }
  uint32_t string_slot(const std::string &text)
  {
    unit.slots.push_back({"", unit.constants.add_string(text)});
    return uint32_t(unit.slots.size() - 1);
  }
  void depends_on(const std::string &module) { unit.dependencies.push_back({module, 0}); }

  // print_string of the string in an own slot: io__print_string s.
  void print(uint32_t string_slot)
  {
    op(PUSH_MARK);
    own(GLOBAL_GET, string_slot);
    global(PUSH_CALL_GLOBAL, "io", "print_string");
  }
  void print(const std::string &text) { print(string_slot(text)); }
};

// io: std_out (a channel on descriptor 1), print_string s (writes s on it),
// exit n (flushes it, then ends with status n).
inline ObjectUnit io_unit()
{
  UnitBuilder b("io");
  uint32_t exit = b.slot("exit"), out = b.slot("std_out"), print = b.slot("print_string");
  b.int_const(1);
  b.prim(PRIM_CALL_1, "open_descriptor");
  b.own(GLOBAL_SET, out);
  size_t exit_body = b.jump(MAKE_CLOSURE);
  b.own(GLOBAL_SET, exit);
  size_t print_body = b.jump(MAKE_CLOSURE);
  b.own(GLOBAL_SET, print);
  size_t end = b.jump(JUMP);
  b.land(exit_body);
  b.own(GLOBAL_GET, out);
  b.prim(PRIM_CALL_1, "flush");
  b.op(GET_LOCAL_0);
  b.prim(PRIM_CALL_1, "sys_exit");
  b.land(print_body);
  b.op(GET_LOCAL_0);
  b.op(STRING_LENGTH);
  b.op(PUSH);
  b.int_const(0);
  b.op(PUSH);
  b.op(GET_LOCAL_0);
  b.op(PUSH);
  b.own(GLOBAL_GET, out);
  b.prim(PRIM_CALL_4, "output");
  b.op(RETURN);
  b.land(end);
  return b.unit;
}

// printexc: uncaught exn prints "Uncaught " and the exception's name (from
// the linker's table, by the exception's tag), then io__exit 2.
inline ObjectUnit printexc_unit()
{
  UnitBuilder b("printexc");
  b.depends_on("io");
  uint32_t uncaught = b.slot("uncaught");
  uint32_t prefix = b.string_slot("Uncaught ");
  size_t body = b.jump(MAKE_CLOSURE);
  b.own(GLOBAL_SET, uncaught);
  size_t end = b.jump(JUMP);
  b.land(body);
  b.print(prefix);
  b.op(PUSH_MARK);
  b.op(GET_LOCAL_0);
  b.op(TAG_OF);
  b.op(PUSH);
  b.exception_names();
  b.op(VECTOR_GET);
  b.global(PUSH_CALL_GLOBAL, "io", "print_string");
  b.op(PUSH_MARK);
  b.int_const(2);
  b.global(PUSH_CALL_GLOBAL, "io", "exit");
  b.land(end);
  return b.unit;
}

} // namespace vesk

#endif
