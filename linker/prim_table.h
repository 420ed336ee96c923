// The primitive table of a stand-alone program (-custom): the C source that
// takes the place of the run-time's own cprim and names_of_cprim when the C
// compiler links the program's run-time from libvesk.a and the user's C
// files. The run-time's primitives keep their numbers; the program's own
// follow them.
#ifndef VESK_LINKER_PRIM_TABLE_H
#define VESK_LINKER_PRIM_TABLE_H

#include <string>
#include <vector>

namespace vesk {

// The run-time's primitive names, by number: its own table (names_of_cprim),
// not a copy.
std::vector<std::string> runtime_primitives();

// Whether a name can stand in C source as a function's name.
bool is_c_identifier(const std::string &name);

// The C source for a table whose first `runtime_count` names are the
// run-time's (declared by its header) and whose others are the program's
// own C primitives (declared here). Every name must be a C identifier.
std::string primitive_table_source(const std::vector<std::string> &names, size_t runtime_count);

} // namespace vesk

#endif
