/* loop 20000000: acc + (r*r) mod 7 with r = i mod 7, tail-recursive. */
#include <stdio.h>

static long loop(long i, long n, long acc)
{
  if (i > n) return acc;
  long r = i % 7;
  return loop(i + 1, n, acc + (r * r) % 7);
}

int main(void)
{
  printf("%ld\n", loop(1, 20000000, 0));
  return 0;
}
