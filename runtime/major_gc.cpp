/* Chunks, the page table and the incremental collector (see major_gc.h). */
#include "major_gc.h"

#include <stdio.h>
#include <string.h>
#include <time.h>

#include "arena.h"
#include "freelist.h"
#include "heap_check.h"
#include "minor_gc.h"
#include "roots.h"
#include "vesk/memory.h"
#include "vesk/misc.h"

char *heap_start, *heap_end;
uint32_t heap_span;
unsigned char *page_table;
size_t page_table_size;
size_t stat_heap_size;
size_t major_heap_increment;
size_t allocated_words;
size_t extra_heap_memory;
uint32_t percent_free;
size_t stat_major_words, stat_major_collections;

int gc_phase;
value *gc_sweep_hp;

/* The gray stack: blocks reached but not yet scanned. */
static value *gray_vals, *gray_vals_cur, *gray_vals_end;
static size_t gray_vals_size;
static int heap_is_pure;       /* no gray block dropped since the last rescan began */
static value *markhp;          /* rescan position (header address), or null */
static char *chunk, *limit;    /* the chunk being rescanned or swept, and its end */

static void page_table_mark(char *start, size_t bytes)
{
  memset(page_table + ((start - heap_start) >> Page_log), 1, bytes >> Page_log);
}

void init_major_heap(size_t bytes)
{
  stat_heap_size = round_heap_chunk_size(bytes);
  void *raw;
  char *block = (char *)aligned_malloc(stat_heap_size + Chunk_head_bytes, Chunk_head_bytes, &raw);
  if (block == nullptr) arena_too_small("the first heap chunk");
  heap_start = block + Chunk_head_bytes;
  Chunk_size(heap_start) = stat_heap_size;
  Chunk_next(heap_start) = 0;
  heap_end = heap_start + stat_heap_size;
  heap_span = stat_heap_size;
  /* Four times the pages of the first chunk: room for chunks above it. */
  page_table_size = stat_heap_size / 1024;
  page_table = (unsigned char *)arena_malloc(page_table_size);
  if (page_table == nullptr) arena_too_small("the first heap chunk");
  memset(page_table, 0, page_table_size);
  page_table_mark(heap_start, stat_heap_size);

  init_free_list();
  value *hp = (value *)heap_start;
  *hp = Make_header(stat_heap_size / 4 - 1, Color_blue, 0);
  fl_init_merge();
  fl_merge_block(Val_hp(hp));

  gc_phase = Phase_mark;
  gray_vals_size = Gray_vals_initial;
  gray_vals = (value *)arena_malloc(gray_vals_size * sizeof(value));
  if (gray_vals == nullptr) arena_too_small("the first heap chunk");
  gray_vals_cur = gray_vals;
  gray_vals_end = gray_vals + gray_vals_size;
  heap_is_pure = 1;
  markhp = nullptr;
  allocated_words = 0;
  extra_heap_memory = 0;
}

size_t round_heap_chunk_size(size_t bytes)
{
  if (bytes < major_heap_increment) return major_heap_increment;
  if (bytes <= Max_chunk_bytes) return (bytes + Page_size - 1) & ~(size_t)(Page_size - 1);
  raise_out_of_memory();
}

