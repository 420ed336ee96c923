// Fuzzes the expansion with arbitrary diversion-file contents and checks the
// result against a direct reading of the word rule: words are the runs of
// bytes other than space, tab, LF and CR, up to the first NUL.
#include "aexpand.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

static std::vector<std::string> expected_words(const uint8_t *data, size_t size)
{
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i < size && data[i] != 0; i++) {
    char c = (char)data[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  int fd = memfd_create("diversion", 0);
  if (fd < 0 || write(fd, data, size) != (ssize_t)size) abort();
  char name[64];
  snprintf(name, sizeof name, "@/proc/self/fd/%d", fd);
  char prog[] = "prog", last[] = "last";
  char *old_argv[] = {prog, name, last, nullptr};
  int argc = 3;
  char **argv = old_argv;
  if (expand_diversions(&argc, &argv) != 0) abort();
  close(fd);

  std::vector<std::string> words = expected_words(data, size);
  if (argc != (int)words.size() + 2 || argv[argc] != nullptr) abort();
  if (argv[0] != prog || argv[argc - 1] != last) abort();
  for (size_t i = 0; i < words.size(); i++)
    if (words[i] != argv[i + 1]) abort();

  free(old_argv[1]);  // the file buffer that replaced the diversion argument
  free(argv);
  return 0;
}
