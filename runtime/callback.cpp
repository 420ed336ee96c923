/* Applying a closure from C code: a nested activation on the same stacks.
 * Kept in a file of its own so that a C-level test can stand in its own
 * callback. */
#include "vesk/callback.h"

#include "interp.h"
#include "stacks.h"

/* Pushes a mark, the argument and the closure, then runs POP, CALL, HALT:
 * the closure's RETURN finds the mark and resumes at the HALT. The three
 * words are not checked against the stack threshold; CALL checks at once. */
value callback(value closure, value argument)
{
  *--extern_asp = 0;
  *--extern_asp = argument;
  *--extern_asp = closure;
  return interprete(callback_code);
}
