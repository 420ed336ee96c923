// Little-endian binary encoding for the toolchain's own files (object files,
// the executable's third and fourth sections): a writer that appends to a
// byte vector, and a bounds-checked reader.
//
// The reader never reads past its end. The first read that would sets
// `failed` and every later read returns zero or empty, so a decoder reads a
// whole record and tests `failed` once. `count()` reads an element count and
// refuses one that the remaining bytes cannot hold (each element takes at
// least `min_element_size` bytes), so that a corrupted count never makes the
// decoder reserve gigabytes.
#ifndef VESK_COMPILER_BYTE_STREAM_H
#define VESK_COMPILER_BYTE_STREAM_H

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class ByteWriter {
public:
  explicit ByteWriter(std::vector<uint8_t> &out) : out_(out) {}

  void u8(uint8_t v) { out_.push_back(v); }
  void u32(uint32_t v)
  {
    for (int i = 0; i < 4; i++)
      out_.push_back(uint8_t(v >> (8 * i)));
  }
  void u64(uint64_t v)
  {
    u32(uint32_t(v));
    u32(uint32_t(v >> 32));
  }
  void bytes(const uint8_t *p, size_t n) { out_.insert(out_.end(), p, p + n); }
  void string(const std::string &s)
  {
    u32(uint32_t(s.size()));
    bytes(reinterpret_cast<const uint8_t *>(s.data()), s.size());
  }

private:
  std::vector<uint8_t> &out_;
};

class ByteReader {
public:
  ByteReader(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}

  bool failed = false;

  size_t remaining() const { return size_t(end_ - p_); }
  bool at_end() const { return p_ == end_; }

  uint8_t u8()
  {
    if (!take(1))
      return 0;
    return p_[-1];
  }
  uint32_t u32()
  {
    if (!take(4))
      return 0;
    const uint8_t *q = p_ - 4;
    return uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24;
  }
  uint64_t u64()
  {
    uint64_t low = u32();
    return low | uint64_t(u32()) << 32;
  }
  std::string string()
  {
    uint32_t n = u32();
    if (!take(n))
      return {};
    return std::string(reinterpret_cast<const char *>(p_ - n), n);
  }
  std::vector<uint8_t> bytes(uint32_t n)
  {
    if (!take(n))
      return {};
    return std::vector<uint8_t>(p_ - n, p_);
  }
  // An element count, refused (failed, 0) when fewer than
  // count * min_element_size bytes remain.
  uint32_t count(size_t min_element_size)
  {
    uint32_t n = u32();
    if (failed || uint64_t(n) * min_element_size > remaining()) {
      failed = true;
      return 0;
    }
    return n;
  }

private:
  bool take(size_t n)
  {
    if (failed || n > remaining()) {
      failed = true;
      return false;
    }
    p_ += n;
    return true;
  }

  const uint8_t *p_;
  const uint8_t *end_;
};

// The magic number and version that open each of the toolchain's files.
enum class Header { ok, foreign, other_version };

inline Header read_header(ByteReader &r, uint32_t magic, uint32_t version, uint32_t &found_version)
{
  if (r.u32() != magic || r.failed)
    return Header::foreign;
  found_version = r.u32();
  return r.failed || found_version == version ? Header::ok : Header::other_version;
}

} // namespace vesk

#endif
