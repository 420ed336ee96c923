/* The interpreter's two stacks, both growing toward lower addresses, in
 * blocks of the arena. Words are 32 bits.
 *
 * Argument stack: values and marks (the word 0).
 * Return stack: a sequence of groups, each a three-word record (a code
 * address or an unwritten word; an environment; a count n) followed by n
 * words of values. Return frames, pseudo-frames and trap frames all have that
 * shape; a trap frame's count covers its saved asp and previous tp, raw
 * addresses that lie outside the heaps. */
#ifndef VESK_STACKS_H
#define VESK_STACKS_H

#include "vesk/memory.h"
#include "vesk/values.h"

extern value *arg_stack_low, *arg_stack_high, *arg_stack_threshold;
extern value *ret_stack_low, *ret_stack_high, *ret_stack_threshold;
extern value *extern_asp, *extern_rsp;
extern value *tp;            /* innermost trap frame; ret_stack_high when none */
extern value *trap_barrier;  /* ret_stack_high + 1 word: never reached */

/* Words of each stack's block below its low end, never part of the stack:
 * an instruction may read and write a few words beyond what it pushes
 * (PUSH_HANDLER copies a small cache as eight whole words), and code that
 * has pushed all it may between two function entries still finds them
 * inside the block. */
#define Stack_scratch_words 8

/* What a function's entry compares the return stack pointer with:
 * ret_stack_threshold, or Poll_limit, above every stack address, while a
 * request (a collection, a signal) waits for the interpreter's next poll
 * point, so that the compare the entry makes for the stack check also
 * polls. */
extern value *volatile ret_stack_limit;
#define Poll_limit ((value *)UINTPTR_MAX)

/* Asks the interpreter to poll at its next poll point: something_to_do
 * and ret_stack_limit. Two stores: safe in a signal handler. */
void request_poll(void);
/* At the poll point, before it reads what was requested: a signal that
 * arrives between the two stores is still served by this poll, which reads
 * pending_signal after them. */
static inline void clear_poll_request(void)
{
  something_to_do = 0;
  ret_stack_limit = ret_stack_threshold;
}

/* Trap frame: handler code, env, cached + 2, saved asp, previous tp. */
#define Trap_pc(tf) ((tf)[0])
#define Trap_env(tf) ((tf)[1])
#define Trap_cached(tf) ((tf)[2])
#define Trap_asp(tf) ((tf)[3])
#define Trap_link(tf) ((tf)[4])
#define Trap_frame_size 5

/* Stack addresses stored in 32-bit stack words. */
#define Stack_word(p) ((value)(uintptr_t)(p))
#define Stack_ptr(w) ((value *)(uintptr_t)(w))

void init_stacks(void);
/* Grow whichever stack is below its threshold (return stack first); the
 * caller has published extern_asp and extern_rsp and re-reads them. May
 * raise out of memory; the stacks are then unchanged. */
void realloc_stacks(void);
void realloc_arg_stack(void);
void realloc_ret_stack(void);

#endif
