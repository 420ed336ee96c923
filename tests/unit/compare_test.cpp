// Structural comparison: compare_val's results, its refusals, the seven
// primitives, and walks over long and deep values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "compare.h"
#include "major_values.h"
#include "vesk/prims.h"

namespace {

// Cases hold a function rather than two values because nothing registers the table as a root: a
// value built early could be reclaimed while later cases allocate. The expected result is
// compare_val's plain int32_t, not a tagged integer.
struct compare_case {
  const char *what;
  std::function<std::pair<value, value>()> build;  // builds a and b just before the comparison
  int32_t expected;
};

std::pair<value, value> strings(const char *a, const char *b)
{
  return {major_string(a), major_string(b)};
}

}  // namespace

// The exact number is checked, not just its sign. Integers give their untagged difference, so max
// vs min is (2^30 - 1) + 2^30 = 2^31 - 1, which just fits an int32_t. Strings give the difference
// of the first unequal bytes taken as unsigned: 0xC8 against 'd' is 200 - 100 = 100, where signed
// bytes would give -156. A NaN in either of two distinct boxes gives 1, whichever side it is on.
TEST(Compare, ResultsAreDifferences)
{
  start_runtime();
  const compare_case cases[] = {
      {"3 vs 5", [] { return std::pair<value, value>{Val_int(3), Val_int(5)}; }, -2},
      {"5 vs 3", [] { return std::pair<value, value>{Val_int(5), Val_int(3)}; }, 2},
      {"-4 vs -4", [] { return std::pair<value, value>{Val_int(-4), Val_int(-4)}; }, 0},
      {"max vs min", [] { return std::pair<value, value>{Val_int(Max_int), Val_int(Min_int)}; },
       INT32_MAX},
      {"abc vs abd", [] { return strings("abc", "abd"); }, -1},
      {"ab vs abc", [] { return strings("ab", "abc"); }, -1},
      {"abc vs ab", [] { return strings("abc", "ab"); }, 1},
      {"bytes are unsigned", [] { return strings("\xC8", "d"); }, 100},
      {"difference after a long prefix",
       [] { return strings("0123456789abcdefXz", "0123456789abcdefAz"); }, 'X' - 'A'},
      {"difference inside an eight-byte word", [] { return strings("abcdeXgh1", "abcdeAgh1"); },
       'X' - 'A'},
      {"difference inside a four-byte word", [] { return strings("abXde", "abAde"); }, 'X' - 'A'},
      {"equal strings, distinct blocks", [] { return strings("equal text", "equal text"); }, 0},
      {"empty strings", [] { return strings("", ""); }, 0},
      {"[] vs [x]",
       [] { return std::pair<value, value>{Val_emptylist, major_cons(Val_int(7), Val_emptylist)}; },
       -1},
      {"tags differ",
       [] { return std::pair<value, value>{major_block(2, {Val_int(0)}), major_block(5, {Val_int(0)})}; },
       -3},
      {"sizes differ",
       [] {
         // The two fields that both blocks have are equal, so only the sizes can decide.
         return std::pair<value, value>{major_block(0, {Val_int(1), Val_int(2)}),
                                        major_block(0, {Val_int(1), Val_int(2), Val_int(3)})};
       },
       -1},
      {"first field decides",
       [] {
         // 1 - 2 gives -1. The second fields would give 9, so a walk that took them first would
         // show here.
         return std::pair<value, value>{major_block(0, {Val_int(1), Val_int(9)}),
                                        major_block(0, {Val_int(2), Val_int(0)})};
       },
       -1},
      {"last field decides",
       [] {
         // The fields' difference, 9 - 0, comes back as it is, not reduced to 1.
         return std::pair<value, value>{major_block(0, {Val_int(1), Val_int(9)}),
                                        major_block(0, {Val_int(1), Val_int(0)})};
       },
       9},
      {"nested field before a later one",
       [] {
         // The inner strings give 'b' - 'a' = 1. The outer second fields would give 0 - 99 = -99,
         // so the nested block must be finished before the field that follows it.
         return std::pair<value, value>{
             major_block(0, {major_block(0, {Val_int(1), major_string("b")}), Val_int(0)}),
             major_block(0, {major_block(0, {Val_int(1), major_string("a")}), Val_int(99)})};
       },
       1},
      {"floats in order", [] { return std::pair<value, value>{major_float(1.0), major_float(2.5)}; },
       -1},
      {"floats reversed", [] { return std::pair<value, value>{major_float(2.5), major_float(1.0)}; },
       1},
      {"equal floats", [] { return std::pair<value, value>{major_float(0.5), major_float(0.5)}; }, 0},
      {"NaN first", [] { return std::pair<value, value>{major_float(NAN), major_float(1.0)}; }, 1},
      {"NaN second", [] { return std::pair<value, value>{major_float(1.0), major_float(NAN)}; }, 1},
      {"two NaN boxes", [] { return std::pair<value, value>{major_float(NAN), major_float(NAN)}; }, 1},
      {"closure vs a block of another tag",
       [] {
         // Tags are compared before a closure is refused, so this returns Closure_tag - 0 instead
         // of raising.
         return std::pair<value, value>{major_closure(Val_int(0)), major_block(0, {Val_int(0)})};
       },
       Closure_tag},
      {"difference found before a closure",
       [] {
         // The heads give 2 - 1 = 1 and end the walk. Reaching the tails would raise, as it does
         // in the refusal test where the heads are equal.
         return std::pair<value, value>{major_cons(Val_int(2), major_closure(Val_int(0))),
                                        major_cons(Val_int(1), major_closure(Val_int(0)))};
       },
       1},
  };
  for (const compare_case &c : cases) {
    auto [a, b] = c.build();
    EXPECT_EQ(compare_val(a, b), c.expected) << c.what;
  }
}

