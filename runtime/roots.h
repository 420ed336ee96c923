/* The root set of the collectors: the interpreter's stacks as published in
 * extern_asp and extern_rsp, and the local root records of primitives. The
 * global table is not in it; the major collector darkens it separately. */
#ifndef VESK_ROOTS_H
#define VESK_ROOTS_H

#include "vesk/values.h"

typedef void (*root_action)(value *slot, value v);

/* Calls action on every root, in this order: the argument stack (marks
 * skipped), the return stack frame by frame, the local root records from the
 * innermost. The action may rewrite the slot. */
void local_roots(root_action action);
void init_c_roots(void);

#endif
