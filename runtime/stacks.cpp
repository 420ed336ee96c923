/* Creation and growth of the interpreter stacks (see stacks.h). */
#include "stacks.h"

#include <string.h>

#include "vesk/config.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"

value *arg_stack_low, *arg_stack_high, *arg_stack_threshold;
value *ret_stack_low, *ret_stack_high, *ret_stack_threshold;
value *extern_asp, *extern_rsp;
value *tp;
value *trap_barrier;
value *volatile ret_stack_limit;

void request_poll(void)
{
  something_to_do = 1;
  ret_stack_limit = Poll_limit;
}

static const long threshold_words = Stack_threshold_bytes / sizeof(value);

/* A stack of the given size, its scratch words below its low end. */
static value *alloc_stack(size_t words)
{
  return (value *)stat_alloc((Stack_scratch_words + words) * sizeof(value)) + Stack_scratch_words;
}

static void free_stack(value *low)
{
  stat_free(low - Stack_scratch_words);
}

void init_stacks(void)
{
  const size_t words = Initial_stack_bytes / sizeof(value);
  arg_stack_low = alloc_stack(words);
  arg_stack_high = arg_stack_low + words;
  arg_stack_threshold = arg_stack_low + threshold_words;
  extern_asp = arg_stack_high;
  ret_stack_low = alloc_stack(words);
  ret_stack_high = ret_stack_low + words;
  ret_stack_threshold = ret_stack_low + threshold_words;
  ret_stack_limit = ret_stack_threshold;
  extern_rsp = ret_stack_high;
  tp = ret_stack_high;
  trap_barrier = ret_stack_high + 1;
}

/* Allocates a stack twice the size of [low, high), copies the used part
 * [used, high) to its top end and returns the new high end. Raises out of
 * memory, leaving the old stack as it was, when the stack may not grow. */
static value *grow_stack(value *low, value *high, value *used, const char *message,
                         value **new_low)
{
  size_t words = high - low;
  if (words >= Max_stack_words) raise_out_of_memory();
  size_t new_words = 2 * words;
  gc_message(message, (unsigned long)(new_words / 256));
  value *block = alloc_stack(new_words);
  value *new_high = block + new_words;
  size_t used_words = high - used;
  memcpy(new_high - used_words, used, used_words * sizeof(value));
  free_stack(low);
  *new_low = block;
  return new_high;
}

void realloc_arg_stack(void)
{
  value *new_low;
  value *new_high = grow_stack(arg_stack_low, arg_stack_high, extern_asp,
                               "Growing argument stack to %ldk\n", &new_low);
  for (value *frame = tp; frame < ret_stack_high; frame = Stack_ptr(Trap_link(frame)))
    Trap_asp(frame) = Stack_word(new_high - (arg_stack_high - Stack_ptr(Trap_asp(frame))));
  extern_asp = new_high - (arg_stack_high - extern_asp);
  arg_stack_low = new_low;
  arg_stack_high = new_high;
  arg_stack_threshold = new_low + threshold_words;
}

void realloc_ret_stack(void)
{
  value *new_low;
  value *new_high = grow_stack(ret_stack_low, ret_stack_high, extern_rsp,
                               "Growing return stack to %ldk\n", &new_low);
  tp = new_high - (ret_stack_high - tp);
  for (value *frame = tp; frame != new_high; frame = Stack_ptr(Trap_link(frame)))
    Trap_link(frame) = Stack_word(new_high - (ret_stack_high - Stack_ptr(Trap_link(frame))));
  trap_barrier = new_high - (ret_stack_high - trap_barrier);
  extern_rsp = new_high - (ret_stack_high - extern_rsp);
  ret_stack_low = new_low;
  ret_stack_high = new_high;
  ret_stack_threshold = new_low + threshold_words;
  ret_stack_limit = something_to_do ? Poll_limit : ret_stack_threshold;
}

void realloc_stacks(void)
{
  if (extern_rsp < ret_stack_threshold) realloc_ret_stack();
  if (extern_asp < arg_stack_threshold) realloc_arg_stack();
}
