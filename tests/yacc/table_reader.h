// Reads the parse tables back out of the text of a generated module: the token
// translation yytransl, the nine 16-bit tables (yylhs, yylen, yydefred, yydgoto,
// yysindex, yyrindex, yygindex, yytable, yycheck) and YYTABLESIZE.
//
// A 16-bit table is `let NAME = "...";;` whose string holds two bytes per entry, low
// byte first, each written \ddd; a backslash-newline inside the string continues it.
// yytransl is `let yytransl = [| N (* name *); ... 0|];;` whose closing 0 is not an
// element.
#pragma once

#include <map>
#include <string>
#include <vector>

struct module_tables {
  std::vector<int> transl;                        // by constructor tag
  std::map<std::string, std::vector<int>> tables; // the nine 16-bit tables, by name
  int tablesize = -1;                             // YYTABLESIZE
};

// Fills `out` from `text`; on a malformed or missing table returns false and says why
// in `error`.
[[nodiscard]] bool read_module_tables(const std::string &text, module_tables &out,
                                      std::string &error);

// The names of the nine 16-bit tables, in the order of the module.
extern const char *const table_names[9];
