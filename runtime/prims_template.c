/* The primitive table of a custom run-time: copy this file, add your own
 * primitives at the two marked places, and link it with your C files and
 * the run-time library:
 *
 *   gcc -I$VESKLIB -o myrun prims.c myprims.c $VESKLIB/libvesk.a -lmimalloc -lm
 *
 * myrun is then a veskrun whose primitives 0..124 are the run-time's own
 * and whose next numbers are yours, in the order you list them here. The
 * numbering is what bytecode calls (PRIM_CALL_k 125 is your first), so keep
 * the order once programs use it. Both tables end with a null entry. */
#include "vesk/prims.h"

/* Declare your primitives here, for example:
 *   value my_add3(value n);            (number 125)
 *   value my_sum(value *argv, int argc); (126, six or more arguments) */

#define Prim_entry(number, name, arity) (c_primitive)name,
#define Prim_name(number, name, arity) #name,

c_primitive cprim[] = {
  PRIMITIVES(Prim_entry)
  /* your primitives, in number order: (c_primitive)my_add3, */
  0};

const char *names_of_cprim[] = {
  PRIMITIVES(Prim_name)
  /* their names, in the same order: "my_add3", */
  0};
