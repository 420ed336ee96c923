// Loading the global data of a bytecode executable: a sound data section is
// read and the start-up goes on; a damaged one, or one that holds no table,
// ends with the uncaught-exception message and status 2. Each case runs the
// whole start-up in a child process, so this program never starts the
// run-time itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "channel_fixture.h"
#include "opcodes.h"
#include "startup.h"

namespace {

// A bytecode executable: the code HALT, the data section, empty third and
// fourth sections, the trailer.
std::string executable(const std::string &data)
{
  std::string code(1, (char)HALT);
  return code + data + word_be((uint32_t)code.size()) + word_be((uint32_t)data.size()) + word_be(0) +
         word_be(0) + "VK07";
}

// An image of a global table of n slots, all 0.
std::string table_image(uint32_t n)
{
  std::string s = word_be(0x8495A6BA) + word_be(n + 1) + word_le(Make_header(n, 0, 0));
  for (uint32_t i = 0; i < n; i++) s += word_le(Val_int(0));
  return s;
}

// Writes the file and runs the start-up on it (in the death test's child).
void run(const std::string &contents)
{
  char path[] = "/tmp/vesk_loader_XXXXXX";
  int fd = mkstemp(path);
  if (write(fd, contents.data(), contents.size()) != (ssize_t)contents.size()) abort();
  close(fd);
  char prog[] = "/nonexistent/veskrun";
  char *argv[] = {prog, path, nullptr};
  veskrun_main(2, argv);
}

bool any_exit(int)
{
  return true;
}

}  // namespace

TEST(GlobalData, DamagedDataSectionIsAnUncaughtException)
{
  const std::string cases[] = {
      "not marshalled data",
      table_image(20).substr(0, 40),             // cut short
      word_be(0x8495A6BA) + word_be(0) + word_be(Val_int(5)),  // an integer, not a table
  };
  for (const std::string &data : cases)
    EXPECT_EXIT(run(executable(data)), testing::ExitedWithCode(2),
                "^Fatal error: uncaught exception \\(tag 2: \"[^\"]+\"\\)\\.\n$")  // a failure
        << hex(data);
}

// What follows the loading is not this test's business; only that the data
// was accepted.
TEST(GlobalData, SoundDataSectionIsLoaded)
{
  for (uint32_t slots : {1u, 20u})
    EXPECT_EXIT(run(executable(table_image(slots))), any_exit, testing::Not(testing::HasSubstr("uncaught")))
        << slots << " slots";
}
