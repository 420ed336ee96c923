// Structural hashing: the mixing rules, the order of the walk, the two
// budgets, and walks over deep and cyclic values.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "major_values.h"
#include "vesk/prims.h"

namespace {

// The two mixing steps, written out for the expected values.
uint32_t by_word(uint32_t accu, uint32_t w) { return accu * 65599u + w; }
uint32_t by_byte(uint32_t accu, uint32_t b) { return accu * 19u + b; }
uint32_t result(uint32_t accu) { return accu & 0x3FFFFFFFu; }

int32_t hash(int count, int limit, value v)
{
  return Int_val(hash_univ_param(Val_int(count), Val_int(limit), v));
}

struct hash_case {
  const char *what;
  int count, limit;
  std::function<value()> build;
  uint32_t expected;
};

}  // namespace

TEST(Hash, MixingAndOrder)
{
  start_runtime();
  uint32_t one_point_zero = 0;  // the bytes of 1.0, least significant first
  const unsigned char bytes[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  for (unsigned char b : bytes) one_point_zero = by_byte(one_point_zero, b);
  static value *code = (value *)stat_alloc(8);  // a code address outside the heaps
  // A block laid out as the string "ab" but outside the heaps: hashed by its
  // address, like every pointer the collector does not know.
  value *foreign = (value *)stat_alloc(8);
  foreign[0] = Make_header(1, Color_black, String_tag);
  memcpy(&foreign[1], "ab\0\1", 4);
  const value foreign_text = Val_ptr(foreign + 1);

  const hash_case cases[] = {
      {"integer 1", 10, 10, [] { return Val_int(1); }, 1},
      {"atom of tag 0", 10, 10, [] { return Atom(0); }, 0},
      {"atom of tag 6", 10, 10, [] { return Atom(6); }, 6},
      {"string a", 10, 10, [] { return major_string("a"); }, 97},
      {"string ab", 10, 10, [] { return major_string("ab"); }, by_byte(97, 98)},
      {"negative integer", 10, 10, [] { return Val_int(-1); }, result(0xFFFFFFFFu)},
      {"float 1.0", 10, 10, [] { return major_float(1.0); }, result(one_point_zero)},
      // Fields from the last to the first, each subtree before the next field.
      {"pair (1, 2)", 10, 10, [] { return major_block(0, {Val_int(1), Val_int(2)}); },
       result(by_word(by_word(0, 2), 1))},
      {"depth first",
       10, 10,
       [] { return major_block(0, {major_block(2, {Val_int(5)}), major_block(3, {Val_int(7)})}); },
       result(by_word(by_byte(by_word(by_byte(by_byte(0, 0), 3), 7), 2), 5))},
      // Abstract blocks mix nothing and spend no count: with a count of 2, the
      // 5 after the abstract block still counts.
      {"abstract block skipped",
       2, 10,
       [] { return major_block(0, {Val_int(5), major_block(Abstract_tag, {1}), Val_int(4)}); },
       result(by_word(by_word(0, 4), 5))},
      // A closure: its tag, its environment, then its code address, a
      // foreign pointer that spends no count.
      {"closure",
       2, 10, [] { return major_block(Closure_tag, {Val_ptr(code), Val_int(3)}); },
       result(by_word(by_word(by_byte(0, Closure_tag), 3), Val_ptr(code)))},
      // Budgets.
      {"count 0: the first meaningful value only",
       0, 10, [] { return major_block(3, {Val_int(7)}); }, 3},
      {"count 1", 1, 10, [] { return major_block(3, {Val_int(7)}); }, by_word(3, 7)},
      {"limit 0", 10, 0, [] { return Val_int(5); }, 0},
      {"count 0 on an integer", 0, 10, [] { return Val_int(5); }, 5},
      {"count below 0 on an integer", -1, 10, [] { return Val_int(5); }, 0},
      {"limit 1 on an integer", 10, 1, [] { return Val_int(5); }, 5},
      {"limit 0 on a block", 10, 0, [] { return major_block(3, {Val_int(7)}); }, 0},
      {"limit 1: one node", 10, 1, [] { return major_block(3, {Val_int(7)}); }, 3},
      {"count below 0 on a string", -1, 10, [] { return major_string("ab"); }, 0},
      {"limit 0 on a string", 10, 0, [] { return major_string("ab"); }, 0},
      {"young string ab", 10, 10, [] { return copy_string("ab"); }, by_byte(97, 98)},
      {"string outside the heaps", 10, 10, [=] { return foreign_text; }, result(foreign_text)},
  };
  for (const hash_case &c : cases) {
    value v = c.build();
    EXPECT_EQ((uint32_t)hash(c.count, c.limit, v), c.expected) << c.what;
  }
}

namespace {

// The list [n-1; ...; 1; 0].
value long_list(int n)
{
  value list = Val_emptylist;
  for (int i = 0; i < n; i++) list = major_cons(Val_int(i), list);
  return list;
}

// A block whose last field is itself: the walk goes down that field forever,
// leaving the first field pending at every level.
value cycle_through_last_field()
{
  value v = major_block(0, {Val_int(1), Val_int(0)});
  modify(&Field(v, 1), v);
  return v;
}

}  // namespace

TEST(Hash, DeepAndCyclicValuesHashInBoundedSpace)
{
  start_runtime();
  // A list is walked tail first, so a long one nests as deep as it is long.
  const int n = 1000000;
  value a = long_list(n), b = long_list(n);
  int32_t ha = hash(Max_int, Max_int, a);
  EXPECT_EQ(ha, hash(Max_int, Max_int, b));
  EXPECT_GE(ha, 0);
  // Equal cyclic values end their walks at the same point, so they hash alike.
  value c = cycle_through_last_field(), d = cycle_through_last_field();
  EXPECT_EQ(hash(Max_int, Max_int, c), hash(Max_int, Max_int, d));
  EXPECT_EQ(hash(10, 100, c), hash(10, 100, d));
}