// Each value here is compared with itself, and the result is 0 although its contents would give
// something else: two distinct NaN boxes give 1, and two distinct closures or abstract blocks
// raise. Identity must therefore be tested before the tag or the contents.
TEST(Compare, ValuesWithThemselvesAreEqualWithoutLookingInside)
{
  start_runtime();
  value nan = major_float(NAN);
  EXPECT_EQ(compare_val(nan, nan), 0);
  EXPECT_EQ(equal(nan, nan), Val_true);
  value closure = major_closure(Val_int(0));
  EXPECT_EQ(compare_val(closure, closure), 0);
  value abstract = major_block(Abstract_tag, {0});
  EXPECT_EQ(compare_val(abstract, abstract), 0);
}

TEST(Compare, ForeignPointersAndIntegersAgainstPointers)
{
  start_runtime();
  value *memory = (value *)stat_alloc(64);  // outside both heaps
  // Four values of 4 bytes each put q 16 bytes above p. The expected results are that distance in
  // bytes, not in words.
  value p = Val_ptr(memory), q = Val_ptr(memory + 4);
  EXPECT_EQ(compare_val(p, q), -16);
  EXPECT_EQ(compare_val(q, p), 16);
  // An integer against a pointer: the integer against half the address.
  value block = major_block(0, {Val_int(0)});
  // Val_int(5) is the word 11, and 11 >> 1 is 5, so halving the address treats both words alike.
  // For a block at 4096 the result would be 5 - 2048 = -2043.
  EXPECT_EQ(compare_val(Val_int(5), block), 5 - (int32_t)(block >> 1));
  EXPECT_EQ(compare_val(block, Val_int(5)), (int32_t)(block >> 1) - 5);
  stat_free(memory);
}

