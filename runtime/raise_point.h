/* Raise points: where an exception raised from C code lands.
 *
 * A raise point is established with sigsetjmp(point.buf, 0) and made
 * current by storing its address in external_raise (vesk/fail.h); mlraise
 * jumps to it. The signal mask is not saved, because the keyboard-break
 * handler runs with its signal unblocked. Kept out of the public headers,
 * which user primitives compile in strict ISO C, where sigjmp_buf (a POSIX
 * type) is hidden. */
#ifndef VESK_RAISE_POINT_H
#define VESK_RAISE_POINT_H

#include <setjmp.h>

#include "vesk/fail.h"

struct longjmp_buffer {
  sigjmp_buf buf;
};

#endif
