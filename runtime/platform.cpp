/* The executable search on a POSIX host (see platform.h). */
#include "platform.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// Holds the path being tried; searchpath returns a pointer into it, so a later search that builds
// a candidate overwrites an earlier result.
static char candidate[256];

/* Builds entry[/]name[suffix] in candidate; false if it does not fit. */
static bool build(const char *entry, size_t entry_len, const char *name, const char *suffix)
{
  size_t name_len = strlen(name), suffix_len = strlen(suffix);
  size_t sep = entry_len > 0 ? 1 : 0;
  // With >= the parts may total at most 255 characters, leaving a byte for the terminating zero.
  if (entry_len + sep + name_len + suffix_len >= sizeof candidate) return false;
  memcpy(candidate, entry, entry_len);
  if (sep) candidate[entry_len] = '/';
  memcpy(candidate + entry_len + sep, name, name_len);
  memcpy(candidate + entry_len + sep + name_len, suffix, suffix_len + 1);
  return true;
}

int open_file_for_reading(const char *path)
{
  int fd = open(path, O_RDONLY);
  struct stat st;
  // Opening a directory with O_RDONLY succeeds, so it is refused here and the PATH search goes on.
  if (fd >= 0 && (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  return fd;
}

static bool readable(const char *path)
{
  int fd = open_file_for_reading(path);
  if (fd < 0) return false;
  close(fd);
  return true;
}

const char *searchpath(const char *name)
{
  if (strchr(name, '/') != nullptr) return name;
  const char *path = getenv("PATH");
  if (path == nullptr) return nullptr;
  for (;;) {
    const char *end = strchr(path, ':');
    size_t len = end ? (size_t)(end - path) : strlen(path);
    // An empty entry, as in "/bin::/usr/bin", has len 0 and yields the bare name, tried in the
    // current directory.
    if (build(path, len, name, "") && readable(candidate)) return candidate;
    if (build(path, len, name, ".exe") && readable(candidate)) return candidate;
    if (end == nullptr) return nullptr;
    path = end + 1;
  }
}

const char *own_executable(void)
{
  static char self[4096];
  // readlink adds no terminating zero, so one byte of self is held back for it.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return nullptr;
  self[n] = 0;
  return self;
}
