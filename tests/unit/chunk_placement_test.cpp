// Heap chunks that the allocator places below heap_start or in the hole
// between two chunks. The arena hands out its lowest free region first, so
// the test reserves the low regions with spacers before the run-time starts,
// and frees one just before the heap must grow: the next 16 MB chunk (the
// largest, which the allocator serves from a region of its own) lands there.
// Each step needs the chunks placed by the steps before it, so the whole
// story is one test.
#include <gtest/gtest.h>

#include <vector>

#include "arena.h"
#include "freelist.h"
#include "heap_check.h"
#include "major_gc.h"
#include "runtime_fixture.h"
#include "vesk/prims.h"

namespace {

// Bigger than a chunk, so that each spacer takes a region of its own.
const size_t spacer_bytes = 20 << 20;

std::vector<void *> spacers;

// Starts the run-time above `count` spacers, in increasing address order.
void start_above_spacers(int count)
{
  arena_init(0);
  for (int i = 0; i < count; i++) spacers.push_back(arena_malloc(spacer_bytes));
  start_runtime();
  for (int i = 0; i < count; i++)
    ASSERT_LT((char *)spacers[i], i + 1 < count ? (char *)spacers[i + 1] : heap_start);
}

// Makes every later chunk the largest one, so that the allocator takes it
// from a region of its own.
void use_largest_chunks()
{
  value control = gc_get(Val_unit);
  Field(control, 1) = Val_int(Max_chunk_bytes / 4);  // in words
  gc_set(control);
  ASSERT_EQ(major_heap_increment, Max_chunk_bytes);
}

std::vector<char *> chunk_chain()
{
  std::vector<char *> chain;
  for (char *c = heap_start; c != nullptr; c = Chunk_ptr(Chunk_next(c))) chain.push_back(c);
  return chain;
}

bool page_registered(const char *p)
{
  return page_table[(p - heap_start) >> Page_log] == 1;
}

// A string block filling `size` words: its contents do not matter to the
// collector.
value filler(mlsize_t size)
{
  value s = alloc_shr(size, String_tag);
  memset(Ptr_val(s), 0, size * 4);
  return s;
}

// Takes every free block whole, leaving the free list empty.
void empty_the_free_list()
{
  while (Next_free(fl_head) != 0) {
    mlsize_t largest = 0;
    for (value b = Next_free(fl_head); b != 0; b = Next_free(b))
      if (Size_val(b) > largest) largest = Size_val(b);
    filler(largest);
  }
}

}  // namespace

TEST(ChunkPlacement, ChunksBelowHeapStartAndBetweenChunks)
{
  start_above_spacers(3);
  use_largest_chunks();
  value live = alloc_shr(3, 0);
  for (int i = 0; i < 3; i++) Field(live, i) = Val_int(i);
  Begin_roots1(live);

  // A chunk that arrives below the sweep pointer while the free list is
  // empty must become the sweeper's insertion point; otherwise the blocks
  // swept after it are linked in front of it and the list loses its address
  // order. Finish the cycle in progress, then mark the next one: every
  // filler is garbage, and the sweep starts at the first chunk with nothing
  // free.
  char *first_chunk = heap_start;
  empty_the_free_list();
  finish_major_cycle();
  mark_slice(2147483647L);
  ASSERT_EQ(gc_phase, Phase_sweep);
  ASSERT_EQ(Next_free(fl_head), 0u);
  arena_free(spacers[2]);
  value behind_sweep = filler(10);
  char *swept_later = heap_start;
  ASSERT_LT(swept_later, first_chunk) << "the new chunk did not land below heap_start";
  EXPECT_EQ(Color_val(behind_sweep), Color_white);
  sweep_slice(2147483647L);
  EXPECT_EQ(heap_check(), 0);
  gc_full_major(Val_unit);

  // Below heap_start: the table grows at the front by the distance in
  // pages, and the entries of the chunks above move with it.
  size_t table_before = page_table_size;
  arena_free(spacers[0]);
  empty_the_free_list();
  value low = filler(10);
  char *low_chunk = heap_start;
  ASSERT_LT(low_chunk, swept_later) << "the new chunk did not land below heap_start";
  EXPECT_EQ(page_table_size, table_before + ((swept_later - low_chunk) >> Page_log));
  EXPECT_TRUE(Is_in_heap(low) && Is_in_heap(live) && Is_in_heap(behind_sweep));
  EXPECT_TRUE(page_registered(low_chunk) && page_registered(low_chunk + Max_chunk_bytes - 1));
  EXPECT_FALSE(page_registered(low_chunk + Max_chunk_bytes));
  EXPECT_TRUE(page_registered(swept_later) && page_registered(first_chunk));
  EXPECT_EQ(chunk_chain(), (std::vector<char *>{low_chunk, swept_later, first_chunk}));

  // In the hole between two chunks: no new entries, linked in address order.
  table_before = page_table_size;
  arena_free(spacers[1]);
  empty_the_free_list();
  value middle = filler(10);
  ASSERT_TRUE(Ptr_val(middle) > (value *)low_chunk && Ptr_val(middle) < (value *)swept_later)
      << "the new chunk did not land between two others";
  EXPECT_EQ(page_table_size, table_before);
  std::vector<char *> chain = chunk_chain();
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_TRUE(chain[0] == low_chunk && chain[2] == swept_later && chain[3] == first_chunk);
  EXPECT_TRUE(Is_in_heap(middle));
  EXPECT_EQ(gc_stat_field(6), 4);
  EXPECT_EQ(heap_check(), 0);

  // The collector walks all four chunks: what is unreachable goes, the rest
  // stays.
  gc_full_major(Val_unit);
  EXPECT_EQ(Field(live, 2), Val_int(2));
  EXPECT_EQ(gc_stat_field(8), 1);
  End_roots();
}
