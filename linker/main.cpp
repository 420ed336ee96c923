// vesklink: the command line of the linker and of the librarian.
//
//   vesklink [-stdlib DIR] [-I DIR]... [-g] [-custom TABLE.c] [-require FILE]
//            [-lang CODE] [-version] -exec OUT FILES...
//   vesklink -library OUT FILES...
//
// The first form links object files into a bytecode executable (and with
// -custom writes the C source of its primitive table); the second
// concatenates the units of object files into one library file, whose units
// a link takes only when the program needs them. Options may come in any
// order and between the files; "--" ends them. A FILE named X.ml stands for
// its object X.zo; a name without a '/' that is not in the current directory
// is looked for in the -I directories, then in the library directory (-stdlib,
// else $VESKLIB).
//
// Every error is one message on standard error and status 2, and leaves no
// output behind (an existing output file keeps its old contents).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

#include "bytecode_file.h"
#include "link.h"
#include "marshalled_table.h"
#include "object_file.h"
#include "prim_table.h"
#include "safe_output.h"

using namespace vesk;

namespace {

constexpr const char *Version = "0.71";

// The line that makes the executable a command: the loader ignores what
// precedes the code, and env finds veskrun on PATH wherever it is installed.
constexpr const char *Shebang = "#!/usr/bin/env veskrun\n";

struct CommandLine {
  std::string stdlib;
  std::vector<std::string> includes;
  bool debug = false;
  std::string custom_table; // -custom: where the C table goes
  std::string require;
  std::string exec;
  std::string library; // -library: the librarian's output
  bool version = false;
  std::vector<std::string> files;
};

[[noreturn]] void die(const std::string &message)
{
  std::fprintf(stderr, "vesklink: %s\n", message.c_str());
  std::exit(2);
}

bool has_suffix(const std::string &s, const char *suffix)
{
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

CommandLine parse(int argc, char **argv)
{
  CommandLine cl;
  if (const char *lib = std::getenv("VESKLIB"))
    cl.stdlib = lib;
  bool options = true;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc)
        die("the option " + a + " needs a value");
      return argv[++i];
    };
    if (!options || a.empty() || a[0] != '-')
      cl.files.push_back(a);
    else if (a == "--")
      options = false;
    else if (a == "-stdlib")
      cl.stdlib = value();
    else if (a == "-I")
      cl.includes.push_back(value());
    else if (a == "-g")
      cl.debug = true;
    else if (a == "-custom")
      cl.custom_table = value();
    else if (a == "-require")
      cl.require = value();
    else if (a == "-lang")
      (void)value(); // messages have one language
    else if (a == "-version")
      cl.version = true;
    else if (a == "-exec")
      cl.exec = value();
    else if (a == "-library")
      cl.library = value();
    else
      die("unknown option " + a);
  }
  return cl;
}

bool exists(const std::string &path, struct stat &st) { return stat(path.c_str(), &st) == 0; }

