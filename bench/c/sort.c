/* sort 400000: x := (1021 x + 12345) mod 2^20 from x = 42, top-down merge
 * sort with a temporary array, comparing through a function pointer; prints
 * whether it is sorted and the first, middle and last elements. */
#include <stdio.h>
#include <stdlib.h>

typedef int (*comparison)(long, long);

static int compare_longs(long a, long b)
{
  return a < b ? -1 : a > b;
}

static void merge_sort(long *a, long *tmp, long lo, long hi, comparison cmp)
{
  if (hi - lo < 2) return;
  long mid = (lo + hi) / 2;
  merge_sort(a, tmp, lo, mid, cmp);
  merge_sort(a, tmp, mid, hi, cmp);
  long i = lo, j = mid, k = lo;
  while (i < mid && j < hi) tmp[k++] = cmp(a[i], a[j]) <= 0 ? a[i++] : a[j++];
  while (i < mid) tmp[k++] = a[i++];
  while (j < hi) tmp[k++] = a[j++];
  for (k = lo; k < hi; k++) a[k] = tmp[k];
}

int main(void)
{
  long n = 400000;
  long *a = malloc(n * sizeof *a), *tmp = malloc(n * sizeof *tmp);
  comparison volatile cmp = compare_longs;
  long x = 42;
  for (long i = 0; i < n; i++) {
    x = (1021 * x + 12345) % (1L << 20);
    a[i] = x;
  }
  merge_sort(a, tmp, 0, n, cmp);
  int sorted = 1;
  for (long i = 1; i < n; i++)
    if (a[i - 1] > a[i]) sorted = 0;
  printf("%s %ld %ld %ld\n", sorted ? "true" : "false", a[0], a[n / 2], a[n - 1]);
  return 0;
}
