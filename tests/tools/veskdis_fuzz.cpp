// Fuzz target: any file. The disassembler must refuse it with a message or
// decode it without crashing, and the listing of what it decodes must
// assemble back to the same code.
#include <cstdint>
#include <string>

#include "disassembler.h"
#include "encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  bytecode_sections sections;
  std::vector<decoded_instruction> decoded;
  std::string error;
  if (!split_executable(bytes(data, data + size), sections, error) ||
      !decode_code(sections.code, Global_slots, decoded, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  diagnostics diag{"fuzz.vs"};
  assembly again = assemble_source(format_code(decoded), diag);
  if (diag.failed() || again.code != sections.code) __builtin_trap();
  return 0;
}
