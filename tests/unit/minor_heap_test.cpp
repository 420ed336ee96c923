// The minor heap: bump allocation up to young_end, promotion (sharing,
// cycles, raw blocks), the write barrier and the ref table, the builders of
// the C interface and the statistics a minor collection keeps.
#include <gtest/gtest.h>

#include <vector>

#include "heap_check.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "runtime_fixture.h"
#include "stacks.h"
#include "vesk/prims.h"

namespace {

size_t free_young_words()
{
  return (young_end - young_ptr) / 4;
}

size_t ref_entries()
{
  return ref_table_ptr - ref_table;
}

// A major block of `size` fields, all the integer 0.
value old_block(mlsize_t size)
{
  value b = alloc_shr(size, 0);
  for (mlsize_t i = 0; i < size; i++) initialize(&Field(b, i), Val_int(0));
  return b;
}

value young_int_box(int n)
{
  value b = alloc(1, 0);
  Field(b, 0) = Val_int(n);
  return b;
}

}  // namespace

TEST(MinorHeap, ExactFillDoesNotCollectOneWordMoreDoes)
{
  start_runtime();
  struct {
    size_t free_words;
    mlsize_t fields;
    bool collects;
  } cases[] = {{257, 256, false}, {256, 256, true}, {2, 1, false}, {1, 1, true}};
  for (auto c : cases) {
    leave_free_young_words(c.free_words);
    ASSERT_EQ(free_young_words(), c.free_words);
    size_t collections = stat_minor_collections;
    value b = alloc(c.fields, String_tag);
    EXPECT_EQ(stat_minor_collections - collections, c.collects ? 1u : 0u) << c.free_words;
    if (c.collects) {
      EXPECT_EQ((char *)Hp_val(b), young_start) << c.free_words;
    } else {
      EXPECT_EQ(young_ptr, young_end) << c.free_words;
    }
  }
}

// A string of 7 bytes takes a header and two words. Taken after a collection
// as well, it has its padding: the last word 0 but for its top byte, the
// count of the padding bytes before it.
TEST(MinorHeap, StringsAtTheEndOfTheMinorHeap)
{
  start_runtime();
  for (size_t free_words : {3, 2}) {
    leave_free_young_words(free_words);
    size_t collections = stat_minor_collections;
    value s = alloc_string(7);
    EXPECT_EQ(stat_minor_collections - collections, free_words == 3 ? 0u : 1u);
    EXPECT_EQ((char *)Hp_val(s), free_words == 3 ? young_end - 12 : young_start);
    EXPECT_EQ(Hd_val(s), Make_header(2, Color_black, String_tag));
    EXPECT_EQ(Bytes_val(s)[7], 0);
    EXPECT_EQ(string_length(s), 7u);
  }
}

TEST(MinorHeap, PromotionKeepsSharingCyclesAndRawContents)
{
  start_runtime();
  minor_collection();
  value shared = young_int_box(42);
  value pair = alloc(2, 0);
  Field(pair, 0) = shared;
  Field(pair, 1) = shared;
  value again = pair;
  value cycle = alloc(2, 0);
  Field(cycle, 0) = cycle;
  Field(cycle, 1) = Val_int(5);
  value text = copy_string("hello");
  value number = copy_double(3.5);
  // Raw words that look like a young pointer must be copied as they are.
  value raw = alloc(3, Abstract_tag);
  Field(raw, 0) = shared;
  Field(raw, 1) = 0xDEADBEE0u;
  Field(raw, 2) = 7;
  value young_shared = shared;
  value stats = gc_stat(Val_unit);
  long promoted = Int_val(Field(stats, 1)), collections = Int_val(Field(stats, 3));
  long major_words = Int_val(Field(stats, 2));
  Begin_roots5(pair, again, cycle, text, number);
  Begin_roots1(raw);
  minor_collection();

  EXPECT_TRUE(Is_in_heap(pair));
  EXPECT_EQ(pair, again);
  EXPECT_EQ(Field(pair, 0), Field(pair, 1));
  EXPECT_TRUE(Is_in_heap(Field(pair, 0)));
  EXPECT_EQ(Field(Field(pair, 0), 0), Val_int(42));
  EXPECT_TRUE(Is_in_heap(cycle));
  EXPECT_EQ(Field(cycle, 0), cycle);
  EXPECT_EQ(string_of(text), "hello");
  EXPECT_EQ(Size_val(text), 2u);
  EXPECT_EQ(Double_val(number), 3.5);
  EXPECT_TRUE(Is_in_heap(raw));
  EXPECT_EQ(Field(raw, 0), young_shared);
  EXPECT_EQ(Field(raw, 1), 0xDEADBEE0u);
  // Words, headers included: box 2, pair 3, cycle 3, string 3, float 3, raw 4.
  EXPECT_EQ(gc_stat_field(1) - promoted, 18);
  EXPECT_EQ(gc_stat_field(2) - major_words, 18);
  EXPECT_EQ(gc_stat_field(3) - collections, 1);
  End_roots();
  End_roots();
}

