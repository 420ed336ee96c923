/* The heap checker: a full walk of both heaps that verifies the collector's
 * invariants. It runs after every collection and major slice when
 * VESK_HEAP_CHECK=1 is in the environment (read by init_gc), and whenever a
 * test calls heap_check. */
#ifndef VESK_HEAP_CHECK_H
#define VESK_HEAP_CHECK_H

extern int heap_check_enabled;

/* Verifies, and returns the number of faults found (each reported on
 * standard error):
 *   - the blocks of every chunk tile it exactly, and the minor heap's blocks
 *     tile [young_start, young_ptr) (so a write past a block that reached
 *     the next header is usually seen);
 *   - colours fit the phase: no gray block while sweeping, no black block
 *     before the sweep pointer;
 *   - the free list is in increasing address order, holds only blue blocks,
 *     and holds every blue block;
 *   - every field of a live scanned block is an integer, an atom, the start
 *     of a live block, or an address outside both heaps (while sweeping, not
 *     a white block the sweep has not reached, which is garbage);
 *   - every major-heap field that points into the minor heap is listed in
 *     the ref table. */
int heap_check(void);

/* Runs heap_check when enabled; a fault ends the process (status 2). */
void heap_check_after(const char *event);

#endif
