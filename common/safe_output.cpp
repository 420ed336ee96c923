// Pending outputs: a temporary beside the destination, renamed into place on commit.
#include "safe_output.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed before giving up with ELOOP, as the kernel's own limit.
constexpr int max_links = 40;

// Keeps the trailing slash so a name can be appended directly: "a/b" gives "a/", and "b" gives an
// empty string.
std::string directory_of(const std::string &name)
{
  size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The end of the chain of symbolic links that starts at NAME: the first name that is
// not a link (it may not exist). Relative targets are relative to their link's folder.
int follow_links(const std::string &name, std::string &end)
{
  end = name;
  for (int hops = 0;; hops++) {
    struct stat st;
    // A missing name ends the chain with success, so a dangling link yields the name to create.
    if (lstat(end.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (hops == max_links) return ELOOP;
    char target[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for it.
    ssize_t n = readlink(end.c_str(), target, sizeof target - 1);
    if (n < 0) return errno;
    target[n] = '\0';
    end = target[0] == '/' ? std::string(target) : directory_of(end) + target;
  }
}

// The mask can be read only by setting it, hence the second call to put it back.
mode_t current_umask()
{
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A stream on descriptor FD, which is closed when that fails.
int open_stream(pending_output &out, int fd)
{
  if (fd < 0) return errno;
  out.fp = fdopen(fd, "w");
  if (out.fp != nullptr) return 0;
  int error = errno;
  close(fd);
  return error;
}

// Links are resolved first so that the later rename replaces the file they lead to and not the
// link. The temporary sits in that file's own directory because rename cannot cross file systems.
int open_temporary(pending_output &out, mode_t create_mode)
{
  int error = follow_links(out.destination, out.final_name);
  if (error != 0) return error;
  size_t slash = out.final_name.rfind('/');
  std::string base = slash == std::string::npos ? out.final_name : out.final_name.substr(slash + 1);
  out.path = directory_of(out.final_name) + "." + base + ".XXXXXX";
  int fd = mkstemp(out.path.data());
  if (fd < 0) return errno;
  mode_t wanted = create_mode & ~current_umask();
  struct stat old;
  // An existing file keeps its permission bits and gains the execute bits wanted: 0644 with
  // create_mode 0777 and umask 022 becomes 0755. The mode must be set explicitly because mkstemp
  // creates the file as 0600.
  mode_t mode = stat(out.final_name.c_str(), &old) == 0
                    ? (old.st_mode & 07777) | (wanted & 0111)
                    : wanted;
  if (fchmod(fd, mode) != 0) {
    error = errno;
    close(fd);
  } else {
    error = open_stream(out, fd);
  }
  if (error != 0) {
    unlink(out.path.c_str());
    out.final_name.clear();
  }
  return error;
}

}  // namespace

// A missing or regular destination goes through a temporary; other kinds, such as devices, are
// written directly, since a rename would put a regular file in their place.
int open_output(pending_output &out, const std::string &destination, mode_t create_mode)
{
  out = pending_output{};
  out.destination = destination;
  out.path = destination;
  struct stat st;
  if (stat(destination.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    return open_temporary(out, create_mode);
  }
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // The duplicate lets fclose end this stream while standard output stays open.
  if (is_same_file(STDOUT_FILENO, destination)) return open_stream(out, dup(STDOUT_FILENO));
  if (!S_ISREG(st.st_mode))
    return open_stream(out, open(destination.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  return open_temporary(out, create_mode);
}

// The rename waits until both flush and close have succeeded, so a failed write leaves the old
// destination as it was. Without a stream, it returns 0 and does nothing.
int commit_output(pending_output &out)
{
  if (out.fp == nullptr) return 0;
  int error = 0;
  if (fflush(out.fp) != 0 || ferror(out.fp)) error = errno != 0 ? errno : EIO;
  if (fclose(out.fp) != 0 && error == 0) error = errno;
  out.fp = nullptr;
  if (error == 0 && !out.final_name.empty() &&
      rename(out.path.c_str(), out.final_name.c_str()) != 0)
    error = errno;
  if (error != 0 && !out.final_name.empty()) unlink(out.path.c_str());
  out.final_name.clear();
  return error;
}

void abandon_output(pending_output &out)
{
  if (out.fp != nullptr) fclose(out.fp);
  out.fp = nullptr;
  if (!out.final_name.empty()) unlink(out.path.c_str());
  out.final_name.clear();
}

int write_whole_output(const std::string &destination, const void *data, size_t size,
                       mode_t create_mode)
{
  pending_output out;
  int error = open_output(out, destination, create_mode);
  if (error != 0) return error;
  if (size > 0 && fwrite(data, 1, size, out.fp) != size) {
    error = errno != 0 ? errno : EIO;
    abandon_output(out);
    return error;
  }
  return commit_output(out);
}

// Leaves the stream alone, since fclose may not be called from a signal handler while unlink may.
void abandon_output_on_signal(const pending_output &out)
{
  if (!out.final_name.empty()) unlink(out.path.c_str());
}

// Compares device and inode, so different names or links to one file match; if either lookup fails
// the answer is false.
bool is_same_file(int fd, const std::string &name)
{
  struct stat a, b;
  return fstat(fd, &a) == 0 && stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}
