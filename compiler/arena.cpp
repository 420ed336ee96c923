#include <sys/mman.h>

#include <cstdlib>

#include "syntax.h"

namespace vesk {

namespace {

// The size of a block: one huge page of the machine's (2 MB), which no node
// comes near.
constexpr size_t block_size = 2 * 1024 * 1024;

} // namespace

void Arena::new_block()
{
  void *block = std::aligned_alloc(block_size, block_size);
  if (!block)
    throw std::bad_alloc();
  madvise(block, block_size, MADV_HUGEPAGE);
  blocks_.push_back(block);
  next_ = static_cast<unsigned char *>(block);
  left_ = block_size;
}

Arena::~Arena()
{
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
    (*it)->~Node();
  for (void *block : blocks_)
    std::free(block);
}

} // namespace vesk
