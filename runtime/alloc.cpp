/* Minor-heap allocation and the value builders of the C interface. */
#include <string.h>

#include "minor_gc.h"
#include "stacks.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "young_alloc.h"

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

/* A string that the minor heap has no room for, or too long to live there. */
[[gnu::noinline]] static value alloc_string_elsewhere(mlsize_t len)
{
  mlsize_t size = string_wosize(len);
  value s = size <= Max_young_size ? alloc_after_collection(size, String_tag)
                                   : alloc_shr(size, String_tag);
  Field(s, size - 1) = last_string_word(size, len);
  return s;
}

/* The usual case, a short string taken from the minor heap, has no call and
 * no register to save. */
value alloc_string(mlsize_t len)
{
  if (len > Max_young_string_length || !young_room(string_wosize(len)))
    return alloc_string_elsewhere(len);
  return take_young_string(len);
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
