/* The free list of the major heap.
 *
 * Free blocks are blue; field 0 of a free block links to the next free
 * block (0 at the end). The list is kept in increasing address order by the
 * sweeper. Its head is the third word of a four-word sentinel (0, a blue
 * header of size 0, the link, 0), so that the head looks like a free block
 * of size 0 whose field 0 is the link.
 *
 * Block arguments and results are values (field-0 addresses) unless they are
 * named hp, which are header addresses. */
#ifndef VESK_FREELIST_H
#define VESK_FREELIST_H

#include "vesk/values.h"

extern value fl_head;   /* the sentinel's link word, seen as a block */
extern value fl_prev;   /* where the last successful search ended */
extern value fl_last;   /* the last block, as found by the last failed forward search */
extern value fl_merge;  /* the sweeper's insertion point */

void init_free_list(void);
/* Header address of size+1 words taken from the list, or null; the caller
 * writes the header. */
value *fl_allocate(mlsize_t size);

#define Next_free(b) Field(b, 0)

/* Carving blocks from the end of the block after fl_prev, which stays on
 * the list (shrunk, so only its header changes), while it is large enough:
 * fl_allocate's most frequent case, inline. A carver holds that block and
 * its shrinking end in locals for a run of allocations (promotion makes
 * many in a row) and writes the block's header once, when it ends; nothing
 * else may use the list in between. */
struct fl_carver {
  value block;      /* the block after fl_prev, or 0 */
  uintptr_t top;    /* the block's end, less what was carved */
  uintptr_t bottom; /* its lowest possible end: one field left for the link */
};

/* A carver on a free block (or on none, 0: every carve fails). */
static inline struct fl_carver fl_carver_on(value block)
{
  struct fl_carver c = {block, 0, 0};
  if (block != 0) {
    c.top = (uintptr_t)(Ptr_val(block) + Size_val(block));
    c.bottom = (uintptr_t)(Ptr_val(block) + 1);
  }
  return c;
}

static inline void fl_carver_begin(struct fl_carver *c)
{
  *c = fl_carver_on(Next_free(fl_prev));
}

static inline void fl_carver_end(const struct fl_carver *c)
{
  if (c->block != 0)
    Hd_val(c->block) = Make_header((mlsize_t)((value *)c->top - Ptr_val(c->block)), Color_blue, 0);
}

/* Header address of size+1 words carved from the block, or null when it is
 * too small to give them and remain a free block. */
static inline value *fl_carve(struct fl_carver *c, mlsize_t size)
{
  uintptr_t bytes = ((uintptr_t)size + 1) * sizeof(value);
  if (c->top - c->bottom < bytes) return nullptr;
  c->top -= bytes;
  /* A carved block lies in the arena, never at address 0: callers that test
   * the result for null test only the size. */
  if (c->top == 0) __builtin_unreachable();
  return (value *)c->top;
}

/* One carve, else the full search. */
static inline value *fl_allocate_fast(mlsize_t size)
{
  struct fl_carver c;
  fl_carver_begin(&c);
  value *hp = fl_carve(&c, size);
  if (hp == nullptr) return fl_allocate(size);
  fl_carver_end(&c);
  return hp;
}

/* Puts the free block covering a new chunk on the list. */
void fl_add_block(value block);
void fl_init_merge(void);

/* Frees an unreachable block during the sweep, merging it with free
 * neighbours; returns the header address of the block that follows it.
 * Inline: the sweeper calls it for every dead block. */
static inline value *fl_merge_block(value b)
{
  value prev = fl_merge;
  value next = Next_free(prev);
  value *after = Ptr_val(b) + Size_val(b);
  if (next != 0 && after == Hp_val(next)) {
    Next_free(prev) = Next_free(next);
    if (fl_prev == next) fl_prev = prev;
    Hd_val(b) = Make_header(Size_val(b) + Size_val(next) + 1, Color_blue, 0);
    after = Ptr_val(b) + Size_val(b);
  }
  if (Ptr_val(prev) + Size_val(prev) == Hp_val(b)) {
    Hd_val(prev) = Make_header(Size_val(prev) + Size_val(b) + 1, Color_blue, 0);
  } else if (Size_val(b) != 0) {
    Hd_val(b) = With_color_hd(Hd_val(b), Color_blue);
    Next_free(b) = Next_free(prev);
    Next_free(prev) = b;
    fl_merge = b;
  }
  return after;
}

#endif
