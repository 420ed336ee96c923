// The driver toolkit; see driver.h.
#include "driver.h"

#include "aexpand.h"
#include "safe_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Turns argument lists into child processes for the drivers and cleans up after them. Strings and
// lists built by join, cons and add feed command_line, which flattens them into the argv that
// execute hands to execvp. driver_startup has to run first, because in_stdlib and the C compiler
// steps read stdlib. tempname records each file it creates in tempnames, and finish deletes those
// files before exiting, so once a name is reserved the exits go through finish rather than plain
// exit. c_argument collects ccfiles and ccopt during the scan, and build_custom_runtime uses them
// at the end.
const char *stdlib;
const char *lang;
const char *const veskrun = "veskrun";
const char *const cc_comp = "gcc";
const char *const ext_obj = ".o";
const char *const ext_lib = ".a";

arglist *ccfiles;
arglist *ccopt;

// ---------------------------------------------------------------- strings

void *xmalloc(size_t size)
{
  void *p = malloc(size);
  if (p == nullptr) {
    fputs("Out of memory\n", stderr);
    exit(2);
  }
  return p;
}

int suffix(const char *name, const char *ending)
{
  // The length test comes first, so name + n - e never points before the start of a name shorter
  // than the ending.
  size_t n = strlen(name), e = strlen(ending);
  return n >= e && memcmp(name + n - e, ending, e) == 0;
}

int prefix(const char *name, const char *beginning)
{
  return strncmp(name, beginning, strlen(beginning)) == 0;
}

// A new string holding the first N bytes of S and then all of TAIL.
static char *join(const char *s, size_t n, const char *tail)
{
  size_t t = strlen(tail);
  char *r = (char *)xmalloc(n + t + 1);
  memcpy(r, s, n);
  // Copying t + 1 bytes brings the NUL of TAIL along, which ends the new string.
  memcpy(r + n, tail, t + 1);
  return r;
}

char *change_suffix(const char *name, const char *ending)
{
  const char *dot = strrchr(name, '.');
  return join(name, dot != nullptr ? (size_t)(dot - name) : strlen(name), ending);
}

char *modulename(const char *filename)
{
  const char *dot = strrchr(filename, '.');
  if (dot == nullptr) dot = filename + strlen(filename);
  // Walks back from the dot to the nearest separator, so "lib/foo.zo" gives "foo". Without a dot
  // the walk starts at the end of the string.
  const char *start = dot;
  while (start > filename && start[-1] != '/' && start[-1] != '\\' && start[-1] != ':') start--;
  return join(start, (size_t)(dot - start), "");
}

char *strconc(const char *s1, const char *s2) { return join(s1, strlen(s1), s2); }

char *in_stdlib(const char *name)
{
  char *dir = strconc(stdlib, "/");
  return strconc(dir, name);
}

// ---------------------------------------------------------- argument lists

arglist *cons(const char *s, arglist *l)
{
  arglist *cell = (arglist *)xmalloc(sizeof(arglist));
  cell->arg = s;
  cell->next = l;
  return cell;
}

arglist *add(arglist *l, const char *s)
{
  arglist *cell = cons(s, nullptr);
  if (l == nullptr) return cell;
  // The walk to the tail makes each add linear in the list's length. The head changes only for an
  // empty list, so callers must always store the result.
  arglist *last = l;
  while (last->next != nullptr) last = last->next;
  last->next = cell;
  return l;
}

arglist *add2(arglist *l, const char *s1, const char *s2) { return add(add(l, s1), s2); }

// ---------------------------------------------------------- temporary files

static arglist *tempnames;  // the files reserved by tempname, to delete

void remove_tempnames()
{
  for (arglist *l = tempnames; l != nullptr; l = l->next) unlink(l->arg);
  // Emptying the list makes a second call harmless: build_custom_runtime deletes the files, and
  // the finish that follows finds nothing left to do.
  tempnames = nullptr;
}

[[noreturn]] void finish(int status)
{
  remove_tempnames();
  exit(status);
}

void tempname(char *templ)
{
  // The digits overwrite the caller's buffer, so TEMPL must be a writable array. "veskXXXX.byt"
  // becomes "vesk0000.byt", or "vesk0001.byt" if that file exists.
  char *x = strstr(templ, "XXXX");
  if (x == nullptr) return;
  for (int n = 0; n < 10000; n++) {
    char digits[5];
    snprintf(digits, sizeof digits, "%04d", n);
    memcpy(x, digits, 4);
    // O_EXCL makes the test for existence and the creation one step. EEXIST moves on to the next
    // number; any other error would recur with every number, so it ends the driver.
    int fd = open(templ, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
      close(fd);
      // The list keeps its own copy of the name, since TEMPL belongs to the caller and may be a
      // local array.
      tempnames = cons(strconc(templ, ""), tempnames);
      return;
    }
    if (errno != EEXIST) {
      fprintf(stderr, "Cannot create the temporary file %s: %s\n", templ, strerror(errno));
      finish(2);
    }
  }
  memcpy(x, "XXXX", 4);
  fprintf(stderr, "Cannot create the temporary file %s: all 10000 names are taken\n", templ);
  finish(2);
}

