// veskdis: prints a bytecode executable as assembler source.
//
//   usage: veskdis FILE
//
// The listing gives the trailer's sizes, the code with the byte offset of
// every instruction and a label at every jump target, and the global table
// as declarations. It is veskasm input: assembling it gives back the same
// code and data sections, unless the table shares blocks or has cycles,
// which the declarations cannot say (a warning tells). The whole file is
// checked before anything is printed; a malformed file is reported on
// standard error with exit status 2.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "disassembler.h"
#include "marshalled_table.h"

namespace {

const char usage_text[] =
    "usage: veskdis FILE\n"
    "Prints the bytecode executable FILE as assembler source for veskasm:\n"
    "the trailer's sizes, the code with byte offsets and labels, and the global table.\n"
    "The code is verified as veskrun verifies it. The instructions are described in\n"
    "instructions.md of the documentation: docs/ in the sources, share/doc/vesk/ in the\n"
    "installation.\n";

std::string file_name;

[[noreturn]] void fail(const std::string &message)
{
  std::fprintf(stderr, "veskdis: %s\n", message.c_str());
  std::exit(2);
}

void warn(const std::string &message, std::string &listing)
{
  std::fprintf(stderr, "veskdis: %s: warning: %s\n", file_name.c_str(), message.c_str());
  listing += "; warning: " + message + "\n";
}

std::string header(const bytecode_sections &s)
{
  // The name goes in a comment, which a line end would close.
  std::string name = file_name;
  for (char &c : name)
    if (c == '\n' || c == '\r') c = '?';
  std::string h = "; " + name + "\n; code_size " + std::to_string(s.code.size()) +
                  ", data_size " + std::to_string(s.data.size()) + ", section3_size " +
                  std::to_string(s.section3_size) + ", section4_size " +
                  std::to_string(s.section4_size) + "\n";
  if (!s.prefix.empty()) {
    std::string first_line(s.prefix.begin(), s.prefix.end());
    first_line = first_line.substr(0, first_line.find('\n'));
    bool shebang = first_line.size() + 1 == s.prefix.size() && first_line.rfind("#!", 0) == 0;
    h += "; " + std::to_string(s.prefix.size()) + " bytes before the code, ignored by the loader" +
         (shebang ? ": " + first_line : "") + "\n";
  }
  if (s.section3_size + (uint64_t)s.section4_size > 0)
    h += "; the third and fourth sections are not shown (veskasm writes them empty)\n";
  return h;
}

// What the declarations could not say, as warnings.
std::string notes_text(const table_notes &notes)
{
  std::string text;
  if (notes.shared)
    warn("the global table shares blocks; each is written at every place it is used, so the "
         "table reassembles without the sharing",
         text);
  if (notes.cycles > 0)
    warn("the global table has " + std::to_string(notes.cycles) +
             " cyclic reference(s), written as the integer 0",
         text);
  if (notes.trailing_bytes > 0)
    warn("the data section has " + std::to_string(notes.trailing_bytes) +
             " byte(s) after the global table, left out",
         text);
  return text;
}

}  // namespace

int main(int argc, char **argv)
{
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(usage_text, stdout);
    return 0;
  }
  if (argc != 2 || (argv[1][0] == '-' && argv[1][1] != 0)) fail("usage: veskdis FILE");
  file_name = argv[1];

  bytes file;
  bytecode_sections sections;
  std::vector<decoded_instruction> code;
  global_table table;
  table_notes notes;
  std::string error;
  if (!read_whole_file(file_name, file, error)) fail("cannot read " + file_name + ": " + error);
  // The code is checked first by itself, then its global slots against the
  // table.
  if (!split_executable(file, sections, error) ||
      !decode_code(sections.code, Global_slots, code, error) ||
      !unmarshal_table(sections.data, table, notes, error) ||
      !decode_code(sections.code, table.size, code, error))
    fail(file_name + ": " + error);

  std::string listing = header(sections) + "\n; code\n" + format_code(code) +
                        "\n; global table (slot 0 becomes the table itself when the program is "
                        "loaded; the run-time's start-up fills slots 1 to 18)\n" +
                        notes_text(notes) + format_table(table);
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}
