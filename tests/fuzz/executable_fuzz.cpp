// Fuzzes whole bytecode executables: the loader, the verifier and the
// interpreter in the checked mode, with a step budget. Whatever the input,
// the run must end normally, by sys_exit, by an uncaught exception or a
// fatal error (both of which veskrun turns into status 2), or by the step
// budget; a signal, a sanitizer report or a hang is a failure.
//
// veskrun ends through exit(); this target is linked with --wrap=exit, so
// that an exit during a run comes back here instead. Each run then starts
// again on emptied stacks with a new program; the heaps keep the old
// programs' blocks until the collector finds them unreachable.
//
// The programs' files go to a directory of their own, standard output to
// /dev/null, and the primitives that would reach outside it (running a
// command, removing, renaming, changing directory, opening a path with a
// slash) raise instead.
#include <fcntl.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include "checked.h"
#include "interp.h"
#include "raise_point.h"
#include "signals.h"
#include "stacks.h"
#include "startup.h"
#include "sys.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

// Instructions one input may run.
constexpr uint64_t Step_budget = 200000;

static sigjmp_buf exit_point;
static bool running;
static int input_file;
static int first_free_descriptor;

extern "C" [[noreturn]] void __real_exit(int status);
extern "C" [[noreturn]] void __wrap_exit(int status)
{
  if (running) siglongjmp(exit_point, 1);
  __real_exit(status);
}

static value refused_1(value)
{
  failwith("not in the fuzz target");
}

static value refused_2(value, value)
{
  failwith("not in the fuzz target");
}

// The directory the programs' files go to (the current directory stays, so
// that the fuzzer's own relative paths keep working).
static char directory[] = "/tmp/executable_fuzz.XXXXXX";

static value sys_open_here(value path, value modes, value permissions)
{
  if (!Is_string_value(path) || strchr(String_val(path), '/') != nullptr)
    failwith("not in the fuzz target");
  char full[sizeof directory + 64];
  if (snprintf(full, sizeof full, "%s/%s", directory, String_val(path)) >= (int)sizeof full)
    failwith("not in the fuzz target");
  value result;
  Begin_roots2(modes, permissions);
  value full_path = copy_string(full);
  result = sys_open(full_path, modes, permissions);
  End_roots();
  return result;
}

static void start(void)
{
  start_embedded_runtime(Default_minor_words, Default_increment_words, Default_percent_free, 0);
  checked_mode = 1;
  if (mkdtemp(directory) == nullptr) abort();
  int null = open("/dev/null", O_WRONLY);
  if (null < 0 || dup2(null, 1) < 0) abort();
  close(null);
  cprim[Prim_sys_system_command] = (c_primitive)refused_1;
  cprim[Prim_sys_remove] = (c_primitive)refused_1;
  cprim[Prim_sys_rename] = (c_primitive)refused_2;
  cprim[Prim_sys_chdir] = (c_primitive)refused_1;
  cprim[Prim_sys_open] = (c_primitive)sys_open_here;
  input_file = memfd_create("executable", 0);
  if (input_file < 0) abort();
  first_free_descriptor = dup(0);
  close(first_free_descriptor);
}

// The state a run may have left behind: both stacks emptied, no handler,
// no root records, no pending signal, and the descriptors the program
// opened closed.
static void reset(void)
{
  extern_asp = arg_stack_high;
  extern_rsp = ret_stack_high;
  tp = ret_stack_high;
  c_roots_head = nullptr;
  something_to_do = 0;
  pending_signal = 0;
  async_signal_mode = 0;
  for (int fd = first_free_descriptor; fd < first_free_descriptor + 256; fd++)
    if (fd != input_file) close(fd);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static bool started = false;
  if (!started) {
    start();
    started = true;
  }
  if (ftruncate(input_file, 0) != 0 || pwrite(input_file, data, size, 0) != (ssize_t)size) abort();
  int fd = dup(input_file);
  struct bytecode_trailer trailer;
  if (read_trailer(fd, &trailer) != 0) {
    close(fd);
    return 0;
  }
  unsigned char *old_code = start_code;
  struct longjmp_buffer raise_point;
  running = true;
  if (sigsetjmp(exit_point, 0) == 0) {
    if (sigsetjmp(raise_point.buf, 0) == 0) {
      external_raise = &raise_point;
      load_program(fd, &trailer);
      char name[] = "fuzz";
      char *argv[] = {name, nullptr};
      sys_init(argv);
      checked_step_budget = Step_budget;
      interprete(start_code);
    }
  }
  running = false;
  external_raise = nullptr;
  checked_step_budget = 0;
  if (old_code != nullptr && old_code != start_code) stat_free(old_code);
  reset();
  return 0;
}
