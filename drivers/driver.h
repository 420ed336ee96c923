// The toolkit shared by the drivers veskc, veskmktop and vesk.
//
// A driver does its work by building command lines and starting other
// programs: veskrun on the bytecode of the compiler, linker, toplevel and
// library tools, and the C compiler. Command lines are built from argument
// lists: singly linked lists of strings that only grow, at the tail, so that
// arguments reach a command line in the order in which they were added (the
// empty list is a null pointer). Drivers are short-lived: cells and strings
// are never freed, and every allocation that fails ends the program.
//
// Exit statuses: 2 for a driver's own failure (diversion files, VESKLIB,
// memory, a child that cannot be started, a temporary file that cannot be
// made); otherwise the status of the child that failed, or of the last one.
#ifndef VESK_DRIVER_H
#define VESK_DRIVER_H

#include <cstddef>
#include <cstring>
#include <initializer_list>

struct arglist {
  const char *arg;  // NUL-terminated, never freed
  arglist *next;    // null at the tail
};

// Driver-wide settings.
extern const char *stdlib;          // library directory: VESKLIB, or "-stdlib"
extern const char *lang;            // the value of LANG, or null when unset
extern const char *const veskrun;   // the run-time, started through PATH
extern const char *const cc_comp;   // the C compiler, started through PATH
extern const char *const ext_obj;   // object-file suffix of the C compiler
extern const char *const ext_lib;   // library suffix of the C compiler

// Allocation that cannot fail: "Out of memory\n" and status 2 instead.
void *xmalloc(size_t size);

// 1 when NAME ends (begins) with ENDING (BEGINNING), byte for byte, else 0.
int suffix(const char *name, const char *ending);
int prefix(const char *name, const char *beginning);
// A copy of NAME with everything from its last '.' on replaced by ENDING;
// ENDING is appended when NAME has no '.'.
char *change_suffix(const char *name, const char *ending);
// The module name of a file name that holds a '.': the bytes before its last
// '.', from just after the last '/', '\\' or ':' before that '.'.
char *modulename(const char *filename);
char *strconc(const char *s1, const char *s2);
// NAME in the library directory: stdlib, '/', NAME.
char *in_stdlib(const char *name);

arglist *cons(const char *s, arglist *l);
arglist *add(arglist *l, const char *s);
arglist *add2(arglist *l, const char *s1, const char *s2);

// Turns the first run of four 'X' in TEMPL into the first four-digit number
// whose file does not exist, and reserves that name by creating the file
// (exclusively, so that two drivers in one directory never share a name).
// The name is remembered for remove_tempnames. When all 10000 names exist or
// the file cannot be created, writes a message, removes the names reserved
// so far and exits with status 2. A template without 'X' is left as it is.
void tempname(char *templ);
// Deletes every file reserved by tempname.
void remove_tempnames();
// Deletes the temporary files and exits with STATUS.
[[noreturn]] void finish(int status);

// One entry of a command line for execute: a string, or all the strings of
// a list in order.
struct item {
  const arglist *list;  // used when string is null
  const char *string;
};
inline item arg(const char *s) { return item{nullptr, s}; }
inline item args(const arglist *l) { return item{l, nullptr}; }

// Starts PROGRAM through PATH with the argument vector PROGRAM, ITEMS..., and
// no shell. Buffered standard output is flushed first. Without REPLACE, waits
// and returns the child's exit status (128 + the signal number for a child
// killed by a signal). With REPLACE the child takes the driver's place and
// execute does not return. A program that cannot be started: the program
// name, ": " and the system's error text on standard error, and status 2.
[[nodiscard]] int execute(bool replace, const char *program, std::initializer_list<item> items);

// Sends standard output to FILE (created with mode 600, truncated): 0, or -1
// with standard output unchanged. end_redirect_stdout gives it back.
int redirect_stdout(const char *file);
void end_redirect_stdout();

// Appends the bytes of SRC to DST, which must exist: 0, or 1 after the
// system's message naming the file that failed.
[[nodiscard]] int append(const char *src, const char *dst);

// Start-up of every driver: expands diversion files (status 2 on failure),
// reads VESKLIB into stdlib ("Variable VESKLIB is undefined.\n" and status 2
// when unset; "Variable VESKLIB is \"NAME\", which is not a directory.\n"
// and status 2 when it names no directory) and LANG into lang.
void driver_startup(int *argc, char ***argv);

// The value of the option at argv[*i]: the next argument, *i advanced to it.
// A missing value is reported and ends the driver with status 2.
const char *option_value(int argc, char **argv, int *i);

// Whether the argument A is the option OPTION (options are whole words).
inline bool is(const char *a, const char *option) { return strcmp(a, option) == 0; }

// "--" ends the options: every later word is a file, whatever its first
// character. Whether the words seen so far include it:
extern bool options_ended;
// Whether A is the "--" that ends the options (then options_ended is set).
bool ends_options(const char *a);

// The warning for an argument that no row of a driver's table matches: an
// unknown option, or (after "--", or without a leading '-') a file.
void ignore_argument(const char *arg);

// The C compiler rows shared by veskc and veskmktop: "-ccopt" option, C files
// (compiled at once), object files, libraries and "-l" options; after "--"
// only the file rows.
extern arglist *ccfiles;  // what the final C link takes, in order
extern arglist *ccopt;    // options for every later C compiler run
// Handles argv[*i] when one of the C compiler rows matches: 1, else 0.
int c_argument(int argc, char **argv, int *i);

// The tail of a "-custom" build, given the status of the steps before it:
// links the run-time archive with the program's primitive table PRIMS and
// ccfiles into OUTPUT, appends BYTECODE to it and deletes the temporary
// files. OUTPUT is a pending output: the C compiler writes a temporary
// beside it, renamed into place once every step succeeded (so that a failed
// build leaves the old OUTPUT, and a link's target is replaced, not the
// link), or writes straight to a device. Returns the status of the first
// failed step (1 for the append, 2 when OUTPUT cannot be written), else 0.
int build_custom_runtime(int status, const char *output, const char *prims, const char *bytecode);

#endif
