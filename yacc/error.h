// The files of one run and the ways a run ends.
//
// Every diagnostic goes to standard error as "<myname>: <kind> - <text>", where the
// kind is f (fatal: the run ends with status 2), e (error: status 1) or w (warning: the
// run goes on). Errors about a place in the grammar can show it: the line, then a line
// with a caret under the offending character (print_pos).
//
// done(status) is the only way out once files exist: it closes and deletes the
// temporary files and, for a failed run, abandons the outputs. The module, the
// interface and the report are pending outputs (temporaries beside them, or a device
// written straight): they replace the old files only when done(0) commits them, so
// that a failed run leaves the old files as they were and no partial parser behind.
#pragma once

#include <cstdio>
#include <string>

#include "safe_output.h"

// Options of the command line.
extern bool vflag; // write the report <prefix>.out
extern bool sflag; // write every semantic action as a phrase of its own

extern std::string myname;          // program name in every message
extern std::string file_prefix;     // prefix of the output file names
extern std::string input_file_name; // the grammar file as named (empty for standard input)

// A file of the run and its name; `created` says that done must delete it on failure.
struct run_file {
  FILE *fp = nullptr;
  std::string name;
  bool created = false;
};

extern FILE *input_file;
extern run_file action_file;    // temporary: translated semantic actions
extern run_file entry_file;     // temporary: entry functions
extern run_file text_file;      // temporary: verbatim text of %{ %} and %union
extern pending_output verbose_file;   // <prefix>.out
extern pending_output code_file;      // <prefix>.ml
extern pending_output interface_file; // <prefix>.mli

// Called by done as its last act; std::exit unless a harness replaces it (it must not
// return).
extern void (*finish_run)(int status);

// Commits the outputs when STATUS is 0 (a commit that fails is the fatal error "cannot
// write"), abandons them otherwise.
[[noreturn]] void done(int status);
// Flushes every open temporary file and output; a write that failed (a full disk, say) is the
// fatal error "cannot write", so that a truncated module is never left as a success.
void check_files_written();
// Deletes what done would delete, with async-signal-safe calls only; for the handlers.
void remove_files_on_signal();

// Fatal errors (status 2).
[[noreturn]] void fatal(const char *msg);
[[noreturn]] void no_space();
[[noreturn]] void open_error(const std::string &filename);
[[noreturn]] void write_error(const std::string &filename);
[[noreturn]] void output_is_input(const std::string &filename);

// Errors in the grammar (status 1). A st_line of nullptr means the error was found at
// the end of the file and no place is shown.
[[noreturn]] void unexpected_EOF();
[[noreturn]] void syntax_error(int st_lineno, const char *st_line, const char *st_cptr);
[[noreturn]] void unterminated_comment(int c_lineno, const char *c_line, const char *c_cptr);
[[noreturn]] void unterminated_string(int s_lineno, const char *s_line, const char *s_cptr);
[[noreturn]] void unterminated_text(int t_lineno, const char *t_line, const char *t_cptr);
[[noreturn]] void unterminated_union(int u_lineno, const char *u_line, const char *u_cptr);
[[noreturn]] void over_unionized(const char *u_cptr);
[[noreturn]] void illegal_character(const char *c_cptr);
[[noreturn]] void used_reserved(const std::string &name);
[[noreturn]] void tokenized_start(const std::string &name);
[[noreturn]] void too_many_entries();
[[noreturn]] void no_grammar();
[[noreturn]] void terminal_lhs(int s_lineno);
[[noreturn]] void unterminated_action(int a_lineno, const char *a_line, const char *a_cptr);
[[noreturn]] void unknown_rhs(int i);
[[noreturn]] void untyped_terminal_ref(int i, const std::string &name);
[[noreturn]] void default_action_error();
[[noreturn]] void undefined_goal(const std::string &name);
[[noreturn]] void entry_without_type(const std::string &name);

// Warnings.
void retyped_warning(const std::string &name);
void reprec_warning(const std::string &name);
void revalued_warning(const std::string &name);
void prec_redeclared();
void undefined_symbol_warning(const std::string &name);
void precedence_only_warning(const std::string &name);
