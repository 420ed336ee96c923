/* exceptions 3000000: acc + (try middle i with Found k -> k), where middle
 * x = 1 + thrower x and thrower raises Found (x mod 3). */
#include <setjmp.h>
#include <stdio.h>

static jmp_buf *handler;
static long found;

static long thrower(long x)
{
  found = x % 3;
  longjmp(*handler, 1);
}

static long __attribute__((noinline)) middle(long x)
{
  return 1 + thrower(x);
}

int main(void)
{
  long n = 3000000, acc = 0;
  for (long i = 1; i <= n; i++) {
    jmp_buf here;
    jmp_buf *outer = handler;
    handler = &here;
    long v;
    if (setjmp(here) == 0) v = middle(i);
    else v = found;
    handler = outer;
    acc += v;
  }
  printf("%ld\n", acc);
  return 0;
}
