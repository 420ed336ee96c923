// The major heap: the free list's allocation and merging cases, complete
// collections, the snapshot kept by the write barrier while marking,
// finalisation and the pacing charge of outside memory, marking in slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "freelist.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "runtime_fixture.h"
#include "vesk/prims.h"

namespace {

// A free list of its own over a scratch buffer, in place of the heap's list
// while it lives. Blocks are placed by word index in the buffer.
struct scratch_free_list {
  value saved_link = Next_free(fl_head), saved_prev = fl_prev, saved_last = fl_last,
        saved_merge = fl_merge;
  value *words = (value *)stat_alloc(64 * sizeof(value));

  scratch_free_list()
  {
    memset(words, 0xAB, 64 * sizeof(value));
    Next_free(fl_head) = 0;
    fl_prev = fl_merge = fl_head;
  }
  ~scratch_free_list()
  {
    Next_free(fl_head) = saved_link;
    fl_prev = saved_prev;
    fl_last = saved_last;
    fl_merge = saved_merge;
    stat_free(words);
  }
  value block(size_t at, mlsize_t size, color_t color)
  {
    words[at] = Make_header(size, color, 0);
    return Val_ptr(&words[at + 1]);
  }
  // A blue block linked at the end of the list.
  value free_block(size_t at, mlsize_t size)
  {
    value b = block(at, size, Color_blue);
    value last = fl_head;
    while (Next_free(last) != 0) last = Next_free(last);
    Next_free(last) = b;
    Next_free(b) = 0;
    return b;
  }
  std::vector<value> list() const
  {
    std::vector<value> blocks;
    for (value b = Next_free(fl_head); b != 0; b = Next_free(b)) blocks.push_back(b);
    return blocks;
  }
};

int finalised;
void count_finalisation(value block)
{
  finalised++;
}

// A major block whose fields are the given values.
value old_tuple(std::initializer_list<value> fields)
{
  value b = alloc_shr((mlsize_t)fields.size(), 0);
  mlsize_t i = 0;
  for (value v : fields) initialize(&Field(b, i++), v);
  return b;
}

}  // namespace

TEST(FreeList, AllocationTakesWholeBlocksLeavesFragmentsOrSplits)
{
  start_runtime();
  struct {
    mlsize_t request;
    int header_at;         // word index of the block handed out, -1 for none
    int left_size;         // size of the block left on the list, -1 for none
  } cases[] = {
    {10, 0, -1},   // exact fit: header and fields reused
    {9, 1, -1},    // one field smaller: unlinked, its header a fragment
    {8, 2, 1},     // two smaller: carved from the end, the rest stays listed
    {3, 7, 6},
    {11, -1, 10},  // too big: nothing
  };
  for (auto c : cases) {
    scratch_free_list fl;
    value b = fl.free_block(0, 10);
    value *hp = fl_allocate(c.request);
    EXPECT_EQ(hp, c.header_at < 0 ? nullptr : &fl.words[c.header_at]) << c.request;
    if (c.left_size < 0) {
      EXPECT_TRUE(fl.list().empty()) << c.request;
    } else {
      EXPECT_EQ(fl.list(), std::vector<value>{b}) << c.request;
      EXPECT_EQ(Hd_val(b), Make_header(c.left_size, Color_blue, 0)) << c.request;
    }
    if (c.header_at == 1) {
      EXPECT_EQ(fl.words[0], Make_header(0, Color_white, 0));
    }
  }
}

// Next fit: a search starts after the block where the previous one ended
// and wraps around to the head of the list.
TEST(FreeList, SearchResumesWhereThePreviousOneEnded)
{
  start_runtime();
  scratch_free_list fl;
  value a = fl.free_block(0, 8);
  value b = fl.free_block(10, 20);
  EXPECT_EQ(fl_allocate(10), &fl.words[11 + 9]);  // a is too small: from b's end
  EXPECT_EQ(fl_prev, a);
  EXPECT_EQ(fl_allocate(2), &fl.words[11 + 6]);   // a would fit, but the search starts at b
  EXPECT_EQ(fl_allocate(9), nullptr);             // neither fits; fl_last is the end
  EXPECT_EQ(fl_last, b);
  EXPECT_EQ(fl_allocate(8), &fl.words[0]);        // wraps to a: exact fit
  EXPECT_EQ(fl.list(), std::vector<value>{b});
}