bool before(const struct timespec &a, const struct timespec &b)
{
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether an object is older than its source: it would link what the source
// no longer says. A source dated in the future (a skewed clock, an unpacked
// archive) tells nothing, since every object compiled from it is older.
bool stale(const struct stat &object, const struct stat &source)
{
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return before(object.st_mtim, source.st_mtim) && !before(now, source.st_mtim);
}

// The file an argument names (see the top of this file); an object older
// than the source it stands for is refused.
std::string resolve(const CommandLine &cl, const std::string &arg)
{
  struct stat st;
  if (has_suffix(arg, ".ml")) {
    std::string object = arg.substr(0, arg.size() - 3) + ".zo";
    struct stat source;
    if (!exists(object, st))
      die(object + ": " + std::strerror(errno) + " (the object of " + arg +
          "; compile it first)");
    if (exists(arg, source) && stale(st, source))
      die(object + " is older than " + arg + ": compile it again");
    return object;
  }
  if (arg.find('/') != std::string::npos || exists(arg, st))
    return arg;
  std::vector<std::string> dirs = cl.includes;
  if (!cl.stdlib.empty())
    dirs.push_back(cl.stdlib);
  for (const std::string &dir : dirs) {
    std::string candidate = dir + "/" + arg;
    if (exists(candidate, st))
      return candidate;
  }
  return arg; // reading it reports that it is missing
}

std::vector<LinkInput> read_inputs(const CommandLine &cl)
{
  std::vector<LinkInput> inputs;
  for (const std::string &arg : cl.files) {
    LinkInput input;
    input.file = resolve(cl, arg);
    std::string error;
    if (!read_object_file(input.file, input.object, error))
      die(error);
    inputs.push_back(std::move(input));
  }
  return inputs;
}

// An output that names one of the files of the command line (an object, the
// source a .ml argument stands for, the requirements; itself or through a
// link) would replace it: `veskc -o a.ml a.ml` would lose the program's source.
void refuse_output_over_input(const std::string &output, const CommandLine &cl,
                              const std::vector<LinkInput> &inputs)
{
  struct stat out;
  if (output.empty() || !exists(output, out))
    return;
  auto refuse_if_same = [&](const std::string &input) {
    struct stat st;
    if (exists(input, st) && st.st_dev == out.st_dev && st.st_ino == out.st_ino)
      die(output + ": this output would replace the input " + input);
  };
  for (const std::string &arg : cl.files)
    refuse_if_same(arg);
  for (const LinkInput &input : inputs)
    refuse_if_same(input.file);
  if (!cl.require.empty())
    refuse_if_same(cl.require);
}

void make_library(const CommandLine &cl, std::vector<LinkInput> &inputs)
{
  ObjectFile library;
  library.library = true;
  std::vector<std::pair<std::string, std::string>> seen; // module, file
  for (LinkInput &input : inputs) {
    for (ObjectUnit &unit : input.object.units) {
      for (const auto &[module, file] : seen)
        if (module == unit.module)
          die(input.file + ": module " + module + " is defined twice (also in " + file + ")");
      seen.emplace_back(unit.module, input.file);
      library.units.push_back(std::move(unit));
    }
  }
  std::string error;
  if (!write_object_file(cl.library, library, error))
    die(error);
}

void write_all(pending_output &out, const void *data, size_t size)
{
  if (std::fwrite(data, 1, size, out.fp) != size)
    die(out.destination + ": " + std::strerror(errno));
}

void open_or_die(pending_output &out, const std::string &path, mode_t mode)
{
  int err = open_output(out, path, mode);
  if (err)
    die(path + ": " + std::strerror(err));
}

void commit_or_die(pending_output &out)
{
  int err = commit_output(out);
  if (err)
    die(out.destination + ": " + std::strerror(err));
}

// The outputs being written. Both are complete before either replaces an
// old file; an error exits, and the exit removes what is still pending.
pending_output executable, table;

void abandon_outputs()
{
  abandon_output(executable);
  abandon_output(table);
}

// An interrupt, a termination or a hang-up while the outputs are written
// removes them too (with async-signal-safe calls only), and ends with the
// signal's usual status.
void on_signal(int sig)
{
  abandon_output_on_signal(executable);
  abandon_output_on_signal(table);
  signal(sig, SIG_DFL);
  raise(sig);
}

void catch_signals()
{
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN)
      continue;
    struct sigaction sa{};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

void link(const CommandLine &cl, const std::vector<LinkInput> &inputs)
{
  LinkOptions options;
  options.debug = cl.debug;
  options.custom = !cl.custom_table.empty();
  std::string error;
  if (!cl.require.empty() && !read_requirements(cl.require, options.requirements, error))
    die(error);
  LinkedProgram program;
  if (!link_program(inputs, options, program, error))
    die(error);
  bytes data;
  if (!marshal_table(program.globals, data, error))
    die("cannot write the global table: " + error);
  bytes file = build_executable(Shebang, program.code, data, encode_program_info(program.info),
                                cl.debug ? encode_debug_info(program.positions) : bytes{});

  std::atexit(abandon_outputs);
  catch_signals();
  open_or_die(executable, cl.exec, 0777);
  write_all(executable, file.data(), file.size());
  if (options.custom) {
    std::string source = primitive_table_source(program.info.primitives, program.runtime_primitives);
    open_or_die(table, cl.custom_table, 0666);
    write_all(table, source.data(), source.size());
    commit_or_die(table);
  }
  commit_or_die(executable);
}

} // namespace

int main(int argc, char **argv)
{
  CommandLine cl = parse(argc, argv);
  if (cl.version) {
    std::printf("The Vesk linker, version %s\n", Version);
    std::fflush(stdout);
    if (cl.files.empty())
      return 0;
  }
  if (cl.files.empty())
    die("no files to link");
  if (!cl.library.empty()) {
    std::vector<LinkInput> inputs = read_inputs(cl);
    refuse_output_over_input(cl.library, cl, inputs);
    make_library(cl, inputs);
    return 0;
  }
  if (cl.exec.empty())
    die("no output: give it with -exec FILE");
  std::vector<LinkInput> inputs = read_inputs(cl);
  refuse_output_over_input(cl.exec, cl, inputs);
  refuse_output_over_input(cl.custom_table, cl, inputs);
  link(cl, inputs);
  return 0;
}