TEST(Compare, RefusesFunctionalAndAbstractValues)
{
  start_runtime();
  struct {
    const char *what;
    std::function<std::pair<value, value>()> build;
    const char *message;
  } cases[] = {
      {"two closures",
       [] { return std::pair<value, value>{major_closure(Val_int(1)), major_closure(Val_int(1))}; },
       "equal: functional value"},
      {"closures inside equal prefixes",
       [] {
         // Equal heads let the walk go on to the tails, where it meets the closures.
         return std::pair<value, value>{major_cons(Val_int(1), major_closure(Val_int(0))),
                                        major_cons(Val_int(1), major_closure(Val_int(0)))};
       },
       "equal: functional value"},
      {"abstract blocks",
       [] {
         // The blocks are distinct but hold the same word, so neither identity nor a difference in
         // contents can settle the comparison before the tag is refused.
         return std::pair<value, value>{major_block(Abstract_tag, {1}), major_block(Abstract_tag, {1})};
       },
       "equal: abstract value"},
      {"finalised blocks",
       [] { return std::pair<value, value>{major_block(Final_tag, {0}), major_block(Final_tag, {0})}; },
       "equal: abstract value"},
  };
  for (auto &c : cases) {
    // The expected message starts with "equal:" whichever primitive is called. The pair is built
    // afresh for each call, so no value has to survive from one call to the next.
    for (auto primitive : {compare, equal, lessthan, greaterequal}) {
      std::pair<value, value> ab = c.build();
      // Plain variables take the place of a structured binding because the lambda below captures
      // them, which C++ before C++20 does not allow for structured bindings.
      value a = ab.first, b = ab.second;
      value exn;
      // This must be an ASSERT: without an exception exn would stay uninitialised, and the next
      // lines read its tag and its message.
      ASSERT_TRUE(raises([&] { primitive(a, b); }, &exn)) << c.what;
      EXPECT_EQ(Tag_val(exn), (tag_t)Invalid_argument_exn) << c.what;
      EXPECT_EQ(exn_message(exn), c.message) << c.what;
    }
  }
}

// Each primitive is checked against the sign of one comparison. As compare_val gives 1 for a NaN
// on either side, both NaN rows expect "greater" to hold and "less" and "equal" to fail.
TEST(Compare, PrimitivesDecideOnTheSign)
{
  start_runtime();
  struct {
    const char *what;
    std::function<std::pair<value, value>()> build;
    // Untagged here; the loop wraps it in Val_int before comparing.
    int32_t compare_result;  // what the compare primitive returns
    // The rows list their six flags in this order.
    bool eq, ne, lt, le, gt, ge;
  } cases[] = {
      {"3 vs 5", [] { return std::pair<value, value>{Val_int(3), Val_int(5)}; }, -2,
       false, true, true, true, false, false},
      {"5 vs 3", [] { return std::pair<value, value>{Val_int(5), Val_int(3)}; }, 2,
       false, true, false, false, true, true},
      {"equal lists",
       [] {
         return std::pair<value, value>{major_cons(Val_int(1), Val_emptylist),
                                        major_cons(Val_int(1), Val_emptylist)};
       },
       0, true, false, false, true, false, true},
      {"ab vs abc", [] { return strings("ab", "abc"); }, -1, false, true, true, true, false, false},
      {"equal text, distinct blocks", [] { return strings("equal text", "equal text"); }, 0,
       true, false, false, true, false, true},
      {"same length, last byte differs", [] { return strings("abcdefghijl", "abcdefghijk"); }, 1,
       false, true, false, false, true, true},
      // Strings that differ decide before the closures that follow them.
      {"strings of different lengths before closures",
       [] {
         return std::pair<value, value>{major_cons(major_string("ab"), major_closure(Val_int(0))),
                                        major_cons(major_string("abc"), major_closure(Val_int(0)))};
       },
       -1, false, true, true, true, false, false},
      {"NaN vs 1.0", [] { return std::pair<value, value>{major_float(NAN), major_float(1.0)}; }, 1,
       false, true, false, false, true, true},
      {"1.0 vs NaN", [] { return std::pair<value, value>{major_float(1.0), major_float(NAN)}; }, 1,
       false, true, false, false, true, true},
      // The difference does not fit in 31 bits: compare saturates it, keeping its sign.
      {"max vs min", [] { return std::pair<value, value>{Val_int(Max_int), Val_int(Min_int)}; },
       Max_int, false, true, false, false, true, true},
      {"min vs max", [] { return std::pair<value, value>{Val_int(Min_int), Val_int(Max_int)}; },
       Min_int, false, true, true, true, false, false},
  };
  for (auto &c : cases) {
    // One pair serves all seven calls without being registered as roots, so no collection may
    // happen between them.
    auto [a, b] = c.build();
    EXPECT_EQ(compare(a, b), Val_int(c.compare_result)) << c.what;
    EXPECT_EQ(equal(a, b), Val_bool(c.eq)) << c.what;
    EXPECT_EQ(notequal(a, b), Val_bool(c.ne)) << c.what;
    EXPECT_EQ(lessthan(a, b), Val_bool(c.lt)) << c.what;
    EXPECT_EQ(lessequal(a, b), Val_bool(c.le)) << c.what;
    EXPECT_EQ(greaterthan(a, b), Val_bool(c.gt)) << c.what;
    EXPECT_EQ(greaterequal(a, b), Val_bool(c.ge)) << c.what;
  }
}