TEST(FreeList, SweptBlocksMergeWithFreeNeighbours)
{
  start_runtime();
  {
    // free 3 | dead 2 | free 4 | live: one free block of 11 fields.
    scratch_free_list fl;
    value left = fl.free_block(0, 3);
    value dead = fl.block(4, 2, Color_white);
    value right = fl.free_block(7, 4);
    fl.block(12, 1, Color_black);
    fl_merge = left;
    fl_prev = right;
    EXPECT_EQ(fl_merge_block(dead), &fl.words[12]);
    EXPECT_EQ(fl.list(), std::vector<value>{left});
    EXPECT_EQ(Hd_val(left), Make_header(11, Color_blue, 0));
    EXPECT_EQ(fl_prev, left);
  }
  {
    // live | dead 2 | live: the dead block joins the list after fl_merge.
    scratch_free_list fl;
    value far = fl.free_block(20, 5);
    fl.block(0, 1, Color_black);
    value dead = fl.block(2, 2, Color_white);
    fl.block(5, 1, Color_black);
    EXPECT_EQ(fl_merge_block(dead), &fl.words[5]);
    EXPECT_EQ(fl.list(), (std::vector<value>{dead, far}));
    EXPECT_EQ(Color_val(dead), Color_blue);
    EXPECT_EQ(fl_merge, dead);
  }
  {
    // live | fragment | live: the word stays a fragment.
    scratch_free_list fl;
    fl.block(0, 1, Color_black);
    value fragment = fl.block(2, 0, Color_white);
    fl.block(3, 1, Color_black);
    EXPECT_EQ(fl_merge_block(fragment), &fl.words[3]);
    EXPECT_TRUE(fl.list().empty());
    EXPECT_EQ(fl.words[2], Make_header(0, Color_white, 0));
  }
}

// The first chunk (the default increment, 65536 words) is registered in a
// page table four times its size; the largest block takes a chunk of
// exactly the largest size.
TEST(MajorHeap, FirstChunkAndTheLargestBlock)
{
  start_runtime();
  char *first = heap_start;
  ASSERT_EQ(Chunk_size(first), 262144u);
  if (Chunk_next(first) == 0) {  // no test before this one grew the heap
    EXPECT_EQ(page_table_size, 256u);
    for (size_t i = 0; i < 256; i++) EXPECT_EQ(page_table[i], i < 64 ? 1 : 0) << i;
  }
  long chunks = gc_stat_field(6);
  value largest = alloc_shr(Max_block_size, String_tag);
  EXPECT_EQ(gc_stat_field(6), chunks + 1);
  char *chunk = (char *)Hp_val(largest);
  EXPECT_EQ(Chunk_size(chunk), Max_chunk_bytes);
  EXPECT_TRUE(Is_in_heap(largest) && Is_in_heap(Val_ptr(chunk + Max_chunk_bytes - 4)));
  memset(Ptr_val(largest), 0, Max_block_size * 4);
}

// After gc_full_major only what the roots reach is left, and the walk of
// gc_stat accounts for every word of the heap.
TEST(MajorHeap, FullMajorFreesEverythingUnreachable)
{
  start_runtime();
  value live = Val_emptylist;
  Begin_roots1(live);
  for (int i = 0; i < 10; i++) {
    value cell = alloc(2, 1);
    Field(cell, 0) = Val_int(i);
    Field(cell, 1) = live;
    live = cell;
  }
  value text = alloc_string(2000);  // a major block, 502 words
  memset(String_val(text), 'x', 2000);
  value root = old_tuple({live, text});
  live = root;
  for (int i = 0; i < 200; i++) {
    value cycle = old_tuple({Val_int(0), Val_int(i)});
    modify(&Field(cycle, 0), cycle);
    value young = alloc(3, 0);
    Field(young, 0) = Field(young, 1) = Field(young, 2) = cycle;
  }
  gc_full_major(Val_unit);
  EXPECT_EQ(gc_stat_field(8), 12);                // the root, ten cells, the string
  EXPECT_EQ(gc_stat_field(7), 3 + 10 * 3 + 502);
  EXPECT_EQ(gc_stat_field(5), (long)(stat_heap_size / 4));
  EXPECT_EQ(gc_stat_field(7) + gc_stat_field(9) + gc_stat_field(12), gc_stat_field(5));
  value cells = Field(live, 0);
  for (int i = 9; i >= 0; i--, cells = Field(cells, 1)) ASSERT_EQ(Field(cells, 0), Val_int(i));
  EXPECT_EQ(cells, Val_emptylist);
  End_roots();
}

// Marking keeps what was reachable when the cycle began: a block moved from
// an unscanned block into an already black one survives, because the store
// that removes it from the unscanned block darkens it.
TEST(MajorHeap, BarrierKeepsBlocksMovedBehindTheMarker)
{
  start_runtime();
  value moved = old_tuple({Val_int(1), Val_int(2)});
  value unscanned = old_tuple({moved});
  value root = old_tuple({unscanned, Val_int(0)});
  Begin_roots1(root);
  gc_full_major(Val_unit);  // ends with a new cycle: the root is gray
  ASSERT_EQ(gc_phase, Phase_mark);
  mark_slice(3);  // the root, and nothing more
  ASSERT_EQ(Color_val(root), Color_black);
  ASSERT_EQ(Color_val(unscanned), Color_gray);
  ASSERT_EQ(Color_val(moved), Color_white);
  modify(&Field(root, 1), moved);
  modify(&Field(unscanned, 0), Val_int(0));
  finish_major_cycle();
  finish_major_cycle();
  EXPECT_EQ(Field(Field(root, 1), 1), Val_int(2));
  EXPECT_NE(Color_val(moved), Color_blue);
  End_roots();
}

