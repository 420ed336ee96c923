/* hashtbl 500000: a chained hash table of 65536 buckets (a multiplicative
 * hash of the key, its top 16 bits). 500000 keys x mod 100000, x := (1021 x
 * + 12345) mod 2^20 from x = 42, are counted in it (a new key gets a
 * malloc'd cell, a known one one more count); then 500000 keys x mod 200000
 * from x = 7 are looked up. Prints the number of distinct keys, of keys
 * found, and the sum of the counts of those found. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

struct cell {
  long key, count;
  struct cell *next;
};

static struct cell *table[65536];

static unsigned slot(long key)
{
  return (uint32_t)((uint32_t)key * 2654435761u) >> 16;
}

static struct cell *find(long key)
{
  struct cell *c = table[slot(key)];
  while (c && c->key != key) c = c->next;
  return c;
}

int main(void)
{
  long x = 42, distinct = 0;
  for (long k = 0; k < 500000; k++) {
    x = (1021 * x + 12345) % (1L << 20);
    long key = x % 100000;
    struct cell *c = find(key);
    if (c) {
      c->count++;
    } else {
      c = malloc(sizeof *c);
      c->key = key;
      c->count = 1;
      c->next = table[slot(key)];
      table[slot(key)] = c;
      distinct++;
    }
  }
  long hits = 0, total = 0;
  x = 7;
  for (long k = 0; k < 500000; k++) {
    x = (1021 * x + 12345) % (1L << 20);
    struct cell *c = find(x % 200000);
    if (c) {
      hits++;
      total += c->count;
    }
  }
  printf("%ld %ld %ld\n", distinct, hits, total);
  return 0;
}
