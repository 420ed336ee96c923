// Fuzz target: any source text. The assembler must report or assemble it
// without crashing, and what it assembles must survive the disassembler:
// the listing assembles to the same code, and the table's declarations read
// back to the same declarations. The assembler does not check everything
// that the verifier does (that the code ends with a jump, a return or a
// HALT, for one), so code that the verifier refuses is passed over.
#include <cstdint>
#include <string>

#include "disassembler.h"
#include "encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  diagnostics diag{"fuzz.vs"};
  assembly first = assemble_source(std::string_view((const char *)data, size), diag);
  if (diag.failed()) return 0;
  std::vector<decoded_instruction> decoded;
  std::string error;
  if (!decode_code(first.code, first.table.size, decoded, error)) return 0;
  std::string listing = format_code(decoded) + format_table(first.table);
  assembly second = assemble_source(listing, diag);
  if (diag.failed() || second.code != first.code) __builtin_trap();
  if (format_table(second.table) != format_table(first.table)) __builtin_trap();
  return 0;
}
