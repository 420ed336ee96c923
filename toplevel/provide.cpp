// provide: the requirements of a toplevel that knows the given modules, on
// standard output, in the form `vesklink -require` reads (requirements.h).
//
//   provide [-stdlib DIR] [-I DIR]... MODULES...
//
// For each module, its compiled interface is read from the search path (the
// current directory, the -I directories, the library directory): a module
// that declares values or exceptions must be linked, and each of them
// defined, so that phrases can use every name the interface promises. A
// module whose interface declares only types and primitives needs no code
// and no requirement. Status 2, with a message, when an interface cannot be
// found or read.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "env.h"
#include "interface.h"
#include "requirements.h"
#include "source.h"

using namespace vesk;

namespace {

[[noreturn]] void die(const std::string &message)
{
  std::fprintf(stderr, "provide: %s\n", message.c_str());
  std::exit(2);
}

// The requirements that module `module` brings, from its interface.
void require_module(Env &env, const std::string &module, std::vector<Requirement> &out)
{
  std::string path = env.locate(module);
  if (path.empty())
    die("cannot find the compiled interface " + module + ".zi of module " + module);
  std::unique_ptr<Signature> sig = read_interface(env, path, module);
  std::vector<Requirement> items;
  for (const Signature::Item &item : sig->items) {
    Requirement r;
    r.module = module;
    if (item.kind == Signature::Item::Kind::Value &&
        item.value->kind == ValueDesc::Kind::Global) {
      r.kind = Requirement::Kind::value;
      r.name = item.value->name;
    } else if (item.kind == Signature::Item::Kind::Exception) {
      r.kind = Requirement::Kind::exception;
      r.name = item.exception->name;
    } else {
      continue;
    }
    items.push_back(r);
  }
  if (items.empty())
    return;
  Requirement linked;
  linked.module = module;
  out.push_back(linked);
  out.insert(out.end(), items.begin(), items.end());
}

} // namespace

int main(int argc, char **argv)
{
  SearchPath path;
  if (const char *lib = std::getenv("VESKLIB"))
    path.stdlib = lib;
  std::vector<std::string> modules;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if ((a == "-stdlib" || a == "-I") && i + 1 < argc) {
      if (a == "-stdlib")
        path.stdlib = argv[++i];
      else
        path.includes.push_back(argv[++i]);
    } else if (!a.empty() && a[0] == '-') {
      die("unknown option " + a + " (usage: provide [-stdlib DIR] [-I DIR]... MODULES...)");
    } else {
      modules.push_back(a);
    }
  }
  Arena &arena = *new Arena; // freed by the process's end
  Env env(arena, path, "", false);
  std::vector<Requirement> out;
  std::vector<std::string> seen;
  try {
    for (const std::string &m : modules) {
      bool repeated = false;
      for (const std::string &s : seen)
        repeated = repeated || s == m;
      if (repeated)
        continue;
      seen.push_back(m);
      require_module(env, m, out);
    }
  } catch (CompileError &) {
    return 2; // the reader printed why
  }
  std::string text = format_requirements(out);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
    die("cannot write the requirements");
  return 0;
}
