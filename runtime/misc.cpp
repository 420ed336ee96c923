/* Fatal errors, the collector's progress messages and assertion failures. */
#include "vesk/misc.h"

#include <stdio.h>
#include <stdlib.h>

int verb_gc = 0;

void fatal_error(const char *msg)
{
  fprintf(stderr, "%s", msg);
  exit(2);
}

void fatal_error_arg(const char *fmt, const char *arg)
{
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
