/* Allocation in the major heap, inline: alloc_shr (memory.cpp) calls it,
 * and the promotion loop of the minor collector takes its copies' blocks
 * from the free list through one carver, searching here when that fails.
 *
 * The block comes from the free list, the heap growing by a chunk when the
 * list cannot serve it; its colour follows the collector's phase: black
 * while marking, and while sweeping black at or beyond the sweep pointer
 * (not swept yet) and white before it (already swept). The caller passes
 * that boundary, black_allocation_start(), which only a slice moves, so
 * that promotion reads it once per collection. allocated_words grows by
 * the block's words (promotion counts its copies itself); asking for a
 * major slice when they exceed a quarter of the minor heap is the caller's
 * part. The fields are not initialised. Never collects; raises out of
 * memory. */
#ifndef VESK_MAJOR_ALLOC_H
#define VESK_MAJOR_ALLOC_H

#include "freelist.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"

/* Takes a block from a new chunk when the free list has none large enough. */
value *allocate_from_new_chunk(mlsize_t size);

/* Blocks at or beyond this header address are allocated black. */
static inline const value *black_allocation_start(void)
{
  return gc_phase == Phase_mark ? nullptr : gc_sweep_hp;
}

/* The header of a block just taken at hp, from a header of its size and
 * tag (whatever its colour), and the allocation count. */
static inline value major_block(value *hp, header_t hd, const value *black_from)
{
  *hp = With_color_hd(hd, hp >= black_from ? Color_black : Color_white);
  allocated_words += Size_hd(hd) + 1;
  return Val_hp(hp);
}

static inline value allocate_in_major_heap(mlsize_t size, tag_t tag, const value *black_from)
{
  vesk_assert(size >= 1 && size <= Max_block_size);
  value *hp = fl_allocate_fast(size);
  if (__builtin_expect(hp == nullptr, 0)) hp = allocate_from_new_chunk(size);
  return major_block(hp, Make_header(size, Color_white, tag), black_from);
}

/* The header address of a block of size fields taken by the full search
 * (or from a new chunk) in a run of allocations through a carver
 * (freelist.h) whose block is too small for it: the carver is ended first,
 * and the caller begins it again (on the block the search ended at). The
 * caller writes the header (of the colour black_allocation_start gives)
 * and counts the block's words into allocated_words: promotion adds its
 * copies' words once, at its end. */
static inline value *search_in_major_heap(struct fl_carver *carver, mlsize_t size)
{
  vesk_assert(size >= 1);
  fl_carver_end(carver);
  value *hp = fl_allocate(size);
  if (hp == nullptr) hp = allocate_from_new_chunk(size);
  return hp;
}

#endif