TEST(Compare, FlatComparisonsAllocateNothing)
{
  start_runtime();
  value a = copy_string("abcdef");
  // The second copy_string may start a minor collection, which would move the first string; the
  // root keeps a up to date. b needs none, as nothing is allocated after it.
  Begin_roots1(a);
  value b = copy_string("abcdeg");
  char *before = young_ptr;
  EXPECT_LT(compare_val(a, b), 0);
  EXPECT_EQ(compare_val(Val_int(1), Val_int(2)), -1);
  // A small allocation would move young_ptr, so an unchanged pointer shows that neither comparison
  // took anything from the minor heap.
  EXPECT_EQ(young_ptr, before);
  End_roots();
}

namespace {

// The list [0; 1; ...; n-1] with last as its final element instead of n-1.
value long_list(int n, int last)
{
  // Built from the tail forwards, since each cell needs the one after it: n = 3 with last = 9
  // makes the cell of 9, then 1, then 0, giving [0; 1; 9].
  value list = Val_emptylist;
  list = major_cons(Val_int(last), list);
  for (int i = n - 2; i >= 0; i--) list = major_cons(Val_int(i), list);
  return list;
}

// n blocks nested through their first field: ((...(leaf, 0)..., 0), 0).
value deep_nest(int n, value leaf)
{
  value v = leaf;
  // The second field holds the level: n = 3 gives (((leaf, 0), 1), 2). Two nests of the same depth
  // match at every level, so only their leaves can differ. With n = 0 the leaf itself is returned.
  for (int i = 0; i < n; i++) v = major_block(0, {v, Val_int(i)});
  return v;
}

}  // namespace

TEST(Compare, MillionCellLists)
{
  start_runtime();
  const int n = 1000000;
  value a = long_list(n, n - 1), b = long_list(n, n - 1);
  EXPECT_EQ(compare_val(a, b), 0);
  // Only the final cells differ, 999999 against 1000006, so the -7 and 7 below appear only after
  // the whole list has been walked.
  value c = long_list(n, n + 6);
  EXPECT_EQ(compare_val(a, c), -7);
  EXPECT_EQ(compare_val(c, a), 7);
}

TEST(Compare, MillionDeepNestingThroughTheFirstField)
{
  start_runtime();
  const int n = 1000000;
  value a = deep_nest(n, Val_int(1)), b = deep_nest(n, Val_int(1));
  EXPECT_EQ(compare_val(a, b), 0);
  // The leaves give 1 - 4 = -3, found a million levels down while the second field of every level
  // above is still to be compared.
  value c = deep_nest(n, Val_int(4));
  EXPECT_EQ(compare_val(a, c), -3);
  // A refusal at the bottom of the walk.
  value f = deep_nest(n, major_closure(Val_int(0))), g = deep_nest(n, major_closure(Val_int(0)));
  value exn;
  ASSERT_TRUE(raises([&] { compare_val(f, g); }, &exn));
  EXPECT_EQ(exn_message(exn), "equal: functional value");
}

TEST(Compare, EqualCyclicValuesExhaustTheWalkInsteadOfMemory)
{
  start_runtime();
  // Two distinct blocks, each its own first field: the walk never ends, and
  // its pending work grows until the bound, where it gives up.
  value a = major_block(0, {Val_int(0), Val_int(1)});
  // The blocks must be distinct, or the identity test would answer 0 at once. Val_int(0) holds the
  // place of field 0 until the block's own address is known.
  value b = major_block(0, {Val_int(0), Val_int(1)});
  modify(&Field(a, 0), a);
  modify(&Field(b, 0), b);
  value exn = Val_int(0);
  ASSERT_TRUE(raises([&] { compare_val(a, b); }, &exn));
  // This exception is a bare atom without a message, so the whole value is compared, not a tag as
  // for Invalid_argument_exn.
  EXPECT_EQ(exn, Atom(Out_of_memory_exn));
}
