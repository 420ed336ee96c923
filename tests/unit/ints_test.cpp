// Integers from and to text: int_of_string and format_int.
#include <gtest/gtest.h>

#include <string>

#include "major_values.h"
#include "minor_gc.h"
#include "vesk/prims.h"

TEST(Ints, IntOfString)
{
  start_runtime();
  struct {
    const char *text;
    int32_t expected;
  } cases[] = {
      {"0", 0},
      {"42", 42},
      {"-12", -12},
      {"012", 12},  // a leading 0 is an ordinary digit
      {"0x1F", 31},
      {"0XfF", 255},
      {"0b101", 5},
      {"0B11", 3},
      {"0o17", 15},
      {"0O7", 7},
      {"-0x10", -16},
      {"-", 0},
      {"0x", 0},
      {"1073741823", Max_int},
      {"1073741824", Min_int},   // the top bit is lost in the tagging
      {"0xFFFFFFFF", -1},
      {"4294967296", 0},         // the arithmetic wraps in 32 bits
  };
  for (auto &c : cases) {
    value s = major_string(c.text);
    EXPECT_EQ(int_of_string(s), Val_int(c.expected)) << c.text;
  }
}

TEST(Ints, IntOfStringFailures)
{
  start_runtime();
  const std::string cases[] = {"", "1a", "+5", "0b102", "0o8", "12 ", " 12", "0x1G", "--1",
                               std::string("12\0", 3)};
  for (const std::string &text : cases) {
    value s = major_string(text), exn;
    ASSERT_TRUE(raises([&] { int_of_string(s); }, &exn)) << text;
    EXPECT_EQ(Tag_val(exn), (tag_t)Failure_exn);
    EXPECT_EQ(exn_message(exn), "int_of_string");
  }
}

TEST(Ints, FormatInt)
{
  start_runtime();
  struct {
    const char *format;
    int32_t n;
    std::string expected;
  } cases[] = {
      {"%d", 42, "42"},
      {"%i", -42, "-42"},
      {"%5d", 42, "   42"},
      {"%-5d|", 42, "42   |"},
      {"%+d", 7, "+7"},
      {"% d", 7, " 7"},
      {"%05d", -42, "-0042"},
      {"%x", 255, "ff"},
      {"%#X", 255, "0XFF"},
      {"%o", 8, "10"},
      {"%#o", 8, "010"},
      {"%8.3x", 255, "     0ff"},
      {"%d", Min_int, "-1073741824"},
      {"%d", Max_int, "1073741823"},
      {"%d", 0, "0"},
      {"%d", -7, "-7"},
      // Where "%d" gains a digit: its length is counted before the digits are written.
      {"%d", 9, "9"},
      {"%d", 10, "10"},
      {"%d", -10, "-10"},
      {"%d", 99, "99"},
      {"%d", 100, "100"},
      {"%d", 999999999, "999999999"},
      {"%d", 1000000000, "1000000000"},
      {"%d", -1000000000, "-1000000000"},
      // The integer is 32-bit, as it was on the machine these formats come from.
      {"%x", -1, "ffffffff"},
      {"%u", -1, "4294967295"},
      {"%ld", -1, "-1"},
      {"%li", Max_int, "1073741823"},
      {"%lx", -1, "ffffffff"},
      {"%lu", -1, "4294967295"},
      {"%lo", -1, "37777777777"},
      {"%hd", 65537, "1"},
      {"%hx", -1, "ffff"},
      {"%hhx", 511, "ff"},
      {"%%%d%%", 5, "%5%"},
      {"value: %d.", 3, "value: 3."},
      {"%.0d", 0, ""},
  };
  for (auto &c : cases) {
    value f = major_string(c.format);
    EXPECT_EQ(string_of(format_int(f, Val_int(c.n))), c.expected) << c.format;
  }
}

TEST(Ints, FormatIntSizesItsBufferFromTheOutput)
{
  start_runtime();
  // A small width with a large precision, and a large width: the output is
  // as long as the C library makes it.
  value f = major_string("%3.2000d");
  std::string out = string_of(format_int(f, Val_int(42)));
  EXPECT_EQ(out.size(), 2000u);
  EXPECT_EQ(out.substr(1996), "0042");
  f = major_string("%100000d|");
  out = string_of(format_int(f, Val_int(-7)));
  EXPECT_EQ(out.size(), 100001u);
  EXPECT_EQ(out.substr(99998), "-7|");
  EXPECT_EQ(out.find_first_not_of(' '), 99998u);
}

TEST(Ints, FormatIntKeepsItsFormatAcrossACollection)
{
  start_runtime();
  // A young format, and a minor heap so full that the 104 bytes of the
  // 100-character result cannot be had without a collection, which moves
  // the format.
  value f = copy_string("%100d|");
  while (young_end - young_ptr >= 104) Field(alloc(1, 0), 0) = Val_int(0);
  size_t collections = stat_minor_collections;
  std::string out = string_of(format_int(f, Val_int(5)));
  EXPECT_EQ(stat_minor_collections, collections + 1);
  EXPECT_EQ(out, std::string(99, ' ') + "5|");
}

TEST(Ints, FormatIntRefusesOtherFormats)
{
  start_runtime();
  const char *cases[] = {
      "",         // no conversion
      "text",     // no conversion
      "%%",       // a literal percent sign is no conversion
      "%d %d",    // two conversions
      "%d%n",     // %n writes through an argument
      "%s",       // reads a string that was not passed
      "%f",       // a floating-point conversion
      "%c",       // not an integer conversion
      "%",        // nothing after the percent sign
      "%5",       // no letter
      "%*d",      // the width would be read from an argument
      "%.*d",     // so would the precision
      "%1$d",     // argument positions
      "%lld",     // wider than the 32-bit integer
      "%jd", "%zd", "%td", "%Ld", "%qd",
      "%'d",      // not a C flag
      "%-%",      // flags on a percent sign
      "%16777212d",  // a width no string could hold
      "%.99999999999d",
      "x%16777211d",  // an output one byte longer than the longest string
  };
  for (const char *format : cases) {
    value f = major_string(format), exn;
    ASSERT_TRUE(raises([&] { format_int(f, Val_int(1)); }, &exn)) << format;
    EXPECT_EQ(Tag_val(exn), (tag_t)Failure_exn) << format;
    EXPECT_EQ(exn_message(exn), "format_int") << format;
  }
}
