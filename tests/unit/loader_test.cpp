// What the start-up's command-line cases cannot see yet: the argument that
// names the executable becomes the path the search found (the program's
// argument 0), the trailer is decoded whatever its magic, and the code is
// read from the place the trailer's sizes give, counted from the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime_fixture.h"
#include "startup.h"

namespace {

namespace fs = std::filesystem;

// The path depends only on the process id, so two of these alive at once in one process would
// share a directory, and the first destroyed would delete the other's files.
struct scratch_directory {
  fs::path path = fs::temp_directory_path() / ("loader_test." + std::to_string(getpid()));
  scratch_directory() { fs::create_directories(path); }
  ~scratch_directory() { fs::remove_all(path); }
  std::string write(const std::string &name, const std::string &bytes)
  {
    fs::path file = path / name;
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before its path is returned; an existing file of that name is replaced.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
  }
};

std::string big_endian(uint32_t n)
{
  return {(char)(n >> 24), (char)(n >> 16), (char)(n >> 8), (char)n};
}

// Lays out prefix, code, data, the two bytes "s3", then 20 bytes of trailer: four sizes and the
// magic. No size counts the prefix, and the literal 2 must match the length of "s3".
std::string executable(const std::string &prefix, const std::string &code, const std::string &data,
                       const std::string &magic = "VK07")
{
  return prefix + code + data + "s3" + big_endian((uint32_t)code.size()) +
         big_endian((uint32_t)data.size()) + big_endian(2) + big_endian(0) + magic;
}

}  // namespace

TEST(Loader, SearchedNameBecomesTheFullPath)
{
  scratch_directory dir;
  std::string found = dir.write("bin/prog.exe", executable("", "code", ""));
  // The first directory is never created, so the search has to get past it to reach bin.
  std::string path = (dir.path / "elsewhere").string() + ":" + (dir.path / "bin").string();
  setenv("PATH", path.c_str(), 1);
  char name[] = "prog";
  char *slot = name;
  bytecode_trailer trailer;
  int fd = attempt_open(&slot, &trailer, 1);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(std::string(slot), found);
  EXPECT_EQ(trailer.code_size, 4u);
  EXPECT_EQ(trailer.section3_size, 2u);
}

TEST(Loader, TrailerIsDecodedEvenWhenTheMagicIsWrong)
{
  scratch_directory dir;
  std::string file = dir.write("prog", executable("", "abc", "datum", "VK08"));
  int fd = open(file.c_str(), O_RDONLY);
  bytecode_trailer trailer;
  EXPECT_EQ(read_trailer(fd, &trailer), NOT_BYTECODE);
  close(fd);
  EXPECT_EQ(trailer.code_size, 3u);
  EXPECT_EQ(trailer.data_size, 5u);
  EXPECT_EQ(trailer.section3_size, 2u);
  EXPECT_EQ(trailer.section4_size, 0u);
  // The four characters read most significant byte first: 'V' 0x56, 'K' 0x4B, '0' 0x30, '8' 0x38.
  EXPECT_EQ(trailer.magic, 0x564B3038u);
}

TEST(Loader, CodeIsFoundFromTheEndWhateverPrecedesIt)
{
  start_runtime();
  scratch_directory dir;
  const std::string prefixes[] = {"", "#!/bin/sh\n", std::string(10000, '\x7f')};
  for (const std::string &prefix : prefixes) {
    // The explicit length 4 keeps the zero byte and what follows it. With "dd" as data, the code
    // starts 4 + 2 + 2 + 0 + 20 = 28 bytes before the end, whatever the prefix.
    std::string file = dir.write("prog", executable(prefix, std::string("\x01\x02\0\x03", 4), "dd"));
    char *slot = file.data();
    bytecode_trailer trailer;
    int fd = attempt_open(&slot, &trailer, 1);
    ASSERT_GE(fd, 0);
    load_code(fd, &trailer);
    close(fd);
    EXPECT_EQ(code_size, 4u);
    EXPECT_EQ(std::string((char *)start_code, code_size), std::string("\x01\x02\0\x03", 4));
  }
}