// ---------------------------------------------------------- child programs

// The argument vector PROGRAM, ITEMS..., null.
static char **command_line(const char *program, std::initializer_list<item> items)
{
  // The first pass only counts, so that the vector is allocated once; the two extra places hold
  // PROGRAM and the closing null. An empty list adds nothing, which lets callers pass optional
  // arguments as a null list.
  size_t count = 0;
  for (const item &it : items) {
    if (it.string != nullptr)
      count++;
    else
      for (const arglist *l = it.list; l != nullptr; l = l->next) count++;
  }
  char **argv = (char **)xmalloc((count + 2) * sizeof(char *));
  char **next = argv;
  *next++ = (char *)program;
  for (const item &it : items) {
    if (it.string != nullptr)
      *next++ = (char *)it.string;
    else
      for (const arglist *l = it.list; l != nullptr; l = l->next) *next++ = (char *)l->arg;
  }
  *next = nullptr;
  return argv;
}

static int cannot_start(const char *program, int error)
{
  // Puts back the error saved by the caller, because perror reads errno and calls such as close
  // may have changed it since.
  errno = error;
  perror(program);
  return 2;
}

int execute(bool replace, const char *program, std::initializer_list<item> items)
{
  char **argv = command_line(program, items);
  // Text still in the buffer would be lost when exec replaces the driver, or would appear after
  // the child's own output.
  fflush(stdout);
  if (replace) {
    execvp(program, argv);
    return cannot_start(program, errno);
  }
  // The child reports a failed exec through a pipe that a successful exec
  // closes, so that "cannot be started" is told apart from a child's status.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return cannot_start(program, errno);
  pid_t pid = fork();
  if (pid < 0) {
    int error = errno;
    close(report[0]);
    close(report[1]);
    free(argv);
    return cannot_start(program, error);
  }
  if (pid == 0) {
    close(report[0]);
    execvp(program, argv);
    int error = errno;
    ssize_t written = write(report[1], &error, sizeof error);
    (void)written;
    // _exit skips the exit handlers and stdio buffers copied from the parent, which must not run
    // or be written twice.
    _exit(127);
  }
  // The parent must give up its own write end before reading; otherwise the read would never see
  // end of file after a successful exec.
  close(report[1]);
  int error = 0;
  ssize_t n;
  // Returns 0 bytes once exec has closed the pipe, or a whole int holding the child's errno when
  // exec failed.
  do n = read(report[0], &error, sizeof error);
  while (n < 0 && errno == EINTR);
  close(report[0]);
  free(argv);
  int status;
  // The child is reaped before the report is examined, so that a failed start leaves no zombie
  // behind.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return cannot_start(program, errno);
  if (n == (ssize_t)sizeof error) return cannot_start(program, error);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by signal 9, for example, gives 137.
  return 128 + WTERMSIG(status);
}

static int saved_stdout = -1;  // the real standard output while redirected

int redirect_stdout(const char *file)
{
  // Text printed so far belongs to the old output, so it has to leave the buffer before the
  // descriptor changes.
  fflush(stdout);
  saved_stdout = dup(STDOUT_FILENO);
  if (saved_stdout < 0) return -1;
  int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // The saved copy stays open here; end_redirect_stdout closes it, so that call is right after a
  // failure too.
  if (fd < 0) return -1;
  dup2(fd, STDOUT_FILENO);
  close(fd);
  return 0;
}

void end_redirect_stdout()
{
  if (saved_stdout < 0) return;
  // Whatever is still buffered was meant for FILE and must be written before the descriptor is
  // switched back.
  fflush(stdout);
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  saved_stdout = -1;
}

