/* The run-time's entry: settings, finding and checking the bytecode
 * executable, loading it and running it.
 *
 * Bytecode executable, located from the end of the file (whatever precedes
 * the code is ignored):
 *   code | data (one marshalled value: the global table) | section 3 |
 *   section 4 | trailer
 * Trailer: five big-endian 32-bit words, code_size, data_size,
 * section3_size, section4_size, then the magic "VK07". */
#ifndef VESK_STARTUP_H
#define VESK_STARTUP_H

#include <stdint.h>

#include "vesk/values.h"

struct bytecode_trailer {
  uint32_t code_size;
  uint32_t data_size;
  uint32_t section3_size;
  uint32_t section4_size;
  uint32_t magic;
};
#define Trailer_size 20
#define Bytecode_magic 0x564B3037u  /* "VK07" read big-endian */

#define NO_SUCH_FILE (-1)
#define TOO_SHORT (-2)
#define NOT_BYTECODE (-3)

extern uint32_t code_size;
extern unsigned char *start_code;

void init_atoms(void);
int read_trailer(int fd, struct bytecode_trailer *trailer);
/* Opens the executable named by *name_slot (replacing it by the full path
 * when the search finds it); a descriptor, or NO_SUCH_FILE, TOO_SHORT,
 * NOT_BYTECODE. Only when named_file is false is a "#!" file refused. */
int attempt_open(char **name_slot, struct bytecode_trailer *trailer, int named_file);

/* Reads the code section, found from the end of the file by the trailer's
 * sizes (whatever precedes it is ignored), into start_code and sets
 * code_size. Fatal ("truncated bytecode file") when the file is too short for
 * the sizes or the code arrives cut short; raises out of memory. */
void load_code(int fd, const struct bytecode_trailer *trailer);

/* Loads the program of the open executable fd: its code (load_code), then
 * the global table from the data section (closing fd); verifies the code
 * against the global table and the primitive table (verify.h), a fault
 * being fatal with the offset, the instruction and what is wrong; then
 * rewrites it to fused instructions, but in the checked mode. A damaged
 * data section raises. */
void load_program(int fd, const struct bytecode_trailer *trailer);

/* The whole start-up; returns only through exit. */
int veskrun_main(int argc, char **argv);

/* The run-time without a program, for the programs that embed it (the
 * assembler and disassembler, tests, fuzz targets): the arena, both heaps
 * with these settings, the stacks, the atoms and the interpreter. Creates
 * them on the first call only; an exception meanwhile is fatal. */
void start_embedded_runtime(int32_t minor_words, uint32_t increment_words, int32_t percent_free,
                            int verbose);

#endif