namespace {

// A complete tree of pairs, depth levels below its root; the leaves' fields
// are integers.
value old_tree(int depth)
{
  if (depth == 0) return old_tuple({Val_int(0), Val_int(1)});
  return old_tuple({old_tree(depth - 1), old_tree(depth - 1)});
}

// The blocks of a structure built by old_tuple, old_tree and the size-0
// block below, each once.
void blocks_of(value v, std::vector<value> &out)
{
  if (Is_int(v) || !Is_in_heap(v) || std::find(out.begin(), out.end(), v) != out.end()) return;
  out.push_back(v);
  for (mlsize_t i = 0; i < Size_val(v); i++) blocks_of(Field(v, i), out);
}

}  // namespace

// Marking in slices of any budget reaches every block, whatever block the
// budget runs out on: the block a scan would go on with next is left on the
// gray stack then. Shapes: a list (the next cell in the last field), a tree
// (both fields to follow), a block with the same block in two fields, a wide
// block, and a size-0 block (nothing to scan).
TEST(MajorHeap, MarkingInSlicesOfAnyBudgetReachesEveryBlock)
{
  start_runtime();
  value list = Val_int(0);
  for (int i = 0; i < 20; i++) list = old_tuple({Val_int(i), list});
  value shared = old_tuple({Val_int(7)});
  value empty = alloc_shr(1, 0);  // as the interpreter makes one: a fragment behind it
  Hd_val(empty) = With_color_hd(Make_header(0, 0, 0), Color_val(empty));
  Field(empty, 0) = Make_header(0, Color_white, 0);
  value wide = old_tuple({old_tree(1), Val_int(3), old_tuple({shared}), list, old_tree(2)});
  value root = old_tuple({list, old_tree(4), old_tuple({shared, shared}), wide, empty});
  Begin_roots1(root);
  std::vector<value> blocks;
  blocks_of(root, blocks);
  for (long budget = 1; budget <= 12; budget++) {
    gc_full_major(Val_unit);  // ends with a new cycle: the root is gray
    ASSERT_EQ(gc_phase, Phase_mark);
    while (gc_phase == Phase_mark) mark_slice(budget);
    for (value b : blocks) ASSERT_EQ(Color_val(b), Color_black) << "budget " << budget;
  }
  finish_major_cycle();
  std::vector<value> after;
  blocks_of(root, after);
  EXPECT_EQ(after, blocks);
  End_roots();
}

// A finalised block that becomes unreachable while a cycle marks survives
// that cycle; the next one calls its routine, once.
TEST(MajorHeap, FinalisationRoutineRunsOnceWhenTheBlockDies)
{
  start_runtime();
  int routine = register_final_routine(count_finalisation);
  value kept = alloc_final(2, routine, 0, 1);
  value dropped = alloc_final(2, routine, 0, 1);
  value root = old_tuple({kept, dropped});
  Begin_roots1(root);
  gc_full_major(Val_unit);
  finalised = 0;
  modify(&Field(root, 1), Val_int(0));
  finish_major_cycle();
  EXPECT_EQ(finalised, 0);
  finish_major_cycle();
  EXPECT_EQ(finalised, 1);
  gc_full_major(Val_unit);
  gc_full_major(Val_unit);
  EXPECT_EQ(finalised, 1);
  EXPECT_EQ(Field(Field(root, 0), 0), (value)routine);
  End_roots();
}

TEST(MajorHeap, OutsideMemoryIsChargedInProportionUpToTheHeapSize)
{
  start_runtime();
  minor_collection();
  struct {
    mlsize_t mem, max;
    size_t charge;
  } cases[] = {
    {5, 0, stat_heap_size},      // max 0 counts as 1, and mem is limited to it
    {1, 4, stat_heap_size / 4},
    {0, 7, 0},
    {3, 2, stat_heap_size},
  };
  for (auto c : cases) {
    extra_heap_memory = 0;
    force_major_slice = 0;
    adjust_gc_speed(c.mem, c.max);
    EXPECT_EQ(extra_heap_memory, c.charge) << c.mem << "/" << c.max;
    EXPECT_EQ(force_major_slice, (int)(c.charge > minor_heap_size / 8)) << c.mem << "/" << c.max;
  }
  adjust_gc_speed(1, 1);
  adjust_gc_speed(1, 1);
  EXPECT_EQ(extra_heap_memory, stat_heap_size);
  minor_collection();
  EXPECT_EQ(extra_heap_memory, 0u);
  EXPECT_EQ(force_major_slice, 0);
  something_to_do = 0;
}
