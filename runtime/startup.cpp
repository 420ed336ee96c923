/* Start-up of the run-time (see startup.h). */
#include "startup.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aexpand.h"
#include "arena.h"
#include "debugger.h"
#include "gc_ctrl.h"
#include "interp.h"
#include "platform.h"
#include "quicken.h"
#include "raise_point.h"
#include "stacks.h"
#include "sys.h"
#include "verify.h"
#include "vesk/fail.h"
#include "vesk/io.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

uint32_t code_size;
unsigned char *start_code;
header_t *first_atoms;

static const char version[] = "0.71";

void init_atoms(void)
{
  /* One spare word, so that atom(255), the address just past the table,
   * still lies in memory of our own. */
  first_atoms = (header_t *)stat_alloc(257 * sizeof(header_t));
  for (int t = 0; t < 256; t++) first_atoms[t] = Make_header(0, Color_white, t);
  first_atoms[256] = 0;
}

static uint32_t read_size(const unsigned char *b)
{
  return ((uint32_t)b[0] << 24) | ((uint32_t)b[1] << 16) | ((uint32_t)b[2] << 8) | b[3];
}

int read_trailer(int fd, struct bytecode_trailer *trailer)
{
  unsigned char bytes[Trailer_size];
  if (lseek(fd, -Trailer_size, SEEK_END) < 0) return TOO_SHORT;
  if (read(fd, bytes, Trailer_size) < Trailer_size) return TOO_SHORT;
  trailer->code_size = read_size(bytes);
  trailer->data_size = read_size(bytes + 4);
  trailer->section3_size = read_size(bytes + 8);
  trailer->section4_size = read_size(bytes + 12);
  trailer->magic = read_size(bytes + 16);
  return trailer->magic == Bytecode_magic ? 0 : NOT_BYTECODE;
}

int attempt_open(char **name_slot, struct bytecode_trailer *trailer, int named_file)
{
  const char *found = searchpath(*name_slot);
  if (found != nullptr && found != *name_slot) *name_slot = strdup(found);
  int fd = open_file_for_reading(*name_slot);
  if (fd < 0) return NO_SUCH_FILE;
  if (!named_file) {
    char start[2];
    if (read(fd, start, 2) < 2) {
      close(fd);
      return TOO_SHORT;
    }
    if (start[0] == '#' && start[1] == '!') {
      close(fd);
      return NOT_BYTECODE;
    }
  }
  int err = read_trailer(fd, trailer);
  if (err != 0) {
    close(fd);
    return err;
  }
  return fd;
}

/* The settings of VESKRUNPARAM: at each of the letters s, i, o, v, "=" and
 * a decimal number set that setting; everything else is passed over (the
 * digits of a value included), so no separator is needed. The numbers are
 * 32-bit: one beyond that range reads as the nearest 32-bit number, as the
 * conversion of the 32-bit machine saturates (never as its low 32 bits). */
struct settings {
  int32_t minor_words, increment_words, percent_free, verbose;
};

static void read_setting(const char *text, int32_t *setting)
{
  long n;
  if (sscanf(text, "=%ld", &n) != 1) return;
  *setting = n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : (int32_t)n;
}

static void read_settings(struct settings *s)
{
  const char *param = getenv("VESKRUNPARAM");
  if (param == nullptr) return;
  for (const char *p = param; *p != 0; p++) {
    switch (*p) {
    case 's': read_setting(p + 1, &s->minor_words); break;
    case 'i': read_setting(p + 1, &s->increment_words); break;
    case 'o': read_setting(p + 1, &s->percent_free); break;
    case 'v': read_setting(p + 1, &s->verbose); break;
    }
  }
}

/* Extra bytes after the loaded code: opcodes that no instruction has, so
 * that code which runs off its end stops with a fatal error instead of
 * executing whatever memory follows. */
enum { Code_guard_bytes = 8 };

void load_code(int fd, const struct bytecode_trailer *t)
{
  struct stat st;
  uint64_t sections = (uint64_t)t->code_size + t->data_size + t->section3_size + t->section4_size;
  if (fstat(fd, &st) != 0 || sections + Trailer_size > (uint64_t)st.st_size)
    fatal_error("Fatal error: truncated bytecode file.\n");
  lseek(fd, (off_t)(st.st_size - Trailer_size - (off_t)sections), SEEK_SET);
  code_size = t->code_size;
  start_code = (unsigned char *)stat_alloc((size_t)code_size + Code_guard_bytes);
  memset(start_code + code_size, 0xFF, Code_guard_bytes);
  size_t got = 0;
  while (got < code_size) {
    ssize_t n = read(fd, start_code + got, code_size - got);
    if (n <= 0) fatal_error("Fatal error: truncated bytecode file.\n");
    got += (size_t)n;
  }
}

/* Reads the global table from the data section, where fd stands, through a
 * channel, and closes fd. The table holds itself in field 0. A data section
 * that is damaged, or that holds anything but a table (a block of tag 0
 * with at least one field), raises. */
static void load_global_data(int fd)
{
  value channel = Val_channel(open_descr(fd));
  global_data = intern_val(channel);
  if (Is_int(global_data) || Is_atom(global_data) || Tag_val(global_data) != 0)
    failwith("the global data is not a table");
  modify(&Field(global_data, 0), global_data);
  close_in(channel);
}

