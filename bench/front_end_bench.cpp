// Times the compiler's front end on source files: each file is read once and
// parsed `-n` times (default 5), and also typed when `-stdlib dir` names a
// library directory (its compiled interfaces, with the standard modules
// opened as veskcomp opens them); the best run of each file and the total
// speed in lines per second are printed. A program to run by hand on a
// release build (see gen_front_end_program.py for a large input):
//     front_end_bench [-n runs] [-stdlib dir] file.ml|file.mli...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "parser.h"
#include "typing.h"

namespace {

std::string read_file(const char *path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "front_end_bench: cannot read %s\n", path);
    std::exit(2);
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string module_of(const std::string &path)
{
  size_t slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  return base.substr(0, base.rfind('.'));
}

} // namespace

int main(int argc, char **argv)
{
  int runs = 5;
  int first = 1;
  vesk::SearchPath library;
  bool typed = false;
  for (; first + 1 < argc; first += 2) {
    if (std::strcmp(argv[first], "-n") == 0) {
      runs = std::max(1, std::atoi(argv[first + 1]));
    } else if (std::strcmp(argv[first], "-stdlib") == 0) {
      library.stdlib = argv[first + 1];
      typed = true;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: front_end_bench [-n runs] [-stdlib dir] file.ml|file.mli...\n");
    return 2;
  }
  double total_seconds = 0;
  size_t total_lines = 0;
  for (int i = first; i < argc; i++) {
    std::string path = argv[i];
    vesk::SourceFile file(path, read_file(argv[i]));
    bool interface = path.size() > 4 && path.compare(path.size() - 4, 4, ".mli") == 0;
    double best = 1e30, best_parse = 1e30;
    size_t phrases = 0;
    for (int run = 0; run < runs; run++) {
      using clock = std::chrono::steady_clock;
      // The arena's release is left out, as veskcomp leaves it to the exit.
      clock::time_point start = clock::now(), parsed, done;
      try {
        vesk::Arena arena;
        std::string module = module_of(path);
        vesk::Unit *unit = interface ? vesk::parse_interface(arena, file, module)
                                     : vesk::parse_implementation(arena, file, module);
        phrases = unit->phrases.size();
        parsed = clock::now();
        if (typed) {
          vesk::Env env(arena, library, module, false);
          vesk::TypingOptions options;
          options.missing_standard = vesk::open_standard_modules(env);
          vesk::type_unit(env, *unit, options);
        }
        done = clock::now();
      } catch (const vesk::CompileError &) {
        return 2;
      }
      std::chrono::duration<double> elapsed = done - start;
      std::chrono::duration<double> parsing = parsed - start;
      best = std::min(best, elapsed.count());
      best_parse = std::min(best_parse, parsing.count());
    }
    size_t lines = file.line_starts.size();
    if (typed)
      std::printf("%s: %zu lines, %zu phrases, parsed in %.4f s, parsed and typed in %.4f s\n",
                  argv[i], lines, phrases, best_parse, best);
    else
      std::printf("%s: %zu lines, %zu phrases, parsed in %.4f s\n", argv[i], lines, phrases, best);
    total_seconds += best;
    total_lines += lines;
  }
  std::printf("total: %zu lines in %.4f s, %.0f lines/s\n", total_lines, total_seconds,
              total_lines / std::max(total_seconds, 1e-9));
  return 0;
}
