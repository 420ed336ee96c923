// Writing an output file so that nothing is lost: neither the old file when the run
// fails, nor the device, pipe or link that the output's name stands for.
//
// A tool opens a pending output for the destination it was given, writes the whole
// output (itself through `fp`, or by handing `path` to a child program), then either
// commits it, once the whole run has succeeded, or abandons it. What happens depends on
// what the destination is when it is opened:
//
//   - a regular file, or a name that does not exist yet: the bytes go to a fresh
//     temporary file beside it (".NAME.XXXXXX" in the same directory, so that the
//     rename is atomic). Commit renames the temporary over the destination: readers see
//     the old file or the new one, never a part. Abandon removes the temporary; the old
//     file stays as it was.
//   - a symbolic link (or a chain of them): the same, for the file at the end of the
//     chain; the links stay links. A link to nothing creates the file it names.
//   - the file that is the program's standard output (for example /dev/stdout): the
//     bytes go to descriptor 1 itself, at its offset and with its flags (a pipe, a
//     file opened for appending).
//   - anything else that opens for writing (a device such as /dev/null, a FIFO, a
//     terminal): written straight to it, never truncated, removed or replaced.
//   - a directory: the error EISDIR.
//
// For the last two cases commit and abandon only close the stream: bytes already sent
// cannot be taken back. A new file gets CREATE_MODE less the umask; a replaced one
// keeps its permission bits, gaining the execute bits of CREATE_MODE (less the umask),
// so that an output meant to be run stays runnable. Nothing is synced to disk.
//
// The functions return 0 or an errno value and never print: messages are the caller's.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

struct pending_output {
  std::string destination; // the name the caller gave, for its messages
  std::string path;        // the file being written: the temporary, or the destination
  std::string final_name;  // what the temporary replaces at commit; empty when straight
  FILE *fp = nullptr;      // open for writing on `path`; null once committed or abandoned
};

// Opens OUT for DESTINATION as described above. On failure OUT holds no stream and no
// temporary file exists.
[[nodiscard]] int open_output(pending_output &out, const std::string &destination,
                              mode_t create_mode = 0666);

// Flushes and closes the stream and renames the temporary into place. A failed write,
// close or rename removes the temporary and returns the error; the old file stays.
[[nodiscard]] int commit_output(pending_output &out);

// Closes the stream and removes the temporary, if any. Safe to call twice, and after
// a commit (then it does nothing).
void abandon_output(pending_output &out);

// Writes SIZE bytes as the whole of DESTINATION: open, write, commit, or abandon on the
// first failure (the old file stays). 0 or the errno value of the failure.
[[nodiscard]] int write_whole_output(const std::string &destination, const void *data,
                                     size_t size, mode_t create_mode = 0666);

// Removes the temporary with async-signal-safe calls only, for a signal handler that
// ends the program; the stream is left to the exit.
void abandon_output_on_signal(const pending_output &out);

// Whether NAME is the file open on descriptor FD (same device and inode). False when
// either cannot be looked at; used to refuse an output that would replace an input.
bool is_same_file(int fd, const std::string &name);
