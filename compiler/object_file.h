// Object files (.zo): the compiled units that vesklink links into a bytecode
// executable. The compiler writes them, the librarian concatenates them into
// one library file (stdlib.zo), and the linker reads them, always through this
// module: it is the format's one writer and one reader.
//
// A unit is the code of one module's implementation, not yet placed:
//   - `code` runs the module's initialisation from its first byte and falls
//     off its end (the next byte is the next module's first one), leaving both
//     stacks as it found them; the bodies of its functions lie inside it,
//     jumped over. It never ends in HALT: the linker writes the program's
//     start and end around the units.
//   - every operand that depends on the link is left as zero bytes and named
//     by a relocation (the operand's offset in `code`, and what to put
//     there); the linker patches them once slots, tags and primitive
//     numbers are known.
//   - `slots` are the unit's own global slots in definition order: a
//     top-level value is a named slot (a later definition of the same name is
//     another slot; code compiled before it keeps the slot it named, other
//     modules see the last one), a constant that no instruction can hold is
//     an anonymous slot with its value in `constants`.
//   - `exceptions` are the exceptions the module defines, in order; the
//     linker gives each its tag.
//   - `dependencies` are the modules whose globals or exceptions the code
//     uses: their initialisation runs first, and they must be linked.
//
// File layout (all integers little-endian; a string is its u32 length then
// its bytes):
//
//   u32 magic "VKZO" (the bytes 'V' 'K' 'Z' 'O')   u32 version (1)
//   u8  kind: 0 an object written by the compiler, 1 a library (its units
//       are linked only when the program needs them)
//   u32 unit count, then each unit:
//     string module, string source file
//     u64 interface digest (0: none)
//     u32 code size, code bytes
//     u32 relocation count, each: u32 offset, u8 kind, then
//         global, exception_tag: string module, string name
//         own_slot, own_exception: u32 index
//         primitive: string name
//         exception_names: nothing
//     u32 slot count, each: string name ("" for an anonymous slot),
//         u8 has_value, then u32 node when it has one
//     constants: u32 node count, each: u8 kind, then
//         integer i32 | float u64 bits | string: string | atom: u8 tag |
//         block: u8 tag, u32 field count, u32 node per field (each smaller
//         than the block's own index)
//     u32 exception count, each a string
//     u32 dependency count, each: string module, u64 interface digest
//     u32 position count, each: u32 code offset, u32 line, u32 column
//
// The reader checks everything it reads: a truncated or corrupted file,
// another format or another version is refused with one message naming the
// file; nothing it returns can make the linker read or write out of bounds
// (relocations lie inside the code, slot values and block fields name
// existing constants, constants are within the value formats' limits).
#ifndef VESK_COMPILER_OBJECT_FILE_H
#define VESK_COMPILER_OBJECT_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "constant.h"

namespace vesk {

constexpr uint32_t Object_magic = 0x4F5A4B56; // "VKZO" read little-endian
constexpr uint32_t Object_version = 1;

// What a relocation puts at its offset. The width is the kind's: 16 bits
// little-endian, or one byte for a tag.
enum class RelocKind : uint8_t {
  global,          // u16: the slot of the global (module, name), the last
                   // slot of that name in that module
  own_slot,        // u16: the slot of this unit's slots[index]
  primitive,       // u16: the number of the primitive `name` (PRIM_CALL_k,
                   // or the primitive field of PRIM_CALL_N)
  exception_tag,   // u8: the tag of the exception (module, name): a tag byte
                   // (CONST_ATOM, MAKE_BLOCK_n, JUMP_IF_NOT_TAG, ...) or the
                   // low byte of a MAKE_BLOCK header
  own_exception,   // u8: the tag of this unit's exceptions[index]
  exception_names, // u16: the slot of the linker's table of exception names
                   // (a string vect indexed by tag)
};

// The width in bytes of what a relocation of this kind patches.
constexpr uint32_t reloc_width(RelocKind kind)
{
  return kind == RelocKind::exception_tag || kind == RelocKind::own_exception ? 1 : 2;
}

struct Relocation {
  uint32_t offset = 0; // of the operand, in the unit's code
  RelocKind kind = RelocKind::global;
  std::string module;  // global, exception_tag
  std::string name;    // global, exception_tag, primitive
  uint32_t index = 0;  // own_slot, own_exception
};

struct UnitSlot {
  std::string name;             // empty for an anonymous constant slot
  std::optional<uint32_t> value; // a node of the unit's constants: the slot's
                                 // initial value (else the integer 0)
};

struct Dependency {
  std::string module;
  uint64_t interface_digest = 0; // of the module's .zi as this unit saw it; 0: not checked
};

// A source position of the code, recorded with -g.
struct SourcePosition {
  uint32_t offset = 0; // in the unit's code
  uint32_t line = 0;   // from 1
  uint32_t column = 0; // from 1, in bytes
};

struct ObjectUnit {
  std::string module;
  std::string source_file;           // as the compiler was given it
  uint64_t interface_digest = 0;     // of this module's .zi; 0: none
  std::vector<uint8_t> code;
  std::vector<Relocation> relocations;
  std::vector<UnitSlot> slots;       // in definition order
  constant_pool constants;           // the values of the slots
  std::vector<std::string> exceptions; // defined, in order
  std::vector<Dependency> dependencies;
  std::vector<SourcePosition> positions; // by increasing offset; empty without -g
};

struct ObjectFile {
  bool library = false; // written by the librarian
  std::vector<ObjectUnit> units;
};

// The bytes of an object file.
std::vector<uint8_t> encode_object(const ObjectFile &object);

// Reads an object file from its bytes. On a bad file returns false with a
// message that names `file_name` ("a.zo: truncated object file", ...).
[[nodiscard]] bool decode_object(const std::vector<uint8_t> &bytes, const std::string &file_name,
                                 ObjectFile &object, std::string &error);

// Writes an object file through a pending output (the old file stays when
// the write fails). False with a message naming the file.
[[nodiscard]] bool write_object_file(const std::string &path, const ObjectFile &object,
                                     std::string &error);

// Reads and decodes a file. False with a message naming the file (a missing
// file, a bad one).
[[nodiscard]] bool read_object_file(const std::string &path, ObjectFile &object,
                                    std::string &error);

} // namespace vesk

#endif
