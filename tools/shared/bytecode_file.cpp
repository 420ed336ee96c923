// Building and splitting bytecode executables (see bytecode_file.h).
#include "bytecode_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "startup.h"

static void put_big_endian(bytes &out, uint32_t word)
{
  // `shift` must be signed: the loop ends when it goes from 0 to -8. The word 0x00000102 is
  // written as 00 00 01 02.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(word >> shift));
}

static uint32_t get_big_endian(const uint8_t *p)
{
  // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
  // fit a signed int.
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

bytes build_executable(std::string_view prefix, const bytes &code, const bytes &data,
                       const bytes &section3, const bytes &section4)
{
  bytes file(prefix.begin(), prefix.end());
  for (const bytes *section : {&code, &data, &section3, &section4})
    file.insert(file.end(), section->begin(), section->end());
  // The sizes must follow the same order as the contents above, because split_executable finds
  // each section only by adding them up.
  for (const bytes *section : {&code, &data, &section3, &section4})
    put_big_endian(file, (uint32_t)section->size());
  put_big_endian(file, Bytecode_magic);
  return file;
}

bool split_executable(const bytes &file, bytecode_sections &out, std::string &error)
{
  // Must come before the trailer pointer is formed, which would otherwise point before the start
  // of the file.
  if (file.size() < Trailer_size) {
    error = "not a bytecode executable file (shorter than the 20-byte trailer)";
    return false;
  }
  const uint8_t *trailer = file.data() + file.size() - Trailer_size;
  if (get_big_endian(trailer + 16) != Bytecode_magic) {
    error = "not a bytecode executable file (the trailer does not end in VK07)";
    return false;
  }
  uint32_t code_size = get_big_endian(trailer);
  uint32_t data_size = get_big_endian(trailer + 4);
  out.section3_size = get_big_endian(trailer + 8);
  out.section4_size = get_big_endian(trailer + 12);
  // The first cast makes the whole sum 64-bit. In 32 bits, sizes of 0xFFFFFFFF and 1 would add up
  // to 0 and pass the check below.
  uint64_t sections = (uint64_t)code_size + data_size + out.section3_size + out.section4_size;
  uint64_t available = file.size() - Trailer_size;
  if (sections > available) {
    error = "truncated bytecode file: the trailer announces " + std::to_string(sections) +
            " bytes of sections, but only " + std::to_string(available) + " precede it";
    return false;
  }
  // Whatever the sections do not account for is the prefix: in a 120-byte file with 90 bytes of
  // sections, 100 bytes precede the trailer and the code starts at byte 10. The check above keeps
  // this difference from wrapping.
  auto code = file.begin() + (std::ptrdiff_t)(available - sections);
  out.prefix.assign(file.begin(), code);
  out.code.assign(code, code + code_size);
  auto data = code + code_size, section3 = data + data_size;
  auto section4 = section3 + out.section3_size;
  out.data.assign(data, section3);
  out.section3.assign(section3, section4);
  out.section4.assign(section4, section4 + out.section4_size);
  return true;
}

bool read_whole_file(const std::string &name, bytes &out, std::string &error)
{
  int fd = open(name.c_str(), O_RDONLY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  out.clear();
  uint8_t buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal interrupted the call before it read anything, so the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The reason is taken before close, which may change errno.
      error = std::strerror(errno);  // a directory fails here, with EISDIR
      close(fd);
      return false;
    }
    // Only a count of 0 means the end of the file; a pipe may well return less than a full buffer
    // before that.
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  close(fd);
  return true;
}
