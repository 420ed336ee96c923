// Fuzz target: any file. The disassembler must refuse it with a message or
// decode it without crashing, and the listing of what it decodes must
// assemble back to the same code. The assembler refuses a GLOBAL_SET of the
// slots that the run-time's start-up fills, which the decoder lets through;
// such code is passed over.
#include <algorithm>
#include <cstdint>
#include <string>

#include "constant.h"
#include "disassembler.h"
#include "encoder.h"
#include "instruction_set.h"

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
  if (std::any_of(decoded.begin(), decoded.end(), [](const decoded_instruction &d) {
        return d.opcode == GLOBAL_SET && d.numbers[0] < First_user_global;
      }))
    return 0;
  diagnostics diag{"fuzz.vs"};
  assembly again = assemble_source(format_code(decoded), diag);
  if (diag.failed() || again.code != sections.code) __builtin_trap();
  return 0;
}
