/* Minor-heap allocation and the value builders of the C interface. */
#include <string.h>

#include "minor_gc.h"
#include "stacks.h"
#include "vesk/memory.h"
#include "vesk/misc.h"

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

/* The request did not fit: empty the minor heap, then take the block from
 * the start of the emptied area. Out of line, so that the fast paths of
 * alloc and alloc_string save no registers. */
[[gnu::noinline, gnu::cold]] static value alloc_after_collection(mlsize_t size, tag_t tag)
{
  minor_collection();
  return take_young(size, tag);
}

value alloc(mlsize_t size, tag_t tag)
{
  vesk_assert(size >= 1 && size <= Max_young_size);
  if (!young_room(size)) return alloc_after_collection(size, tag);
  return take_young(size, tag);
}

value alloc_tuple(mlsize_t size)
{
  return alloc(size, 0);
}

value copy_double(double d)
{
  value v = alloc(Double_wosize, Double_tag);
  Store_double_val(v, d);
  return v;
}

/* A string's last word: 0 in every byte past the length but the last,
 * which is the count of the others, 4 * size - 1 - len. It is written whole,
 * in one store (the last byte is the word's top byte on a little-endian
 * host); the string's own bytes in that word are the caller's to fill. */
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the padding count is the top byte");
static inline value last_string_word(mlsize_t size, mlsize_t len)
{
  return (value)(size * 4 - 1 - len) << 24;
}

/* A string that the minor heap has no room for, or too long to live there. */
[[gnu::noinline]] static value alloc_string_elsewhere(mlsize_t len)
{
  mlsize_t size = len / 4 + 1;
  value s = size <= Max_young_size ? alloc_after_collection(size, String_tag)
                                   : alloc_shr(size, String_tag);
  Field(s, size - 1) = last_string_word(size, len);
  return s;
}

/* The usual case, a short string taken from the minor heap, has no call and
 * no register to save. */
value alloc_string(mlsize_t len)
{
  mlsize_t size = len / 4 + 1;
  if (size > Max_young_size || !young_room(size)) return alloc_string_elsewhere(len);
  value s = take_young(size, String_tag);
  ((value *)young_ptr)[-1] = last_string_word(size, len); /* the block ends at young_ptr */
  return s;
}

value copy_string(const char *text)
{
  size_t len = strlen(text);
  value s = alloc_string((mlsize_t)len);
  memcpy(String_val(s), text, len);
  return s;
}

value alloc_array(value (*f)(const char *), const char **p)
{
  mlsize_t n = 0;
  while (p[n] != nullptr) n++;
  if (n == 0) return Atom(0);
  while (extern_asp - n <= arg_stack_low) realloc_arg_stack();
  /* The results wait on the argument stack, where they are roots while the
   * later calls allocate. */
  for (mlsize_t i = 0; i < n; i++) {
    value v = f(p[i]);
    *--extern_asp = v;
  }
  value result;
  if (n <= Max_young_size - 1) {
    result = alloc(n, 0);
    for (mlsize_t i = n; i > 0; i--) Field(result, i - 1) = *extern_asp++;
  } else {
    result = alloc_shr(n, 0);
    for (mlsize_t i = n; i > 0; i--) initialize(&Field(result, i - 1), *extern_asp++);
  }
  return result;
}

value copy_string_array(const char **p)
{
  return alloc_array(copy_string, p);
}

int convert_flag_list(value list, const int *flags)
{
  int result = 0;
  for (; Is_block(list) && Tag_val(list) == 1; list = Field(list, 1))
    result |= flags[Tag_val(Field(list, 0))];
  return result;
}