// Writes all N bytes of BUF, going on after short writes: 0, or -1 with errno.
static int write_all(int fd, const char *buf, size_t n)
{
  while (n > 0) {
    ssize_t w = write(fd, buf, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    buf += w;
    n -= (size_t)w;
  }
  return 0;
}

int append(const char *src, const char *dst)
{
  int in = open(src, O_RDONLY);
  if (in < 0) {
    perror(src);
    return 1;
  }
  // Without O_CREAT a missing DST is an error instead of a new file holding only the appended
  // bytes.
  int out = open(dst, O_WRONLY | O_APPEND);
  if (out < 0) {
    perror(dst);
    close(in);
    return 1;
  }
  int result = 0;
  char chunk[1024];
  for (;;) {
    ssize_t n = read(in, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      perror(src);
      result = 1;
      break;
    }
    if (write_all(out, chunk, (size_t)n) != 0) {
      perror(dst);
      result = 1;
      break;
    }
  }
  close(in);
  // close can report a write error that came late, so its result counts, but only when no earlier
  // failure has been reported.
  if (close(out) != 0 && result == 0) {
    perror(dst);
    result = 1;
  }
  return result;
}

// ---------------------------------------------------------- command line

void driver_startup(int *argc, char ***argv)
{
  // Expansion may replace argc and argv, so it comes before any scan of them. Plain exit is enough
  // here, as no temporary file is reserved yet.
  if (expand_diversions(argc, argv) != 0) exit(2);
  stdlib = getenv("VESKLIB");
  if (stdlib == nullptr) {
    fputs("Variable VESKLIB is undefined.\n", stderr);
    exit(2);
  }
  struct stat st;
  if (stat(stdlib, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "Variable VESKLIB is \"%s\", which is not a directory.\n", stdlib);
    exit(2);
  }
  lang = getenv("LANG");
}

const char *option_value(int argc, char **argv, int *i)
{
  if (*i + 1 >= argc) {
    fprintf(stderr, "Option \"%s\" needs an argument\n", argv[*i]);
    finish(2);
  }
  return argv[++*i];
}

bool options_ended = false;

bool ends_options(const char *a)
{
  // Only the first "--" is consumed; a second one returns false and is handled as a file name.
  if (options_ended || !is(a, "--")) return false;
  options_ended = true;
  return true;
}

void ignore_argument(const char *arg)
{
  if (arg[0] == '-' && !options_ended)
    fprintf(stderr, "Unknown option \"%s\", ignored\n", arg);
  else
    fprintf(stderr, "I don't know what to do with file \"%s\", ignored\n", arg);
}

// ---------------------------------------------------------- the C compiler

// Compiles FILE at once with the options given so far; a failure ends the
// driver with the C compiler's status. The C compiler writes the object file
// into the current directory, so that is where the final link takes it from.
static void compile_c_file(const char *file)
{
  int status = execute(false, cc_comp,
                       {arg("-c"), arg(strconc("-I", stdlib)), args(ccopt), arg(file)});
  if (status != 0) finish(status);
  const char *slash = strrchr(file, '/');
  // "src/prim.c" is recorded as "prim.o", in the position the C file had among the arguments.
  ccfiles = add(ccfiles, change_suffix(slash != nullptr ? slash + 1 : file, ext_obj));
}

int c_argument(int argc, char **argv, int *i)
{
  const char *a = argv[*i];
  // The scan runs each compilation on the spot, so a "-ccopt" reaches only the C files after it,
  // while the final link gets them all.
  if (suffix(a, ".c"))
    compile_c_file(a);
  else if (suffix(a, ext_obj) || suffix(a, ext_lib) || (prefix(a, "-l") && !options_ended))
    ccfiles = add(ccfiles, a);
  else if (strcmp(a, "-ccopt") == 0 && !options_ended)
    ccopt = add(ccopt, option_value(argc, argv, i));
  else
    return 0;
  return 1;
}

int build_custom_runtime(int status, const char *output, const char *prims, const char *bytecode)
{
  pending_output out;
  // error is set only by opening or committing OUTPUT, so the message at the end concerns those
  // two; the other steps report their own failures.
  int error = status == 0 ? open_output(out, output, 0777) : 0;
  if (error != 0) status = 2;
  // The archive needs the allocator and the mathematics library after it.
  if (status == 0)
    status = execute(false, cc_comp,
                     {arg(strconc("-I", stdlib)), arg("-o"), arg(out.path.c_str()), args(ccopt),
                      arg(prims), args(ccfiles), arg(strconc(in_stdlib("libvesk"), ext_lib)),
                      arg("-lmimalloc"), arg("-lm")});
  if (status == 0) status = append(bytecode, out.path.c_str());
  remove_tempnames();
  if (status == 0 && (error = commit_output(out)) != 0) status = 2;
  // Runs on every path, after a successful commit as well as after a failed step.
  abandon_output(out);
  if (error != 0) fprintf(stderr, "Cannot write %s: %s\n", output, strerror(error));
  return status;
}
