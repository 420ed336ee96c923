/* listrev 40000 100: build [1..n] by consing, reverse it, sum it, 100
 * times; total = (total + sum) mod 1000003. One malloc per cons. */
#include <stdio.h>
#include <stdlib.h>

struct cell {
  long head;
  struct cell *tail;
};

static struct cell *cons(long head, struct cell *tail)
{
  struct cell *c = malloc(sizeof *c);
  c->head = head;
  c->tail = tail;
  return c;
}

static void free_list(struct cell *l)
{
  while (l) {
    struct cell *next = l->tail;
    free(l);
    l = next;
  }
}

int main(void)
{
  long n = 40000, rounds = 100, total = 0;
  for (long r = 0; r < rounds; r++) {
    struct cell *l = NULL;
    for (long i = n; i >= 1; i--) l = cons(i, l);
    struct cell *rev = NULL;
    for (struct cell *p = l; p; p = p->tail) rev = cons(p->head, rev);
    long sum = 0;
    for (struct cell *p = rev; p; p = p->tail) sum += p->head;
    total = (total + sum) % 1000003;
    free_list(l);
    free_list(rev);
  }
  printf("%ld\n", total);
  return 0;
}
