/* Minor collection: promotion of the live young blocks (see minor_gc.h). */
#include "minor_gc.h"

#include <stdlib.h>

#include "arena.h"
#include "heap_check.h"
#include "major_alloc.h"
#include "major_gc.h"
#include "raise_point.h"
#include "roots.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"

char *young_start, *young_end, *young_ptr;
size_t minor_heap_size;
value **ref_table, **ref_table_ptr, **ref_table_threshold, **ref_table_end, **ref_table_limit;
static size_t ref_table_size, ref_table_reserve;
size_t stat_minor_words, stat_promoted_words, stat_minor_collections;

void set_minor_heap_size(size_t bytes)
{
  if (young_ptr != young_start) minor_collection();
  char *area = (char *)stat_alloc(bytes);
  if (young_start != nullptr) stat_free(young_start);
  young_start = area;
  young_end = area + bytes;
  young_ptr = young_start;
  minor_heap_size = bytes;

  ref_table_size = bytes / 32;
  ref_table_reserve = 256;
  value **table = (value **)stat_alloc((ref_table_size + ref_table_reserve) * sizeof(value *));
  if (ref_table != nullptr) stat_free(ref_table);
  ref_table = table;
  ref_table_ptr = table;
  ref_table_threshold = ref_table_limit = table + ref_table_size;
  ref_table_end = ref_table_threshold + ref_table_reserve;
}

void realloc_ref_table(void)
{
  if (ref_table_limit == ref_table_threshold) {
    gc_message("ref_table threshold crossed\n", 0);
    ref_table_limit = ref_table_end;
    urge_major_slice();
    return;
  }
  ref_table_reserve += 1024;
  size_t entries = ref_table_size + ref_table_reserve;
  gc_message("Growing ref_table to %ldk\n", (entries * 4) / 1024);
  size_t used = ref_table_ptr - ref_table;
  value **table = (value **)arena_realloc(ref_table, entries * sizeof(value *));
  if (table == nullptr) fatal_error("Fatal error: ref_table overflow\n");
  ref_table = table;
  ref_table_ptr = table + used;
  ref_table_threshold = table + ref_table_size;
  ref_table_end = ref_table_threshold + ref_table_reserve;
  ref_table_limit = ref_table_end;
}

/* Promotion keeps the order of a depth-first copy, fields left to right,
 * with the last field of each block handled by iteration. The fields that
 * a recursive version would promote by recursion are kept on an explicit
 * stack instead, so that no content of the minor heap, however deeply
 * nested, deepens the C stack. Each entry is a copy's field to fill and the
 * young value that belongs there. */
struct oldify_task {
  value *slot;
  value v;
};
static oldify_task *tasks;
static size_t task_count, task_capacity;

static void push_task(value *slot, value v)
{
  if (task_count == task_capacity) {
    size_t capacity = task_capacity ? 2 * task_capacity : 1024;
    oldify_task *grown = (oldify_task *)realloc(tasks, capacity * sizeof(oldify_task));
    if (grown == nullptr) fatal_error("Fatal error: out of memory.\n");
    tasks = grown;
    task_capacity = capacity;
  }
  tasks[task_count].slot = slot;
  tasks[task_count].v = v;
  task_count++;
}

/* The allocation state of one minor collection's promotion, set up once
 * for the whole collection: no slice runs and nothing else allocates in the
 * major heap meanwhile, so the boundary of black allocation stays and one
 * carver serves every copy. The copies never ask for a major slice (alloc_shr
 * does): the slice that ends the collection is what asking would bring. */
struct promotion {
  const value *black_from;  /* copies below it are white (see major_alloc.h) */
  struct fl_carver carver;
  header_t carved_colour;   /* a young header and this: a copy carved from carver */
  uintptr_t carved_from;    /* carver.top when the carver was begun */
  size_t words;             /* the copies' words, headers included, but for
                             * those carved since carved_from */
};

/* A free block lies wholly on one side of the sweep pointer: the sweep
 * passes whole blocks, and merges a free block only into one behind it. So
 * the copies carved from one block all take the colour of its first word,
 * and a young header (black) gives theirs through one mask. */
static inline void begin_carving(struct promotion *p)
{
  fl_carver_begin(&p->carver);
  p->carved_from = p->carver.top;
  value block = p->carver.block;
  if (block == 0) return;  /* every carve fails */
  vesk_assert(Hp_val(block) >= p->black_from || (const value *)p->carver.top <= p->black_from);
  p->carved_colour = Hp_val(block) >= p->black_from ? ~(header_t)0 : ~(header_t)Color_black;
}

/* The carver's copies join words; it is ended or begun again next. */
static inline void count_carved(struct promotion *p)
{
  p->words += (p->carved_from - p->carver.top) / sizeof(value);
}

/* The header address of a copy whose header is hd (young), written: carved
 * from the carver's block when it is large enough, else from the full
 * search, after which the carver is begun again. The words of a carved
 * copy are counted when its carver ends, those of the others at once. */
static inline __attribute__((always_inline)) value *take_copy(struct promotion *p, header_t hd)
{
  value *hp = fl_carve(&p->carver, Size_hd(hd));
  if (__builtin_expect(hp != nullptr, 1)) {
    *hp = hd & p->carved_colour;
    return hp;
  }
  count_carved(p);
  hp = search_in_major_heap(&p->carver, Size_hd(hd));
  *hp = hp >= p->black_from ? hd : With_color_hd(hd, Color_white);
  p->words += Size_hd(hd) + 1;
  begin_carving(p);
  return hp;
}

