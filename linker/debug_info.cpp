// The fourth section (format in debug_info.h).
#include "debug_info.h"

#include "byte_stream.h"

namespace vesk {

// Converts source positions to and from the bytes of the executable's fourth section. Encoder and
// decoder must go through the fields in the same order, files before positions, because the
// decoder checks each file index against the names already read.
std::vector<uint8_t> encode_debug_info(const DebugInfo &info)
{
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.u32(Debug_info_magic);
  w.u32(Debug_info_version);
  w.u32(uint32_t(info.files.size()));
  for (const std::string &f : info.files)
    w.string(f);
  w.u32(uint32_t(info.positions.size()));
  for (const CodePosition &p : info.positions) {
    w.u32(p.offset);
    w.u32(p.file);
    w.u32(p.line);
    w.u32(p.column);
  }
  return out;
}

bool decode_debug_info(const std::vector<uint8_t> &bytes, DebugInfo &info, std::string &error)
{
  info = DebugInfo{};
  ByteReader r(bytes.data(), bytes.size());
  uint32_t version;
  switch (read_header(r, Debug_info_magic, Debug_info_version, version)) {
  case Header::foreign:
    error = "the fourth section holds no source positions";
    return false;
  case Header::other_version:
    error = "the fourth section is of version " + std::to_string(version) + ", not " +
            std::to_string(Debug_info_version);
    return false;
  case Header::ok:
    break;
  }
  // 4 bytes is the least a file name takes, its length word alone; a position below takes 16, four
  // u32 fields.
  uint32_t n = r.count(4);
  for (uint32_t i = 0; i < n && !r.failed; i++)
    info.files.push_back(r.string());
  n = r.count(16);
  for (uint32_t i = 0; i < n && !r.failed; i++) {
    CodePosition p;
    p.offset = r.u32();
    p.file = r.u32();
    p.line = r.u32();
    p.column = r.u32();
    // With two files, index 2 is already out of range. The flag ends the loop and makes the whole
    // section count as damaged.
    if (p.file >= info.files.size())
      r.failed = true;
    info.positions.push_back(p);
  }
  if (r.failed || !r.at_end()) {
    error = "the fourth section is damaged";
    return false;
  }
  return true;
}

} // namespace vesk
