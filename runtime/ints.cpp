/* Integers from and to text: int_of_string and format_int. */
#include <string.h>

#include "decimal.h"
#include "format.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

/* The value of a digit character in every base (0-9, then A-F and a-f for
 * 10-15), or 16 when c is no digit. */
static unsigned digit_value(unsigned char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 16;
}

/* An optional leading -, then an optional base prefix (0b or 0B binary, 0o
 * or 0O octal, 0x or 0X hexadecimal; decimal otherwise), then digits below
 * the base up to the end of the string. No other sign is accepted. The
 * arithmetic wraps without an overflow test, and only the low 31 bits
 * survive the tagging. A lone sign, or a prefix without digits, is 0.
 *
 * The scan must reach the end of the string: a NUL byte inside it is no
 * digit and makes the conversion fail like any other byte.
 *
 * Raises failwith("int_of_string") for the empty string and any byte that
 * is not a digit of the base. Allocates only to raise. */
value int_of_string(value s)
{
  const unsigned char *p = Bytes_val(s);
  const unsigned char *end = p + string_length(s);
  if (p == end) failwith("int_of_string");
  bool negative = *p == '-';
  if (negative) p++;
  unsigned base = 10;
  if (end - p >= 2 && p[0] == '0') {
    switch (p[1]) {
    case 'b': case 'B': base = 2; break;
    case 'o': case 'O': base = 8; break;
    case 'x': case 'X': base = 16; break;
    }
    if (base != 10) p += 2;
  }
  uint32_t n = 0;
  for (; p < end && digit_value(*p) < base; p++) n = n * base + digit_value(*p);
  if (p != end) failwith("int_of_string");
  return Val_int(negative ? 0u - n : n);
}

/* "%d", in a new string. May collect. */
static value format_decimal(int32_t n)
{
  mlsize_t len = decimal_length(n);
  value result = alloc_string(len);
  write_decimal(String_val(result) + len, n);
  return result;
}

/* Any format but "%d": checked, then given to the C library. Out of line,
 * so that the "%d" path of format_int saves no registers for it. */
[[gnu::noinline]] static value format_int_by_library(value fmt, value arg)
{
  format_conversion c =
      check_format(fmt, "diouxX", Length_none | Length_hh | Length_h | Length_l, "format_int");
  int32_t n = Int_val(arg);
  if (c.length != Length_l) return format_to_string(fmt, "format_int", (int)n);
  if (c.letter == 'd' || c.letter == 'i') return format_to_string(fmt, "format_int", (long)n);
  return format_to_string(fmt, "format_int", (unsigned long)(uint32_t)n);
}

/* Formats the untagged integer with a format of one integer conversion (d i
 * o u x X; see format.h for the shape), with no length modifier or with h,
 * hh or l.
 *
 * The integer was a 32-bit int and long alike on the machine these formats
 * were written for, so l changes nothing: %ld prints the sign-extended 31-bit
 * integer and %lx, %lo, %lu its 32-bit two's complement, exactly what %d, %x,
 * %o and %u print (a host long is wider, so the argument is widened to match
 * first). h and hh print the integer truncated to 16 and 8 bits, as the C
 * library does with them. Other modifiers (ll, j, z, t, L) would read more
 * than the one 32-bit argument on that machine, and are refused.
 *
 * Raises failwith("format_int") for a format of any other shape. May
 * collect. */
value format_int(value fmt, value arg)
{
  if (is_percent_d(fmt)) return format_decimal(Int_val(arg));
  return format_int_by_library(fmt, arg);
}
