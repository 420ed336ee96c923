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

/* fl_allocate's most frequent case, inline: the block after fl_prev is
 * large enough to be carved from its end and stay on the list (shrunk, so
 * only its header changes). Otherwise the full search. */
static inline value *fl_carve_end(value cur, mlsize_t s, mlsize_t size)
{
  Hd_val(cur) = Make_header(s - size - 1, Color_blue, 0);
  return Ptr_val(cur) + (s - size - 1);
}

static inline value *fl_allocate_fast(mlsize_t size)
{
  value cur = Next_free(fl_prev);
  if (cur != 0 && Size_val(cur) >= size + 2) return fl_carve_end(cur, Size_val(cur), size);
  return fl_allocate(size);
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
