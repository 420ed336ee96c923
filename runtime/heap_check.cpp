/* The heap checker (see heap_check.h). */
#include "heap_check.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "freelist.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "vesk/memory.h"
#include "vesk/misc.h"

// Walks both heaps and reports each broken invariant, in passes that build on one another. The
// first pass steps through the headers, checks tiling and colours, and records every block start
// in a bitmap per heap. The free list and then the fields of live blocks are checked against those
// bitmaps and a sorted copy of the ref table. These tables are shared through file-level variables
// and exist only during one heap_check call.
int heap_check_enabled = 0;

static int faults;

static void fault(const char *what, const void *where)
{
  // Only the first 20 faults are printed, but all are counted, so the result stays exact.
  if (faults < 20) fprintf(stderr, "heap check: %s at %p\n", what, where);
  faults++;
}

/* One bit per word of the major heap's span: set at each block start. */
static unsigned char *starts;

// The bit index is the word distance from heap_start: an address 40 bytes in is word 10, hence bit
// 2 of byte 1. The address must lie within the heap's span, so callers test Is_in_heap first.
static int is_block_start(value v)
{
  size_t word = (v - (uint32_t)(uintptr_t)heap_start) / 4;
  return (starts[word / 8] >> (word % 8)) & 1;
}

static void mark_start(value v)
{
  size_t word = (v - (uint32_t)(uintptr_t)heap_start) / 4;
  starts[word / 8] |= (unsigned char)(1 << (word % 8));
}

// Used for both the sort and the search, which must agree on the order.
static int compare_fields(const void *a, const void *b)
{
  value *x = *(value *const *)a, *y = *(value *const *)b;
  return x < y ? -1 : x > y;
}

static value **sorted_refs;
static size_t sorted_ref_count;

static int in_ref_table(value *field)
{
  return bsearch(&field, sorted_refs, sorted_ref_count, sizeof(value *), compare_fields) != nullptr;
}

/* Is the block at hp one whose fields must be sound? Garbage that is not
 * swept yet may point to blocks already freed. */
static int is_live(value *hp)
{
  color_t c = Color_hd(*hp);
  if (c == Color_blue) return 0;
  // Behind the sweep pointer, white is the colour of blocks the sweep kept; at or past it, white
  // means unreached by marking.
  if (gc_phase == Phase_sweep && hp >= gc_sweep_hp && c == Color_white) return 0;
  return 1;
}

static int is_young_start(value v);

static void check_field(value *field, int in_major)
{
  value v = *field;
  if (Is_int(v) || Is_atom(v)) return;
  if (Is_young(v)) {
    if ((char *)Ptr_val(v) >= young_ptr || !is_young_start(v)) fault("field into free minor heap", field);
    // A minor collection learns of pointers from the major heap through the ref table; an unlisted
    // field would be left pointing at a block that has moved.
    if (in_major && !in_ref_table(field)) fault("young pointer missing from the ref table", field);
    return;
  }
  if (!Is_in_heap(v)) return;
  // The start test comes first because the colour tests read a header, which exists only in front
  // of a real block start.
  if (!is_block_start(v)) fault("field points inside a block", field);
  else if (Color_val(v) == Color_blue) fault("field points to a free block", field);
  /* While sweeping, a white block not swept yet is garbage that marking did
   * not reach: a live block must not lead to it. */
  else if (gc_phase == Phase_sweep && Hp_val(v) >= gc_sweep_hp && Color_val(v) == Color_white)
    fault("field points to garbage not swept yet", field);
}

static unsigned char *young_starts;

static int is_young_start(value v)
{
  size_t word = ((char *)Ptr_val(v) - young_start) / 4;
  return (young_starts[word / 8] >> (word % 8)) & 1;
}

