/* tak 28 18 9. */
#include <stdio.h>

/* Expands each call into four more until y >= x. */
static long tak(long x, long y, long z)
{
  if (y < x) return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y));
  return z;
}

int main(void)
{
  printf("%ld\n", tak(28, 18, 9));
  return 0;
}
