/* Start-up of the memory manager from the run-time's settings. The six
 * heap-control primitives (gc_stat ... gc_full_major) are declared in
 * vesk/prims.h. */
#ifndef VESK_GC_CTRL_H
#define VESK_GC_CTRL_H

#include <stdint.h>

/* Settings in words (minor heap, heap increment), percent, flag; normalised
 * here. Creates both heaps. */
void init_gc(int32_t minor_words, uint32_t increment_words, int32_t percent, int verbose);

/* The normalisations, shared by init_gc (on word counts) and gc_set (on
 * byte counts). */
uint32_t norm_pfree(int32_t n);
uint32_t norm_heapincr(uint32_t n);
uint32_t norm_minsize(int32_t n);

#endif
