/* Checking and applying program-supplied print formats (see format.h). */
#include "format.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "vesk/fail.h"
#include "vesk/memory.h"

namespace {

/* Skips a run of decimal digits at *p. False when its value exceeds
 * Max_string_length: no string could hold such a width or precision. */
bool skip_number(const char **p)
{
  uint32_t n = 0;
  for (; **p >= '0' && **p <= '9'; (*p)++) {
    n = n * 10 + (uint32_t)(**p - '0');
    if (n > Max_string_length) return false;
  }
  return true;
}

/* Reads the length modifier at *p and skips it. */
format_length read_length(const char **p)
{
  if ((*p)[0] == 'h' && (*p)[1] == 'h') {
    *p += 2;
    return Length_hh;
  }
  if (**p == 'h') {
    *p += 1;
    return Length_h;
  }
  if (**p == 'l') {
    *p += 1;
    return Length_l;
  }
  return Length_none;
}

/* Reads one conversion, *p just after its %, and skips it. False when it is
 * not of the accepted shape. */
bool read_conversion(const char **p, const char *letters, int lengths, format_conversion *c)
{
  while (**p != '\0' && strchr("-+ #0", **p) != nullptr) (*p)++;
  if (!skip_number(p)) return false;
  if (**p == '.') {
    (*p)++;
    if (!skip_number(p)) return false;
  }
  c->length = read_length(p);
  if ((c->length & lengths) == 0) return false;
  c->letter = **p;
  if (c->letter == '\0' || strchr(letters, c->letter) == nullptr) return false;
  (*p)++;
  return true;
}

}  // namespace

format_conversion check_format(value fmt, const char *letters, int lengths, const char *name)
{
  const char *p = String_val(fmt);
  format_conversion found = {'\0', Length_none};
  int conversions = 0;
  while (*p != '\0') {
    if (*p++ != '%') continue;
    if (*p == '%') {
      p++;
      continue;
    }
    if (++conversions > 1 || !read_conversion(&p, letters, lengths, &found)) failwith(name);
  }
  if (conversions == 0) failwith(name);
  return found;
}

/* The output is formatted into a buffer in the frame first; when it does
 * not fit, its exact length is known and it is formatted again straight into
 * the string, whose padding holds the terminating NUL that the C library
 * writes (the byte after the last character is always 0 in a string). */
value format_to_string(value fmt, const char *name, ...)
{
  char local[Format_local_bytes];
  va_list args;
  va_start(args, name);
  int len = vsnprintf(local, sizeof local, String_val(fmt), args);
  va_end(args);
  if (len < 0 || (uint32_t)len > Max_string_length) failwith(name);
  value result;
  if ((size_t)len < sizeof local) {
    result = alloc_string((mlsize_t)len);
    memcpy(String_val(result), local, (size_t)len);
    return result;
  }
  Begin_roots1(fmt);
  result = alloc_string((mlsize_t)len);
  End_roots();
  va_start(args, name);
  vsnprintf(String_val(result), (size_t)len + 1, String_val(fmt), args);
  va_end(args);
  return result;
}
