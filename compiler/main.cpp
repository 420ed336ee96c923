// veskcomp: the command line of the compiler. Each file goes through the
// passes in order: read (lexer and parser), type (inference, interface
// matching, pattern checks), then for an implementation match, translate,
// emit and write the object; the compiled interface is written last, once
// everything else succeeded, so that an error leaves no output behind.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "emit.h"
#include "env.h"
#include "interface.h"
#include "large_stack.h"
#include "parser.h"
#include "phrase_mode.h"
#include "safe_output.h"
#include "typing.h"

using namespace vesk;

namespace {

const char *const version = "1.0";

struct Options {
  SearchPath path;
  std::vector<std::string> opens; // -O
  bool print_interface = false;   // -i
  bool debug_info = false;        // -g: source positions in the object
  bool warnings = false;          // -W
  std::string toplevel_session;   // -toplevel: the phrase mode
  std::vector<std::string> files;
};

const char usage[] =
    "usage: veskcomp [-stdlib dir] [-I dir]... [-O module]... [-i] [-g] [-W] [-lang code]\n"
    "                [-version] files...\n"
    "Compiles each .mli file to a compiled interface (.zi) and each .ml file to an object\n"
    "(.zo), and to a .zi when it has no .mli, in the order given.\n"
    "  -stdlib dir  the library directory (searched last for .zi files)\n"
    "  -I dir       also search dir for .zi files (after the current directory)\n"
    "  -O module    open module at the start of every file\n"
    "  -i           print the inferred interface of each implementation\n"
    "  -g           record source positions in the objects\n"
    "  -W           also warn about unused variables and shadowed opens\n"
    "  -lang code   accepted and ignored\n"
    "  -version     print the version\n";

std::string read_file(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    file_error(path, std::string("cannot open the file: ") + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad())
    file_error(path, "cannot read the file");
  return text.str();
}

bool ends_with(const std::string &s, const std::string &suffix)
{
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The module of a file: its base name without the extension.
std::string module_of(const std::string &path, size_t extension)
{
  std::string base = path.substr(0, path.size() - extension);
  size_t slash = base.rfind('/');
  return slash == std::string::npos ? base : base.substr(slash + 1);
}

// unit_arena_note: the nodes of each compiled file (tree, types,
// descriptions) are left to the end of the process: freeing them one by
// one costs a quarter of a compilation, and the process ends soon after.

// Writes `bytes` to `path` whole or not at all.
void write_output(const std::string &path, const std::string &bytes)
{
  int err = write_whole_output(path, bytes.data(), bytes.size());
  if (err != 0)
    file_error(path, std::string("cannot write the file: ") + std::strerror(err));
}

// Opens the standard modules and the -O ones.
void open_initial_modules(Env &env, const Options &options, TypingOptions &typing)
{
  struct stat library;
  typing.hides_library_module =
      !options.path.stdlib.empty() &&
      stat((options.path.stdlib + "/" + env.module + ".zi").c_str(), &library) == 0;
  typing.missing_standard = open_standard_modules(env);
  for (const std::string &m : options.opens)
    env.open(m, Location{});
}

// An implementation's compiled interface, when it has a .mli: it must be
// there and no older than the .mli.
std::unique_ptr<Signature> implementation_interface(Env &env, const std::string &ml)
{
  std::string mli = ml + "i";
  struct stat source, compiled;
  if (stat(mli.c_str(), &source) != 0)
    return nullptr;
  std::string zi = ml.substr(0, ml.size() - 3) + ".zi";
  if (stat(zi.c_str(), &compiled) != 0)
    file_error(ml, "its interface " + mli + " has no compiled interface " + zi +
                       ": compile " + mli + " first");
  if (compiled.st_mtime < source.st_mtime)
    file_error(zi, "this compiled interface is older than " + mli + "; compile " + mli +
                       " again");
  return read_interface(env, zi, env.module);
}

void compile_interface(const Options &options, const std::string &path)
{
  const std::string module = module_of(path, 4);
  SourceFile file(path, read_file(path));
  Arena &arena = *new Arena; // see unit_arena_note
  // read
  Unit *unit = parse_interface(arena, file, module);
  // type
  Env env(arena, options.path, module, options.warnings);
  TypingOptions typing;
  typing.warn_unused = options.warnings;
  open_initial_modules(env, options, typing);
  type_unit(env, *unit, typing);
  // write
  env.own.source = path;
  write_output(path.substr(0, path.size() - 4) + ".zi", encode_interface(env.own));
}

void compile_implementation(const Options &options, const std::string &path)
{
  const std::string module = module_of(path, 3);
  SourceFile file(path, read_file(path));
  Arena &arena = *new Arena; // see unit_arena_note
  // read
  Unit *unit = parse_implementation(arena, file, module);
  // type
  Env env(arena, options.path, module, options.warnings);
  TypingOptions typing;
  typing.warn_unused = options.warnings;
  std::unique_ptr<Signature> interface = implementation_interface(env, path);
  typing.interface = interface.get();
  open_initial_modules(env, options, typing);
  type_unit(env, *unit, typing);
  if (interface)
    match_interface(env, *interface, file);
  else
    check_no_weak_values(env);
  if (options.print_interface)
    std::fputs(print_signature(env, env.own).c_str(), stdout);
  // The compiled interface, when there is no .mli, is made before the
  // object is written, so that nothing is written when it cannot be.
  std::string compiled_interface;
  if (!interface) {
    env.own.source = path;
    compiled_interface = encode_interface(env.own);
  }
  // match, translate, emit, write: code generation and the object file.
  InterfaceDigests digests;
  digests.own = interface ? interface->digest : interface_digest(compiled_interface);
  digests.used = [&env](const std::string &m) {
    const Signature *sig = env.find(m);
    return sig ? sig->digest : 0;
  };
  write_object(*unit, interface.get(), digests, EmitOptions{options.debug_info},
               path.substr(0, path.size() - 3) + ".zo");
  if (!interface)
    write_output(path.substr(0, path.size() - 3) + ".zi", compiled_interface);
}

// Reads the options (in any order, before or among the files). Returns
// false after printing a message when they are wrong.
bool parse_options(int argc, char **argv, Options &options, bool &done)
{
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto operand = [&](std::string &into) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "veskcomp: option %s needs an argument\n%s", a.c_str(), usage);
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string value;
    if (a == "-stdlib") {
      if (!operand(options.path.stdlib))
        return false;
    } else if (a == "-I") {
      if (!operand(value))
        return false;
      options.path.includes.push_back(value);
    } else if (a == "-O") {
      if (!operand(value))
        return false;
      options.opens.push_back(value);
    } else if (a == "-toplevel") {
      if (!operand(options.toplevel_session))
        return false;
    } else if (a == "-lang") {
      if (!operand(value))
        return false;
    } else if (a == "-i") {
      options.print_interface = true;
    } else if (a == "-g") {
      options.debug_info = true;
    } else if (a == "-W") {
      options.warnings = true;
    } else if (a == "-version" || a == "-v") {
      std::printf("The Vesk compiler, version %s\n", version);
      done = true;
    } else if (a == "--help" || a == "-help") {
      std::fputs(usage, stdout);
      done = true;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "veskcomp: unknown option %s\n%s", a.c_str(), usage);
      return false;
    } else {
      options.files.push_back(a);
    }
  }
  return true;
}

