/* Primitives whose implementation has not landed yet. Each one is in the
 * table from the start, so that the numbering never shifts, and raises the
 * invalid-argument exception with its own name until it is built; building
 * one means deleting its line here. */
#include "vesk/fail.h"
#include "vesk/prims.h"

#define Pending(name, arity) \
  value name Prim_params_##arity { invalid_argument(#name); }
#define PENDING_PRIMITIVES(Pending) \
  Pending(parse_engine, 4)

PENDING_PRIMITIVES(Pending)
