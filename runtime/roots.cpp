/* The root walk (see roots.h). */
#include "roots.h"

#include "stacks.h"
#include "vesk/memory.h"

struct vesk_root_record *c_roots_head;

void init_c_roots(void)
{
  c_roots_head = nullptr;
}

void local_roots(root_action action)
{
  for (value *sp = extern_asp; sp < arg_stack_high; sp++)
    if (*sp != 0) action(sp, *sp);
  /* Each group: [code address | unwritten] [env] [count n] then n values.
   * The raw stack addresses of trap frames are integers-or-foreign words to
   * every action. */
  value *sp = extern_rsp;
  while (sp < ret_stack_high) {
    action(&sp[1], sp[1]);
    int32_t n = (int32_t)sp[2];
    sp += 3;
    for (int32_t i = 0; i < n; i++, sp++) action(sp, *sp);
  }
  for (struct vesk_root_record *r = c_roots_head; r != nullptr; r = r->link)
    for (int i = 0; i < r->count; i++) action(r->slots[i], *r->slots[i]);
}