value expand_heap(mlsize_t size)
{
  size_t bytes = round_heap_chunk_size(((size_t)size + 1) * 4);
  gc_message("Growing heap to %ldk\n", (bytes + stat_heap_size) >> 10);
  void *raw;
  char *block = (char *)aligned_malloc(bytes + Chunk_head_bytes, Chunk_head_bytes, &raw);
  if (block == nullptr) {
    gc_message("No room for growing heap\n", 0);
    return 0;
  }
  char *mem = block + Chunk_head_bytes;
  Chunk_size(mem) = bytes;
  *(value *)mem = Make_header(bytes / 4 - 1, Color_blue, 0);

  size_t front = 0, back = 0;
  if (mem < heap_start) {
    front = (heap_start - mem) >> Page_log;
  } else {
    size_t e = (mem + bytes - heap_start) >> Page_log;
    if (e > page_table_size) back = e - page_table_size;
  }
  unsigned char *new_table = nullptr;
  if (front + back > 0) {
    new_table = (unsigned char *)arena_malloc(page_table_size + front + back);
    if (new_table == nullptr) {
      gc_message("No room for growing page table\n", 0);
      arena_free(raw);
      return 0;
    }
  }
  if (mem < heap_start) {
    memset(new_table, 0, front);
    memcpy(new_table + front, page_table, page_table_size);
    Chunk_next(mem) = Val_ptr(heap_start);
    heap_start = mem;
  } else {
    if (mem >= heap_end) heap_end = mem + bytes;
    if (new_table != nullptr) {
      memcpy(new_table, page_table, page_table_size);
      memset(new_table + page_table_size, 0, back);
    }
    /* Link in before the first chunk at a higher address. */
    char *prev = heap_start;
    while (Chunk_next(prev) != 0 && Chunk_ptr(Chunk_next(prev)) < mem)
      prev = Chunk_ptr(Chunk_next(prev));
    Chunk_next(mem) = Chunk_next(prev);
    Chunk_next(prev) = Val_ptr(mem);
  }
  if (new_table != nullptr) {
    arena_free(page_table);
    page_table = new_table;
    page_table_size += front + back;
  }
  heap_span = heap_end - heap_start;
  page_table_mark(mem, bytes);
  stat_heap_size += bytes;
  return Val_ptr(mem + 4);
}

/* Marking */

static void realloc_gray_vals(void)
{
  if (gray_vals_size < stat_heap_size / 128) {
    gc_message("Growing gray_vals to %ldk\n", gray_vals_size >> 7);
    value *grown = (value *)arena_realloc(gray_vals, 2 * gray_vals_size * sizeof(value));
    if (grown != nullptr) {
      gray_vals_cur = grown + gray_vals_size;
      gray_vals = grown;
      gray_vals_size *= 2;
      gray_vals_end = gray_vals + gray_vals_size;
    } else {
      gc_message("No room for growing gray_vals\n", 0);
      gray_vals_cur = gray_vals;
      heap_is_pure = 0;
    }
  } else {
    /* The stack may not grow: drop its upper half; a rescan finds them. */
    gray_vals_cur = gray_vals + gray_vals_size / 2;
    heap_is_pure = 0;
  }
}

/* The heap's extent as the marking loop sees it: a slice never grows the
 * heap, and local copies spare the reloads that every header store would
 * otherwise force (a header and these globals are both 32-bit words). */
struct heap_extent {
  uint32_t start, span;
  const unsigned char *pages;
};

static inline struct heap_extent current_heap_extent(void)
{
  struct heap_extent e = {(uint32_t)(uintptr_t)heap_start, heap_span, page_table};
  return e;
}

/* The gray stack's top, last entry and base, in locals of the marking
 * loop; the globals are read back after a reallocation. The stack is full
 * when top passes last. */
struct gray_cursor {
  value *top, *last, *base;
};

/* The cursor after the stack filled up at top, from the globals that
 * realloc_gray_vals leaves. Returned by value, so that the marking loop's
 * cursor never has its address taken and stays in registers. */
[[gnu::noinline]] static struct gray_cursor grown_gray_vals(value *top)
{
  gray_vals_cur = top;
  realloc_gray_vals();
  return {gray_vals_cur, gray_vals_end - 1, gray_vals};
}

/* Is v a white block of the major heap (one that marking has not reached)? */
static inline bool white_in_heap(value v, struct heap_extent e)
{
  uint32_t off = v - e.start;
  return Is_block(v) && off < e.span && e.pages[off >> Page_log] && Color_val(v) == Color_white;
}

/* Grays v if it is a white block of the major heap; whether it did. */
static inline bool grayed(value v, struct heap_extent e)
{
  if (!white_in_heap(v, e)) return false;
  Hd_val(v) |= Color_gray;
  return true;
}

