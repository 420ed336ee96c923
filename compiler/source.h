// Source files and positions in them, and the compiler's one way of
// reporting a problem.
//
// A Location is a byte range of one file; lines and columns (both from 1,
// columns counted in bytes) are computed when a message is printed. Every
// diagnostic has the shape
//     file:line:column: error: sentence
//       the source line
//       ^^^^
// (the carets under the located text, cut at the end of its first line; a
// long line is quoted as a window around the located text, with "..."
// where it is cut).
// An error ends the compilation of the file: `error` prints it and throws
// CompileError, which the driver catches. Warnings are printed and counted.
#ifndef VESK_COMPILER_SOURCE_H
#define VESK_COMPILER_SOURCE_H

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vesk {

struct SourceFile {
  std::string name; // as given on the command line
  std::string text;
  std::vector<uint32_t> line_starts; // offset of the first byte of each line

  SourceFile(std::string name, std::string text);
  // Line and column (from 1) of a byte offset.
  void position(uint32_t offset, int &line, int &column) const;
  // The text of the line holding `offset`, without its newline.
  std::string line_text(uint32_t offset) const;
};

struct Location {
  const SourceFile *file = nullptr;
  uint32_t start = 0; // first byte
  uint32_t end = 0;   // one past the last byte (start == end: a point)
};

// The location from the start of `a` to the end of `b` (same file).
Location span(Location a, Location b);

// Thrown after an error has been printed; carries nothing more.
struct CompileError : std::runtime_error {
  CompileError() : std::runtime_error("compile error") {}
};

// Where diagnostics go and how many were printed. One per compiler run.
struct Diagnostics {
  int errors = 0;
  int warnings = 0;
  // When set, warnings about other files are not printed: the toplevel types
  // its earlier phrases again, whose warnings were given when they were new.
  const SourceFile *warnings_only_in = nullptr;
};
extern Diagnostics diagnostics;

// Prints an error at `loc` and throws CompileError.
[[noreturn]] void error(Location loc, const std::string &message);
// Prints and counts an error at `loc` without throwing, for a pass that
// reports several problems before it gives up (it then throws CompileError).
void report_error(Location loc, const std::string &message);
// Prints a warning at `loc`; compilation goes on.
void warning(Location loc, const std::string &message);
// Prints `file: message` for problems that have no position (a missing file).
[[noreturn]] void file_error(const std::string &file, const std::string &message);

// The diagnostic text without printing it (for tests and the toplevel).
std::string format_diagnostic(Location loc, const char *kind, const std::string &message);

} // namespace vesk

#endif
