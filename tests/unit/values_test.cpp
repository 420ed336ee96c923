// Layout facts of values, headers, atoms and strings.
#include <gtest/gtest.h>

#include "runtime_fixture.h"

// Checks the word-level layout the runtime gives its data. An integer n is held as 2n+1 in 32
// bits, so the integer test needs no runtime, while the tests of atoms, strings and addresses call
// start_runtime first.
TEST(Values, IntegerEncodingAtTheLimits)
{
  EXPECT_EQ(Val_int(Max_int), 0x7FFFFFFFu);
  EXPECT_EQ(Val_int(Min_int), 0x80000001u);
  EXPECT_EQ(Int_val(Val_int(Max_int + 1LL)), Min_int);  // wraps into the negatives
  EXPECT_EQ(Int_val(Val_int(-1)), -1);
}

TEST(Values, AtomsAreTheZeroSizeHeadersOfEachTag)
{
  start_runtime();
  EXPECT_EQ(Val_unit, Val_false);
  EXPECT_EQ(Val_emptylist, Atom(0));
  for (int t = 0; t < 256; t++) {
    EXPECT_EQ(Hd_val(Atom(t)), (header_t)t);
    EXPECT_TRUE(Is_atom(Atom(t)));
  }
  EXPECT_FALSE(Bool_val(Val_false));
  EXPECT_TRUE(Bool_val(Val_true));
}

TEST(Values, StringPadding)
{
  start_runtime();
  struct {
    unsigned len, size;
    unsigned char last;
  } cases[] = {{0, 1, 3}, {1, 1, 2}, {3, 1, 0}, {4, 2, 3}, {1019, 255, 0}, {1024, 257, 3}};
  for (auto c : cases) {
    value s = alloc_string(c.len);
    EXPECT_EQ(Size_val(s), c.size) << c.len;
    // The last byte of a string block counts the zero bytes before it, which is how the length is
    // recovered: length 4 takes 2 words, and 4*2-1-4 gives 3.
    EXPECT_EQ(Bytes_val(s)[4 * c.size - 1], c.last) << c.len;
    for (unsigned i = c.len; i < 4 * c.size - 1; i++) EXPECT_EQ(Bytes_val(s)[i], 0) << c.len;
    EXPECT_EQ(string_length(s), c.len);
  }
}

TEST(Values, EveryArenaAddressLiesBelowFourGigabytes)
{
  start_runtime();
  EXPECT_LT((uintptr_t)young_start, (uintptr_t)1 << 32);
  EXPECT_LT((uintptr_t)heap_end, (uintptr_t)1 << 32);
  for (int i = 0; i < 1000; i++) {
    void *p = stat_alloc(1 + i * 997);
    // Compares the block's end, not just its start, for sizes from 1 to 996004 bytes.
    EXPECT_LT((uintptr_t)p + 1 + i * 997, (uintptr_t)1 << 32);
    stat_free(p);
  }
}
