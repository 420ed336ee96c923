/* wordfreq FILE: counts the words of a text file (runs of bytes other than
 * blanks) in a chained hash table of strings, then prints the number of
 * words, of distinct words, and the 20 most frequent with their counts, the
 * most frequent first and equal counts in alphabetical order. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct entry {
  char *word;
  long count;
  struct entry *next;
};

static struct entry **buckets;
static size_t nbuckets = 1024, distinct;
static long words;

static size_t hash(const char *s, size_t len)
{
  uint32_t h = 2166136261u; /* FNV-1a */
  for (size_t i = 0; i < len; i++) h = (h ^ (unsigned char)s[i]) * 16777619u;
  return h;
}

static void grow(void)
{
  size_t n = 2 * nbuckets + 1;
  struct entry **b = calloc(n, sizeof *b);
  for (size_t i = 0; i < nbuckets; i++)
    for (struct entry *e = buckets[i], *next; e; e = next) {
      next = e->next;
      size_t k = hash(e->word, strlen(e->word)) % n;
      e->next = b[k];
      b[k] = e;
    }
  free(buckets);
  buckets = b;
  nbuckets = n;
}

static void count(const char *s, size_t len)
{
  words++;
  size_t k = hash(s, len) % nbuckets;
  for (struct entry *e = buckets[k]; e; e = e->next)
    if (strlen(e->word) == len && memcmp(e->word, s, len) == 0) {
      e->count++;
      return;
    }
  struct entry *e = malloc(sizeof *e);
  e->word = strndup(s, len);
  e->count = 1;
  e->next = buckets[k];
  buckets[k] = e;
  if (++distinct > 2 * nbuckets) grow();
}

static int blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

static int before(const void *a, const void *b)
{
  const struct entry *x = *(struct entry *const *)a, *y = *(struct entry *const *)b;
  if (x->count != y->count) return x->count > y->count ? -1 : 1;
  return strcmp(x->word, y->word);
}

int main(int argc, char **argv)
{
  buckets = calloc(nbuckets, sizeof *buckets);
  FILE *f = fopen(argv[1], "r");
  if (!f) return 2;
  char *line = NULL;
  size_t cap = 0;
  ssize_t n;
  while ((n = getline(&line, &cap, f)) > 0) {
    if (line[n - 1] == '\n') n--;
    for (ssize_t i = 0; i < n;) {
      if (blank(line[i])) { i++; continue; }
      ssize_t j = i;
      while (j < n && !blank(line[j])) j++;
      count(line + i, (size_t)(j - i));
      i = j;
    }
  }
  fclose(f);
  struct entry **all = malloc(distinct * sizeof *all);
  size_t k = 0;
  for (size_t i = 0; i < nbuckets; i++)
    for (struct entry *e = buckets[i]; e; e = e->next) all[k++] = e;
  qsort(all, distinct, sizeof *all, before);
  printf("%ld words, %zu distinct\n", words, distinct);
  for (size_t i = 0; i < 20 && i < distinct; i++) printf("%7ld %s\n", all[i]->count, all[i]->word);
  return 0;
}
