// The linker's own formats besides object files: the executable's third and
// fourth sections and requirements files. Each reads back what was written
// and refuses damage with a message.
#include <gtest/gtest.h>

#include <functional>

#include "debug_info.h"
#include "program_info.h"
#include "requirements.h"
#include "scratch_dir.h"

using namespace vesk;

namespace {

ProgramInfo sample_info()
{
  ProgramInfo i;
  // The values below sit at their limits: slots run from 0 to 29 and slot 29 is used, and tags
  // below 10 count as given and tag 9 is used. Two of the damage cases raise one of these by one.
  i.global_count = 30;
  i.exception_names_slot = 19;
  i.next_tag = 10;
  i.modules = {{"io", 5}, {"main", 0}};
  i.globals = {{20, "io", "exit"}, {29, "main", "x"}};
  i.exceptions = {{2, "exc", "Failure"}, {9, "main", "E"}};
  i.primitives = {"compare", "triple"};
  return i;
}

TEST(Sections, TheThirdSectionReadsBackAndRefusesDamage)
{
  std::vector<uint8_t> bytes = encode_program_info(sample_info());
  ProgramInfo back;
  std::string error;
  ASSERT_TRUE(decode_program_info(bytes, back, error)) << error;
  EXPECT_EQ(encode_program_info(back), bytes);
  EXPECT_EQ(back.globals[1].name, "x");
  EXPECT_EQ(back.exceptions[1].tag, 9u);
  EXPECT_EQ(back.modules[0].interface_digest, 5u);

  struct Case {
    const char *what;
    std::function<void(ProgramInfo &)> damage;
  };
  const Case cases[] = {
      {"a global beyond the table", [](ProgramInfo &i) { i.globals[1].slot = 30; }},
      {"a tag not yet given", [](ProgramInfo &i) { i.exceptions[1].tag = 10; }},
      {"the names' slot beyond the table", [](ProgramInfo &i) { i.exception_names_slot = 40; }},
  };
  for (const Case &c : cases) {
    ProgramInfo i = sample_info();
    c.damage(i);
    EXPECT_FALSE(decode_program_info(encode_program_info(i), back, error)) << c.what;
    EXPECT_EQ(error, "the third section is damaged") << c.what;
  }
  // Proper prefixes of the section, starting with the empty one, must be refused; which message
  // they give is left open.
  for (size_t n = 0; n < bytes.size(); n++)
    EXPECT_FALSE(decode_program_info({bytes.begin(), bytes.begin() + n}, back, error)) << n;
  std::vector<uint8_t> newer = bytes;
  // Raises the low byte of the version from 1 to 2. An otherwise intact section of another version
  // gets its own message, not the one for damage.
  newer[4] = 2;
  EXPECT_FALSE(decode_program_info(newer, back, error));
  EXPECT_EQ(error, "the third section is of version 2, not 1 (link the program again)");
}

TEST(Sections, TheFourthSectionReadsBackAndRefusesAFileOutOfRange)
{
  DebugInfo d;
  d.files = {"a.ml", "b.ml"};
  // The second number is an index into files, so 40, 1, 7, 3 is a place in b.ml. With two files,
  // the index 2 set below is the first out of range.
  d.positions = {{0, 0, 1, 1}, {40, 1, 7, 3}};
  std::vector<uint8_t> bytes = encode_debug_info(d);
  DebugInfo back;
  std::string error;
  ASSERT_TRUE(decode_debug_info(bytes, back, error)) << error;
  EXPECT_EQ(encode_debug_info(back), bytes);
  d.positions[1].file = 2;
  EXPECT_FALSE(decode_debug_info(encode_debug_info(d), back, error));
  EXPECT_EQ(error, "the fourth section is damaged");
  // No bytes at all is told apart from damage and has its own message.
  EXPECT_FALSE(decode_debug_info({}, back, error));
  EXPECT_EQ(error, "the fourth section holds no source positions");
}

class RequirementsFile : public ScratchDir {};

TEST_F(RequirementsFile, WhatIsWrittenIsRead)
{
  std::vector<Requirement> items = {
      {Requirement::Kind::module, "io", "", 0},
      {Requirement::Kind::value, "list", "map", 0},
      {Requirement::Kind::exception, "exc", "Exit", 0},
  };
  write_file("req", "# made by hand\n\n" + format_requirements(items) + "  module   sys  \n");
  Requirements back;
  std::string error;
  ASSERT_TRUE(read_requirements("req", back, error)) << error;
  ASSERT_EQ(back.items.size(), 4u);
  EXPECT_EQ(back.items[1].kind, Requirement::Kind::value);
  EXPECT_EQ(back.items[1].name, "map");
  EXPECT_EQ(back.items[1].line, 4);
  EXPECT_EQ(back.items[3].module, "sys");

  write_file("req", "value io\n");
  EXPECT_FALSE(read_requirements("req", back, error));
  EXPECT_EQ(error, "req:1: value takes a module name and a name");
  EXPECT_FALSE(read_requirements("gone", back, error));
  EXPECT_EQ(error, "gone: No such file or directory");
}

} // namespace
