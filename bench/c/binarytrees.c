/* binarytrees 16: a stretch tree of depth 17 checked, a long-lived tree of
 * depth 16, then for d = 4, 6, ..., 16, 2^(16-d+4) trees of depth d built
 * and checked (check counts nodes). One malloc per node, each tree freed
 * after its check. */
#include <stdio.h>
#include <stdlib.h>

struct node {
  struct node *left, *right;
};

static struct node *make(int d)
{
  struct node *n = malloc(sizeof *n);
  if (d == 0) {
    n->left = n->right = NULL;
  } else {
    n->left = make(d - 1);
    n->right = make(d - 1);
  }
  return n;
}

static long check(struct node *n)
{
  return n->left ? 1 + check(n->left) + check(n->right) : 1;
}

static void release(struct node *n)
{
  if (n->left) {
    release(n->left);
    release(n->right);
  }
  free(n);
}

int main(void)
{
  int max_depth = 16;
  struct node *stretch = make(max_depth + 1);
  printf("stretch tree of depth %d\t check: %ld\n", max_depth + 1, check(stretch));
  release(stretch);
  struct node *long_lived = make(max_depth);
  for (int d = 4; d <= max_depth; d += 2) {
    long iterations = 1L << (max_depth - d + 4), sum = 0;
    for (long i = 0; i < iterations; i++) {
      struct node *t = make(d);
      sum += check(t);
      release(t);
    }
    printf("%ld\t trees of depth %d\t check: %ld\n", iterations, d, sum);
  }
  printf("long lived tree of depth %d\t check: %ld\n", max_depth, check(long_lived));
  return 0;
}
