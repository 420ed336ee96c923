// A GoogleTest fixture that runs each test in a fresh directory of its own,
// so that the files a test names are relative to it, as users name them.
#ifndef VESK_TESTS_SCRATCH_DIR_H
#define VESK_TESTS_SCRATCH_DIR_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

class ScratchDir : public ::testing::Test {
protected:
  void SetUp() override
  {
    char templ[] = "/tmp/vesk-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override
  {
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_EQ(system(("rm -rf '" + dir_ + "'").c_str()), 0);
  }

  static void write_file(const char *name, const std::string &bytes)
  {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string read_file(const char *name)
  {
    std::ostringstream s;
    s << std::ifstream(name, std::ios::binary).rdbuf();
    return s.str();
  }

private:
  std::string dir_;
};

#endif
