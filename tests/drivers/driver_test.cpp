// The driver toolkit's own routines: file names, temporary names, appending,
// redirection and starting children.
#include "driver.h"
#include "scratch_dir.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

TEST(Names, SuffixPrefixAndModuleNames)
{
  // The whole ending must match, case included, and at the very end: "ml" is too short, and
  // "a.mli" contains ".ml" but does not end with it.
  EXPECT_EQ(suffix("a.ml", ".ml"), 1);
  EXPECT_EQ(suffix("ml", ".ml"), 0);
  EXPECT_EQ(suffix("A.ML", ".ml"), 0);
  EXPECT_EQ(suffix("a.mli", ".ml"), 0);
  EXPECT_EQ(prefix("-lfoo", "-l"), 1);
  EXPECT_EQ(prefix("-", "-l"), 0);

  // Only the last suffix is replaced, so "x.tar.c" keeps ".tar"; a name without a dot gets the
  // ending appended.
  struct { const char *name, *ending, *expected; } changes[] = {
      {"old.dir\\foo", ".o", "old.o"},  // the last '.' anywhere in the name
      {"foo", ".o", "foo.o"},
      {"src/x.c", ".o", "src/x.o"},
      {"x.tar.c", ".o", "x.tar.o"},
  };
  for (auto &c : changes) EXPECT_STREQ(change_suffix(c.name, c.ending), c.expected) << c.name;

  // The directory part may end in a slash, a backslash or a drive colon, and only the last suffix
  // after it is dropped: "foo.bar.zo" gives "foo.bar".
  struct { const char *file, *expected; } modules[] = {
      {"lib\\sub\\foo.zo", "foo"},
      {"lib/geom.zo", "geom"},
      {"foo.bar.zo", "foo.bar"},
      {"c:shapes.zi", "shapes"},
      {"a.b/c.zo", "c"},
  };
  for (auto &m : modules) EXPECT_STREQ(modulename(m.file), m.expected) << m.file;
}

TEST(Lists, GrowAtTheTailInOrder)
{
  // Adding to a null list starts one, and each call returns the head to use from then on.
  arglist *l = add2(add(nullptr, "a"), "b", "c");
  l = cons("z", l);
  std::string joined;
  for (arglist *c = l; c != nullptr; c = c->next) joined += c->arg;
  EXPECT_EQ(joined, "zabc");
}

using Files = ScratchDir;

TEST_F(Files, TempnameTakesTheFirstFreeNameAndReservesIt)
{
  write_file("prim0000.c", "");
  write_file("prim0001.c", "");
  // tempname writes the chosen number over the X's, so these must be writable arrays.
  char a[] = "primXXXX.c", b[] = "primXXXX.c";
  tempname(a);
  tempname(b);
  EXPECT_STREQ(a, "prim0002.c");
  EXPECT_STREQ(b, "prim0003.c");  // the first name was taken by creating it
  EXPECT_EQ(access(a, F_OK), 0);
  // Removes only the files that tempname created; prim0000.c, written by the test, must survive.
  remove_tempnames();
  EXPECT_NE(access(a, F_OK), 0);
  EXPECT_NE(access(b, F_OK), 0);
  EXPECT_EQ(access("prim0000.c", F_OK), 0);
}

TEST_F(Files, AppendCopiesEveryByte)
{
  std::string big;
  // Since 7 is odd, the bytes run through all 256 values before repeating; a NUL comes at i = 0,
  // 256, 512 and so on.
  for (int i = 0; i < 5000; i++) big += (char)(i * 7);  // spans several chunks, holds NULs
  write_file("src", big);
  write_file("dst", "head");
  EXPECT_EQ(append("src", "dst"), 0);
  EXPECT_EQ(read_file("dst"), "head" + big);
}

TEST_F(Files, AppendFailuresNameTheFile)
{
  write_file("src", "x");
  testing::internal::CaptureStderr();
  EXPECT_EQ(append("src", "nodst"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "nodst: No such file or directory\n");
  EXPECT_NE(access("nodst", F_OK), 0);  // the destination is not created
  testing::internal::CaptureStderr();
  EXPECT_EQ(append("nosrc", "src"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "nosrc: No such file or directory\n");
}

TEST_F(Files, RedirectedOutputReachesTheFileAndComesBack)
{
  ASSERT_EQ(redirect_stdout("out"), 0);
  // This text must be flushed before the child writes, or the two lines would reach the file in
  // the wrong order.
  printf("before the child\n");
  EXPECT_EQ(execute(false, "sh", {arg("-c"), arg("echo from the child")}), 0);
  end_redirect_stdout();
  EXPECT_EQ(read_file("out"), "before the child\nfrom the child\n");
  EXPECT_EQ(redirect_stdout("no/such/dir"), -1);
  end_redirect_stdout();
}

TEST(Execute, StatusOfTheChild)
{
  arglist *rest = add2(nullptr, "3", "ignored");
  // The shell takes the first argument after the command string as $0, so the list's "3" becomes
  // the exit status and "ignored" becomes $1.
  EXPECT_EQ(execute(false, "sh", {arg("-c"), arg("exit $0"), args(rest)}), 3);
  // The shell kills itself; death by a signal is reported as 128 plus its number, 143 for SIGTERM.
  EXPECT_EQ(execute(false, "sh", {arg("-c"), arg("kill -TERM $$")}), 128 + SIGTERM);
}

TEST(Execute, ProgramThatCannotBeStarted)
{
  testing::internal::CaptureStderr();
  EXPECT_EQ(execute(false, "no-such-program-here", {}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "no-such-program-here: No such file or directory\n");
  testing::internal::CaptureStderr();
  // Even when asked to replace the driver, a failed start returns 2 to the caller.
  EXPECT_EQ(execute(true, "no-such-program-here", {}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "no-such-program-here: No such file or directory\n");
}

TEST(Execute, ReplacingChildEndsTheDriverWithItsStatus)
{
  // A successful replacement does not return, so it runs in the child process of a death test.
  EXPECT_EXIT((void)execute(true, "sh", {arg("-c"), arg("exit 5")}),
              testing::ExitedWithCode(5), "");
}

}  // namespace
