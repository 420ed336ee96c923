// The string primitives: comparison, allocation, copying, filling and the
// printable-character test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "major_values.h"
#include "vesk/prims.h"

TEST(Str, CompareStrings)
{
  start_runtime();
  struct {
    std::string a, b;
    int expected;
  } cases[] = {
      {"abc", "abd", -1},
      {"abd", "abc", 1},
      {"abc", "ab", 2},
      {"ab", "abc", -2},
      {"abc", "abc", 0},
      {"", "", 0},
      {"", "a", -2},
      {"\xC8", "d", 1},  // bytes compare as unsigned numbers: 200 above 100
      {"d", "\xC8", -1},
      {std::string("a\0b", 3), std::string("a\0c", 3), -1},  // bytes, not C strings
      {std::string("a\0", 2), "a", 2},
      {"a common prefix of twenty-one bytes X", "a common prefix of twenty-one bytes Y", -1},
      {"a common prefix of twenty-one bytes", "a common prefix of twenty-one bytes!", -2},
  };
  for (auto &c : cases) {
    value a = major_string(c.a), b = major_string(c.b);
    char *before = young_ptr;
    EXPECT_EQ(compare_strings(a, b), Val_int(c.expected)) << c.a << " / " << c.b;
    EXPECT_EQ(young_ptr, before) << "compare_strings must not allocate";
  }
}

// Every pair of lengths up to 19 (the eight-byte steps, the overlapping last
// word, the masked word under four bytes), with the first difference at
// every position of the common prefix or nowhere; a high byte (0xF0 above
// 'a') checks that bytes compare unsigned. Past the shorter length the
// strings go on with bytes that differ, so a difference read beyond it
// would show.
TEST(Str, CompareStringsAtEveryLengthAndPosition)
{
  start_runtime();
  for (size_t la = 0; la < 20; la++)
    for (size_t lb = 0; lb < 20; lb++)
      for (size_t k = 0; k <= std::min(la, lb); k++) {
        std::string a(la, 'a'), b(lb, 'a');
        for (size_t i = 0; i < la; i++) a[i] = (char)('a' + i % 7);
        for (size_t i = 0; i < lb; i++) b[i] = (char)('a' + i % 7);
        for (size_t i = std::min(la, lb); i < lb; i++) b[i] = 'z';
        int expected = la == lb ? 0 : la < lb ? -2 : 2;
        if (k < std::min(la, lb)) {
          b[k] = (char)0xF0;
          expected = -1;
        }
        value va = major_string(a), vb = major_string(b);
        ASSERT_EQ(compare_strings(va, vb), Val_int(expected)) << la << " " << lb << " " << k;
        ASSERT_EQ(compare_strings(vb, va), Val_int(-expected)) << la << " " << lb << " " << k;
      }
}

TEST(Str, CreateString)
{
  start_runtime();
  for (int len : {0, 3, 4, 1023, 1024, 100000}) {
    value s = create_string(Val_int(len));
    EXPECT_EQ(Tag_val(s), (tag_t)String_tag);
    EXPECT_EQ(string_length(s), (mlsize_t)len);
    EXPECT_EQ(Bytes_val(s)[len], 0) << len;
  }
  for (int len : {-1, (int)Max_string_length + 1, Max_int}) {
    value exn = Val_int(0);
    EXPECT_TRUE(raises([&] { create_string(Val_int(len)); }, &exn)) << len;
    EXPECT_EQ(exn, Atom(Out_of_memory_exn)) << len;
  }
}

TEST(Str, BlitMovesOverlappingRanges)
{
  start_runtime();
  struct {
    int src_start, dst_start, len;
    const char *expected;
  } cases[] = {
      {0, 2, 5, "ababcdeh"},  // destination after the source
      {2, 0, 5, "cdefgfgh"},  // destination before the source
      {3, 3, 4, "abcdefgh"},
      {0, 0, 0, "abcdefgh"},
  };
  for (auto &c : cases) {
    value s = major_string("abcdefgh");
    EXPECT_EQ(blit_string(s, Val_int(c.src_start), s, Val_int(c.dst_start), Val_int(c.len)),
              Val_unit);
    EXPECT_EQ(string_of(s), c.expected);
  }
  // Every length up to 20 (the short moves done without memmove, and the
  // first ones done with it), moved within one string by -3 to 3 bytes.
  std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int len = 0; len <= 20; len++)
    for (int shift = -3; shift <= 3; shift++) {
      int from = 5, to = from + shift;
      value s = major_string(text);
      blit_string(s, Val_int(from), s, Val_int(to), Val_int(len));
      std::string expected = text;
      expected.replace((size_t)to, (size_t)len, text.substr((size_t)from, (size_t)len));
      ASSERT_EQ(string_of(s), expected) << len << " " << shift;
    }
  value src = major_string("XYZ"), dst = major_string("abcdef");
  blit_string(src, Val_int(1), dst, Val_int(4), Val_int(2));
  EXPECT_EQ(string_of(dst), "abcdYZ");
}

// A range with a negative start or length, or past either string's end, is
// refused before a byte moves; -1 and 2 would sum to 1 in 32 bits.
TEST(Str, BlitRefusesRangesOutsideEitherString)
{
  start_runtime();
  struct {
    int src_start, dst_start, len;
  } cases[] = {
      {-1, 0, 2}, {0, -1, 2}, {0, 0, -1}, {2, 0, 3}, {0, 4, 3},
      {0, 0, 5}, {Max_int, 0, 1}, {0, 0, Max_int}, {Min_int, 0, 1}, {1, 1, Min_int},
  };
  for (auto &c : cases) {
    value src = major_string("wxyz"), dst = major_string("abcdef");
    value exn = Val_int(0);
    EXPECT_TRUE(raises([&] {
      blit_string(src, Val_int(c.src_start), dst, Val_int(c.dst_start), Val_int(c.len));
    }, &exn)) << c.src_start << " " << c.dst_start << " " << c.len;
    ASSERT_TRUE(Is_block(exn) && Tag_val(exn) == Invalid_argument_exn);
    EXPECT_EQ(exn_message(exn), "blit_string");
    EXPECT_EQ(string_of(dst), "abcdef");
  }
  value src = major_string("wxyz"), dst = major_string("abcdef");
  blit_string(src, Val_int(0), dst, Val_int(2), Val_int(4));  // both ranges end at an end
  EXPECT_EQ(string_of(dst), "abwxyz");
}

TEST(Str, FillStoresTheLowByte)
{
  start_runtime();
  value s = major_string("abcdef");
  EXPECT_EQ(fill_string(s, Val_int(1), Val_int(3), Val_int('x' + 256)), Val_unit);
  EXPECT_EQ(string_of(s), "axxxef");
  fill_string(s, Val_int(0), Val_int(0), Val_int('z'));
  EXPECT_EQ(string_of(s), "axxxef");
}

TEST(Str, IsPrintable)
{
  start_runtime();
  for (int c : {0, 10, 31}) EXPECT_EQ(is_printable(Val_int(c)), Val_false) << c;
  for (int c : {32, (int)'a', 126, 127, 128, 255}) EXPECT_EQ(is_printable(Val_int(c)), Val_true) << c;
}
