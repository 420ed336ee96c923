/* A raise point that runs clean-up code before passing an exception on.
 *
 * Code that holds memory outside the heap (a temporary buffer, a table)
 * while it calls something that may raise (channel reads raise the
 * end-of-file, system-error and break exceptions) brackets that stretch:
 *
 *   struct raise_guard guard;
 *   Begin_raise_guard(guard, release_my_buffers());
 *   ... code that may raise ...
 *   End_raise_guard(guard);
 *
 * When an exception leaves the stretch, the enclosing raise point and local
 * roots are restored, the clean-up statement runs, and the exception is
 * raised again to the enclosing raise point. The clean-up may only use
 * globals (locals modified after the guard are unreliable after the jump)
 * and must not allocate in the heap. The macros must be used in the same
 * function, which must stay active until End_raise_guard. */
#ifndef VESK_RAISE_GUARD_H
#define VESK_RAISE_GUARD_H

#include "vesk/fail.h"
#include "raise_point.h"
#include "vesk/memory.h"

struct raise_guard {
  struct longjmp_buffer point;
  struct longjmp_buffer *outer;
  struct vesk_root_record *roots;
};

#define Begin_raise_guard(guard, cleanup)   \
  do {                                      \
    (guard).outer = external_raise;         \
    (guard).roots = c_roots_head;           \
    if (sigsetjmp((guard).point.buf, 0)) {  \
      external_raise = (guard).outer;       \
      c_roots_head = (guard).roots;         \
      cleanup;                              \
      mlraise(exn_bucket);                  \
    }                                       \
    external_raise = &(guard).point;        \
  } while (0)

#define End_raise_guard(guard) (external_raise = (guard).outer)

#endif
