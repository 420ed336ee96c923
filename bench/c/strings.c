/* strings 1000000: x := (1021 x + 12345) mod 2^20 from x = 42; each round
 * builds s = the digits of x mod 100, t = s ^ "/" ^ s (two
 * concatenations), slices u = t without its first byte, and compares u
 * with the previous round's u; prints how many were less than it, how many
 * equal, and the total length of the u's. Each string is a malloc'd array
 * and its length, freed once no longer used. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct string {
  size_t length;
  char *bytes;
};

static struct string make(size_t length)
{
  struct string s = {length, malloc(length ? length : 1)};
  return s;
}

static struct string concat(struct string a, struct string b)
{
  struct string r = make(a.length + b.length);
  memcpy(r.bytes, a.bytes, a.length);
  memcpy(r.bytes + a.length, b.bytes, b.length);
  return r;
}

static struct string sub(struct string s, size_t start, size_t length)
{
  struct string r = make(length);
  memcpy(r.bytes, s.bytes + start, length);
  return r;
}

/* Byte order (unsigned), a proper prefix first. */
static int compare(struct string a, struct string b)
{
  size_t shorter = a.length < b.length ? a.length : b.length;
  int c = memcmp(a.bytes, b.bytes, shorter);
  if (c != 0) return c;
  return a.length < b.length ? -1 : a.length > b.length;
}

int main(void)
{
  struct string slash = {1, "/"};
  struct string prev = make(0);
  long x = 42, less = 0, same = 0, total = 0;
  for (long k = 0; k < 1000000; k++) {
    x = (1021 * x + 12345) % (1L << 20);
    char digits[16];
    struct string formatted = {(size_t)snprintf(digits, sizeof digits, "%ld", x % 100), digits};
    struct string s = sub(formatted, 0, formatted.length);
    struct string half = concat(s, slash);
    struct string t = concat(half, s);
    struct string u = sub(t, 1, t.length - 1);
    total += (long)u.length;
    int c = compare(u, prev);
    if (c == 0) same++;
    if (c < 0) less++;
    free(prev.bytes);
    free(s.bytes);
    free(half.bytes);
    free(t.bytes);
    prev = u;
  }
  free(prev.bytes);
  printf("%ld %ld %ld\n", less, same, total);
  return 0;
}
