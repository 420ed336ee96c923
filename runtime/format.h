/* Program-supplied formats of the C library's formatted print, as
 * format_int and format_float take them.
 *
 * A format is accepted when it holds exactly one conversion, whose letter is
 * one the primitive names, amid any other text:
 *
 *   %  flags*  width?  ( . precision? )?  length?  letter
 *
 * flags are - + space # 0; width and precision are decimal numbers of at
 * most Max_string_length (no *, no n$ argument positions); length is one of
 * the modifiers the primitive allows. %% is a literal percent sign and may
 * appear anywhere. Anything else (no conversion, a second one, %n, %s, a
 * letter of the wrong kind, an unknown modifier) is refused, so that the C
 * library never reads an argument that was not passed or writes through one.
 *
 * The format is read as the C library reads it, up to its first NUL byte. */
#ifndef VESK_FORMAT_H
#define VESK_FORMAT_H

#include "vesk/values.h"

/* Length modifiers, as a set. */
enum format_length {
  Length_none = 1,
  Length_hh = 2,
  Length_h = 4,
  Length_l = 8,
};

struct format_conversion {
  char letter;           /* the conversion letter */
  format_length length;  /* its length modifier */
};

/* The one conversion of fmt. Raises failwith(name) when fmt is not accepted
 * with these letters and this set of length modifiers. Allocates only to
 * raise. */
format_conversion check_format(value fmt, const char *letters, int lengths, const char *name);

/* A fresh string holding fmt formatted with the arguments that follow, which
 * must match the conversion that check_format accepted. Its size is that of
 * the real output. Raises failwith(name) when the output could not be a
 * string (longer than Max_string_length) or the C library reports an error.
 * May collect (fmt is kept as a root). */
value format_to_string(value fmt, const char *name, ...);

#endif
