// Heap control: the normalisation of the settings, gc_get and gc_set with
// their messages, and the collection primitives. The start-up side of the
// normalisation (word counts from VESKRUNPARAM) is checked by the start-up
// cases of tests/loader.
#include <gtest/gtest.h>

#include "gc_ctrl.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "runtime_fixture.h"
#include "vesk/prims.h"

namespace {

// A control record in the major heap: with the minor heap empty, a change
// of its size then needs no collection, whose messages would mix with those
// of gc_set.
value control_record(int minor_words, int increment_words, int percent, bool verbose)
{
  value r = alloc_shr(4, 0);
  Field(r, 0) = Val_int(minor_words);
  Field(r, 1) = Val_int(increment_words);
  Field(r, 2) = Val_int(percent);
  Field(r, 3) = Val_bool(verbose);
  return r;
}

}  // namespace

TEST(HeapControl, Normalisation)
{
  struct {
    uint32_t (*norm)(uint32_t);
    uint32_t n, normalised;
  } cases[] = {
    {[](uint32_t n) { return norm_pfree((int32_t)n); }, 0, 1},
    {[](uint32_t n) { return norm_pfree((int32_t)n); }, (uint32_t)-5, 1},
    {[](uint32_t n) { return norm_pfree((int32_t)n); }, 30, 30},
    {norm_heapincr, 0, 2048},
    {norm_heapincr, 1, 4096},
    {norm_heapincr, 4097, 8192},
    {norm_heapincr, 63488, 65536},
    {norm_heapincr, 253952, 253952},
    {norm_heapincr, 16777216, 16777216},
    {norm_heapincr, 16777217, 16777216},
    {norm_heapincr, 0xFFFFF001u, 2048},  // rounding up wraps to 0
    {[](uint32_t n) { return norm_minsize((int32_t)n); }, 0, 4096},
    {[](uint32_t n) { return norm_minsize((int32_t)n); }, 4095, 4096},
    {[](uint32_t n) { return norm_minsize((int32_t)n); }, 4097, 4097},
    {[](uint32_t n) { return norm_minsize((int32_t)n); }, (uint32_t)-8, 4096},
    {[](uint32_t n) { return norm_minsize((int32_t)n); }, 268435456, 268435456},
    {[](uint32_t n) { return norm_minsize((int32_t)n); }, 268435457, 268435456},
  };
  for (auto c : cases) EXPECT_EQ(c.norm(c.n), c.normalised) << c.n;
}

TEST(HeapControl, GetReportsTheNormalisedStartUpSettings)
{
  start_runtime();
  value r = gc_get(Val_unit);
  EXPECT_EQ(Field(r, 0), Val_int(32768));
  EXPECT_EQ(Field(r, 1), Val_int(65536));  // 63488 words, rounded up to pages of words
  EXPECT_EQ(Field(r, 2), Val_int(30));
  EXPECT_EQ(Field(r, 3), Val_false);
}

// Through gc_set the sizes are byte counts (words times 4), compared with
// the current settings before they are normalised; the verbose flag is set
// first, so it governs the messages of the same call.
TEST(HeapControl, SetNormalisesAndReportsEachChange)
{
  start_runtime();
  struct {
    int minor_words, increment_words, percent;
    bool verbose;
    const char *messages;
    size_t minor_bytes, increment_bytes;
    uint32_t percent_free;
  } steps[] = {
    {32768, 65536, 30, true, "", 131072, 262144, 30},
    {32768, 63488, 30, true, "New heap increment size: 248k\n", 131072, 253952, 30},
    {32768, 63488, 0, true, "New space overhead: 1%\n", 131072, 253952, 1},
    {32768, 63488, -3, true, "", 131072, 253952, 1},
    {0, 63488, 1, true, "New minor heap size: 4k\n", 4096, 253952, 1},
    {1024, 63488, 1, true, "", 4096, 253952, 1},
    {1000, 0, 1, true, "New heap increment size: 2k\nNew minor heap size: 4k\n", 4096, 2048, 1},
    {2000, 1, 50, false, "", 8000, 4096, 50},
    {32768, 65536, 30, false, "", 131072, 262144, 30},
  };
  for (auto s : steps) {
    value record = control_record(s.minor_words, s.increment_words, s.percent, s.verbose);
    std::string messages;
    Begin_roots1(record);
    minor_collection();
    messages = collector_messages([&] {
      gc_set(record);
      EXPECT_EQ(verb_gc, s.verbose);
    });
    End_roots();
    EXPECT_EQ(messages, s.messages) << s.minor_words << " " << s.increment_words;
    EXPECT_EQ(minor_heap_size, s.minor_bytes);
    EXPECT_EQ((size_t)(young_end - young_start), s.minor_bytes);
    EXPECT_EQ(major_heap_increment, s.increment_bytes);
    EXPECT_EQ(percent_free, s.percent_free);
  }
  std::string messages = collector_messages([] { gc_set(gc_get(Val_unit)); });
  EXPECT_EQ(messages, "");
  EXPECT_EQ(minor_heap_size, 131072u);
}

TEST(HeapControl, NewMinorHeapPromotesWhatTheOldOneHolds)
{
  start_runtime();
  value young = alloc(2, 0);
  Field(young, 0) = Val_int(1);
  Field(young, 1) = copy_string("moved");
  Begin_roots1(young);
  gc_set(control_record(8192, 65536, 30, false));
  EXPECT_EQ(minor_heap_size, 32768u);
  EXPECT_TRUE(Is_in_heap(young) && Is_in_heap(Field(young, 1)));
  EXPECT_EQ(string_of(Field(young, 1)), "moved");
  gc_set(control_record(32768, 65536, 30, false));
  End_roots();
}

TEST(HeapControl, CollectionPrimitives)
{
  start_runtime();
  size_t minors = stat_minor_collections, majors = stat_major_collections;
  gc_minor(Val_unit);
  EXPECT_EQ(stat_minor_collections, minors + 1);
  EXPECT_EQ(young_ptr, young_start);
  // gc_major completes the cycle in progress (the minor collection's slice
  // may complete one too); a new cycle's marking follows at once.
  gc_major(Val_unit);
  EXPECT_EQ(stat_minor_collections, minors + 2);
  EXPECT_GE(stat_major_collections, majors + 1);
  EXPECT_LE(stat_major_collections, majors + 2);
  EXPECT_EQ(gc_phase, Phase_mark);
  majors = stat_major_collections;
  gc_full_major(Val_unit);
  EXPECT_GE(stat_major_collections, majors + 2);
  EXPECT_LE(stat_major_collections, majors + 3);
  EXPECT_EQ(gc_stat_field(4), (long)stat_major_collections);
}
