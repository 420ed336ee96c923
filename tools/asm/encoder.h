// Laying out the instructions and encoding them: each instruction gets its
// offset from the sizes of those before it, every label the offset of the
// instruction it names, and each jump field the distance from its own
// address to its target (for JUMP_TABLE, from the first entry of the table).
#pragma once

#include "bytecode_file.h"
#include "diagnostics.h"
#include "parser.h"

// The code section. Reports undefined labels and jumps beyond the reach of a
// signed 16-bit offset.
bytes encode_program(const program &prog, diagnostics &diag);

// Source to code section and global table, every error reported in `diag`.
struct assembly {
  bytes code;
  global_table table;
};
assembly assemble_source(std::string_view source, diagnostics &diag);
