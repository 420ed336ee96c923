// Fuzzes the compiler's front end with arbitrary text. Whatever the input,
// reading it must end with a syntax tree or with one diagnostic (thrown as
// CompileError), never a crash, a hang or a stack overflow: nesting is
// bounded by the parser's limit, so deeply nested input is refused cleanly.
// Each input is read as an implementation and as an interface, so both
// phrase grammars are explored. Diagnostics go to standard error, which the
// runs keep closed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  vesk::SourceFile file("fuzz.ml", std::string(reinterpret_cast<const char *>(data), size));
  for (bool interface : {false, true}) {
    vesk::Arena arena;
    try {
      if (interface)
        vesk::parse_interface(arena, file, "fuzz");
      else
        vesk::parse_implementation(arena, file, "fuzz");
    } catch (const vesk::CompileError &) {
    }
  }
  return 0;
}
