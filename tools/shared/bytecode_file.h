// The bytecode executable file as the tools write and read it. Everything is
// located from the end of the file, so whatever precedes the code (a "#!"
// line, or a copy of the run-time) is ignored by the loader:
//
//   prefix | code | data | section 3 | section 4 | trailer
//
// The trailer is five big-endian 32-bit words: code_size, data_size,
// section3_size, section4_size, then the magic "VK07". veskasm writes the
// third and fourth sections empty; the linker writes its own there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using bytes = std::vector<uint8_t>;

struct bytecode_sections {
  bytes prefix;    // what precedes the code
  bytes code;
  bytes data;      // the marshalled global table
  uint32_t section3_size = 0, section4_size = 0;
  bytes section3, section4;
};

// The whole file: prefix, code, data, sections 3 and 4, trailer.
bytes build_executable(std::string_view prefix, const bytes &code, const bytes &data,
                       const bytes &section3 = {}, const bytes &section4 = {});

// Splits a file into its sections. On a file that is not a bytecode
// executable, or whose trailer announces more than the file holds, returns
// false with the reason in `error`.
[[nodiscard]] bool split_executable(const bytes &file, bytecode_sections &out, std::string &error);

// Reads a whole file; false with the system's reason in `error`.
[[nodiscard]] bool read_whole_file(const std::string &name, bytes &out, std::string &error);
