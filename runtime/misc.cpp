/* Fatal errors, the collector's progress messages and assertion failures. */
#include "vesk/misc.h"

#include "vesk/io.h"

#include <stdio.h>
#include <stdlib.h>

int verb_gc = 0;

/* Output that the program wrote but did not flush is sent first, as far as
 * it can be without blocking: a fatal exit loses nothing it can keep. */
void fatal_error(const char *msg)
{
  flush_open_outputs();
  fprintf(stderr, "%s", msg);
  exit(2);
}

void fatal_error_arg(const char *fmt, const char *arg)
{
  flush_open_outputs();
  fprintf(stderr, fmt, arg);
  exit(2);
}

void gc_message(const char *fmt, unsigned long arg)
{
  if (verb_gc) {
    fprintf(stderr, fmt, arg);
    fflush(stderr);
  }
}

void vesk_assert_failed(const char *expr, const char *file, int line)
{
  fprintf(stderr, "Fatal error: assertion failed: %s at %s:%d\n", expr, file, line);
  abort();
}