// Compiles the files in order; the exit status.
int compile_files(const Options &options)
{
  for (const std::string &file : options.files) {
    try {
      if (ends_with(file, ".mli"))
        compile_interface(options, file);
      else if (ends_with(file, ".ml"))
        compile_implementation(options, file);
      else
        file_error(file, "this file is neither an implementation (.ml) nor an interface (.mli)");
    } catch (TypeTooLarge &) {
      std::fprintf(stderr, "%s: error: a type of this file is too large for the compiler\n",
                   file.c_str());
      return 2;
    } catch (CompileError &) {
      // The first file that fails ends the run: the files after it may
      // depend on what it would have written.
      return 2;
    }
  }
  return 0;
}

} // namespace

int main(int argc, char **argv)
{
  Options options;
  bool done = false;
  if (!parse_options(argc, argv, options, done))
    return 2;
  if (options.toplevel_session.empty() && options.files.empty()) {
    if (done)
      return 0;
    std::fputs(usage, stderr);
    return 2;
  }
  int status = 2;
  auto compile = [&] {
    status = options.toplevel_session.empty() ? compile_files(options)
                                              : compile_session_phrase(options.toplevel_session);
  };
  pthread_t thread;
  if (start_compiler_thread(compile, thread))
    pthread_join(thread, nullptr);
  else
    compile(); // no room for the large stack: the usual one serves
  return status;
}
