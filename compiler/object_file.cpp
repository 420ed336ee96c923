// Writing and reading object files (the format is in object_file.h).
#include "object_file.h"

#include <cerrno>
#include <cstring>

#include "bytecode_file.h"
#include "byte_stream.h"
#include "safe_output.h"

namespace vesk {

namespace {

// Turns compiled units into a flat byte image and back. Writing builds the whole image in memory,
// unit by unit, before handing it to the output. Reading checks the header, then decodes each unit
// in place inside the result. Two signals carry failure through the reading side: the reader's
// `failed` flag for input that ends too soon, and a shared `problem` text for values that are
// refused. Encoder and decoder list the same fields in the same order, so a change to one needs
// the same change in the other, and a new `Object_version`.
enum class FileKind : uint8_t { object = 0, library = 1 };

// Nodes go out in pool order because blocks and slots refer to them by index. String text and
// block fields live in side tables: a block with `first` 5 and `count` 2 writes `fields[5]` and
// `fields[6]`. Only the count and the values are written, as `first` has a meaning only inside
// this pool.
void encode_constants(ByteWriter &w, const constant_pool &pool)
{
  w.u32(uint32_t(pool.nodes.size()));
  for (const constant &c : pool.nodes) {
    w.u8(uint8_t(c.kind));
    switch (c.kind) {
    case constant_kind::integer:
      w.u32(uint32_t(c.integer));
      break;
    case constant_kind::floating:
      // The raw bits are written, not a converted number, so NaN payloads and negative zero
      // survive the round trip.
      w.u64(c.float_bits);
      break;
    case constant_kind::string:
      w.string(pool.texts[c.text]);
      break;
    case constant_kind::atom:
      w.u8(c.tag);
      break;
    case constant_kind::block:
      w.u8(c.tag);
      w.u32(c.count);
      for (uint32_t f = 0; f < c.count; f++)
        w.u32(pool.fields[c.first + f]);
      break;
    }
  }
}

void encode_unit(ByteWriter &w, const ObjectUnit &unit)
{
  w.string(unit.module);
  w.string(unit.source_file);
  w.u64(unit.interface_digest);
  w.u32(uint32_t(unit.code.size()));
  w.bytes(unit.code.data(), unit.code.size());
  w.u32(uint32_t(unit.relocations.size()));
  for (const Relocation &r : unit.relocations) {
    w.u32(r.offset);
    w.u8(uint8_t(r.kind));
    // Only the members that the kind uses are written. The decoder leaves the others at their
    // defaults.
    switch (r.kind) {
    case RelocKind::global:
    case RelocKind::exception_tag:
      w.string(r.module);
      w.string(r.name);
      break;
    case RelocKind::own_slot:
    case RelocKind::own_exception:
      w.u32(r.index);
      break;
    case RelocKind::primitive:
      w.string(r.name);
      break;
    case RelocKind::exception_names:
      break;
    }
  }
  w.u32(uint32_t(unit.slots.size()));
  for (const UnitSlot &s : unit.slots) {
    w.string(s.name);
    // A separate flag is needed because 0 is a valid node index and cannot stand for "no value".
    w.u8(s.value ? 1 : 0);
    if (s.value)
      w.u32(*s.value);
  }
  encode_constants(w, unit.constants);
  w.u32(uint32_t(unit.exceptions.size()));
  for (const std::string &e : unit.exceptions)
    w.string(e);
  w.u32(uint32_t(unit.dependencies.size()));
  for (const Dependency &d : unit.dependencies) {
    w.string(d.module);
    w.u64(d.interface_digest);
  }
  w.u32(uint32_t(unit.positions.size()));
  for (const SourcePosition &p : unit.positions) {
    w.u32(p.offset);
    w.u32(p.line);
    w.u32(p.column);
  }
}

// Decodes one unit. A short read leaves `r.failed` set (reported by the
// caller as truncation); a value that cannot be right sets `problem`.
class UnitDecoder {
public:
  UnitDecoder(ByteReader &r, ObjectUnit &unit, std::string &problem)
      : r_(r), unit_(unit), problem_(problem)
  {
  }

