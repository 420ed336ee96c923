/* Signals and blocking sections (see signals.h). */
#include "signals.h"

#include "stacks.h"
#include "vesk/callback.h"
#include "vesk/memory.h"

volatile int pending_signal = 0;
volatile value pending_signal_handler = 0;
volatile int async_signal_mode = 0;

void handle_signal(value handler_code, int number)
{
  if (async_signal_mode) {
    leave_blocking_section();
    execute_signal(handler_code, number);
    enter_blocking_section();
  } else {
    pending_signal_handler = handler_code;
    pending_signal = number;
    request_poll();
  }
}

/* The handler runs as a closure with an empty environment applied to the
 * signal number. */
value execute_signal(value handler_code, int number)
{
  value closure = alloc(2, Closure_tag);
  Field(closure, 0) = handler_code;
  Field(closure, 1) = Atom(0);
  return callback(closure, Val_int(number));
}

void enter_blocking_section(void)
{
  for (;;) {
    int signal = pending_signal;
    pending_signal = 0;
    if (signal != 0) execute_signal(pending_signal_handler, signal);
    async_signal_mode = 1;
    if (pending_signal == 0) return;
    async_signal_mode = 0;
  }
}

void leave_blocking_section(void)
{
  async_signal_mode = 0;
}
