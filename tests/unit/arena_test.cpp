// The arena below 4 GB, with a run-time started in a 64 MB arena so that it
// can be exhausted: every address handed out lies in it, a full arena makes
// the allocator return null rather than take other memory, and that becomes
// the out-of-memory exception (fatal only while a minor collection
// promotes). Each exhaustion runs in a child process, which leaves the
// arena of the test program as it was.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

#include "arena.h"
#include "heap_check.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "runtime_fixture.h"
#include "stacks.h"
#include "vesk/prims.h"

namespace {

const size_t arena_bytes = 64 << 20;

void start_in_small_arena()
{
  setenv("VESK_ARENA_MB", "64", 1);
  start_runtime();
}

bool usable(const void *p, size_t n)
{
  return arena_contains(p) && arena_contains((const char *)p + n - 1) &&
         (uintptr_t)p + n <= (uintptr_t)1 << 32;
}

// Checks, then exits with 0 when every check held (in a child process).
#define CHILD_CHECK(e) \
  if (!(e)) {                                                 \
    fprintf(stderr, "failed: %s at line %d\n", #e, __LINE__); \
    exit(1);                                                  \
  }

void fill_arena_with_requests_of(size_t n)
{
  std::vector<void *> taken;
  for (void *p; (p = arena_malloc(n)) != nullptr;) {
    CHILD_CHECK(usable(p, n));
    taken.push_back(p);
  }
  CHILD_CHECK(taken.size() * n <= arena_bytes);
  for (void *p : taken) arena_free(p);
  void *again = arena_malloc(n);
  CHILD_CHECK(again != nullptr);
  arena_free(again);
}

void exhaust_with_stat_alloc()
{
  void *kept = stat_alloc(100);
  memset(kept, 7, 100);
  value exn = 0;
  CHILD_CHECK(raises([&] { kept = stat_resize(kept, arena_bytes); }, &exn));
  CHILD_CHECK(exn == Atom(Out_of_memory_exn) && ((char *)kept)[99] == 7);
  size_t taken = 0;
  exn = 0;
  CHILD_CHECK(raises([&] { for (;; taken++) CHILD_CHECK(usable(stat_alloc(1 << 20), 1 << 20)); }, &exn));
  CHILD_CHECK(exn == Atom(Out_of_memory_exn) && taken > 0 && taken < 64);
  exit(0);
}

void exhaust_with_alloc_shr()
{
  value exn = 0;
  size_t blocks = 0;
  CHILD_CHECK(raises([&] {
    for (;; blocks++) memset(Ptr_val(alloc_shr(1 << 20, String_tag)), 0, 4 << 20);
  }, &exn));
  CHILD_CHECK(exn == Atom(Out_of_memory_exn) && blocks > 0 && blocks < 16);
  for (char *c = heap_start; c != nullptr; c = Chunk_ptr(Chunk_next(c)))
    CHILD_CHECK(usable(c - Chunk_head_bytes, Chunk_size(c) + Chunk_head_bytes));
  CHILD_CHECK(heap_check() == 0);
  gc_full_major(Val_unit);  // the blocks were never reachable
  CHILD_CHECK(raises([&] { alloc_shr(1 << 20, String_tag); }) == false);
  exit(0);
}

// gc_set asks for a minor heap the arena cannot hold: the old one is emptied
// first, stays in use, and the changes made before the request remain.
void minor_heap_too_large_for_the_arena()
{
  value young = alloc(1, 0);
  Field(young, 0) = Val_int(5);
  value control = gc_get(Val_unit);
  Begin_roots2(young, control);
  Field(control, 0) = Val_int(64 << 20);  // words: 256 MB
  Field(control, 2) = Val_int(77);
  value exn = 0;
  char *area = young_start;
  CHILD_CHECK(raises([&] { gc_set(control); }, &exn));
  CHILD_CHECK(exn == Atom(Out_of_memory_exn));
  CHILD_CHECK(percent_free == 77 && young_start == area && minor_heap_size == 131072);
  CHILD_CHECK(Is_in_heap(young) && Field(young, 0) == Val_int(5));
  End_roots();
  alloc(10, 0);
  exit(0);
}

// Promotion cannot fail softly: the minor collection has no caller to hand
// the exception to.
void promote_until_the_arena_is_full()
{
  heap_check_enabled = 0;  // walking the whole heap at every collection is too slow here
  value list = Val_emptylist;
  Begin_roots1(list);
  for (;;) {
    value cell = alloc(2, 1);
    Field(cell, 0) = Val_int(0);
    Field(cell, 1) = list;
    list = cell;
  }
  End_roots();
}

}  // namespace

TEST(Arena, EveryAddressLiesInTheArenaBelowFourGigabytes)
{
  start_in_small_arena();
  EXPECT_TRUE(usable(young_start, minor_heap_size));
  EXPECT_TRUE(usable(heap_start, stat_heap_size));
  EXPECT_TRUE(usable(page_table, page_table_size));
  EXPECT_TRUE(usable(ref_table, sizeof(value *)));
  EXPECT_TRUE(usable(first_atoms, 256 * sizeof(header_t)));
  EXPECT_TRUE(usable(arg_stack_low, (arg_stack_high - arg_stack_low) * sizeof(value)));
  EXPECT_TRUE(usable(ret_stack_low, (ret_stack_high - ret_stack_low) * sizeof(value)));
  for (size_t n : {1, 100, 5000, 300000, 20000000}) {
    void *p = stat_alloc(n);
    EXPECT_TRUE(usable(p, n)) << n;
    stat_free(p);
  }
}

TEST(Arena, FullArenaMakesTheAllocatorReturnNull)
{
  start_in_small_arena();
  // Small, page, large and huge requests: each kind is served differently.
  for (size_t n : {16, 4096, 1 << 20, 17 << 20}) {
    EXPECT_EXIT((fill_arena_with_requests_of(n), exit(0)), testing::ExitedWithCode(0), "") << n;
  }
}

TEST(Arena, ExhaustionRaisesOutOfMemory)
{
  start_in_small_arena();
  EXPECT_EXIT(exhaust_with_stat_alloc(), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(exhaust_with_alloc_shr(), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(minor_heap_too_large_for_the_arena(), testing::ExitedWithCode(0), "");
}

TEST(Arena, ExhaustionWhilePromotingIsFatal)
{
  start_in_small_arena();
  EXPECT_EXIT(promote_until_the_arena_is_full(), testing::ExitedWithCode(2),
              "Fatal error: out of memory\\.");
}
