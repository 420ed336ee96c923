/* Raising language exceptions from C code (see vesk/fail.h). */
#include "vesk/fail.h"

#include "raise_point.h"
#include "signals.h"
#include "vesk/memory.h"

struct longjmp_buffer *external_raise;
value exn_bucket;

void mlraise(value v)
{
  leave_blocking_section();
  // siglongjmp passes only the 1, so the exception itself must be in exn_bucket before the jump.
  exn_bucket = v;
  siglongjmp(external_raise->buf, 1);
}

void raise_with_arg(tag_t tag, value arg)
{
  value bucket;
  // alloc can collect, so arg stays a root until the bucket holds it.
  Begin_roots1(arg);
  bucket = alloc(1, tag);
  Field(bucket, 0) = arg;
  End_roots();
  mlraise(bucket);
}

void raise_with_string(tag_t tag, const char *text)
{
  raise_with_arg(tag, copy_string(text));
}

void failwith(const char *text)
{
  raise_with_string(Failure_exn, text);
}

void invalid_argument(const char *text)
{
  raise_with_string(Invalid_argument_exn, text);
}

void raise_out_of_memory(void)
{
  // An atom has no fields, so there is no bucket to allocate here.
  mlraise(Atom(Out_of_memory_exn));
}