static inline void push_gray(value v, struct gray_cursor &g)
{
  *g.top++ = v;
  if (__builtin_expect(g.top > g.last, 0)) g = grown_gray_vals(g.top);
}

/* The write barrier's darkening, on the globals. */
void darken(value v)
{
  if (grayed(v, current_heap_extent())) {
    struct gray_cursor g = {gray_vals_cur, gray_vals_end - 1, gray_vals};
    push_gray(v, g);
    gray_vals_cur = g.top;
  }
}

void darken_root(value *slot, value v)
{
  darken(v);
}

void start_cycle(void)
{
  darken(global_data);
  local_roots(darken_root);
  gc_phase = Phase_mark;
  markhp = nullptr;
}

static void start_sweep(void)
{
  gc_sweep_hp = (value *)heap_start;
  fl_init_merge();
  gc_phase = Phase_sweep;
  chunk = heap_start;
  limit = chunk + Chunk_size(chunk);
}

/* Marking scans the gray blocks from the top of the stack. The fields of a
 * block are darkened from the last to the first, and the last one darkened
 * would be the next block popped: it is held back from the stack and
 * scanned at once. It goes on the stack like the others when the work is
 * used up, and when pushing it would fill the stack: then it is pushed, so
 * that the stack grows, or drops its upper half, at the same push as it
 * would without holding. The blocks scanned, their order, and the entries
 * dropped are those of pushing and popping each. */
long mark_slice(long work)
{
  const struct heap_extent heap = current_heap_extent();
  struct gray_cursor g = {gray_vals_cur, gray_vals_end - 1, gray_vals};
  while (work > 0) {
    if (g.top > g.base) {
      value v = *--g.top;
      for (;;) {
        header_t hd = Hd_val(v);
        Hd_val(v) = hd | Color_black;
        mlsize_t size = Size_hd(hd);
        work -= size + 1;
        if (Tag_hd(hd) >= No_scan_tag) break;
        /* The block held back: gray already (a block twice among the fields
         * is darkened once), not on the stack. */
        value held;
        if (size == 2) {
          /* A pair (a list cell, a tree node), the most frequent block,
           * without the loop and its tests of held. */
          value second = Field(v, 1);
          if (grayed(second, heap)) {
            held = second;
            value first = Field(v, 0);
            if (grayed(first, heap)) {
              push_gray(second, g);
              held = first;
            }
          } else {
            held = Field(v, 0);
            if (!grayed(held, heap)) break;
          }
        } else {
          /* The fields from the last: up to the first white one, then
           * each white one pushes the one held before it. */
          mlsize_t i = size;
          while (i > 0 && !grayed(Field(v, i - 1), heap)) i--;
          if (i == 0) break;
          held = Field(v, --i);
          while (i > 0) {
            value f = Field(v, --i);
            if (grayed(f, heap)) {
              push_gray(held, g);
              held = f;
            }
          }
        }
        if (work <= 0 || g.top >= g.last) {
          push_gray(held, g);
          break;
        }
        v = held;
      }
      continue;
    }
    gray_vals_cur = g.top;
    if (markhp != nullptr) {
      if ((char *)markhp >= limit) {
        chunk = Chunk_ptr(Chunk_next(chunk));
        if (chunk == nullptr) {
          markhp = nullptr;
        } else {
          markhp = (value *)chunk;
          limit = chunk + Chunk_size(chunk);
        }
      } else {
        /* The blocks up to the next gray one cost no work: they are passed
         * in one loop, and the gray block is scanned next. */
        value *hp = markhp;
        const value *end = (const value *)limit;
        while (hp < end && Color_hd(*hp) != Color_gray) hp += Size_hd(*hp) + 1;
        if (hp < end) {
          *gray_vals_cur++ = Val_hp(hp);
          hp += Size_hd(*hp) + 1;
        }
        markhp = hp;
      }
    } else if (!heap_is_pure) {
      heap_is_pure = 1;
      chunk = heap_start;
      markhp = (value *)chunk;
      limit = chunk + Chunk_size(chunk);
    } else {
      start_sweep();
      return work;
    }
    g.top = gray_vals_cur;
  }
  gray_vals_cur = g.top;
  return work;
}

