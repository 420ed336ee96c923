// The third section (format in program_info.h).
#include "program_info.h"

#include "byte_stream.h"

namespace vesk {

// Writes the program description as one flat run of bytes and reads it back. Encoder and decoder
// walk the fields in the same order, so a change to one needs the same change in the other. The
// encoder checks nothing, while the decoder gathers range errors in the reader's failed flag and
// reports them together at the end.
std::vector<uint8_t> encode_program_info(const ProgramInfo &info)
{
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.u32(Program_info_magic);
  w.u32(Program_info_version);
  w.u32(info.global_count);
  w.u32(info.exception_names_slot);
  w.u32(info.next_tag);
  w.u32(uint32_t(info.modules.size()));
  for (const LinkedModule &m : info.modules) {
    w.string(m.name);
    w.u64(m.interface_digest);
  }
  w.u32(uint32_t(info.globals.size()));
  for (const LinkedGlobal &g : info.globals) {
    w.u32(g.slot);
    w.string(g.module);
    w.string(g.name);
  }
  w.u32(uint32_t(info.exceptions.size()));
  for (const LinkedException &e : info.exceptions) {
    w.u32(e.tag);
    w.string(e.module);
    w.string(e.name);
  }
  w.u32(uint32_t(info.primitives.size()));
  for (const std::string &p : info.primitives)
    w.string(p);
  return out;
}

bool decode_program_info(const std::vector<uint8_t> &bytes, ProgramInfo &info, std::string &error)
{
  // Drops whatever the caller's object held. After a failure it may be partly filled, so use it
  // only when the result is true.
  info = ProgramInfo{};
  ByteReader r(bytes.data(), bytes.size());
  uint32_t version;
  switch (read_header(r, Program_info_magic, Program_info_version, version)) {
  case Header::foreign:
    error = "the third section holds no program description";
    return false;
  case Header::other_version:
    error = "the third section is of version " + std::to_string(version) + ", not " +
            std::to_string(Program_info_version) + " (link the program again)";
    return false;
  case Header::ok:
    break;
  }
  info.global_count = r.u32();
  info.exception_names_slot = r.u32();
  info.next_tag = r.u32();
  // A module entry takes at least 12 bytes: 4 for the length of an empty name and 8 for the
  // digest.
  uint32_t n = r.count(12);
  for (uint32_t i = 0; i < n && !r.failed; i++) {
    LinkedModule m;
    m.name = r.string();
    m.interface_digest = r.u64();
    info.modules.push_back(std::move(m));
  }
  n = r.count(12);
  for (uint32_t i = 0; i < n && !r.failed; i++) {
    LinkedGlobal g;
    g.slot = r.u32();
    g.module = r.string();
    g.name = r.string();
    // With a global_count of 10, slot 9 passes and slot 10 ends the loop and fails the decoding.
    if (g.slot >= info.global_count)
      r.failed = true;
    info.globals.push_back(std::move(g));
  }
  n = r.count(12);
  for (uint32_t i = 0; i < n && !r.failed; i++) {
    LinkedException e;
    e.tag = r.u32();
    e.module = r.string();
    e.name = r.string();
    if (e.tag >= info.next_tag)
      r.failed = true;
    info.exceptions.push_back(std::move(e));
  }
  // An empty name still takes the 4 bytes of its length.
  n = r.count(4);
  for (uint32_t i = 0; i < n && !r.failed; i++)
    info.primitives.push_back(r.string());
  // Bytes left over after the last list count as damage too. A global_count of 0 is also refused,
  // since no slot can lie below it.
  if (r.failed || !r.at_end() || info.exception_names_slot >= info.global_count) {
    error = "the third section is damaged";
    return false;
  }
  return true;
}

} // namespace vesk
