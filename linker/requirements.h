// Requirements: what a linked program must provide beyond what its own units
// need. `provide` writes them for a toplevel (the modules and values that
// phrases may use), `vesklink -require FILE` reads them: every required
// module is linked (from the library when no object given defines it), every
// required value and exception must be defined, or the link fails.
//
// The file is text, one requirement a line, words separated by blanks:
//   module NAME               the module must be linked
//   value MODULE NAME         MODULE must be linked and define the value NAME
//   exception MODULE NAME     MODULE must be linked and define the exception
// Blank lines and lines that start with '#' are ignored.
#ifndef VESK_LINKER_REQUIREMENTS_H
#define VESK_LINKER_REQUIREMENTS_H

#include <string>
#include <vector>

namespace vesk {

struct Requirement {
  enum class Kind { module, value, exception };
  Kind kind = Kind::module;
  std::string module;
  std::string name; // value, exception
  int line = 0;     // where the file said it, for messages
};

struct Requirements {
  std::string file; // the file they were read from, for messages
  std::vector<Requirement> items;
};

// The text of a requirements file.
std::string format_requirements(const std::vector<Requirement> &items);

// Reads a requirements file. False with "FILE:LINE: message" (or "FILE:
// message" when it cannot be read).
[[nodiscard]] bool read_requirements(const std::string &file, Requirements &out,
                                     std::string &error);

} // namespace vesk

#endif