int heap_check(void)
{
  faults = 0;
  size_t span_words = (heap_end - heap_start) / 4;
  // The extra byte also covers a block of size 0 in the span's last word: its value address is the
  // end of the span, one bit past the last whole byte.
  starts = (unsigned char *)calloc(span_words / 8 + 1, 1);
  size_t young_words = (young_end - young_start) / 4;
  young_starts = (unsigned char *)calloc(young_words / 8 + 1, 1);
  sorted_ref_count = ref_table_ptr - ref_table;
  // One spare entry keeps the request above zero bytes, since malloc(0) may return null and would
  // look like a failure.
  sorted_refs = (value **)malloc((sorted_ref_count + 1) * sizeof(value *));
  if (starts == nullptr || young_starts == nullptr || sorted_refs == nullptr)
    fatal_error("Fatal error: no memory for the heap check.\n");
  memcpy(sorted_refs, ref_table, sorted_ref_count * sizeof(value *));
  qsort(sorted_refs, sorted_ref_count, sizeof(value *), compare_fields);

  /* Tiling, colours, block starts. */
  size_t blue_blocks = 0;
  for (char *c = heap_start; c != nullptr; c = Chunk_ptr(Chunk_next(c))) {
    value *hp = (value *)c, *end = (value *)(c + Chunk_size(c));
    while (hp < end) {
      color_t color = Color_hd(*hp);
      if (gc_phase == Phase_sweep && color == Color_gray) fault("gray block while sweeping", hp);
      if (gc_phase == Phase_sweep && hp < gc_sweep_hp && color == Color_black)
        fault("black block behind the sweep pointer", hp);
      // White fragments of size 0 are not counted, as they are not expected on the free list.
      if (color == Color_blue) blue_blocks++;
      mark_start(Val_hp(hp));
      hp += Size_hd(*hp) + 1;
    }
    if (hp != end) fault("blocks overrun their chunk", c);
  }
  value *young_hp = (value *)young_start;
  for (; young_hp < (value *)young_ptr; young_hp += Size_hd(*young_hp) + 1) {
    size_t word = (young_hp + 1) - (value *)young_start;
    young_starts[word / 8] |= (unsigned char)(1 << (word % 8));
    if (Size_hd(*young_hp) == 0) fault("empty block in the minor heap", young_hp);
  }
  /* A write past a young block that reached the next header shows here;
   * then the young fields are not walked, since the sizes cannot be trusted. */
  bool young_tiled = young_hp == (value *)young_ptr;
  if (!young_tiled) fault("blocks overrun the minor heap", young_ptr);

  /* The free list. */
  size_t listed = 0;
  value prev = 0;
  for (value b = Next_free(fl_head); b != 0; b = Next_free(b)) {
    // Membership is tested before the header or link is read, and a bad link ends the walk because
    // following it could read arbitrary memory.
    if (!Is_in_heap(b) || !is_block_start(b)) { fault("free list leaves the heap", Ptr_val(b)); break; }
    if (Color_val(b) != Color_blue) fault("non-blue block on the free list", Ptr_val(b));
    // The order is strict, so a block linked twice is caught too.
    if (prev != 0 && b <= prev) fault("free list out of order", Ptr_val(b));
    prev = b;
    // Bounds the walk if the list is cyclic: with 3 blue blocks, it stops at the fourth entry.
    if (++listed > blue_blocks) { fault("free list longer than the blue blocks", Ptr_val(b)); break; }
  }
  // With strictly increasing, blue entries, equal counts mean that every blue block is listed.
  if (listed != blue_blocks) fault("blue block missing from the free list", heap_start);

  /* Fields. */
  for (char *c = heap_start; c != nullptr; c = Chunk_ptr(Chunk_next(c))) {
    value *hp = (value *)c, *end = (value *)(c + Chunk_size(c));
    for (; hp < end; hp += Size_hd(*hp) + 1) {
      // Fields are checked only after all starts are marked, since a field may point to a later
      // chunk. Tags from No_scan_tag up hold raw data, not values.
      if (!is_live(hp) || Tag_hd(*hp) >= No_scan_tag) continue;
      for (mlsize_t i = 0; i < Size_hd(*hp); i++) check_field(&hp[1 + i], 1);
    }
  }
  for (value *hp = (value *)young_start; young_tiled && hp < (value *)young_ptr;
       hp += Size_hd(*hp) + 1) {
    if (Tag_hd(*hp) >= No_scan_tag || Color_hd(*hp) == Color_blue) continue;
    for (mlsize_t i = 0; i < Size_hd(*hp); i++) check_field(&hp[1 + i], 0);
  }

  free(starts);
  free(young_starts);
  free(sorted_refs);
  return faults;
}

void heap_check_after(const char *event)
{
  // The flag is tested first, so a disabled check costs no walk; heap_check itself ignores the
  // flag.
  if (heap_check_enabled && heap_check() != 0) {
    fprintf(stderr, "heap check failed after %s\n", event);
    exit(2);
  }
}