/* Sweeping */

/* Where a run of blocks that each cost their own words must stop: at the
 * chunk's end, or where the work budget runs out. A block that starts
 * before the bound is swept whole, as the budget is checked per block. */
static inline value *run_bound(value *hp, const char *end, long work)
{
  if (work <= 0) return hp;
  size_t words_to_end = (size_t)(end - (const char *)hp) / sizeof(value);
  return hp + ((size_t)work < words_to_end ? (size_t)work : words_to_end);
}

/* The white blocks that follow a block just freed into fl_merge join it,
 * one after the other, as fl_merge_block would join each of them: the run
 * is summed and fl_merge's header written once. A finalised block ends the
 * run (its routine must run first), and so does the work budget. Returns
 * where the sweep goes on. */
static value *sweep_dead_run(value *hp, const char *end, long *work)
{
  value *const start = hp, *const stop = run_bound(hp, end, *work);
  header_t hd;
  while (hp < stop && Color_hd(hd = *hp) == Color_white && Tag_hd(hd) != Final_tag) {
    /* Dead blocks of one header in a row (cells of one structure, promoted
     * together and dead together) take one compare each. */
    const mlsize_t words = Size_hd(hd) + 1;
    do hp += words;
    while (hp < stop && *hp == hd);
  }
  mlsize_t words = hp - start;
  if (words == 0) return hp;
  *work -= words;
  /* The last block of the run absorbs the free block that may follow it,
   * then the whole run joins fl_merge. */
  value next = Next_free(fl_merge);
  if (next != 0 && hp == Hp_val(next)) {
    Next_free(fl_merge) = Next_free(next);
    if (fl_prev == next) fl_prev = fl_merge;
    words += Size_val(next) + 1;
    hp = Ptr_val(next) + Size_val(next);
  }
  Hd_val(fl_merge) = Make_header(Size_val(fl_merge) + words, Color_blue, 0);
  return hp;
}

/* Whitens the run of live (gray or black: the low colour bit) blocks that
 * starts at hp, the most frequent work of a sweep. Returns where the sweep
 * goes on. */
static inline value *sweep_live_run(value *hp, const char *end, long *work)
{
  value *const start = hp, *const stop = run_bound(hp, end, *work);
  header_t hd = *hp;
  do {
    /* Live blocks of one size in a row: one compare tests the size and the
     * low colour bit, whatever the tag and the high bit. */
    const mlsize_t words = Size_hd(hd) + 1;
    const header_t same = hd & ~(Color_blue | 0xFFu);
    do {
      *hp = With_color_hd(hd, Color_white);
      hp += words;
    } while (hp < stop && ((hd = *hp) & ~(Color_blue | 0xFFu)) == same);
  } while (hp < stop && (hd & Color_gray));
  *work -= hp - start;
  return hp;
}

long sweep_slice(long work)
{
  /* The sweep pointer and the chunk's end live in locals during the slice;
   * nothing the slice calls reads them. */
  value *hp = gc_sweep_hp;
  char *end = limit;
  while (work > 0) {
    if ((char *)hp < end) {
      header_t hd = *hp;
      if (hd & Color_gray) {
        hp = sweep_live_run(hp, end, &work);
      } else if (Color_hd(hd) == Color_white) {
        work -= Size_hd(hd) + 1;
        if (Tag_hd(hd) == Final_tag) call_final_routine(Val_hp(hp));
        hp = fl_merge_block(Val_hp(hp));
        if (Ptr_val(fl_merge) + Size_val(fl_merge) == hp) hp = sweep_dead_run(hp, end, &work);
      } else {
        work -= Size_hd(hd) + 1;
        fl_merge = Val_hp(hp);
        hp += Size_hd(hd) + 1;
      }
    } else {
      chunk = Chunk_ptr(Chunk_next(chunk));
      if (chunk == nullptr) {
        gc_sweep_hp = hp;
        stat_major_collections++;
        start_cycle();
        return work;
      }
      hp = (value *)chunk;
      end = limit = chunk + Chunk_size(chunk);
    }
  }
  gc_sweep_hp = hp;
  return work;
}

