// Fuzzes the compiler's front end with arbitrary text. Whatever the input,
// reading and typing it must end with a typed tree or with one diagnostic
// (thrown as CompileError), never a crash, a hang or a stack overflow:
// nesting is bounded by the parser's limit, and the type checker bounds the
// work of its type operations and pattern checks. Each input is read as an
// implementation and as an interface, so both phrase grammars are explored,
// and typed in an environment without a library (an #open of a module finds
// none and is an error like any other). Diagnostics go to standard error,
// which the runs keep closed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "interface.h"
#include "parser.h"
#include "typing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  vesk::SourceFile file("fuzz.ml", std::string(reinterpret_cast<const char *>(data), size));
  for (bool interface : {false, true}) {
    vesk::Arena arena;
    try {
      vesk::Unit *unit = interface ? vesk::parse_interface(arena, file, "fuzz")
                                   : vesk::parse_implementation(arena, file, "fuzz");
      vesk::SearchPath nowhere;
      vesk::Env env(arena, nowhere, "fuzz", true);
      vesk::TypingOptions options;
      options.warn_unused = true;
      vesk::type_unit(env, *unit, options);
      if (!interface)
        vesk::check_no_weak_values(env);
      // The printed and the compiled interface walk every type kept.
      vesk::print_signature(env, env.own);
      vesk::encode_interface(env.own);
    } catch (const vesk::CompileError &) {
    } catch (const vesk::TypeTooLarge &) {
    }
  }
  return 0;
}
