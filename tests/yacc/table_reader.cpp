// Reader of the tables of a generated module.
#include "table_reader.h"

#include <cstdlib>

// Recovers parse tables from module text by searching for each definition's exact opening words
// and decoding what follows. The token translation is read first, then the tables named here, then
// the table size; the first failure ends the read with a message and may leave the result partly
// filled. The order of these names matters, since the engine tests index this array to place
// tables in record fields.
const char *const table_names[9] = {"yylhs",    "yylen",    "yydefred", "yydgoto", "yysindex",
                                    "yyrindex", "yygindex", "yytable",  "yycheck"};

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decodes the string literal that starts at text[pos] (just after its opening quote).
static bool decode_table(const std::string &text, std::size_t pos, std::vector<int> &entries,
                         std::string &error) {
  std::vector<int> bytes;
  for (;;) {
    if (pos >= text.size()) return error = "unterminated table", false;
    char c = text[pos];
    if (c == '"') break;
    if (c != '\\' || pos + 1 >= text.size()) return error = "bad character in table", false;
    // A continued line adds no byte, so both characters are skipped.
    if (text[pos + 1] == '\n') {
      pos += 2;
      continue;
    }
    if (pos + 3 >= text.size() || !is_digit(text[pos + 1]) || !is_digit(text[pos + 2]) ||
        !is_digit(text[pos + 3]))
      return error = "bad escape in table", false;
    int byte = std::atoi(text.substr(pos + 1, 3).c_str());
    // Three decimal digits can reach 999, so the range needs its own check.
    if (byte > 255) return error = "byte above 255 in table", false;
    bytes.push_back(byte);
    pos += 4;
  }
  if (bytes.size() % 2) return error = "odd number of bytes in table", false;
  entries.clear();
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    int value = bytes[i] | bytes[i + 1] << 8;
    // Entries are signed: bytes 255 255 join to 65535, which becomes -1.
    entries.push_back(value >= 0x8000 ? value - 0x10000 : value);
  }
  return true;
}

static bool read_transl(const std::string &text, std::vector<int> &transl, std::string &error) {
  const std::string opening = "let yytransl = [|\n";
  std::size_t pos = text.find(opening);
  if (pos == std::string::npos) return error = "no yytransl", false;
  pos += opening.size();
  transl.clear();
  for (;;) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) return error = "unterminated yytransl", false;
    std::string line = text.substr(pos, end - pos);
    // Tested before the conversion below, or the closing 0 would be stored as an element.
    if (line == "    0|];;") return true;
    // atoi stops at the first character after the number, so the name comment behind it is
    // ignored.
    transl.push_back(std::atoi(line.c_str()));
    pos = end + 1;
  }
}

bool read_module_tables(const std::string &text, module_tables &out, std::string &error) {
  if (!read_transl(text, out.transl, error)) return false;
  for (const char *name : table_names) {
    std::string opening = std::string("let ") + name + " = \"";
    std::size_t pos = text.find(opening);
    if (pos == std::string::npos) return error = std::string("no ") + name, false;
    if (!decode_table(text, pos + opening.size(), out.tables[name], error)) {
      // decode_table doesn't know which table it reads, so the name is put in front here.
      error = std::string(name) + ": " + error;
      return false;
    }
  }
  const std::string size_opening = "let YYTABLESIZE = ";
  std::size_t pos = text.find(size_opening);
  if (pos == std::string::npos) return error = "no YYTABLESIZE", false;
  out.tablesize = std::atoi(text.c_str() + pos + size_opening.size());
  return true;
}