// The fields of a block wider than a pair: integers and old blocks as they
// are, a young block promoted before (by a root visited earlier) as its copy,
// and one young block in two fields copied once.
TEST(MinorHeap, PromotionOfAWideBlockStoresEachKindOfField)
{
  start_runtime();
  minor_collection();
  value old = alloc_shr(1, 0);
  Field(old, 0) = Val_int(9);
  value twice = young_int_box(1), early = young_int_box(2);
  value wide = alloc(6, 0);
  Field(wide, 0) = Val_int(1);
  Field(wide, 1) = twice;
  Field(wide, 2) = old;
  Field(wide, 3) = twice;
  Field(wide, 4) = early;
  Field(wide, 5) = Val_int(2);
  long promoted = gc_stat_field(1);
  Begin_roots1(wide);
  Begin_roots1(early);  // the innermost record: its root is visited first
  minor_collection();
  ASSERT_TRUE(Is_in_heap(wide) && Is_in_heap(early));
  EXPECT_EQ(Field(wide, 0), Val_int(1));
  EXPECT_TRUE(Is_in_heap(Field(wide, 1)));
  EXPECT_EQ(Field(Field(wide, 1), 0), Val_int(1));
  EXPECT_EQ(Field(wide, 2), old);
  EXPECT_EQ(Field(wide, 3), Field(wide, 1));
  EXPECT_EQ(Field(wide, 4), early);
  EXPECT_EQ(Field(early, 0), Val_int(2));
  EXPECT_EQ(Field(wide, 5), Val_int(2));
  // Words, headers included: the block 7, each box 2.
  EXPECT_EQ(gc_stat_field(1) - promoted, 11);
  End_roots();
  End_roots();
}

TEST(MinorHeap, MinorWordsCountEveryYoungAllocation)
{
  start_runtime();
  minor_collection();
  long before = gc_stat_field(0);  // its own record, 14 words, comes after
  for (int i = 0; i < 100; i++) young_int_box(i);
  EXPECT_EQ(gc_stat_field(0) - before, 14 + 200);
  minor_collection();
  EXPECT_EQ(gc_stat_field(0) - before, 14 + 200 + 14);
}

// The barrier lists each old field that gains a young pointer once; the
// minor collection then updates the field to the promoted copy.
TEST(MinorHeap, WriteBarrierListsOldFieldsThatGainYoungPointers)
{
  start_runtime();
  minor_collection();
  value old = old_block(2);
  Begin_roots1(old);
  value y1 = young_int_box(11), y2 = young_int_box(22);
  value young = alloc(1, 0);
  Field(young, 0) = Val_int(0);
  struct {
    value *field;
    value v;
    size_t entries_after;
  } stores[] = {
    {&Field(old, 0), y1, 1},              // integer replaced by a young pointer
    {&Field(old, 0), y2, 1},              // young by young: already listed
    {&Field(old, 0), Val_int(3), 1},      // young by integer
    {&Field(old, 0), y2, 2},              // listed again, harmlessly
    {&Field(old, 1), Val_unit, 2},        // an atom is not young
    {&Field(young, 0), y1, 2},            // stores into young blocks cost nothing
  };
  for (auto s : stores) {
    modify(s.field, s.v);
    EXPECT_EQ(ref_entries(), s.entries_after);
  }
  value fresh = alloc_shr(1, 0);
  initialize(&Field(fresh, 0), y1);
  EXPECT_EQ(ref_entries(), 3u);
  Begin_roots1(fresh);
  minor_collection();
  EXPECT_EQ(ref_entries(), 0u);
  EXPECT_TRUE(Is_in_heap(Field(old, 0)));
  EXPECT_EQ(Field(Field(old, 0), 0), Val_int(22));
  EXPECT_EQ(Field(Field(fresh, 0), 0), Val_int(11));
  End_roots();
  End_roots();
}

// While marking, a young value stored over a major block darkens the block
// (the cycle keeps what was reachable when it began) and lists the field; a
// young value over that one does neither again.
TEST(MinorHeap, WriteBarrierWhileMarkingDarkensWhatAYoungValueOverwrites)
{
  start_runtime();
  value target = old_block(1);
  value holder = old_block(1);
  Begin_roots1(holder);
  modify(&Field(holder, 0), target);
  gc_full_major(Val_unit);  // ends with a new cycle: the holder is gray
  ASSERT_EQ(gc_phase, Phase_mark);
  ASSERT_EQ(Color_val(target), Color_white);
  size_t before = ref_entries();
  modify(&Field(holder, 0), young_int_box(1));
  EXPECT_EQ(Color_val(target), Color_gray);
  EXPECT_EQ(ref_entries(), before + 1);
  modify(&Field(holder, 0), young_int_box(2));
  EXPECT_EQ(ref_entries(), before + 1);
  minor_collection();
  EXPECT_EQ(Field(Field(holder, 0), 0), Val_int(2));
  End_roots();
}

