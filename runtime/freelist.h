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
/* Puts the free block covering a new chunk on the list. */
void fl_add_block(value block);
/* Frees an unreachable block during the sweep, merging it with free
 * neighbours; returns the header address of the block that follows it. */
value *fl_merge_block(value block);
void fl_init_merge(void);

#define Next_free(b) Field(b, 0)

#endif
