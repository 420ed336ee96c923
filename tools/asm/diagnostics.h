// Error messages of the assembler, each "FILE:LINE: message". The assembler
// reports every error it can find in a file, then writes nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct diagnostics {
  std::string file;
  std::vector<std::string> messages{};

  void error(uint32_t line, const std::string &message)
  {
    messages.push_back(file + ":" + std::to_string(line) + ": " + message);
  }
  bool failed() const { return !messages.empty(); }
};