  // The parts are read in file order, and each stage checks against what earlier ones stored:
  // relocations need the code size, slot and exception indices need their tables. The `&&` chain
  // stops at the first failure. False means that either `problem_` or `r_.failed` is set.
  bool run()
  {
    unit_.module = r_.string();
    unit_.source_file = r_.string();
    unit_.interface_digest = r_.u64();
    if (!r_.failed && unit_.module.empty())
      return bad("a unit has no module name");
    uint32_t code_size = r_.count(1);
    unit_.code = r_.bytes(code_size);
    return relocations() && slots_and_constants() && names() && positions();
  }

private:
  // Keeps the first problem only, and returns false so that a check can end with `return
  // bad(...)`. The unit's name is added once it is known.
  bool bad(std::string what)
  {
    if (problem_.empty())
      problem_ = unit_.module.empty() ? std::move(what) : "unit " + unit_.module + ": " + std::move(what);
    return false;
  }

  bool relocations()
  {
    // The argument of `count` is the least number of bytes one element can take. Here it is 5: a
    // u32 offset and a u8 kind, as for `exception_names`, which has nothing after them.
    uint32_t n = r_.count(5);
    unit_.relocations.reserve(n);
    for (uint32_t i = 0; i < n && !r_.failed; i++) {
      Relocation rel;
      rel.offset = r_.u32();
      uint8_t kind = r_.u8();
      // `exception_names` must remain the last enumerator, or this test would refuse valid kinds
      // added after it.
      if (kind > uint8_t(RelocKind::exception_names))
        return bad("relocation of unknown kind " + std::to_string(kind));
      rel.kind = RelocKind(kind);
      switch (rel.kind) {
      case RelocKind::global:
      case RelocKind::exception_tag:
        rel.module = r_.string();
        rel.name = r_.string();
        if (!r_.failed && (rel.module.empty() || rel.name.empty()))
          return bad("a relocation names an empty module or name");
        break;
      case RelocKind::own_slot:
      case RelocKind::own_exception:
        rel.index = r_.u32();
        break;
      case RelocKind::primitive:
        rel.name = r_.string();
        if (!r_.failed && rel.name.empty())
          return bad("a relocation names an empty primitive");
        break;
      case RelocKind::exception_names:
        break;
      }
      // Leaves before the range check, so that a value cut short is reported as truncation and not
      // as a bad offset.
      if (r_.failed)
        return false;
      // The sum is made in 64 bits so that an offset near the u32 maximum cannot wrap to a small
      // number. With 10 bytes of code, a two-byte operand fits at offset 8 (8 + 2 = 10) but not at
      // 9; a one-byte tag fits at 9.
      if (uint64_t(rel.offset) + reloc_width(rel.kind) > unit_.code.size())
        return bad("a relocation at offset " + std::to_string(rel.offset) +
                   " lies outside the code (" + std::to_string(unit_.code.size()) + " bytes)");
      unit_.relocations.push_back(std::move(rel));
    }
    return !r_.failed;
  }

  bool slots_and_constants()
  {
    uint32_t n = r_.count(5);
    unit_.slots.reserve(n);
    for (uint32_t i = 0; i < n && !r_.failed; i++) {
      UnitSlot slot;
      slot.name = r_.string();
      uint8_t has_value = r_.u8();
      if (has_value > 1)
        return bad("a slot has a bad value flag");
      if (has_value)
        slot.value = r_.u32();
      unit_.slots.push_back(std::move(slot));
    }
    // Slots come before the constants in the file, so their values can be checked only after the
    // pool is read.
    if (!constants())
      return false;
    uint32_t nodes = uint32_t(unit_.constants.nodes.size());
    for (const UnitSlot &slot : unit_.slots)
      if (slot.value && *slot.value >= nodes)
        return bad("a slot's value names constant " + std::to_string(*slot.value) + " of " +
                   std::to_string(nodes));
    // Relocations were read before the slot table, so `own_slot` indices wait until here;
    // `own_exception` indices wait for `names`.
    for (const Relocation &rel : unit_.relocations) {
      if (rel.kind == RelocKind::own_slot && rel.index >= unit_.slots.size())
        return bad("a relocation names slot " + std::to_string(rel.index) + " of " +
                   std::to_string(unit_.slots.size()));
    }
    return true;
  }