/* Pacing. With w words allocated in the major heap since the previous slice
 * and an overhead of p percent, a slice does enough work that marking or
 * sweeping keeps up with the allocation: base = 3w/p/2 (plus 100 words per
 * unit of outside memory charged by adjust_gc_speed), times 2(100 - p) while
 * marking and 200 while sweeping. The constant 100 guarantees progress when
 * nothing was allocated. The arithmetic is unsigned 32-bit; with p above 100
 * the marking amount wraps to a large number, which marks the rest at once
 * rather than stalling marking for ever. */
static long run_major_slice(void)
{
  uint32_t w = (uint32_t)allocated_words;
  uint32_t e = (uint32_t)extra_heap_memory;
  uint32_t p = percent_free;
  uint32_t base = 3 * w / p / 2 + 100 * e;
  long amount, left;
  if (gc_phase == Phase_mark) {
    amount = (long)(uint32_t)(base * (100 - p) * 2 + 100);
    left = mark_slice(amount);
    gc_message("!", 0);
  } else {
    amount = (long)(uint32_t)(base * 200 + 100);
    left = sweep_slice(amount);
    gc_message("$", 0);
  }
  stat_major_words += allocated_words;
  allocated_words = 0;
  extra_heap_memory = 0;
  force_major_slice = 0;
  return amount - left;
}

static long run_finish_major_cycle(void)
{
  const long all = 2147483647L;
  long done = 0;
  if (gc_phase == Phase_mark) done = all - mark_slice(all);
  done += all - sweep_slice(all);
  stat_major_words += allocated_words;
  allocated_words = 0;
  return done;
}

/* Pause statistics (VESK_GC_STATS=1): the slices and the cycles completed
 * at once are timed apart, the second being full collections asked for by
 * the program. Work is in words as the pacing counts it (rescanning for
 * gray blocks is free). The timing stops before the heap checker runs. */
int gc_stats_enabled = 0;

struct pause_record {
  unsigned long count;
  long total_ns;
  long longest_ns;
  long work_of_longest;
};
static pause_record slice_pauses, cycle_pauses;

static long monotonic_ns(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long)t.tv_sec * 1000000000L + t.tv_nsec;
}

static void record_pause(pause_record *r, long start_ns, long work)
{
  long ns = monotonic_ns() - start_ns;
  r->count++;
  r->total_ns += ns;
  if (ns > r->longest_ns) {
    r->longest_ns = ns;
    r->work_of_longest = work;
  }
}

void report_gc_stats(void)
{
  fprintf(stderr,
          "gc stats: %lu slices, %ld us in all, longest %ld us (%ld words); "
          "%lu cycles completed at once, %ld us in all, longest %ld us (%ld words)\n",
          slice_pauses.count, slice_pauses.total_ns / 1000, slice_pauses.longest_ns / 1000,
          slice_pauses.work_of_longest, cycle_pauses.count, cycle_pauses.total_ns / 1000,
          cycle_pauses.longest_ns / 1000, cycle_pauses.work_of_longest);
}

/* Runs a step of the collector, timed into r when the statistics are on. */
static void run_timed(long (*step)(void), pause_record *r)
{
  if (__builtin_expect(gc_stats_enabled, 0)) {
    long start = monotonic_ns();
    long work = step();
    record_pause(r, start, work);
  } else {
    step();
  }
}

void major_collection_slice(void)
{
  run_timed(run_major_slice, &slice_pauses);
  heap_check_after("major slice");
}

void finish_major_cycle(void)
{
  run_timed(run_finish_major_cycle, &cycle_pauses);
  heap_check_after("major cycle");
}
