// Fuzzes intern_val, the reader of both marshalled formats, with arbitrary
// bytes (the two targets built from this file differ by their seeds).
// Whatever the input, the reader must return a value or raise a language
// exception, leave a heap that the heap checker finds sound, and build only
// values that the writers accept again.
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "arena.h"
#include "gc_ctrl.h"
#include "heap_check.h"
#include "major_gc.h"
#include "minor_gc.h"
#include "raise_point.h"
#include "stacks.h"
#include "startup.h"
#include "vesk/fail.h"
#include "vesk/io.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

static int input_file, output_file;
/* The channel on the input, kept where a raise cannot lose it. */
static struct channel *input_channel;

static void start_runtime(void)
{
  start_embedded_runtime(Default_minor_words, Default_increment_words, Default_percent_free, 0);
  input_file = memfd_create("intern_input", 0);
  output_file = memfd_create("intern_output", 0);
  if (input_file < 0 || output_file < 0) abort();
}

// A channel on a fresh descriptor of file, emptied first when asked.
static struct channel *channel_on(int file, int empty)
{
  if (empty && ftruncate(file, 0) != 0) abort();
  lseek(file, 0, SEEK_SET);
  return open_descr(dup(file));
}

// Reads the input; on success writes the value back in both formats.
// Returns normally or raises.
static void read_and_write_back(const uint8_t *data, size_t size)
{
  if (ftruncate(input_file, 0) != 0 || pwrite(input_file, data, size, 0) != (ssize_t)size) abort();
  input_channel = channel_on(input_file, 0);
  value v = intern_val(Val_channel(input_channel));
  Begin_roots1(v);
  struct channel *out = channel_on(output_file, 1);
  extern_val(Val_channel(out), v);
  extern_compact_val(Val_channel(out), v);
  close_out(Val_channel(out));
  End_roots();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static int started = 0;
  if (!started) {
    start_runtime();
    started = 1;
  }
  input_channel = nullptr;
  struct longjmp_buffer point;
  struct vesk_root_record *roots = c_roots_head;
  if (sigsetjmp(point.buf, 0) == 0) {
    external_raise = &point;
    read_and_write_back(data, size);
  } else {
    c_roots_head = roots;
    // Only the reader may refuse the input: a value it built must be
    // writable again.
    if (Is_block(exn_bucket) && Tag_val(exn_bucket) == Invalid_argument_exn) abort();
  }
  external_raise = nullptr;
  if (input_channel != nullptr) close_in(Val_channel(input_channel));
  // Only an input that got as far as allocating its block can have hurt
  // the heap (the check is costly, and most inputs fail before that). The
  // minor collection also runs a major slice, which reclaims the blocks of
  // earlier inputs and resets allocated_words.
  int allocated = allocated_words != 0;
  minor_collection();
  if (allocated && heap_check() != 0) abort();
  return 0;
}
