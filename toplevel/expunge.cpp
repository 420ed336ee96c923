// expunge: copies a linked toplevel and rewrites its third section so that
// phrases see only the given modules (and the toplevel's own, toplib).
//
//   expunge IN OUT MODULES...
//
// The code, the global table and the fourth section are copied unchanged:
// the hidden modules still run and their values still exist, but their
// names are gone from the modules and globals that the phrase compiler
// reads. The counters (global count, next tag) and the primitive table stay
// whole, since phrases are numbered after everything the program holds.
// Status 2, with a message, when IN is not a linked program or OUT cannot
// be written (an existing OUT then keeps its contents).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bytecode_file.h"
#include "program_info.h"
#include "safe_output.h"

using namespace vesk;

namespace {

// The toplevel's own module, which every toplevel keeps visible.
constexpr const char *Toplevel_module = "toplib";

[[noreturn]] void die(const std::string &message)
{
  std::fprintf(stderr, "expunge: %s\n", message.c_str());
  std::exit(2);
}

template <class T> void keep_only(std::vector<T> &items, const std::vector<std::string> &modules)
{
  auto hidden = [&](const T &item) {
    return std::find(modules.begin(), modules.end(), item.module) == modules.end();
  };
  items.erase(std::remove_if(items.begin(), items.end(), hidden), items.end());
}

} // namespace

int main(int argc, char **argv)
{
  if (argc < 3)
    die("usage: expunge IN OUT MODULES...");
  std::string in = argv[1], out = argv[2];
  std::vector<std::string> modules(argv + 3, argv + argc);
  modules.push_back(Toplevel_module);

  bytes file;
  bytecode_sections sections;
  ProgramInfo info;
  std::string error;
  if (!read_whole_file(in, file, error))
    die(in + ": " + error);
  if (!split_executable(file, sections, error))
    die(in + ": " + error);
  if (!decode_program_info(sections.section3, info, error))
    die(in + ": not a linked program: " + error);

  std::vector<LinkedModule> kept;
  for (const LinkedModule &m : info.modules)
    if (std::find(modules.begin(), modules.end(), m.name) != modules.end())
      kept.push_back(m);
  info.modules = kept;
  keep_only(info.globals, modules);
  keep_only(info.exceptions, modules);

  std::string prefix(sections.prefix.begin(), sections.prefix.end());
  bytes result = build_executable(prefix, sections.code, sections.data,
                                  encode_program_info(info), sections.section4);
  int err = write_whole_output(out, result.data(), result.size(), 0777);
  if (err != 0)
    die(out + ": " + std::strerror(err));
  return 0;
}
