/* Applying a closure from C code. Kept in a file of its own so that a
 * C-level test can stand in its own callback. */
#include "vesk/callback.h"

#include "vesk/misc.h"

value callback(value closure, value argument)
{
  fatal_error("Fatal error: callbacks need the interpreter.\n");
}
