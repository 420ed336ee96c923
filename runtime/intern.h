/* What the two readers of marshalled values share (the formats are in
 * extern.h).
 *
 * Both readers trust nothing they read: every block must fit in the space
 * that the header announced, every reference must lead to the first field
 * of a block already laid out, and every header must be one the writers
 * produce (a structured block of tag 0..250 with at least one field, a
 * string whose length fits its size, a float of two words). Bad input is
 * reported with failwith; the big block that holds the value is then left
 * as an unreachable string, so the heap stays walkable, and every temporary
 * buffer is released. */
#ifndef VESK_INTERN_H
#define VESK_INTERN_H

#include "vesk/io.h"
#include "vesk/values.h"

/* Texts of the readers' failures. */
#define Intern_bad_object "intern: bad object"
#define Intern_too_big "intern: structure too big"
#define Intern_truncated "intern : truncated object"
#define Intern_bad_header "intern: bad block header"
#define Intern_overrun "intern: block overruns the announced size"

/* Tags of the blocks whose fields are values in a marshalled value. */
static inline int is_structured_tag(tag_t tag)
{
  return tag < Closure_tag;
}

/* The string block of words - 1 fields (words in all, at least 2) into
 * which a reader lays out a value, allocated in the major heap. Fails with
 * "intern: structure too big" when that exceeds the largest block; raises
 * out of memory. */
value alloc_intern_block(uint64_t words);

/* Reads a value in the compact format, the magic number already read. May
 * raise (failures of the format, the channel's exceptions); never collects
 * except by raising. */
value intern_compact_val(struct channel *channel);

#endif
