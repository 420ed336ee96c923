// Channels over anonymous in-memory files, for tests of channels and of
// marshalled values: bytes in, bytes out, and a readable form of them.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <initializer_list>
#include <string>

extern "C" {
#include "vesk/io.h"
#include "vesk/prims.h"
}

// A descriptor on a fresh in-memory file holding bytes, positioned at 0.
inline int memory_file(const std::string &bytes = "")
{
  int fd = memfd_create("channel", 0);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// A channel on a fresh in-memory file holding bytes.
inline value channel_on(const std::string &bytes = "")
{
  return Val_channel(open_descr(memory_file(bytes)));
}

// Everything the descriptor's file holds (its position is not changed).
inline std::string file_bytes(int fd)
{
  std::string bytes;
  char chunk[65536];
  for (off_t at = 0;;) {
    ssize_t n = pread(fd, chunk, sizeof chunk, at);
    if (n <= 0) return bytes;
    bytes.append(chunk, (size_t)n);
    at += n;
  }
}

inline std::string file_bytes_of(value channel)
{
  return file_bytes(Channel_val(channel)->descriptor);
}

// Bytes from a list of numbers 0..255.
inline std::string bytes(std::initializer_list<int> list)
{
  std::string s;
  for (int b : list) s += (char)b;
  return s;
}

// The four bytes of a word, most significant first.
inline std::string word_be(uint32_t w)
{
  return bytes({(int)(w >> 24), (int)(w >> 16) & 255, (int)(w >> 8) & 255, (int)w & 255});
}

// The four bytes of a word, least significant first.
inline std::string word_le(uint32_t w)
{
  return bytes({(int)w & 255, (int)(w >> 8) & 255, (int)(w >> 16) & 255, (int)(w >> 24)});
}

// Hexadecimal bytes separated by spaces, for readable failures.
inline std::string hex(const std::string &s)
{
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

