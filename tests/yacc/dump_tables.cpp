// dump_tables FILE.ml: prints the tables of a generated module, one line each,
// as "NAME: N N ...", for the case runner.
#include <fstream>
#include <iostream>
#include <sstream>

#include "table_reader.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: dump_tables FILE.ml\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  module_tables t;
  std::string error;
  if (!in || !read_module_tables(text.str(), t, error)) {
    std::cerr << argv[1] << ": " << (in ? error : "cannot read") << "\n";
    return 1;
  }
  auto print = [](const char *name, const std::vector<int> &v) {
    std::cout << name << ":";
    for (int n : v) std::cout << " " << n;
    std::cout << "\n";
  };
  print("yytransl", t.transl);
  for (const char *name : table_names) print(name, t.tables[name]);
  std::cout << "YYTABLESIZE: " << t.tablesize << "\n";
  return 0;
}
