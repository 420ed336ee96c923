/* The major heap: its chunks, its page table and the incremental
 * mark-and-sweep collector.
 *
 * Chunks: areas of a multiple of 4096 bytes, aligned to 4096, each preceded
 * by a two-word head (size in bytes at chunk - 8, next chunk at chunk - 4),
 * chained from heap_start in increasing address order, tiled exactly by
 * blocks (live, free or fragments).
 *
 * The collector is a state machine with two phases and no idle phase:
 *
 *   marking   draining the gray stack (pop, blacken, darken the fields), or
 *             rescanning the chunks for gray blocks dropped when the stack
 *             overflowed; when neither is left, sweeping starts
 *   sweeping  walking the chunks: white blocks are freed (finalised first if
 *             tag 255), gray and black ones whitened; at the end a new cycle
 *             starts (start_cycle darkens the roots)
 *
 * Tri-colour invariant while marking (snapshot at the beginning): every block
 * reachable when the cycle started is black at the end. No black block loses
 * a white block that was reachable at the start without the barrier having
 * darkened it: modify darkens every value it overwrites in the major heap.
 * Blocks allocated while marking are black; while sweeping, black if at or
 * beyond gc_sweep_hp (not yet swept) and white if before (already swept). */
#ifndef VESK_MAJOR_GC_H
#define VESK_MAJOR_GC_H

#include <stddef.h>

#include "vesk/values.h"

#define Chunk_size(c) (((uint32_t *)(c))[-2])
#define Chunk_next(c) (((uint32_t *)(c))[-1])
#define Chunk_head_bytes 8
#define Chunk_ptr(w) ((char *)(uintptr_t)(w))

extern size_t page_table_size;   /* entries */
extern size_t stat_heap_size;    /* bytes of all chunks */
extern size_t major_heap_increment;  /* smallest chunk, bytes */
extern size_t allocated_words;   /* major words allocated since the last slice */
extern size_t extra_heap_memory;
extern uint32_t percent_free;
extern size_t stat_major_words, stat_major_collections;

extern value *gc_sweep_hp;       /* header address of the next block to sweep */

/* First chunk and collector state; fatal on failure. */
void init_major_heap(size_t bytes);
/* Chunk size for a request of bytes; raises out of memory above 16 MB. */
size_t round_heap_chunk_size(size_t bytes);
/* A new chunk able to hold a block of size fields, as one free block; null
 * when no memory can be had. May raise out of memory (request too big). */
value expand_heap(mlsize_t size);

void darken_root(value *slot, value v);
void start_cycle(void);
/* At most about work words of marking or sweeping; return the work left
 * (zero or less when the amount was used up). */
long mark_slice(long work);
long sweep_slice(long work);
/* One slice, sized by the major allocation since the previous one. */
void major_collection_slice(void);
/* Completes the current cycle at once. */
void finish_major_cycle(void);

/* Non-zero: the two above time themselves (VESK_GC_STATS=1, read by
 * init_gc), and report_gc_stats prints on standard error the number of
 * slices and of cycles completed at once, and the longest of each in
 * microseconds with its work in words. */
extern int gc_stats_enabled;
void report_gc_stats(void);

/* Calls the finalisation routine of a tag-255 block. */
void call_final_routine(value block);

#endif
