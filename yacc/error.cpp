// Diagnostics, the run's files, and done.
#include "error.h"

#include <cstdlib>
#include <unistd.h>

#include "reader.h"

// Ends a run of the parser generator, reports its diagnostics on standard error and holds the
// files the run works with. Errors about the grammar end in done(1) and fatal conditions such as a
// failed open or write in done(2), while warnings print and return. The three run_file records are
// scratch files that done deletes whatever the status; the three pending_output records are
// committed to their destinations only when the status is 0. A write failure found on the way out
// comes back into done with status 2, so done has to tolerate being entered twice.
bool vflag = false;
bool sflag = false;
std::string myname = "yacc";
std::string file_prefix;
std::string input_file_name;

FILE *input_file = nullptr;
run_file action_file;
run_file entry_file;
run_file text_file;
pending_output verbose_file;
pending_output code_file;
pending_output interface_file;

// How done leaves the process, std::exit unless replaced. A replacement must not return, since
// done aborts if it does.
void (*finish_run)(int status) = std::exit;

static void close_and_remove(run_file &f) {
  // The open stream and the file on disk are tracked apart: a file already closed is still removed
  // through created. Resetting both fields makes a second call do nothing.
  if (f.fp) fclose(f.fp);
  f.fp = nullptr;
  if (f.created) remove(f.name.c_str());
  f.created = false;
}

// The outputs, in the order they are committed.
static pending_output *const outputs[] = {&code_file, &interface_file, &verbose_file};

void done(int status) {
  close_and_remove(action_file);
  close_and_remove(entry_file);
  close_and_remove(text_file);
  for (pending_output *f : outputs) {
    // With any other status nothing is committed. An output that was never opened has a null fp
    // and is skipped.
    if (status == 0 && f->fp != nullptr && commit_output(*f) != 0) {
      // The name is copied first, so the message does not depend on what abandoning leaves in the
      // record. write_error then calls done(2), which finds the scratch files already dealt with
      // and commits nothing.
      std::string name = f->destination;
      for (pending_output *g : outputs) abandon_output(*g);
      write_error(name);
    }
    abandon_output(*f);
  }
  finish_run(status);
  std::abort(); // finish_run never returns
}

void check_files_written() {
  // fflush brings out failures still hidden in the buffer, such as a full disk; ferror catches an
  // earlier write that failed even if this flush succeeds. The first bad file ends the run with
  // status 2.
  for (run_file *f : {&action_file, &entry_file, &text_file})
    if (f->fp && (fflush(f->fp) != 0 || ferror(f->fp))) write_error(f->name);
  for (pending_output *f : outputs)
    if (f->fp && (fflush(f->fp) != 0 || ferror(f->fp))) write_error(f->destination);
}

void remove_files_on_signal() {
  // Uses unlink and leaves the streams open: POSIX allows unlink in a signal handler but not
  // fclose, which could wait on a stream the interrupted code holds.
  for (run_file *f : {&action_file, &entry_file, &text_file})
    if (f->created) unlink(f->name.c_str());
  for (pending_output *f : outputs) abandon_output_on_signal(*f);
}

// "<myname>: <kind> - line <n> of "<file>", " prefix of the messages about a place.
static void at_line(char kind, int line_number) {
  fprintf(stderr, "%s: %c - line %d of \"%s\", ", myname.c_str(), kind, line_number,
          input_file_name.c_str());
}

// Shows the line st_line and a caret under st_cptr; nothing at the end of the file.
static void print_pos(const char *st_line, const char *st_cptr) {
  if (st_line == nullptr) return;
  // The text ends at its newline, not at a null byte, so st_line must contain one.
  for (const char *s = st_line; *s != '\n'; ++s) {
    unsigned char c = *s;
    // One output character per byte keeps the columns aligned: a two-byte UTF-8 letter shows as
    // two question marks.
    putc((c >= 32 && c < 127) || c == '\t' ? c : '?', stderr);
  }
  putc('\n', stderr);
  // Tabs are repeated as tabs so that the caret lines up at any tab width: for a caret at offset 3
  // in "a\tb%", the padding is blank, tab, blank.
  for (const char *s = st_line; s < st_cptr; ++s) putc(*s == '\t' ? '\t' : ' ', stderr);
  putc('^', stderr);
  putc('\n', stderr);
}

// An error of kind e at a place, shown when st_line is not nullptr.
[[noreturn]] static void error_at(int st_lineno, const char *st_line, const char *st_cptr,
                                  const char *text) {
  at_line('e', st_lineno);
  fprintf(stderr, "%s\n", text);
  print_pos(st_line, st_cptr);
  done(1);
}

