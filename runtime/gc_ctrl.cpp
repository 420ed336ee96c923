/* Heap control: start-up, statistics and settings (see gc_ctrl.h). */
#include "gc_ctrl.h"

#include <stdlib.h>

#include "freelist.h"
#include "heap_check.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "roots.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

// Sets up both heaps from the start-up settings and serves the primitives that report, change and
// force collection. Settings pass through the three normalising functions before they are stored.
// Start-up normalises word counts and then multiplies by 4, while gc_set converts to bytes first,
// so the same limits apply to different units. gc_get builds its record in the field order that
// gc_set reads back.
uint32_t norm_pfree(int32_t n)
{
  return n > 0 ? (uint32_t)n : 1;
}

// Rounds up to whole pages, so the lower bound is met only when the rounding gives 0. Default
// start-up: 63488 words become 65536, which init_gc turns into 262144 bytes.
uint32_t norm_heapincr(uint32_t n)
{
  n = (n + Page_size - 1) & ~(uint32_t)(Page_size - 1);
  if (n <= 2047) n = 2048;
  if (n > Max_chunk_bytes) n = Max_chunk_bytes;
  return n;
}

uint32_t norm_minsize(int32_t n)
{
  if (n <= 4095) return 4096;
  if (n > 268435456) return 268435456u;
  return (uint32_t)n;
}

void init_gc(int32_t minor_words, uint32_t increment_words, int32_t percent, int verbose)
{
  const char *check = getenv("VESK_HEAP_CHECK");
  heap_check_enabled = check != nullptr && check[0] == '1';
  const char *stats = getenv("VESK_GC_STATS");
  if (stats != nullptr && stats[0] == '1') {
    gc_stats_enabled = 1;
    atexit(report_gc_stats);
  }
  verb_gc = verbose;
  set_minor_heap_size((size_t)norm_minsize(minor_words) * 4);
  /* A start-up increment beyond the largest chunk is clamped to it, as the
   * minor heap size is, rather than asking for a first chunk that no request
   * can have. */
  uint32_t largest = Max_chunk_bytes / 4;
  uint32_t increment = increment_words > largest ? largest : increment_words;
  major_heap_increment = (size_t)norm_heapincr(increment) * 4;
  percent_free = norm_pfree(percent);
  init_major_heap(major_heap_increment);
  init_c_roots();
  gc_message("Initial space overhead: %ld%%\n", percent_free);
  gc_message("Initial heap increment: %ldk\n", major_heap_increment >> 10);
  gc_message("Initial minor heap size: %ldk\n", minor_heap_size >> 10);
}

// Walks every chunk header by header, counting each block's header word in its size. The figures
// are gathered before the result is allocated, so that allocation cannot disturb the walk or the
// counts.
value gc_stat(value unit)
{
  size_t chunks = 0, live_words = 0, live_blocks = 0, free_words = 0, free_blocks = 0;
  size_t largest_free = 0, fragments = 0;
  for (char *c = heap_start; c != nullptr; c = Chunk_ptr(Chunk_next(c))) {
    chunks++;
    value *end = (value *)(c + Chunk_size(c));
    for (value *hp = (value *)c; hp < end; hp += Size_hd(*hp) + 1) {
      size_t words = Size_hd(*hp) + 1;
      if (Color_hd(*hp) == Color_blue) {
        free_words += words;
        free_blocks++;
        if (words > largest_free) largest_free = words;
      } else if (Color_hd(*hp) == Color_white && Size_hd(*hp) == 0) {
        // A white header of size 0 is a lone word too small to hold a free-list link; it counts as
        // neither live nor free.
        fragments++;
      } else {
        live_words += words;
        live_blocks++;
      }
    }
  }
  const size_t fields[13] = {
    stat_minor_words + (young_ptr - young_start) / 4,
    stat_promoted_words,
    stat_major_words + allocated_words,
    stat_minor_collections,
    stat_major_collections,
    stat_heap_size / 4,
    chunks, live_words, live_blocks, free_words, free_blocks, largest_free, fragments,
  };
  value record = alloc_tuple(13);
  // Only integers are stored, so these direct writes need no ref table entry.
  for (int i = 0; i < 13; i++) Field(record, i) = Val_int((int32_t)fields[i]);
  return record;
}

value gc_get(value unit)
{
  value record = alloc_tuple(4);
  Field(record, 0) = Val_int((int32_t)(minor_heap_size / 4));
  Field(record, 1) = Val_int((int32_t)(major_heap_increment / 4));
  Field(record, 2) = Val_int((int32_t)percent_free);
  Field(record, 3) = Val_bool(verb_gc);
  return record;
}

value gc_set(value record)
{
  // Booleans are atoms whose tag is the truth value.
  verb_gc = (int)Tag_val(Field(record, 3));
  uint32_t p = norm_pfree(Int_val(Field(record, 2)));
  if (p != percent_free) {
    percent_free = p;
    gc_message("New space overhead: %ld%%\n", percent_free);
  }
  uint32_t b = (uint32_t)Int_val(Field(record, 1)) * 4;
  if (b != major_heap_increment) {
    major_heap_increment = norm_heapincr(b);
    gc_message("New heap increment size: %ldk\n", major_heap_increment >> 10);
  }
  // The multiplication is unsigned so that a huge request wraps instead of overflowing a signed
  // integer.
  int32_t m = (int32_t)((uint32_t)Int_val(Field(record, 0)) * 4);
  // An unchanged size skips the resize. The record has been read completely by now, so nothing
  // below depends on it.
  if ((size_t)(uint32_t)m != minor_heap_size) {
    uint32_t normalised = norm_minsize(m);
    gc_message("New minor heap size: %ldk\n", normalised / 1024);
    set_minor_heap_size(normalised);
  }
  return Val_unit;
}

value gc_minor(value unit)
{
  minor_collection();
  return Val_unit;
}

value gc_major(value unit)
{
  minor_collection();
  finish_major_cycle();
  return Val_unit;
}

// The first call completes a cycle that may have marked blocks which died since; the second gives
// those blocks another chance to be reclaimed.
value gc_full_major(value unit)
{
  minor_collection();
  finish_major_cycle();
  finish_major_cycle();
  return Val_unit;
}
