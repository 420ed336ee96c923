/* The byte source of generated lexers: get_next_char hands out the next
 * byte of a lexer buffer, refilling it through the language's refill
 * function when its text is used up.
 *
 * The lexer buffer is a language record; the fields touched here:
 *   0  refill_function  closure applied to the lexer buffer
 *   1  lex_text         the string that holds the bytes
 *   4  read_position    integer, the position of the next byte in lex_text */
#include "checked.h"
#include "interp.h"
#include "vesk/callback.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/prims.h"

#define Refill_function(lexbuf) Field(lexbuf, 0)
#define Lex_text(lexbuf) Field(lexbuf, 1)
#define Read_position(lexbuf) Field(lexbuf, 4)

static int position_is_inside(value lexbuf)
{
  return (uint32_t)Int_val(Read_position(lexbuf)) < string_length(Lex_text(lexbuf));
}

/* Whether the refill kept the fields read here what they must be: the
 * checked mode tested them on entry, but the refill is bytecode, which
 * there may have stored anything (a well-typed refill cannot). */
static int fields_still_sound(value lexbuf)
{
  return !checked_mode || (Is_string_value(Lex_text(lexbuf)) && Is_int(Read_position(lexbuf)));
}

/* May call back (and so collect and raise). A refill that leaves the
 * position outside the text raises invalid_argument instead of letting the
 * byte be read from outside the string. */
value get_next_char(value lexbuf)
{
  if (!position_is_inside(lexbuf)) {
    Begin_roots1(lexbuf);
    callback(Refill_function(lexbuf), lexbuf);
    End_roots();
    if (!fields_still_sound(lexbuf) || !position_is_inside(lexbuf)) invalid_argument("get_next_char");
  }
  int32_t position = Int_val(Read_position(lexbuf));
  /* An integer overwrites an integer: no write barrier is needed. */
  Read_position(lexbuf) = Val_int(position + 1);
  return Val_int(Bytes_val(Lex_text(lexbuf))[position]);
}
