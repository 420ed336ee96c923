/* Where code lies: the program's code section, the interpreter's own code
 * sequences, and the blocks of static_alloc that hold code loaded at run
 * time.
 *
 * The blocks of static_alloc are recorded with their sizes in a table
 * outside the heaps (a plain array of the C allocator, grown by doubling),
 * so that start_interp can verify the code it is given and the checked
 * interpreter can bound every code address and every byte access to such a
 * block. In the checked mode static_free and static_resize retire a block
 * instead of freeing it: its memory stays valid (code that still runs there,
 * or a closure that points there, reads what was there), but no code can be
 * entered there any more. None of these functions allocate in the heaps,
 * collect or raise, except static_block_alloc and static_block_resize,
 * which raise out of memory. */
#ifndef VESK_CODE_AREA_H
#define VESK_CODE_AREA_H

#include <stddef.h>
#include <stdint.h>

/* A stretch of code: [start, start + size). */
struct code_span {
  const unsigned char *start;
  uint32_t size;
};

/* static_alloc, static_resize and static_free, with the table kept up to
 * date. */
unsigned char *static_block_alloc(size_t size);
unsigned char *static_block_resize(unsigned char *block, size_t size);
void static_block_free(unsigned char *block);

/* The live static block that contains p; 0 when none does. */
int find_static_block(const unsigned char *p, struct code_span *span);

/* The code that contains p: the program's code, the interpreter's code
 * sequences, or a live static block; 0 when none does. */
int find_code(const unsigned char *p, struct code_span *span);

#endif
