/* The arena below 4 GB (see arena.h). */
#include "arena.h"

#include <mimalloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>

#include "vesk/config.h"
#include "vesk/misc.h"

/* The allocator wants its regions aligned to its segment size; 64 MB covers
 * every segment size it uses. */
static const uintptr_t arena_alignment = (uintptr_t)64 << 20;
static const uintptr_t four_gb = (uintptr_t)1 << 32;

static char *arena_base;
static size_t arena_size;
static mi_heap_t *arena_heap;

static size_t arena_setting(void)
{
  const char *mb = getenv("VESK_ARENA_MB");
  long n = mb ? strtol(mb, NULL, 10) : 0;
  if (n <= 0 || n > 3584) n = Arena_default_mb;
  return (size_t)n << 20;
}

void arena_init(size_t bytes)
{
  if (arena_heap != NULL) return;
  if (bytes == 0) bytes = arena_setting();
  /* Map with slack, so that the start can be rounded up to the alignment.
   * The kernel may ignore the hint (valgrind does); any place whose end lies
   * below 4 GB will do. */
  size_t mapped = bytes + arena_alignment;
  void *hint = (void *)(uintptr_t)Arena_hint;
  void *p = mmap(hint, mapped, PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED_NOREPLACE, -1, 0);
  if (p == MAP_FAILED)
    p = mmap(hint, mapped, PROT_READ | PROT_WRITE,
             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_32BIT, -1, 0);
  if (p == MAP_FAILED || (uintptr_t)p + mapped > four_gb)
    fatal_error("Fatal error: cannot reserve the memory arena below 4 GB.\n");
  uintptr_t start = ((uintptr_t)p + arena_alignment - 1) & ~(arena_alignment - 1);
  arena_base = (char *)start;
  arena_size = bytes;
  mi_arena_id_t id;
  if (!mi_manage_os_memory_ex(arena_base, arena_size, /*committed*/ true, /*large*/ false,
                              /*zero*/ true, -1, /*exclusive*/ true, &id))
    arena_too_small("its allocator");
  arena_heap = mi_heap_new_in_arena(id);
  if (arena_heap == NULL) arena_too_small("its allocator");
}

void arena_too_small(const char *what)
{
  char message[200];
  snprintf(message, sizeof message,
           "Fatal error: the memory arena of %zu MB is too small for %s; VESK_ARENA_MB sets "
           "its size.\n",
           arena_size >> 20, what);
  fatal_error(message);
}

void *arena_malloc(size_t n)
{
  return mi_heap_malloc(arena_heap, n);
}

void *arena_realloc(void *p, size_t n)
{
  return mi_heap_realloc(arena_heap, p, n);
}

void arena_free(void *p)
{
  mi_free(p);
}

int arena_contains(const void *p)
{
  return (const char *)p >= arena_base && (const char *)p < arena_base + arena_size;
}
