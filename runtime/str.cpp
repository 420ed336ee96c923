/* The string primitives: allocation, comparison, copying, filling, and the
 * printable-character test.
 *
 * The language library checks its ranges before it calls these; blit_string
 * and fill_string check them again, since a range outside the string would
 * write outside its block, and a check is two compares. */
#include "str.h"

#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

/* One bit per character code, bit c & 7 of byte c >> 3: the control codes
 * 0 to 31 are not printable, every code from 32 to 255 is (127 included). */
static const unsigned char printable_chars[32] = {
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

/* A fresh string of the given length, its bytes not initialised. A length
 * that no string can have (a negative one included) fails as an allocation
 * the heap cannot hold does, with out of memory. May collect. */
value create_string(value len)
{
  int32_t n = Int_val(len);
  if (n < 0 || (uint32_t)n > Max_string_length) raise_out_of_memory();
  return alloc_string((mlsize_t)n);
}

/* The interpreter's string comparison instructions use string_order and
 * string_inequality (str.h) in line, with no call-out protocol. */
value compare_strings(value s1, value s2)
{
  return Val_int(string_order(s1, s2));
}

void check_range(value s, value start, value length, const char *primitive)
{
  if (!range_inside(s, start, length)) invalid_argument(primitive);
}

value blit_string(value src, value src_start, value dst, value dst_start, value len)
{
  if (!blit_inside(src, src_start, dst, dst_start, len)) invalid_argument("blit_string");
  return Val_unit;
}

/* Stores the low 8 bits of c into len bytes from start. */
value fill_string(value s, value start, value len, value c)
{
  check_range(s, start, len, "fill_string");
  memset(String_val(s) + Int_val(start), (unsigned char)Int_val(c), (size_t)Int_val(len));
  return Val_unit;
}

/* The code is taken modulo 256, so that no argument reads outside the table. */
value is_printable(value c)
{
  unsigned code = (unsigned)Int_val(c) & 0xFF;
  return Val_bool((printable_chars[code >> 3] >> (code & 7)) & 1);
}
