// Error messages of the assembler, each "FILE:LINE: message". The assembler
// reports the errors it finds in a file, in line order, then writes nothing.
// Junk input must not make memory or output grow without bound: after
// max_errors errors the phases stop, and the list ends with "FILE: too many
// errors". A token quoted in a message is cut to a readable length (quoted).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct diagnostics {
  static constexpr size_t max_errors = 100;
  static constexpr size_t max_quoted = 40;  // bytes of a token a message shows

  struct entry {
    uint32_t line;
    std::string text;
  };

  std::string file;
  // The messages by line (errors of one line in the order found); complete
  // once finish has run.
  std::vector<std::string> messages{};
  std::vector<entry> kept{};  // the first errors of the file, at most max_errors
  size_t found = 0;           // every error found

  void error(uint32_t line, const std::string &message)
  {
    found++;
    if (kept.size() < max_errors) {
      kept.push_back({line, file + ":" + std::to_string(line) + ": " + message});
      return;
    }
    // The one error beyond the limit replaces the latest-lined one it precedes, so
    // that the errors shown are the first ones of the file.
    size_t last = 0;
    for (size_t i = 1; i < kept.size(); i++)
      if (kept[i].line >= kept[last].line) last = i;
    if (line < kept[last].line)
      kept[last] = {line, file + ":" + std::to_string(line) + ": " + message};
  }
  bool failed() const { return found > 0; }
  // Whether the phases are to stop: more errors than are shown were found.
  bool too_many() const { return found > max_errors; }

  // Fills `messages`.
  void finish()
  {
    std::stable_sort(kept.begin(), kept.end(),
                     [](const entry &a, const entry &b) { return a.line < b.line; });
    messages.clear();
    for (const entry &e : kept) messages.push_back(e.text);
    if (too_many()) messages.push_back(file + ": too many errors");
  }

  // A token as a message shows it: cut after max_quoted bytes.
  static std::string quoted(const std::string &token)
  {
    if (token.size() <= max_quoted) return token;
    return token.substr(0, max_quoted) + "... (" + std::to_string(token.size()) + " bytes)";
  }
};
