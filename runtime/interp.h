/* The bytecode interpreter.
 *
 * Registers of an activation (locals of interprete): pc, acc, env (the heap
 * environment, atom 0 when empty), cached (how many locals of the running
 * function lie on the return stack above its return frame), asp and rsp.
 * Local n is rsp[n] when n < cached, else field n - cached of env.
 *
 * Calling out: before anything that may collect, move the stacks, run
 * bytecode or raise, the interpreter pushes a pseudo-frame (an unwritten
 * word, env, cached) on the return stack, pushes acc on the argument stack
 * when it is live across a collection, and publishes extern_asp and
 * extern_rsp; the roots are then exactly the two stacks and the local root
 * records. */
#ifndef VESK_INTERP_H
#define VESK_INTERP_H

#include "vesk/values.h"

/* Code sequences held as data, in the arena (code addresses are 32-bit):
 *   callback_code          POP, CALL, HALT
 *   return_from_interrupt  POP, RETURN
 *   raise_break_exn        CONST_ATOM 6, RAISE */
extern unsigned char *callback_code, *return_from_interrupt, *raise_break_exn;
/* The three lie in one block of this many bytes, from callback_code. */
#define Interp_sequences_size 8

/* Number of entries of cprim before its null entry: a stand-alone
 * executable may bring a table of another length. Set by init_interp. */
extern uint32_t prim_table_size;

/* The checked mode (VESK_CHECKED in the environment): every activation runs
 * a second build of the interpreter loop that checks each instruction's
 * operands, the stacks and the code addresses it is given, and ends the
 * program with a fatal error naming the fault instead of crashing. Set
 * once, before the program is loaded (the program's code is then not
 * rewritten to fused instructions). */
extern int checked_mode;

/* Creates the code sequences above and sizes the primitive table; called
 * once at start-up, after the arena exists. */
void init_interp(void);

/* Runs an activation from code until HALT and returns acc; an exception
 * that no handler of the activation catches goes on to the raise point that
 * was current at entry. May collect, grow the stacks and call primitives. */
value interprete(unsigned char *code);

#endif