  bool constants()
  {
    constant_pool &pool = unit_.constants;
    // The smallest constant is an atom: one byte of kind and one of tag.
    uint32_t n = r_.count(2);
    pool.nodes.reserve(n);
    std::vector<uint32_t> fields;
    // The index `i` must equal the node's place in the pool, so each accepted constant has to add
    // exactly one node.
    for (uint32_t i = 0; i < n && !r_.failed; i++) {
      uint8_t kind = r_.u8();
      switch (kind) {
      case uint8_t(constant_kind::integer): {
        int32_t v = int32_t(r_.u32());
        if (v < Constant_int_min || v > Constant_int_max)
          return bad("the integer constant " + std::to_string(v) + " does not fit in 31 bits");
        pool.add_integer(v);
        break;
      }
      case uint8_t(constant_kind::floating):
        pool.add_float(r_.u64());
        break;
      case uint8_t(constant_kind::string): {
        std::string text = r_.string();
        if (text.size() > Constant_string_max)
          return bad("a string constant is longer than the run-time allows");
        pool.add_string(std::move(text));
        break;
      }
      case uint8_t(constant_kind::atom):
        pool.add_atom(r_.u8());
        break;
      case uint8_t(constant_kind::block): {
        uint8_t tag = r_.u8();
        uint32_t count = r_.count(4);
        if (r_.failed)
          return false;
        if (tag > Constant_block_tag_max || count == 0 || count > Constant_block_size_max)
          return bad("a block constant has tag " + std::to_string(tag) + " and " +
                     std::to_string(count) + " fields");
        fields.resize(count);
        for (uint32_t f = 0; f < count; f++) {
          fields[f] = r_.u32();
          // Fields may name only earlier constants, which rules out cycles and lets a consumer
          // build the values in one forward pass. Constant 3 may use 0 to 2; constant 0 cannot be
          // a block, since a block needs at least one field.
          if (!r_.failed && fields[f] >= i)
            return bad("constant " + std::to_string(i) + " has a field that is not an earlier constant");
        }
        pool.add_block(tag, fields);
        break;
      }
      default:
        return bad("a constant of unknown kind " + std::to_string(kind));
      }
    }
    return !r_.failed;
  }

  bool names()
  {
    uint32_t n = r_.count(4);
    unit_.exceptions.reserve(n);
    for (uint32_t i = 0; i < n && !r_.failed; i++) {
      unit_.exceptions.push_back(r_.string());
      if (!r_.failed && unit_.exceptions.back().empty())
        return bad("an exception has no name");
    }
    if (r_.failed)
      return false;
    for (const Relocation &rel : unit_.relocations) {
      if (rel.kind == RelocKind::own_exception && rel.index >= unit_.exceptions.size())
        return bad("a relocation names exception " + std::to_string(rel.index) + " of " +
                   std::to_string(unit_.exceptions.size()));
    }
    // At least 12 bytes each: the module's u32 length and the u64 digest.
    n = r_.count(12);
    unit_.dependencies.reserve(n);
    for (uint32_t i = 0; i < n && !r_.failed; i++) {
      Dependency d;
      d.module = r_.string();
      d.interface_digest = r_.u64();
      if (!r_.failed && d.module.empty())
        return bad("a dependency has no module name");
      unit_.dependencies.push_back(std::move(d));
    }
    return !r_.failed;
  }

