/* Debugger hooks. This system has no debugger: the hooks do nothing, and the
 * events are named so that the places that report them read clearly. */
#ifndef VESK_DEBUGGER_H
#define VESK_DEBUGGER_H

enum debugger_event {
  Event_breakpoint = 1,
  Event_program_exit = 3,
  Event_trap_barrier = 4,
  Event_uncaught_exception = 5,
};

/* Returns the opcode to run in place of a breakpoint, or 0 for the others;
 * always 0 here. */
int debugger(int event);
/* Never called: there is no debugger to connect to. */
void debugger_init(void);

#endif
