// Diversion-file expansion: word splitting, the expanded vector, and the two
// failure messages.
#include "aexpand.h"
#include "scratch_dir.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The expansion keeps its buffers for the program's lifetime; the fixture
// frees them after each expansion so that leak checkers stay quiet.
class Diversions : public ScratchDir {
protected:
  // The buffers go first, while the strings they are compared with still exist; the base class
  // cleans up last.
  void TearDown() override
  {
    release();
    ScratchDir::TearDown();
  }

  // Frees the new array and the file buffers that replaced diversion
  // arguments in the old one.
  void release()
  {
    // An entry that no longer points at its own string was replaced by a file buffer from malloc;
    // the others belong to storage_. The freed pointers stay in old_, so it must be rebuilt before
    // the next release, as expand does.
    for (size_t i = 0; i < storage_.size(); i++)
      if (old_[i] != storage_[i].data()) free(old_[i]);
    // After a failed expansion argv_ is still the vector's own array, which must not be freed
    // here.
    if (argv_ != old_.data()) free(argv_);
    argv_ = nullptr;
  }

  // Expands ARGS; returns the status and leaves the result in argc_/argv_.
  int expand(std::vector<std::string> args)
  {
    release();
    // The strings must be in their final place before their addresses are taken, because a short
    // string may keep its characters inside the object itself.
    storage_ = std::move(args);
    old_.clear();
    for (auto &a : storage_) old_.push_back(a.data());
    // The null ends the array as in main and is not counted in argc_.
    old_.push_back(nullptr);
    argc_ = (int)storage_.size();
    argv_ = old_.data();
    return expand_diversions(&argc_, &argv_);
  }

  std::vector<std::string> result() const
  {
    std::vector<std::string> r;
    for (int i = 0; i < argc_; i++) r.push_back(argv_[i]);
    return r;
  }

  std::vector<std::string> storage_;
  // The array given to expand_diversions, which may overwrite its entries.
  std::vector<char *> old_;
  int argc_ = 0;
  char **argv_ = nullptr;
};

using Words = std::vector<std::string>;

struct FileCase {
  const char *what;
  // A std::string rather than a C string, so that a case can hold bytes after a NUL.
  std::string contents;
  Words words;
};

// What one diversion file between two ordinary arguments expands to.
TEST_F(Diversions, FileContentsBecomeWordsInPlace)
{
  const FileCase cases[] = {
      {"CR LF, spaces and tab separate", "a b\r\n  c\td", {"a", "b", "c", "d"}},
      {"empty file removes the argument", "", {}},
      {"only separators", " \r\n\t\n ", {}},
      {"no nesting", "@inner x", {"@inner", "x"}},
      {"quotes are word bytes", "\"a b\"", {"\"a", "b\""}},
      {"NUL ends the text", std::string("a b\0c d", 7), {"a", "b"}},
      {"form feed and vertical tab are word bytes", "a\fb c\vd", {"a\fb", "c\vd"}},
      {"high bytes are word bytes", "\xe9t\xe9 \xa0x", {"\xe9t\xe9", "\xa0x"}},
      {"no final separator", "last", {"last"}},
  };
  for (const FileCase &c : cases) {
    SCOPED_TRACE(c.what);
    write_file("list", c.contents);
    ASSERT_EQ(expand({"prog", "first", "@list", "end"}), 0);
    Words expected = {"prog", "first"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back("end");
    EXPECT_EQ(result(), expected);
    EXPECT_EQ(argv_[argc_], nullptr);
  }
}

// A file named twice is expanded each time, and a diversion in the very first place counts too.
// Each use needs a buffer of its own, since release frees both.
TEST_F(Diversions, SeveralFilesKeepTheirOrder)
{
  write_file("one", "a b");
  write_file("two", "c\n");
  ASSERT_EQ(expand({"@two", "x", "@one", "y", "@two"}), 0);
  EXPECT_EQ(result(), (Words{"c", "x", "a", "b", "y", "c"}));
}

// Even with nothing to expand the caller gets a new array, but its entries are the same pointers
// as before, not copies.
TEST_F(Diversions, WithoutDiversionTheArrayIsFresh)
{
  ASSERT_EQ(expand({"prog", "-c", "a.ml"}), 0);
  EXPECT_NE(argv_, old_.data());
  EXPECT_EQ(result(), (Words{"prog", "-c", "a.ml"}));
  EXPECT_EQ(argv_[3], nullptr);
  for (int i = 0; i < 3; i++) EXPECT_EQ(argv_[i], old_[i]);
}

// The array passed in holds nothing but its null, and the result must still end with one.
TEST_F(Diversions, EmptyVector)
{
  ASSERT_EQ(expand({}), 0);
  EXPECT_EQ(argc_, 0);
  EXPECT_EQ(argv_[0], nullptr);
}

struct FailCase {
  const char *what;
  std::string argument;
  const char *message;
};

TEST_F(Diversions, UnreadableFileIsReportedAndNothingStored)
{
  // On Linux a directory can be opened for reading and fails only when read, so this case reaches
  // a later step than a missing file, yet must give the same message.
  ASSERT_EQ(mkdir("adir", 0700), 0);
  const FailCase cases[] = {
      {"missing file", "@missing", "Cannot open diversion file missing\n"},
      {"lone @ names the empty file name", "@", "Cannot open diversion file \n"},
      {"a directory is not a list of words", "@adir", "Cannot open diversion file adir\n"},
  };
  for (const FailCase &c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    EXPECT_EQ(expand({"prog", c.argument}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    // A failure leaves both the count and the array pointer as they were passed in.
    EXPECT_EQ(argc_, 2);
    EXPECT_EQ(argv_, old_.data());
  }
}

TEST(SplitWords, CountsWordsAndCutsThemInPlace)
{
  char text[] = "\tab  c\r\n";
  EXPECT_EQ(split_words(text), 2);
  // All eight bytes are compared: each separator has become a NUL, including the leading tab and
  // both spaces between the words. The explicit length is needed because the expected text starts
  // with a NUL.
  EXPECT_EQ(std::string(text, sizeof text - 1), std::string("\0ab\0\0c\0\0", 8));
}

}  // namespace
