// Fuzzes the reader of compiled interfaces. Whatever the bytes, reading
// them must end with a signature or with one diagnostic (CompileError),
// never a crash, a hang or undefined behaviour; what is read is then
// printed and written again, which walks every type it holds. Seeds
// (interface/) are interfaces the compiler wrote. Diagnostics go to standard
// error, which the runs keep closed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  vesk::Arena arena;
  vesk::SearchPath nowhere;
  vesk::Env env(arena, nowhere, "reader", false);
  try {
    std::unique_ptr<vesk::Signature> sig = vesk::decode_interface(
        env, "fuzz.zi", "fuzz", std::string(reinterpret_cast<const char *>(data), size));
    vesk::print_signature(env, *sig);
    vesk::encode_interface(*sig);
  } catch (const vesk::CompileError &) {
  } catch (const vesk::TypeTooLarge &) {
  }
  return 0;
}
