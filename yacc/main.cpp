// veskyacc: reads a grammar with semantic actions and writes an LALR(1) parser as a
// module <prefix>.ml, its interface <prefix>.mli and, with -v, a report <prefix>.out.
//
//   usage: veskyacc [-vs] [-b file_prefix] filename
//
// Exit status: 0 on success, 1 after a usage error, an error in the grammar or a
// signal, 2 after a fatal error.
#include <csignal>
#include <cstdlib>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "error.h"
#include "lalr.h"
#include "lr0.h"
#include "mkpar.h"
#include "output.h"
#include "reader.h"
#include "verbose.h"

// Interrupt, termination and hang-up end the run like an error: the temporary files
// and the partial module go. Only async-signal-safe calls are made here.
static void onintr(int) {
  remove_files_on_signal();
  _exit(1);
}

static const int handled_signals[] = {SIGINT, SIGTERM, SIGHUP};

static void set_signals() {
  for (int sig : handled_signals) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction sa{};
    sa.sa_handler = onintr;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

[[noreturn]] static void usage() {
  fprintf(stderr, "usage: %s [-vs] [-b file_prefix] filename\n", myname.c_str());
  std::exit(1);
}

// Options, then exactly one file name; "-" alone reads standard input and needs -b.
static void getargs(int argc, char **argv) {
  if (argc > 0) myname = argv[0];
  bool prefix_given = false;
  int i;
  for (i = 1; i < argc; ++i) {
    const char *s = argv[i];
    if (*s != '-') break;
    if (s[1] == '\0') { // "-": standard input, the last word
      if (i + 1 < argc || !prefix_given) usage();
      input_file = stdin;
      return;
    }
    if (s[1] == '-') { // "--": the next word is the file name
      ++i;
      break;
    }
    if (s[1] == 'b') {
      if (s[2] != '\0')
        file_prefix = s + 2;
      else if (++i < argc)
        file_prefix = argv[i];
      else
        usage();
      prefix_given = true;
      continue;
    }
    for (++s; *s; ++s) {
      if (*s == 's')
        sflag = true;
      else if (*s == 'v')
        vflag = true;
      else
        usage();
    }
  }
  if (i + 1 != argc) usage();
  input_file_name = argv[i];
  if (!prefix_given) {
    std::size_t dot = input_file_name.rfind('.');
    file_prefix = input_file_name.substr(0, dot);
  }
}

// A temporary file "yacc.<kind>XXXXXX" in the current directory, made with a fresh
// name so that concurrent runs and planted links cannot interfere; read back later.
static void open_temporary(run_file &f, char kind) {
  f.name = std::string("yacc.") + kind + "XXXXXX";
  int fd = mkstemp(f.name.data());
  if (fd < 0) open_error(f.name);
  f.created = true;
  f.fp = fdopen(fd, "w+");
  if (f.fp == nullptr) open_error(f.name);
}

static void open_output_file(pending_output &f, const char *suffix) {
  if (open_output(f, file_prefix + suffix) != 0) open_error(file_prefix + suffix);
}

// An output that names the grammar file (itself, or through a link) would replace it.
static void refuse_input_as_output() {
  std::vector<const char *> suffixes = {".ml", ".mli"};
  if (vflag) suffixes.push_back(".out");
  for (const char *suffix : suffixes)
    if (is_same_file(fileno(input_file), file_prefix + suffix))
      output_is_input(file_prefix + suffix);
}

// The signals stay blocked while the files are created, so that a file always exists
// only once it is recorded for deletion by the handler.
static void open_files() {
  if (input_file == nullptr) {
    input_file = fopen(input_file_name.c_str(), "r");
    struct stat st;
    if (input_file == nullptr || fstat(fileno(input_file), &st) != 0 || S_ISDIR(st.st_mode))
      open_error(input_file_name);
  }
  refuse_input_as_output();
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (int sig : handled_signals) sigaddset(&blocked, sig);
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  open_temporary(action_file, 'a');
  open_temporary(entry_file, 'e');
  open_temporary(text_file, 't');
  if (vflag) open_output_file(verbose_file, ".out");
  open_output_file(code_file, ".ml");
  open_output_file(interface_file, ".mli");
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

int main(int argc, char **argv) {
  std::set_new_handler([] { no_space(); }); // every failed allocation ends the run
  set_signals();
  getargs(argc, argv);
  open_files();
  reader();      // declarations, rules, actions, entry points; the packed grammar
  lr0();         // the LR(0) automaton: states, shifts, reductions
  lalr();        // LALR(1) lookahead sets of every reduction
  make_parser(); // parse actions, conflict resolution, default reductions
  verbose();     // the report, with -v
  output();      // the packed tables and the module
  check_files_written();
  done(0);
}
