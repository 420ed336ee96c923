// The executable's fourth section, written by vesklink with -g: the source
// position of code offsets, for messages that name where a program was.
// The run-time skips it; -g changes nothing else in the executable.
//
//   u32 magic "VKDB" (the bytes 'V' 'K' 'D' 'B')   u32 version (1)
//   u32 file count, each a string: the source files, as the compiler was
//                   given them
//   u32 entry count, each: u32 code offset (from the start of the code
//                   section), u32 file index, u32 line, u32 column; by
//                   increasing offset. An entry holds for the code from its
//                   offset to the next entry's.
//
// Integers are little-endian; a string is its u32 length and its bytes.
#ifndef VESK_LINKER_DEBUG_INFO_H
#define VESK_LINKER_DEBUG_INFO_H

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

constexpr uint32_t Debug_info_magic = 0x42444B56; // "VKDB" read little-endian
constexpr uint32_t Debug_info_version = 1;

struct CodePosition {
  uint32_t offset = 0;
  uint32_t file = 0; // index into DebugInfo::files
  uint32_t line = 0;
  uint32_t column = 0;
};

struct DebugInfo {
  std::vector<std::string> files;
  std::vector<CodePosition> positions;
};

std::vector<uint8_t> encode_debug_info(const DebugInfo &info);

// False, with the reason, when the bytes are not a fourth section of this
// version or are damaged (a file index out of range included).
[[nodiscard]] bool decode_debug_info(const std::vector<uint8_t> &bytes, DebugInfo &info,
                                     std::string &error);

} // namespace vesk

#endif
