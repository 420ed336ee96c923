// The gray stack of the marker holds at most stat_heap_size / 128 entries.
// With the first chunk of 256 KB that is 2048, its initial size: a structure
// wider or deeper than that overflows it at once, entries are dropped, and
// marking finds them again by rescanning the heap. Once the heap is larger
// the stack grows instead. The heap only grows, so both stories run in one
// test, the small heap first.
#include <gtest/gtest.h>

#include "major_gc.h"
#include "runtime_fixture.h"
#include "vesk/prims.h"

namespace {

const int width = 3000, depth = 3000;

value old_box(value v)
{
  value b = alloc_shr(1, 0);
  Field(b, 0) = v;
  return b;
}

// A block of `width` fields, each a box of its own.
value wide_block()
{
  value wide = alloc_shr(width, 0);
  for (int i = 0; i < width; i++) Field(wide, i) = old_box(Val_int(i));
  return wide;
}

// A comb: `depth` nodes linked through field 0, each with a box in field 1.
// The marker scans field 0 first, so the boxes pile up on the stack.
value comb()
{
  value node = Val_int(0);
  for (int i = 0; i < depth; i++) {
    value next = alloc_shr(2, 0);
    Field(next, 0) = node;
    Field(next, 1) = old_box(Val_int(i));
    node = next;
  }
  return node;
}

// Every block of the two structures is in place and not free.
void expect_intact(value wide, value node)
{
  for (int i = 0; i < width; i++) {
    value box = Field(wide, i);
    ASSERT_NE(Color_val(box), Color_blue) << i;
    ASSERT_EQ(Field(box, 0), Val_int(i));
  }
  for (int i = depth - 1; i >= 0; i--, node = Field(node, 0)) {
    ASSERT_NE(Color_val(node), Color_blue) << i;
    ASSERT_EQ(Field(Field(node, 1), 0), Val_int(i));
  }
  EXPECT_EQ(node, Val_int(0));
}

}  // namespace

TEST(GrayStack, OverflowIsRecoveredByRescanningThenTheStackGrows)
{
  start_runtime();
  ASSERT_EQ(stat_heap_size, 262144u);
  value wide = wide_block(), node = comb();
  Begin_roots2(wide, node);
  std::string messages = collector_messages([] { gc_full_major(Val_unit); });
  ASSERT_EQ(stat_heap_size, 262144u);
  EXPECT_EQ(messages.find("gray_vals"), std::string::npos) << messages;
  expect_intact(wide, node);
  EXPECT_EQ(gc_stat_field(8), 1 + width + 2 * depth);

  value room = alloc_shr(200000, String_tag);  // the heap grows past 1 MB
  memset(Ptr_val(room), 0, 200000 * 4);
  messages = collector_messages([] { gc_full_major(Val_unit); });
  EXPECT_NE(messages.find("Growing gray_vals to 16k\n"), std::string::npos) << messages;
  expect_intact(wide, node);
  End_roots();
}
