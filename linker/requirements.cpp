// Requirements files (format in requirements.h).
#include "requirements.h"

#include <sstream>

#include "bytecode_file.h"

namespace vesk {

namespace {

// Turns requirements into lines of text and back. Writing takes the first word of each line from
// keyword; reading splits each line at white space and checks that word and the word count before
// storing the item. Reading stops at the first bad line.
const char *keyword(Requirement::Kind kind)
{
  switch (kind) {
  case Requirement::Kind::module:
    return "module";
  case Requirement::Kind::value:
    return "value";
  case Requirement::Kind::exception:
    return "exception";
  }
  return "";
}

} // namespace

std::string format_requirements(const std::vector<Requirement> &items)
{
  std::string text;
  for (const Requirement &r : items) {
    text += keyword(r.kind);
    text += ' ' + r.module;
    if (r.kind != Requirement::Kind::module)
      text += ' ' + r.name;
    text += '\n';
  }
  return text;
}

bool read_requirements(const std::string &file, Requirements &out, std::string &error)
{
  bytes contents;
  if (!read_whole_file(file, contents, error)) {
    error = file + ": " + error;
    return false;
  }
  // Reached only once the file has been read, so an unreadable one leaves the caller's object as
  // it was.
  out = Requirements{file, {}};
  std::istringstream lines(std::string(contents.begin(), contents.end()));
  std::string line;
  // Skipped lines are counted as well, so the number in a message is the line's place in the file.
  for (int number = 1; std::getline(lines, line); number++) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
      words.push_back(w);
    // The empty test must come first, since words[0] needs a word. A '#' after leading blanks also
    // starts a comment.
    if (words.empty() || words[0][0] == '#')
      continue;
    Requirement r;
    r.line = number;
    // The count includes the keyword: 2 for "module m", 3 for "value m x".
    size_t arity = 2;
    if (words[0] == "value")
      r.kind = Requirement::Kind::value, arity = 3;
    else if (words[0] == "exception")
      r.kind = Requirement::Kind::exception, arity = 3;
    else if (words[0] != "module") {
      error = file + ":" + std::to_string(number) + ": unknown requirement \"" + words[0] +
              "\" (module, value or exception)";
      return false;
    }
    if (words.size() != arity) {
      error = file + ":" + std::to_string(number) + ": " + words[0] + " takes " +
              (arity == 2 ? "a module name" : "a module name and a name");
      return false;
    }
    r.module = words[1];
    if (arity == 3)
      r.name = words[2];
    out.items.push_back(std::move(r));
  }
  return true;
}

} // namespace vesk
