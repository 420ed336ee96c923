// The global table as the data section holds it: the marshalled image of a
// tag-0 block whose field n is global n. The tools never encode or decode
// the image themselves: they start the run-time in the process, build the
// table as blocks of its heap and write them with its extern_val through an
// output channel, and read a data section with its intern_val through an
// input channel, then walk the blocks.
#pragma once

#include <string>

#include "bytecode_file.h"
#include "constant.h"

// The data section for a table. Headers are written with colour 0: the
// colour bits of a marshalled header carry no meaning, and fixing them makes
// the data section depend on the table alone. False, with the run-time's
// message, when the run-time raises (out of memory).
[[nodiscard]] bool marshal_table(const global_table &table, bytes &data, std::string &error);

// What the constant syntax could not say about a table that was read. A
// block reached twice is written once per place (the table reassembles
// without the sharing); a block reached again on the path that leads to it
// is written as the integer 0.
struct table_notes {
  bool shared = false;
  unsigned cycles = 0;
  size_t trailing_bytes = 0;  // bytes of the data section after the image
};

// The table held by a data section. False, with the reason, when the data is
// not a marshalled value (the run-time's reader says why; it refuses
// closures and abstract blocks among others) or not a tag-0 block.
[[nodiscard]] bool unmarshal_table(const bytes &data, global_table &table, table_notes &notes,
                                   std::string &error);
