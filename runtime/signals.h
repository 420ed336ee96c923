/* Asynchronous signals and blocking sections.
 *
 * Outside a blocking section a signal only records itself (pending_signal,
 * pending_signal_handler, something_to_do) and the interpreter serves it at
 * its next poll point. Inside one (a primitive waiting in a system call) the
 * handler runs at once. */
#ifndef VESK_SIGNALS_H
#define VESK_SIGNALS_H

#include "vesk/values.h"

extern volatile int pending_signal;
extern volatile value pending_signal_handler;  /* a code address */
extern volatile int async_signal_mode;

/* Entry for the platform's signal handlers. */
void handle_signal(value handler_code, int number);
/* Runs a handler at once, in a nested activation (may collect, may raise). */
value execute_signal(value handler_code, int number);

/* enter_blocking_section and leave_blocking_section bracket a blocking
 * system call (vesk/callback.h); entering first serves a signal that is
 * already waiting. */
#include "vesk/callback.h"

#endif