/* Promotes one young value; the fields it defers are left on the task
 * stack. A young header is black, or blue once its block is forwarded: the
 * low colour bit tells the two apart, and the copy's header is the young one
 * as it stands (black) or whitened. */
static inline __attribute__((always_inline)) void oldify_one(value *slot, value v,
                                                             struct promotion *p)
{
  /* The minor heap's extent in locals: the stores below could otherwise
   * alias it and force a reload at every test. A young value lies strictly
   * between its bounds: one unsigned compare tests both. */
  const char *const low = young_start;
  const uintptr_t inside = (uintptr_t)(young_end - young_start) - 1;
#define Young(w) ((uintptr_t)((const char *)Ptr_val(w) - low) - 1 < inside)
#define Forwarded_hd(hd) (((hd) & Color_gray) == 0)
  for (;;) {
    if (Is_int(v) || !Young(v)) {
      *slot = v;
      return;
    }
    header_t hd = Hd_val(v);
    if (Forwarded_hd(hd)) {
      *slot = Field(v, 0);
      return;
    }
    vesk_assert(Color_hd(hd) == Color_black);
    mlsize_t size = Size_hd(hd);
    value copy = Val_hp(take_copy(p, hd));
    if (Tag_hd(hd) >= No_scan_tag) {
      /* A float, the most frequent of these, without the loop's set-up. */
      if (size == Double_wosize) {
        Field(copy, 0) = Field(v, 0);
        Field(copy, 1) = Field(v, 1);
      } else {
        for (mlsize_t i = 0; i < size; i++) Field(copy, i) = Field(v, i);
      }
      Hd_val(v) = hd & ~Color_gray;
      Field(v, 0) = copy;
      *slot = copy;
      return;
    }
    value field0 = Field(v, 0);
    *slot = copy;
    Hd_val(v) = hd & ~Color_gray;
    Field(v, 0) = copy;
    if (size == 2) {
      /* The loop below for a pair (a list cell, a tree node), the most
       * frequent block: the second field waits only when the first needs
       * a copy. */
      value field1 = Field(v, 1);
      if (Is_block(field0) && Young(field0)) {
        if (!Forwarded_hd(Hd_val(field0))) {
          push_task(&Field(copy, 1), field1);
          slot = &Field(copy, 0);
          v = field0;
          continue;
        }
        field0 = Field(field0, 0);
      }
      Field(copy, 0) = field0;
      slot = &Field(copy, 1);
      v = field1;
      continue;
    }
    /* Fields that need no copy (integers, values outside the minor heap,
     * blocks already promoted) are stored at once, wherever they lie: only
     * copies allocate, so the order of the copies is that of the recursive
     * walk. The first field that needs a copy goes on in this loop; the
     * others after it wait on the stack, the last one deepest. */
    auto settled = [&](value &w) {
      if (Is_block(w) && Young(w)) {
        if (!Forwarded_hd(Hd_val(w))) return false;
        w = Field(w, 0);
      }
      return true;
    };
    mlsize_t i = 0;
    value f = field0;
    while (i + 1 < size && settled(f)) {
      Field(copy, i) = f;
      i++;
      f = Field(v, i);
    }
    for (mlsize_t j = size - 1; j > i; j--) {
      value w = Field(v, j);
      if (settled(w)) Field(copy, j) = w;
      else push_task(&Field(copy, j), w);
    }
    slot = &Field(copy, i);
    v = f;
  }
}
#undef Forwarded_hd
#undef Young

/* Promotes the young value v into slot, with everything young it leads
 * to, on the state in p. */
static inline __attribute__((always_inline)) void oldify(value *slot, value v,
                                                         struct promotion *p)
{
  oldify_one(slot, v, p);
  while (task_count > 0) {
    oldify_task t = tasks[--task_count];
    oldify_one(t.slot, t.v, p);
  }
}

/* The collection under way, for the root walk's action. */
static struct promotion current;

static void oldify_root(value *slot, value v)
{
  if (!(Is_block(v) && Is_young(v))) return;
  /* The state in locals for the run, so that the loop keeps it in
   * registers. */
  struct promotion p = current;
  oldify(slot, v, &p);
  current = p;
}

/* The young values that the fields of the ref table hold, the bulk of a
 * collection where old blocks receive young values, in one run. */
static void oldify_ref_table(void)
{
  struct promotion p = current;
  for (value **r = ref_table; r < ref_table_ptr; r++) {
    value v = **r;
    if (Is_block(v) && Is_young(v)) oldify(*r, v, &p);
  }
  current = p;
}

void minor_collection(void)
{
  struct longjmp_buffer raise_point;
  struct longjmp_buffer *outer = external_raise;
  if (sigsetjmp(raise_point.buf, 0)) fatal_error("Fatal error: out of memory.\n");
  external_raise = &raise_point;
  gc_message("<", 0);
  current.black_from = black_allocation_start();
  current.words = 0;
  begin_carving(&current);
  local_roots(oldify_root);
  oldify_ref_table();
  count_carved(&current);
  fl_carver_end(&current.carver);
  allocated_words += current.words;
  stat_minor_words += (young_ptr - young_start) / 4;
  young_ptr = young_start;
  ref_table_ptr = ref_table;
  ref_table_limit = ref_table_threshold;
  gc_message(">", 0);
  external_raise = outer;
  stat_promoted_words += current.words;
  stat_minor_collections++;
  heap_check_after("minor collection");
  major_collection_slice();
}
