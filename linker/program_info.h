// The executable's third section, written by vesklink for every program: what
// a toplevel needs to compile phrases against the program and to continue
// its numbering (and what expunge rewrites). The run-time skips it.
//
//   u32 magic "VKPI" (the bytes 'V' 'K' 'P' 'I')   u32 version (1)
//   u32 global_count           the global table's size: the next free slot
//   u32 exception_names_slot   the slot of the exception-name table (a
//                              string vect indexed by tag)
//   u32 next_tag               the next free exception tag (at most 251)
//   u32 module count, each: string name, u64 interface digest (0: none),
//                           in link order (initialisation order)
//   u32 global count, each: u32 slot, string module, string name; by
//                           increasing slot. A name defined twice has two
//                           entries; the later slot is the one that counts.
//   u32 exception count, each: u32 tag, string module, string name; by tag
//   u32 primitive count, each: string name: the program's primitive table
//                           by number (the run-time's, then with -custom the
//                           program's own C primitives)
//
// Integers are little-endian; a string is its u32 length and its bytes.
#ifndef VESK_LINKER_PROGRAM_INFO_H
#define VESK_LINKER_PROGRAM_INFO_H

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

constexpr uint32_t Program_info_magic = 0x49504B56; // "VKPI" read little-endian
constexpr uint32_t Program_info_version = 1;

struct LinkedModule {
  std::string name;
  uint64_t interface_digest = 0;
};

struct LinkedGlobal {
  uint32_t slot = 0;
  std::string module;
  std::string name;
};

struct LinkedException {
  uint32_t tag = 0;
  std::string module;
  std::string name;
};

struct ProgramInfo {
  uint32_t global_count = 0;
  uint32_t exception_names_slot = 0;
  uint32_t next_tag = 0;
  std::vector<LinkedModule> modules;
  std::vector<LinkedGlobal> globals;
  std::vector<LinkedException> exceptions;
  std::vector<std::string> primitives;
};

std::vector<uint8_t> encode_program_info(const ProgramInfo &info);

// False, with the reason, when the bytes are not a third section of this
// version or are damaged.
[[nodiscard]] bool decode_program_info(const std::vector<uint8_t> &bytes, ProgramInfo &info,
                                       std::string &error);

} // namespace vesk

#endif