// With the default minor heap the ref table has 4096 regular entries and 256
// in reserve; each growth adds 1024 entries, and the reserve never shrinks.
TEST(MinorHeap, RefTableThresholdThenGrowth)
{
  start_runtime();
  ASSERT_EQ(minor_heap_size, 131072u);
  minor_collection();
  value old = old_block(6500);
  Begin_roots1(old);
  value young = young_int_box(9);
  something_to_do = 0;
  size_t next = 0;
  // Stores young into the next `count` fields of old; returns the messages.
  auto store = [&](size_t count) {
    return collector_messages([&] {
      for (size_t i = 0; i < count; i++, next++) modify(&Field(old, next), young);
    });
  };
  EXPECT_EQ(store(4095), "");
  EXPECT_EQ(store(1), "ref_table threshold crossed\n");
  EXPECT_TRUE(something_to_do && force_major_slice);
  EXPECT_EQ(store(255), "");
  EXPECT_EQ(store(1), "Growing ref_table to 21k\n");
  EXPECT_EQ(store(1023), "");
  EXPECT_EQ(store(1), "Growing ref_table to 25k\n");
  EXPECT_EQ(ref_entries(), next);

  minor_collection();
  EXPECT_FALSE(force_major_slice);
  for (size_t i = 0; i < next; i++) ASSERT_EQ(Field(old, i), Field(old, 0)) << i;
  EXPECT_EQ(Field(Field(old, 0), 0), Val_int(9));

  young = young_int_box(10);
  next = 0;
  EXPECT_EQ(store(4096), "ref_table threshold crossed\n");
  EXPECT_EQ(store(2303), "");
  EXPECT_EQ(store(1), "Growing ref_table to 29k\n");
  minor_collection();
  EXPECT_EQ(Field(Field(old, 6399), 0), Val_int(10));
  End_roots();
  something_to_do = 0;
}

TEST(MinorHeap, StringsAndArraysGoToTheMajorHeapAbove256Words)
{
  start_runtime();
  struct {
    mlsize_t len;
    bool young;
  } strings[] = {{1019, true}, {1023, true}, {1024, false}};
  for (auto s : strings) {
    value v = alloc_string(s.len);
    EXPECT_EQ(Is_young(v), s.young) << s.len;
    EXPECT_EQ(string_length(v), s.len);
  }
  for (size_t n : {255, 256}) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < n; i++) texts.push_back(std::to_string(i));
    std::vector<const char *> p;
    for (auto &t : texts) p.push_back(t.c_str());
    p.push_back(nullptr);
    value a = copy_string_array(p.data());
    EXPECT_EQ(Is_young(a), n == 255);
    ASSERT_EQ(Size_val(a), n);
    for (size_t i = 0; i < n; i++) ASSERT_EQ(string_of(Field(a, i)), texts[i]);
  }
  const char *none[] = {nullptr};
  char *top = young_ptr;
  EXPECT_EQ(copy_string_array(none), Atom(0));
  EXPECT_EQ(young_ptr, top);
}

// 5000 elements do not fit the 4096-word argument stack, where the results
// wait: it grows first. The strings are long enough to fill the minor heap
// several times, so the waiting results are moved by collections.
TEST(MinorHeap, ArrayLargerThanTheArgumentStack)
{
  start_runtime();
  std::vector<std::string> texts;
  for (int i = 0; i < 5000; i++)
    texts.push_back(std::string(100, 'a' + i % 26) + std::to_string(i));
  std::vector<const char *> p;
  for (auto &t : texts) p.push_back(t.c_str());
  p.push_back(nullptr);
  size_t collections = stat_minor_collections;
  ptrdiff_t depth = arg_stack_high - extern_asp;
  value a = copy_string_array(p.data());
  EXPECT_GT(stat_minor_collections, collections);
  EXPECT_GE(arg_stack_high - arg_stack_low, 8192);
  EXPECT_EQ(arg_stack_high - extern_asp, depth);
  ASSERT_EQ(Size_val(a), 5000u);
  for (int i = 0; i < 5000; i++) ASSERT_EQ(string_of(Field(a, i)), texts[i]);
}

// A write one word past a young block lands on the next block's header; the
// heap checker sees that the blocks no longer tile the minor heap.
TEST(MinorHeap, HeapCheckSeesAWritePastAYoungBlock)
{
  start_runtime();
  gc_minor(Val_unit);
  value first = alloc(2, 0);
  Field(first, 0) = Field(first, 1) = Val_int(0);
  value second = young_int_box(7);
  ASSERT_EQ(heap_check(), 0);
  header_t saved = Hd_val(second);
  (&Field(first, 0))[2] = 0x78787878;  // "xxxx" over the header after first's fields
  testing::internal::CaptureStderr();
  EXPECT_GT(heap_check(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("blocks overrun the minor heap"),
            std::string::npos);
  Hd_val(second) = saved;
  EXPECT_EQ(heap_check(), 0);
}
