/* The table of code memory (see code_area.h). */
#include "code_area.h"

#include <stdlib.h>
#include <string.h>

#include "interp.h"
#include "startup.h"
#include "vesk/fail.h"
#include "vesk/memory.h"

// One live block. The size is the one asked for, so a block of 0 bytes is recorded but contains no
// address.
struct static_block {
  unsigned char *start;
  uint32_t size;
};

// Only the first block_count entries are live, in no particular order.
static struct static_block *blocks;
static size_t block_count, block_capacity;

// Room grows 16, 32, 64 and so on; the old table stays in place if realloc fails.
static void record(unsigned char *start, size_t size)
{
  if (block_count == block_capacity) {
    size_t capacity = block_capacity == 0 ? 16 : 2 * block_capacity;
    struct static_block *grown = (struct static_block *)realloc(blocks, capacity * sizeof *blocks);
    if (grown == nullptr) raise_out_of_memory();
    blocks = grown;
    block_capacity = capacity;
  }
  blocks[block_count++] = {start, (uint32_t)size};
}

/* The index of the block that starts at p, or block_count. */
static size_t index_of(const unsigned char *p)
{
  for (size_t i = 0; i < block_count; i++)
    if (blocks[i].start == p) return i;
  return block_count;
}

// The last entry fills the hole: forgetting index 1 of 4 moves entry 3 there. An unrecorded
// address changes nothing.
static void forget(const unsigned char *p)
{
  size_t i = index_of(p);
  if (i < block_count) blocks[i] = blocks[--block_count];
}

unsigned char *static_block_alloc(size_t size)
{
  /* A block of 0 bytes still has an address of its own. */
  unsigned char *block = (unsigned char *)stat_alloc(size == 0 ? 1 : size);
  record(block, size);
  return block;
}

unsigned char *static_block_resize(unsigned char *block, size_t size)
{
  // Looked up while the old address is still valid. The index survives static_block_alloc below,
  // which only appends, even if the table itself moves.
  size_t i = index_of(block);
  if (checked_mode) {
    /* The old block stays readable; its bytes move to a new one. */
    unsigned char *moved = static_block_alloc(size);
    // Read before forget overwrites the entry; an unrecorded block counts as 0 bytes, so nothing
    // is copied from it.
    size_t old_size = i < block_count ? blocks[i].size : 0;
    memcpy(moved, block, old_size < size ? old_size : size);
    forget(block);
    return moved;
  }
  unsigned char *moved = (unsigned char *)stat_resize(block, size == 0 ? 1 : size);
  if (i < block_count) blocks[i] = {moved, (uint32_t)size};
  return moved;
}

void static_block_free(unsigned char *block)
{
  forget(block);
  if (!checked_mode) stat_free(block);
}

int find_static_block(const unsigned char *p, struct code_span *span)
{
  // The lower bound is tested first, so the cast difference is never negative; with size 8,
  // offsets 0 to 7 match.
  for (size_t i = 0; i < block_count; i++)
    if (p >= blocks[i].start && (size_t)(p - blocks[i].start) < blocks[i].size) {
      *span = {blocks[i].start, blocks[i].size};
      return 1;
    }
  return 0;
}

int find_code(const unsigned char *p, struct code_span *span)
{
  if (p >= start_code && (size_t)(p - start_code) < code_size) {
    *span = {start_code, code_size};
    return 1;
  }
  if (p >= callback_code && (size_t)(p - callback_code) < Interp_sequences_size) {
    *span = {callback_code, Interp_sequences_size};
    return 1;
  }
  return find_static_block(p, span);
}
