/* The explicit stack of the walkers of structured values (comparison and
 * hashing), which keeps deep structures from deepening the C stack.
 *
 * The first Walk_stack_local entries live inside the record, which the walker
 * declares in its own frame: a shallow walk costs nothing but that frame.
 * Beyond them the entries move to a buffer of the C heap that doubles as it
 * fills, up to Max_walk_depth entries. The walkers never allocate in the
 * collected heaps while a stack is in use, so its entries may hold raw values
 * that the collector does not see.
 *
 * There is no destructor, because a walker may raise: the owner calls release
 * before it returns or raises. A record points into itself and is never
 * copied. */
#ifndef VESK_WALK_STACK_H
#define VESK_WALK_STACK_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "vesk/config.h"

template <typename Entry> struct walk_stack {
  Entry *entries;     /* local, or a buffer of the C heap */
  uint32_t count;     /* entries in use; the top is entries[count - 1] */
  uint32_t capacity;  /* entries that fit in the current storage */
  Entry local[Walk_stack_local];

  void init()
  {
    entries = local;
    count = 0;
    capacity = Walk_stack_local;
  }
  bool empty() const { return count == 0; }
  Entry &top() { return entries[count - 1]; }
  void pop() { count--; }

  /* False, with the stack unchanged, when it already holds Max_walk_depth
   * entries or the C heap has no room for a larger buffer. */
  [[nodiscard]] bool push(const Entry &e)
  {
    if (count == capacity && !grow()) return false;
    entries[count++] = e;
    return true;
  }

  void release()
  {
    if (entries != local) free(entries);
    entries = local;
  }

private:
  [[gnu::noinline]] bool grow()
  {
    if (capacity >= Max_walk_depth) return false;
    uint32_t larger = capacity * 2 < Max_walk_depth ? capacity * 2 : Max_walk_depth;
    Entry *buffer;
    if (entries == local) {
      buffer = (Entry *)malloc(larger * sizeof(Entry));
      if (buffer != nullptr) memcpy(buffer, local, count * sizeof(Entry));
    } else {
      buffer = (Entry *)realloc(entries, larger * sizeof(Entry));
    }
    if (buffer == nullptr) return false;
    entries = buffer;
    capacity = larger;
    return true;
  }
};

#endif
