/* The primitive table of veskrun: cprim and names_of_cprim, generated from
 * the one list in vesk/prims.h. A stand-alone executable links a table of
 * its own (written by the linker) in place of this file. */
#include "vesk/prims.h"

#define Prim_entry(number, name, arity) (c_primitive)name,
c_primitive cprim[] = {PRIMITIVES(Prim_entry) 0};

#define Prim_name(number, name, arity) #name,
const char *names_of_cprim[] = {PRIMITIVES(Prim_name) 0};
