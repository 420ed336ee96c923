/* Calling back into bytecode from C, and bracketing blocking system calls.
 *
 * callback runs a nested interpreter activation on the same stacks: it may
 * collect and may raise (an exception the closure does not handle goes on to
 * the raise point of the activation that called the primitive). Values held
 * across it must be in a local root record. */
#ifndef VESK_CALLBACK_H
#define VESK_CALLBACK_H

#include "values.h"

#ifdef __cplusplus
extern "C" {
#endif

value callback(value closure, value argument);

void enter_blocking_section(void);
void leave_blocking_section(void);

#ifdef __cplusplus
}
#endif

#endif