  bool positions()
  {
    uint32_t n = r_.count(12);
    unit_.positions.reserve(n);
    for (uint32_t i = 0; i < n && !r_.failed; i++) {
      SourcePosition p;
      p.offset = r_.u32();
      p.line = r_.u32();
      p.column = r_.u32();
      // An offset equal to the code size is accepted, so a position may mark the end of the code.
      if (!r_.failed && p.offset > unit_.code.size())
        return bad("a source position lies outside the code");
      unit_.positions.push_back(p);
    }
    return !r_.failed;
  }

  // The decoder owns none of these; all three must outlive the call to `run`.
  ByteReader &r_;
  ObjectUnit &unit_;
  std::string &problem_;
};

} // namespace

std::vector<uint8_t> encode_object(const ObjectFile &object)
{
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.u32(Object_magic);
  w.u32(Object_version);
  w.u8(uint8_t(object.library ? FileKind::library : FileKind::object));
  w.u32(uint32_t(object.units.size()));
  for (const ObjectUnit &unit : object.units)
    encode_unit(w, unit);
  return out;
}

// `object` is cleared first and filled as units are read, so after a false return it may hold part
// of a file and must not be used.
bool decode_object(const std::vector<uint8_t> &bytes, const std::string &file_name,
                   ObjectFile &object, std::string &error)
{
  object = ObjectFile{};
  ByteReader r(bytes.data(), bytes.size());
  uint32_t version;
  switch (read_header(r, Object_magic, Object_version, version)) {
  case Header::foreign:
    error = file_name + ": not an object file";
    return false;
  case Header::other_version:
    error = file_name + ": object file of format version " + std::to_string(version) +
            ", this toolchain reads version " + std::to_string(Object_version) +
            " (compile it again)";
    return false;
  case Header::ok:
    break;
  }
  uint8_t kind = r.u8();
  std::string problem;
  // Relies on `library` being the last `FileKind`.
  if (!r.failed && kind > uint8_t(FileKind::library))
    problem = "unknown file kind " + std::to_string(kind);
  object.library = kind == uint8_t(FileKind::library);
  // A unit takes at least 44 bytes (its empty strings, digest and counts).
  uint32_t units = problem.empty() ? r.count(44) : 0;
  object.units.reserve(units);
  for (uint32_t i = 0; i < units && !r.failed && problem.empty(); i++) {
    object.units.emplace_back();
    // The result can be ignored: a failure also sets `problem` or `r.failed`, and the loop
    // condition tests both.
    UnitDecoder(r, object.units.back(), problem).run();
  }
  if (problem.empty() && !r.failed && !r.at_end())
    problem = std::to_string(r.remaining()) + " bytes after the last unit";
  // Tested before `r.failed`, so a specific problem wins over the general truncation message when
  // both are set.
  if (!problem.empty()) {
    error = file_name + ": corrupted object file: " + problem;
    return false;
  }
  if (r.failed) {
    error = file_name + ": truncated object file";
    return false;
  }
  return true;
}

bool write_object_file(const std::string &path, const ObjectFile &object, std::string &error)
{
  std::vector<uint8_t> bytes = encode_object(object);
  // A nonzero result is used as an errno value, which `strerror` turns into text.
  int err = write_whole_output(path, bytes.data(), bytes.size());
  if (err != 0) {
    error = path + ": " + std::strerror(err);
    return false;
  }
  return true;
}

bool read_object_file(const std::string &path, ObjectFile &object, std::string &error)
{
  std::vector<uint8_t> bytes;
  if (!read_whole_file(path, bytes, error)) {
    // `read_whole_file` supplies only the reason, so the path is added here; `decode_object` puts
    // the name in its own messages.
    error = path + ": " + error;
    return false;
  }
  return decode_object(bytes, path, object, error);
}

} // namespace vesk
