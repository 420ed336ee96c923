/* The arena: one region mapped below 4 GB from which every address that can
 * be stored in a value or a 32-bit stack word is taken (heap chunks, the
 * minor heap, the atom table, code, both stacks, channel records). Memory in
 * it is managed by a private allocator heap that never falls back to other
 * memory, so exhausting the arena makes allocation return null. */
#ifndef VESK_ARENA_H
#define VESK_ARENA_H

#include <stddef.h>

/* Maps the arena (bytes = 0: the VESK_ARENA_MB setting, else the default)
 * and sets up its allocator. Ends the process with a fatal error if no
 * region below 4 GB can be had. Called once, first thing at start-up. */
void arena_init(size_t bytes);

/* The fatal error for a start-up that cannot fit WHAT ("the heaps", "the
 * first heap chunk") in the arena: names its size and VESK_ARENA_MB. */
void arena_too_small(const char *what);

/* Allocation in the arena; null when it is exhausted. */
void *arena_malloc(size_t n);
void *arena_realloc(void *p, size_t n);
void arena_free(void *p);

/* Tells whether p lies inside the arena (used by assertions and tests). */
int arena_contains(const void *p);

#endif
