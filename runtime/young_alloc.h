/* Taking blocks from the minor heap when it has room: the bump and the
 * header, shared by the allocation functions and the interpreter's handlers
 * that allocate without calling out. None of these collects. */
#ifndef VESK_YOUNG_ALLOC_H
#define VESK_YOUNG_ALLOC_H

#include "vesk/config.h"
#include "vesk/values.h"

/* Whether the minor heap has room for a block of size fields. */
static inline bool young_room(mlsize_t size)
{
  return young_ptr + (size + 1) * sizeof(value) <= young_end;
}

/* The block of size fields taken from the minor heap, which has room for it
 * (a bump of young_ptr), with its header written. */
static inline value take_young(mlsize_t size, tag_t tag)
{
  char *p = young_ptr;
  young_ptr = p + (size + 1) * sizeof(value);
  *(header_t *)p = Make_header(size, Color_black, tag);
  return Val_ptr(p + sizeof(value));
}

/* The fields of a string of len bytes: its bytes and at least one of
 * padding. */
static inline mlsize_t string_wosize(mlsize_t len)
{
  return len / 4 + 1;
}

/* The longest string that may live in the minor heap. */
#define Max_young_string_length (Max_young_size * 4 - 1)

/* A string's last word: 0 in every byte past the length but the last,
 * which is the count of the others, 4 * size - 1 - len. It is written whole,
 * in one store (the last byte is the word's top byte on a little-endian
 * host); the string's own bytes in that word are the caller's to fill. */
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the padding count is the top byte");
static inline value last_string_word(mlsize_t size, mlsize_t len)
{
  return (value)(size * 4 - 1 - len) << 24;
}

/* A string of len bytes (at most Max_young_string_length) taken from the
 * minor heap, which has room for its string_wosize(len) fields; its bytes
 * are not initialised. */
static inline value take_young_string(mlsize_t len)
{
  mlsize_t size = string_wosize(len);
  value s = take_young(size, String_tag);
  ((value *)young_ptr)[-1] = last_string_word(size, len); /* the block ends at young_ptr */
  return s;
}

#endif
