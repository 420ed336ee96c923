// Fuzz target: the object-file reader, and the linker on what it accepts.
// Whatever the bytes, reading never fails but with a message; what it
// accepts encodes back to the same bytes, and links (with a minimal library)
// or is refused with a message, never crashing.
#include <cstdint>
#include <cstdlib>

#include "link.h"
#include "unit_builder.h"

using namespace vesk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  std::vector<uint8_t> bytes(data, data + size);
  LinkInput fuzzed{"fuzz.zo", {}};
  std::string error;
  if (!decode_object(bytes, fuzzed.file, fuzzed.object, error)) {
    if (error.rfind("fuzz.zo: ", 0) != 0)
      std::abort();
    return 0;
  }
  if (encode_object(fuzzed.object) != bytes)
    std::abort();
  LinkInput library{"lib.zo", {true, {io_unit(), printexc_unit()}}};
  LinkedProgram program;
  LinkOptions options;
  options.custom = size % 2 == 1;
  options.debug = true;
  if (!link_program({library, fuzzed}, options, program, error) && error.empty())
    std::abort();
  return 0;
}
