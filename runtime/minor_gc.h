/* The minor heap (young generation) and promotion.
 *
 * One area [young_start, young_end) filled upward from young_start;
 * young_ptr is the first free byte. Young headers are black; a promoted
 * block turns blue and its field 0 holds the address of its major-heap copy.
 *
 * The ref table lists the major-heap fields that may hold minor-heap
 * pointers (filled by the write barrier). It has ref_table_size regular
 * entries (one per 8 words of minor heap) and a reserve behind them; the
 * barrier calls realloc_ref_table when ref_table_ptr reaches ref_table_limit. */
#ifndef VESK_MINOR_GC_H
#define VESK_MINOR_GC_H

#include <stddef.h>

#include "vesk/values.h"

extern size_t minor_heap_size;  /* bytes */
extern value **ref_table, **ref_table_threshold, **ref_table_end;
extern size_t stat_minor_words, stat_promoted_words, stat_minor_collections;

/* Replaces the minor heap (emptying the old one first) and the ref table.
 * May raise out of memory. */
void set_minor_heap_size(size_t bytes);
/* Empties the minor heap by promoting every live young block, then runs one
 * major slice. Out of memory while promoting is fatal. */
void minor_collection(void);

#endif
