// Linking: object units in, a bytecode program out.
//
// The steps, in order:
//   1. index the units by module; a program's own objects take precedence
//      over library units of the same name, and a module defined twice at
//      the same level is an error;
//   2. choose the units: every unit of a plain object, the modules that the
//      requirements name, `io` and `printexc` (the program's start and end
//      call them), and, transitively, every module that a chosen unit
//      depends on; a library unit that nothing needs is left out;
//   3. order them so that each module comes after the modules it depends on
//      (otherwise in the order of the files); a cycle is an error;
//   4. number: exception tags (the run-time's eight at their fixed tags, the
//      others from 8 in link order, at most 250), global slots (19 the
//      exception-name table, then every unit's slots in link order, at most
//      65,536 slots in all), primitives (the run-time's table, then with
//      -custom the program's own C primitives in order of first use);
//   5. lay out the code: the program's start (one exception handler around
//      the initialisation of every module), the units in link order, the
//      program's end (io__exit 0), and patch every relocation;
//   6. build the global table (the units' constants and the exception-name
//      table) and the third and fourth sections.
#ifndef VESK_LINKER_LINK_H
#define VESK_LINKER_LINK_H

#include <string>
#include <vector>

#include "constant.h"
#include "debug_info.h"
#include "object_file.h"
#include "program_info.h"
#include "requirements.h"

namespace vesk {

struct LinkInput {
  std::string file; // the name to give in messages
  ObjectFile object;
};

struct LinkOptions {
  bool debug = false;  // -g: build the fourth section
  bool custom = false; // -custom: primitives outside the run-time's table are the program's own
  Requirements requirements;
};

struct LinkedProgram {
  std::vector<uint8_t> code;
  global_table globals;
  ProgramInfo info;         // the third section
  DebugInfo positions;      // the fourth section (with -g)
  size_t runtime_primitives = 0; // info.primitives[0 .. this) are the run-time's
};

// Links the units of `inputs` (in command-line order). False, with one
// message that names the file and the modules concerned, on any error.
[[nodiscard]] bool link_program(const std::vector<LinkInput> &inputs, const LinkOptions &options,
                                LinkedProgram &program, std::string &error);

// Appends the nodes of `from` to `to`; returns the node that `from`'s node 0
// became (node i becomes the result + i).
uint32_t append_constants(const constant_pool &from, constant_pool &to);

// The predefined exceptions that the run-time raises itself, at tags 0 to 7
// in this order; the linker knows them as exc__NAME.
extern const char *const Predefined_exceptions[8];

// The slots 0 to 18 belong to the run-time; the program's start at 19.
constexpr uint32_t Exception_names_slot = First_user_global;
// 16-bit slot operands reach slots 0 to 65535.
constexpr uint32_t Max_global_slots = 65536;
// Tags 251 and above are the run-time's kinds of blocks (closures, strings...).
constexpr uint32_t Max_exception_tag = 250;

} // namespace vesk

#endif
