/* Major-heap allocation, finalised blocks, the collector's pacing inputs and
 * the C-heap wrappers on the arena. */
#include "vesk/memory.h"

#include <stdint.h>

#include "arena.h"
#include "freelist.h"
#include "major_alloc.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "stacks.h"
#include "vesk/fail.h"
#include "vesk/misc.h"

// Serves major-heap blocks and turns allocation into pressure on the collector. Blocks come from
// allocate_in_major_heap, and allocate_from_new_chunk grows the heap. Both alloc_shr and
// adjust_gc_speed only request a slice, through urge_major_slice. Finalised blocks carry a table
// index in field 0, which call_final_routine later looks up.
volatile int something_to_do = 0;
int force_major_slice = 0;
value global_data = Val_int(0);

void urge_major_slice(void)
{
  force_major_slice = 1;
  request_poll();
}

value *allocate_from_new_chunk(mlsize_t size)
{
  value block = expand_heap(size);
  if (block == 0) raise_out_of_memory();
  // The chunk arrives as one free block large enough for size, so once it is on the free list the
  // search below must succeed.
  fl_add_block(block);
  value *hp = fl_allocate(size);
  vesk_assert(hp != nullptr);
  return hp;
}

value alloc_shr(mlsize_t size, tag_t tag)
{
  value block = allocate_in_major_heap(size, tag, black_allocation_start());
  // The limit is in words: a 32768-byte minor heap gives 8192, its own size in 4-byte words.
  if (allocated_words > minor_heap_size / 4) urge_major_slice();
  return block;
}

/* Finalisation routines, by index: a value never holds a host function
 * pointer. The table is small; routines are registered once at start-up by
 * the primitives that need them. */
enum { Max_final_routines = 64 };
static final_fun final_routines[Max_final_routines];
static int final_routine_count;

int register_final_routine(final_fun routine)
{
  // Registering a routine twice yields the same index.
  for (int i = 0; i < final_routine_count; i++)
    if (final_routines[i] == routine) return i;
  if (final_routine_count == Max_final_routines)
    fatal_error("Fatal error: too many finalisation routines.\n");
  final_routines[final_routine_count] = routine;
  return final_routine_count++;
}

void call_final_routine(value block)
{
  uint32_t index = Field(block, 0);
  // The unsigned comparison also rejects negative indices; an unknown index runs nothing.
  if (index < (uint32_t)final_routine_count) final_routines[index](block);
}

value alloc_final(mlsize_t size, int routine, mlsize_t mem, mlsize_t max)
{
  value block = alloc_shr(size, Final_tag);
  // Only field 0 is set here; the caller must fill the rest.
  Field(block, 0) = (value)routine;
  adjust_gc_speed(mem, max);
  return block;
}

void adjust_gc_speed(mlsize_t mem, mlsize_t max)
{
  if (max == 0) max = 1;
  if (mem > max) mem = max;
  // Adds the fraction mem/max of the heap size: 1 of 4 with an 8 MB heap adds 2 MB. Integer
  // division would give 0.
  extra_heap_memory += (size_t)((long double)mem / max * stat_heap_size);
  if (extra_heap_memory > stat_heap_size) extra_heap_memory = stat_heap_size;
  if (extra_heap_memory > minor_heap_size / 8) urge_major_slice();
}

/* C-heap memory */

void *stat_alloc(size_t n)
{
  void *p = arena_malloc(n);
  if (p == nullptr) raise_out_of_memory();
  return p;
}

void *stat_resize(void *p, size_t n)
{
  void *q = arena_realloc(p, n);
  if (q == nullptr) raise_out_of_memory();
  return q;
}

void stat_free(void *p)
{
  arena_free(p);
}

void *aligned_malloc(size_t len, size_t offset, void **raw)
{
  char *mem = (char *)arena_malloc(len + Page_size);
  if (mem == nullptr) return nullptr;
  *raw = mem;
  // Makes result + offset, not the result, page-aligned. With 4096-byte pages, mem 0x1010 and
  // offset 8 give 0x1000, then 0x1ff8. The extra page leaves room for len; *raw keeps the start of
  // the allocation.
  uintptr_t aligned = (((uintptr_t)mem + offset) & ~(uintptr_t)(Page_size - 1));
  return (char *)(aligned - offset + Page_size);
}
