/* Expansion of diversion files ("@name" arguments); see aexpand.h.
 *
 * Two passes over the arguments. The first reads each diversion file into a
 * buffer of its own (size + 1 bytes, NUL-terminated), splits it into words in
 * place and records the word count per argument (-1 for an ordinary one);
 * the buffer pointer replaces the argument's entry in the old array. The
 * second pass fills the new array: ordinary arguments are copied, and the
 * words of a buffer are found again by skipping its NUL runs. */
#include "aexpand.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

int split_words(char *text)
{
  int count = 0;
  bool in_word = false;
  for (char *p = text; *p != '\0'; p++) {
    if (is_separator(*p)) {
      *p = '\0';
      in_word = false;
    } else if (!in_word) {
      count++;
      in_word = true;
    }
  }
  return count;
}

static int out_of_memory(void)
{
  fputs("Not enough memory\n", stderr);
  return -1;
}

static int cannot_open(const char *name)
{
  fprintf(stderr, "Cannot open diversion file %s\n", name);
  return -1;
}

/* Reads the whole file NAME into a new NUL-terminated buffer stored in
 * *TEXT. The text ends after the bytes actually read, should the file be
 * shorter than its status said. Returns 0, or -1 after the message. */
static int read_diversion(const char *name, char **text)
{
  int fd = open(name, O_RDONLY);
  struct stat st;
  if (fd < 0) return cannot_open(name);
  if (fstat(fd, &st) != 0) {
    close(fd);
    return cannot_open(name);
  }
  /* A larger file could hold more words than an argument count can hold. */
  if (st.st_size >= INT_MAX) {
    close(fd);
    return out_of_memory();
  }
  size_t size = (size_t)st.st_size;
  char *buffer = (char *)malloc(size + 1);
  if (buffer == NULL) {
    close(fd);
    return out_of_memory();
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, buffer + done, size - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      /* A directory opens and has a size but cannot be read: it is not a
         list of words, and must not pass for an empty one. */
      free(buffer);
      close(fd);
      return cannot_open(name);
    }
    done += (size_t)n;
  }
  close(fd);
  buffer[done] = '\0';
  *text = buffer;
  return 0;
}

int expand_diversions(int *argc, char ***argv)
{
  int old_argc = *argc;
  char **old_argv = *argv;

  /* One more than needed, so that an empty vector does not ask for 0 bytes. */
  int *counts = (int *)malloc(((size_t)old_argc + 1) * sizeof(int));
  if (counts == NULL) return out_of_memory();

  long total = 0;
  for (int i = 0; i < old_argc; i++) {
    if (old_argv[i][0] != '@') {
      counts[i] = -1;
      total++;
      continue;
    }
    char *text;
    if (read_diversion(old_argv[i] + 1, &text) != 0) {
      free(counts);
      return -1;
    }
    old_argv[i] = text;
    counts[i] = split_words(text);
    total += counts[i];
    if (total >= INT_MAX) {
      free(counts);
      return out_of_memory();
    }
  }

  char **new_argv = (char **)malloc(((size_t)total + 1) * sizeof(char *));
  if (new_argv == NULL) {
    free(counts);
    return out_of_memory();
  }
  int next = 0;
  for (int i = 0; i < old_argc; i++) {
    if (counts[i] < 0) {
      new_argv[next++] = old_argv[i];
      continue;
    }
    char *p = old_argv[i];
    for (int w = 0; w < counts[i]; w++) {
      while (*p == '\0') p++;
      new_argv[next++] = p;
      while (*p != '\0') p++;
    }
  }
  free(counts);
  new_argv[next] = NULL;
  *argc = next;
  *argv = new_argv;
  return 0;
}
