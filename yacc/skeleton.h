// The fixed texts of the generated module: the opening lines and the definition of
// the tables record (its fields in the order the parse engine expects).
#pragma once

#include <cstdio>

extern const char *const header[];        // ended by nullptr
extern const char *const define_tables[]; // ended by nullptr

// Writes each line of `section` and a newline to f; returns the number of lines.
int write_section(FILE *f, const char *const section[]);
