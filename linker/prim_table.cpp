// The C source of a stand-alone program's primitive table (see prim_table.h).
#include "prim_table.h"

#include "vesk/prims.h"

namespace vesk {

// Builds C source in which a name's position in the list is its primitive number, because cprim
// and names_of_cprim are both written from the same list in the same order. The run-time's part of
// that list comes from walking its own table up to the null entry.
std::vector<std::string> runtime_primitives()
{
  std::vector<std::string> names;
  for (const char *const *p = names_of_cprim; *p; p++)
    names.push_back(*p);
  return names;
}

bool is_c_identifier(const std::string &name)
{
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (name.empty() || !letter(name[0]))
    return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9'))
      return false;
  return true;
}

std::string primitive_table_source(const std::vector<std::string> &names, size_t runtime_count)
{
  std::string text =
      "/* The primitive table of a stand-alone program, written by vesklink: the\n"
      "   run-time's primitives at their standard numbers, then the program's own. */\n"
      "#include <vesk/prims.h>\n\n";
  // Unprototyped, as the table's entry type is: one table holds every arity.
  for (size_t i = runtime_count; i < names.size(); i++)
    text += "value " + names[i] + "();\n";
  text += "\nc_primitive cprim[] = {\n";
  for (const std::string &name : names)
    text += "  (c_primitive)" + name + ",\n";
  text += "  0\n};\n\nconst char *names_of_cprim[] = {\n";
  for (const std::string &name : names)
    text += "  \"" + name + "\",\n";
  // The null entry ends the name table, as the loop in runtime_primitives expects.
  text += "  0\n};\n";
  return text;
}

} // namespace vesk
