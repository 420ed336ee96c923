// Times the compiler's front end on source files: each file is read once and
// parsed `-n` times (default 5); the best run of each file and the total
// speed in lines per second are printed. A program to run by hand on a
// release build (see gen_front_end_program.py for a large input):
//     front_end_bench [-n runs] file.ml|file.mli...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "parser.h"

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
  if (argc > 2 && std::strcmp(argv[1], "-n") == 0) {
    runs = std::max(1, std::atoi(argv[2]));
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: front_end_bench [-n runs] file.ml|file.mli...\n");
    return 2;
  }
  double total_seconds = 0;
  size_t total_lines = 0;
  for (int i = first; i < argc; i++) {
    std::string path = argv[i];
    vesk::SourceFile file(path, read_file(argv[i]));
    bool interface = path.size() > 4 && path.compare(path.size() - 4, 4, ".mli") == 0;
    double best = 1e30;
    size_t phrases = 0;
    for (int run = 0; run < runs; run++) {
      auto start = std::chrono::steady_clock::now();
      try {
        vesk::Arena arena;
        vesk::Unit *unit = interface ? vesk::parse_interface(arena, file, module_of(path))
                                     : vesk::parse_implementation(arena, file, module_of(path));
        phrases = unit->phrases.size();
      } catch (const vesk::CompileError &) {
        return 2;
      }
      std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
      best = std::min(best, elapsed.count());
    }
    size_t lines = file.line_starts.size();
    std::printf("%s: %zu lines, %zu phrases, parsed in %.4f s\n", argv[i], lines, phrases, best);
    total_seconds += best;
    total_lines += lines;
  }
  std::printf("total: %zu lines in %.4f s, %.0f lines/s\n", total_lines, total_seconds,
              total_lines / std::max(total_seconds, 1e-9));
  return 0;
}