// An error of kind e at the current line, without the place; text may hold one %s.
[[noreturn]] static void error_on_line(const char *format, const std::string &arg = "") {
  at_line('e', lineno);
  // The format must come from this code, never from the grammar; names go through arg, so a
  // percent sign in one prints as it is. Without a %s the extra argument is ignored.
  fprintf(stderr, format, arg.c_str());
  putc('\n', stderr);
  done(1);
}

static void warning_on_line(const char *format, const std::string &arg) {
  at_line('w', lineno);
  fprintf(stderr, format, arg.c_str());
  putc('\n', stderr);
}

void fatal(const char *msg) {
  fprintf(stderr, "%s: f - %s\n", myname.c_str(), msg);
  done(2);
}

void no_space() { fatal("out of space"); }

void open_error(const std::string &filename) {
  fprintf(stderr, "%s: f - cannot open \"%s\"\n", myname.c_str(), filename.c_str());
  done(2);
}

void write_error(const std::string &filename) {
  fprintf(stderr, "%s: f - cannot write \"%s\"\n", myname.c_str(), filename.c_str());
  done(2);
}

void output_is_input(const std::string &filename) {
  fprintf(stderr, "%s: f - the output \"%s\" would replace the grammar file\n", myname.c_str(),
          filename.c_str());
  done(2);
}

void unexpected_EOF() { error_on_line("unexpected end-of-file"); }

void syntax_error(int st_lineno, const char *st_line, const char *st_cptr) {
  error_at(st_lineno, st_line, st_cptr, "syntax error");
}

void unterminated_comment(int c_lineno, const char *c_line, const char *c_cptr) {
  error_at(c_lineno, c_line, c_cptr, "unmatched /*");
}

void unterminated_string(int s_lineno, const char *s_line, const char *s_cptr) {
  error_at(s_lineno, s_line, s_cptr, "unterminated string");
}

void unterminated_text(int t_lineno, const char *t_line, const char *t_cptr) {
  // error_at prints its text through %s, so the percent sign needs no doubling here.
  error_at(t_lineno, t_line, t_cptr, "unmatched %{");
}

void unterminated_union(int u_lineno, const char *u_line, const char *u_cptr) {
  error_at(u_lineno, u_line, u_cptr, "unterminated %union declaration");
}

void over_unionized(const char *u_cptr) {
  error_at(lineno, line, u_cptr, "too many %union declarations");
}

void illegal_character(const char *c_cptr) { error_at(lineno, line, c_cptr, "illegal character"); }

void used_reserved(const std::string &name) {
  error_on_line("illegal use of reserved symbol %s", name);
}

void tokenized_start(const std::string &name) {
  error_on_line("the entry point %s is a token", name);
}

void too_many_entries() { error_on_line("more than 256 entry points"); }

void no_grammar() { error_on_line("no grammar has been specified"); }

void terminal_lhs(int s_lineno) {
  // Takes the line number from the caller instead of the reader's current lineno.
  at_line('e', s_lineno);
  fprintf(stderr, "a token appears on the lhs of a production\n");
  done(1);
}

void unterminated_action(int a_lineno, const char *a_line, const char *a_cptr) {
  error_at(a_lineno, a_line, a_cptr, "unterminated action");
}

void unknown_rhs(int i) {
  at_line('e', lineno);
  fprintf(stderr, "$%d is unbound\n", i);
  done(1);
}

void untyped_terminal_ref(int i, const std::string &name) {
  at_line('e', lineno);
  fprintf(stderr, "$%d refers to terminal `%s', which has no argument\n", i, name.c_str());
  done(1);
}

void default_action_error() { error_on_line("no action specified for this production"); }

void undefined_goal(const std::string &name) {
  fprintf(stderr, "%s: e - the start symbol %s is undefined\n", myname.c_str(), name.c_str());
  done(1);
}

void entry_without_type(const std::string &name) {
  fprintf(stderr, "%s: e - no type has been declared for the start symbol %s\n", myname.c_str(),
          name.c_str());
  done(1);
}

void retyped_warning(const std::string &name) {
  warning_on_line("the type of %s has been redeclared", name);
}

void reprec_warning(const std::string &name) {
  warning_on_line("the precedence of %s has been redeclared", name);
}

void revalued_warning(const std::string &name) {
  warning_on_line("the value of %s has been redeclared", name);
}

void prec_redeclared() {
  // The two blanks after "of" are part of the message.
  fprintf(stderr, "%s: w - line %d of  \"%s\", conflicting %%prec specifiers\n", myname.c_str(),
          lineno, input_file_name.c_str());
}

void precedence_only_warning(const std::string &name) {
  fprintf(stderr,
          "%s: w - the symbol %s is used in a rule but declared only by a precedence line: "
          "it can never be a token\n",
          myname.c_str(), name.c_str());
}

void undefined_symbol_warning(const std::string &name) {
  fprintf(stderr, "%s: w - the symbol %s is undefined\n", myname.c_str(), name.c_str());
}