void load_program(int fd, const struct bytecode_trailer *trailer)
{
  load_code(fd, trailer);
  load_global_data(fd);
  struct code_limits limits = {Size_val(global_data), prim_table_size};
  struct code_fault fault;
  if (!verify_code(start_code, code_size, &limits, &fault))
    fatal_error_arg("Fatal error: bad bytecode: %s.\n", fault.text);
  if (!checked_mode) {
    quicken(start_code, code_size);
    fused_code_loaded = 1;
  }
}

/* Both heaps, the stacks, the atoms and the interpreter's code sequences,
 * in the arena; may raise out of memory. */
static void create_runtime(int32_t minor_words, uint32_t increment_words, int32_t percent_free,
                           int verbose)
{
  init_gc(minor_words, increment_words, percent_free, verbose);
  init_stacks();
  init_atoms();
  init_interp();
}

void start_embedded_runtime(int32_t minor_words, uint32_t increment_words, int32_t percent_free,
                            int verbose)
{
  static bool started = false;
  if (started) return;
  started = true;
  arena_init(0);
  struct longjmp_buffer start_point;
  if (sigsetjmp(start_point.buf, 0)) fatal_error("Fatal error: the run-time could not start.\n");
  external_raise = &start_point;
  create_runtime(minor_words, increment_words, percent_free, verbose);
  external_raise = nullptr;
}

/* The run-time's last word on an exception that no handler took: its tag, and
 * the text it carries when its first field is a string (a failure, a system
 * error, an invalid argument), cut to a readable length. The language's
 * programs print names through their library; this is what is left when
 * they do not. The first words stay "Fatal error: uncaught exception", which
 * scripts look for. */
static volatile int heaps_created;  /* set once create_runtime has returned */

static void report_uncaught(value exn)
{
  char message[300];
  if (Is_int(exn)) {
    snprintf(message, sizeof message, "Fatal error: uncaught exception (the integer %d).\n",
             (int)Int_val(exn));
    fatal_error(message);
  }
  tag_t tag = Tag_val(exn);
  if (Is_block(exn) && !Is_atom(exn) && Size_val(exn) >= 1 && Is_block(Field(exn, 0)) &&
      !Is_atom(Field(exn, 0)) && Tag_val(Field(exn, 0)) == String_tag)
    snprintf(message, sizeof message, "Fatal error: uncaught exception (tag %u: \"%.200s\").\n",
             (unsigned)tag, String_val(Field(exn, 0)));
  else
    snprintf(message, sizeof message, "Fatal error: uncaught exception (tag %u).\n", (unsigned)tag);
  fatal_error(message);
}

int veskrun_main(int argc, char **argv)
{
  if (expand_diversions(&argc, &argv) == -1) exit(2);

  struct settings s = {Default_minor_words, Default_increment_words, Default_percent_free,
                       Default_verbose};
  read_settings(&s);
  const char *checked = getenv("VESK_CHECKED");
  checked_mode = checked != nullptr && checked[0] != 0 && strcmp(checked, "0") != 0;

  arena_init(0);
  struct bytecode_trailer trailer;
  int first = 0;
  int fd = attempt_open(&argv[0], &trailer, 0);
  if (fd == NO_SUCH_FILE) {
    /* argv[0] need not name our file (a bare name run from elsewhere). */
    const char *self = own_executable();
    char *self_slot = self ? strdup(self) : nullptr;
    if (self_slot != nullptr) fd = attempt_open(&self_slot, &trailer, 0);
  }
  if (fd < 0) {
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i++) {
      switch (argv[i][1]) {
      case 'V':
        fprintf(stderr, "The Vesk runtime system, version %s\n", version);
        exit(0);
      case 'v':
        s.verbose = 1;
        break;
      default:
        fatal_error_arg("Unknown option %s.\n", argv[i]);
      }
    }
    if (i >= argc) fatal_error("No bytecode file specified.\n");
    first = i;
    fd = attempt_open(&argv[i], &trailer, 1);
    struct stat st;
    if (fd == NO_SUCH_FILE && stat(argv[i], &st) == 0 && S_ISDIR(st.st_mode))
      fatal_error_arg("Fatal error: %s is a directory, not a bytecode executable file\n", argv[i]);
    if (fd == NO_SUCH_FILE) fatal_error_arg("Fatal error: cannot find file %s\n", argv[i]);
    if (fd < 0) fatal_error_arg("Fatal error: the file %s is not a bytecode executable file\n", argv[i]);
  }

  struct longjmp_buffer outermost;
  if (sigsetjmp(outermost.buf, 0)) {
    debugger(Event_uncaught_exception);
    /* Before the heaps exist, running out is the arena's size, not the program. */
    if (exn_bucket == Atom(Out_of_memory_exn) && !heaps_created) arena_too_small("the heaps");
    if (exn_bucket == Atom(Out_of_memory_exn)) fatal_error("Fatal error: out of memory.\n");
    report_uncaught(exn_bucket);
  }
  external_raise = &outermost;

  create_runtime(s.minor_words, (uint32_t)s.increment_words, s.percent_free, s.verbose);
  heaps_created = 1;
  load_program(fd, &trailer);
  sys_init(argv + first);
  interprete(start_code);
  sys_exit(Val_int(0));
  vesk_unreachable();
}
