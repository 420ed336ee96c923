// Pending outputs: what commit and abandon leave for each kind of destination.
#include "safe_output.h"
#include "scratch_dir.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives pending outputs through put, which opens a destination, writes a text and then commits or
// abandons it, and checks what is left on disk. Regular files and link targets must change only on
// commit, while devices, FIFOs and standard output receive the bytes directly. Tests that look at
// the time between opening and finishing use open_output and abandon_output themselves. The
// relative names they use are set up and read back with the helpers of ScratchDir.
class SafeOutput : public ScratchDir {
protected:
  // Writes TEXT to DESTINATION through a pending output, then commits it (or
  // abandons it); returns the first error.
  static int put(const std::string &destination, const std::string &text, bool commit = true,
                 mode_t mode = 0666)
  {
    pending_output out;
    if (int error = open_output(out, destination, mode)) return error;
    fputs(text.c_str(), out.fp);
    if (commit) return commit_output(out);
    abandon_output(out);
    return 0;
  }
  static std::string link_of(const char *name)
  {
    char buf[256];
    ssize_t n = readlink(name, buf, sizeof buf);
    // readlink does not terminate its result, so the length comes from its return value.
    return n < 0 ? "(not a link)" : std::string(buf, (size_t)n);
  }
};

TEST_F(SafeOutput, RegularFilesAreReplacedWholeOrNotAtAll)
{
  struct {
    const char *what;
    bool exists, commit;
    const char *expected;
  } cases[] = {
      {"a new file is created on commit", false, true, "new"},
      {"an old file is replaced on commit", true, true, "new"},
      {"an abandoned output leaves the old file", true, false, "old"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, so that exists alone decides whether there is an old
    // file.
    unlink("out");
    if (c.exists) write_file("out", "old");
    ASSERT_EQ(put("out", "new", c.commit), 0);
    EXPECT_EQ(read_file("out"), c.expected);
    // Counts hidden names too: out must be the only entry, whether the output was committed or
    // abandoned.
    EXPECT_EQ(system("test $(ls -A | wc -l) -eq 1"), 0) << "a temporary was left";
  }
  // Relies on the last case above, which leaves "old" in the file. The second abandon checks that
  // repeating it does no harm.
  pending_output out;
  ASSERT_EQ(open_output(out, "out"), 0);
  EXPECT_EQ(read_file("out"), "old") << "the destination is not touched before commit";
  abandon_output(out);
  abandon_output(out);
}

TEST_F(SafeOutput, ModesAreKeptAndExecutableOutputsStayRunnable)
{
  umask(022);
  ASSERT_EQ(put("fresh", "x", true, 0777), 0);
  write_file("kept", "old");
  chmod("kept", 0640);
  ASSERT_EQ(put("kept", "x"), 0);
  ASSERT_EQ(put("runnable", "x"), 0);
  chmod("runnable", 0600);
  ASSERT_EQ(put("runnable", "x", true, 0777), 0);
  struct {
    const char *name;
    // With the umask, 0777 gives 0755 for a new file. An existing file keeps its 0640. The last
    // had 0600 and is written with 0777: it gains only the execute bits, 0600 | 0111 = 0711, and
    // no read bits for others.
    mode_t mode;
  } expected[] = {{"fresh", 0755}, {"kept", 0640}, {"runnable", 0711}};
  for (const auto &e : expected) {
    struct stat st;
    ASSERT_EQ(stat(e.name, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, e.mode) << e.name;
  }
}

TEST_F(SafeOutput, LinksStayAndTheirTargetsAreReplaced)
{
  ASSERT_EQ(mkdir("sub", 0777), 0);
  write_file("sub/target", "old");
  ASSERT_EQ(symlink("target", "sub/inner"), 0); // relative to its own folder
  // A chain of two links: the inner one must be resolved from sub, not from the current folder.
  ASSERT_EQ(symlink("sub/inner", "chain"), 0);
  ASSERT_EQ(symlink("nowhere", "dangling"), 0);

  pending_output out;
  ASSERT_EQ(open_output(out, "chain"), 0);
  EXPECT_EQ(read_file("sub/target"), "old") << "the target is not truncated early";
  abandon_output(out);
  EXPECT_EQ(read_file("sub/target"), "old");

  ASSERT_EQ(put("chain", "new"), 0);
  EXPECT_EQ(link_of("chain"), "sub/inner");
  EXPECT_EQ(link_of("sub/inner"), "target");
  EXPECT_EQ(read_file("sub/target"), "new");

  // A link whose target does not exist yet makes the target on commit and stays a link.
  ASSERT_EQ(put("dangling", "made"), 0);
  EXPECT_EQ(link_of("dangling"), "nowhere");
  EXPECT_EQ(read_file("nowhere"), "made");

  ASSERT_EQ(symlink("loop", "loop"), 0);
  EXPECT_EQ(put("loop", "x"), ELOOP);
}

TEST_F(SafeOutput, DevicesFifosAndStandardOutputAreWrittenStraight)
{
  ASSERT_EQ(put("/dev/null", "gone"), 0);
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null must stay a device";

  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  // The reader is opened first and without blocking: opening a FIFO for writing would otherwise
  // wait for a reader. It also keeps the bytes available after the writer has closed.
  int reader = open("fifo", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(put("fifo", "through the fifo", false), 0) << "abandoning cannot take bytes back";
  char buf[64] = {};
  EXPECT_EQ(read(reader, buf, sizeof buf - 1), 16);
  EXPECT_STREQ(buf, "through the fifo");
  close(reader);
  ASSERT_EQ(stat("fifo", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  // Standard output redirected to a file opened for appending: the bytes land
  // at its end, through the descriptor, and the file is not replaced.
  write_file("log", "before;");
  int saved = dup(STDOUT_FILENO);
  int log = open("log", O_WRONLY | O_APPEND);
  ASSERT_GE(log, 0);
  dup2(log, STDOUT_FILENO);
  close(log);
  int error = put("/dev/stdout", "after");
  // Standard output is restored before the result is asserted, because a failing ASSERT leaves the
  // test at once and later output would go to the log.
  dup2(saved, STDOUT_FILENO);
  close(saved);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(read_file("log"), "before;after");

  EXPECT_EQ(put(".", "x"), EISDIR);
  EXPECT_EQ(put("missing/out", "x"), ENOENT);
}

// The descriptor is compared with the file a name leads to, so the spelling of the name does not
// matter; a name that does not exist is simply not the same file.
TEST_F(SafeOutput, SameFileSeesThroughLinks)
{
  write_file("input", "grammar");
  ASSERT_EQ(symlink("input", "alias"), 0);
  int fd = open("input", O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(is_same_file(fd, "input"));
  EXPECT_TRUE(is_same_file(fd, "alias"));
  EXPECT_TRUE(is_same_file(fd, "./input"));
  EXPECT_FALSE(is_same_file(fd, "other"));
  close(fd);
}

}  // namespace
