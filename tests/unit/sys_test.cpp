// The system primitives: their failures and message layouts, the open
// flags, the slots sys_init fills, the exit path, and the keyboard break.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "channel_fixture.h"
#include "interp.h"
#include "runtime_fixture.h"
#include "sys.h"

namespace {

// A fresh empty directory, removed with its files at the end of the test.
struct scratch_dir {
  std::string path;
  scratch_dir()
  {
    // mkdtemp replaces the X characters in place, so the name has to be a writable array and not a
    // string literal.
    char name[] = "/tmp/vesk_sys_XXXXXX";
    path = mkdtemp(name);
  }
  ~scratch_dir() { system(("rm -rf " + path).c_str()); }
  std::string file(const char *name) const { return path + "/" + name; }
};

// A string in the major heap, where no allocation of the other arguments
// can move it.
value str(const std::string &s)
{
  // The extra word leaves room for the final byte, from which the length is found: "abcd" takes 4
  // / 4 + 1 = 2 words, and byte 7 holds 8 - 1 - 4 = 3. The last word is cleared before that byte
  // and the text are stored, so the padding in between is zero.
  mlsize_t size = (mlsize_t)s.size() / 4 + 1;
  value v = alloc_shr(size, String_tag);
  Field(v, size - 1) = 0;
  Bytes_val(v)[4 * size - 1] = (unsigned char)(4 * size - 1 - s.size());
  memcpy(Bytes_val(v), s.data(), s.size());
  return v;
}

// The message of the system error that body raises.
std::string sys_error_of(const std::function<void()> &body)
{
  // The two texts in parentheses stand in for a message, so a test that expected a system error
  // shows in its failure whether nothing or something else was raised. Is_block comes before
  // Tag_val because an immediate value has no header to read.
  value exn = Val_unit;
  if (!raises(body, &exn)) return "(no exception)";
  if (!Is_block(exn) || Tag_val(exn) != Sys_error_exn) return "(another exception)";
  return exn_message(exn);
}

// The language list of open-mode constructors.
value modes(std::initializer_list<int> constructors)
{
  // The list is built from its last element, so modes({Wronly, Creat}) makes the Creat cell first
  // and puts Wronly in front of it. The list is a root because alloc may run a collection that
  // moves the cells made so far; both fields of a cell are filled before the next alloc.
  value list = Val_emptylist;
  Begin_roots1(list);
  for (auto it = std::rbegin(constructors); it != std::rend(constructors); ++it) {
    value cell = alloc(2, 1);
    Field(cell, 0) = Atom(*it);
    Field(cell, 1) = list;
    list = cell;
  }
  End_roots();
  return list;
}

// The positions matter: modes passes each number to Atom as a constructor's tag, from Rdonly = 0
// to Text = 8, so reordering the names would ask sys_open for other modes.
enum { Rdonly, Wronly, Rdwr, Append, Creat, Trunc, Excl, Binary, Text };

}  // namespace

TEST(Sys, ErrorMessagesNameWhatFailed)
{
  start_runtime();
  scratch_dir dir;
  std::string missing = dir.file("missing");
  std::string text = strerror(ENOENT);
  EXPECT_EQ(sys_error_of([&] { sys_remove(str(missing)); }), missing + ": " + text);
  EXPECT_EQ(sys_error_of([&] { sys_open(str(missing), modes({Rdonly}), Val_int(0)); }), missing + ": " + text);
  EXPECT_EQ(sys_error_of([&] { sys_chdir(str(missing)); }), missing + ": " + text);
  // Neither path exists here, and the message is expected to carry the source's name.
  EXPECT_EQ(sys_error_of([&] { sys_rename(str(missing), str(dir.file("b"))); }), missing + ": " + text);
  EXPECT_EQ(sys_error_of([] { sys_close(Val_int(1000)); }), strerror(EBADF));  // no name
}

// A NUL byte would cut a name short ("victim\0.tmp" would name victim): each
// primitive refuses it, and the file the cut name stands for is untouched.
TEST(Sys, NamesWithANulByteAreRefused)
{
  start_runtime();
  scratch_dir dir;
  std::string victim = dir.file("victim");
  close(open(victim.c_str(), O_CREAT | O_WRONLY, 0600));
  // The length 5 keeps the NUL and the four characters after it; built from the bare literal, the
  // suffix would be empty and cut would equal victim.
  std::string cut = victim + std::string("\0.tmp", 5);
  std::string shown = victim + "\\000.tmp: a file name cannot hold a NUL byte";
  struct {
    const char *primitive;
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {"sys_remove", [&] { sys_remove(str(cut)); }, shown},
      {"sys_open", [&] { sys_open(str(cut), modes({Wronly, Trunc}), Val_int(0)); }, shown},
      {"sys_rename from", [&] { sys_rename(str(cut), str(dir.file("b"))); }, shown},
      {"sys_rename to", [&] { sys_rename(str(dir.file("b")), str(cut)); }, shown},
      {"sys_chdir", [&] { sys_chdir(str(cut)); }, shown},
      {"sys_getenv", [] { sys_getenv(str(std::string("PATH\0X", 6))); },
       "PATH\\000X: a variable name cannot hold a NUL byte"},
      {"sys_system_command", [] { sys_system_command(str(std::string("true\0; false", 12))); },
       "true\\000; false: a command cannot hold a NUL byte"},
  };
  // In the "sys_rename to" case the source does not exist either, yet the refusal is expected and
  // not ENOENT, so the target's name must be checked before the rename is tried.
  for (const auto &c : cases) {
    EXPECT_EQ(sys_error_of(c.call), c.message) << c.primitive;
    EXPECT_EQ(access(victim.c_str(), F_OK), 0) << c.primitive << " reached the victim";
  }
}

TEST(Sys, OpenFlagsAndPermissions)
{
  start_runtime();
  scratch_dir dir;
  std::string path = dir.file("f");
  // A fixed mask makes the permission check below independent of the caller's: 0640 & ~022 is
  // still 0640, whereas a mask of 077 would leave 0600.
  umask(022);
  int fd = Int_val(sys_open(str(path), modes({Wronly, Creat, Trunc, Binary, Text}), Val_int(0640)));
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_WRONLY);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The later opens pass no Creat or expect EEXIST, so they depend on the file made here.
  EXPECT_EQ(write(fd, "abc", 3), 3);
  sys_close(Val_int(fd));

  fd = Int_val(sys_open(str(path), Val_emptylist, Val_int(0)));  // no modes: read-only
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_ACCMODE, O_RDONLY);
  sys_close(Val_int(fd));

  fd = Int_val(sys_open(str(path), modes({Wronly, Append}), Val_int(0)));
  EXPECT_NE(fcntl(fd, F_GETFL) & O_APPEND, 0);
  sys_close(Val_int(fd));

  // Creat with Excl must fail on a file that exists, which shows that both flags reach the system
  // call together.
  EXPECT_EQ(sys_error_of([&] { sys_open(str(path), modes({Rdwr, Creat, Excl}), Val_int(0600)); }),
            path + ": " + strerror(EEXIST));
}

TEST(Sys, RenameChdirRemove)
{
  start_runtime();
  scratch_dir dir;
  close(open(dir.file("a").c_str(), O_CREAT | O_WRONLY, 0600));
  sys_rename(str(dir.file("a")), str(dir.file("b")));
  EXPECT_NE(access(dir.file("a").c_str(), F_OK), 0);
  // The working directory belongs to the whole process, so it is saved here and restored at the
  // end, before dir's destructor removes the directory and before other tests run.
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  sys_chdir(str(dir.path));
  // The relative name finds the file only if sys_chdir took effect.
  EXPECT_EQ(access("b", F_OK), 0);
  sys_remove(str("b"));
  EXPECT_NE(access("b", F_OK), 0);
  ASSERT_EQ(chdir(here), 0);
}

TEST(Sys, Getenv)
{
  start_runtime();
  // A variable set to the empty string must be told apart from an unset one: the first gives "",
  // the second raises Not_found.
  setenv("VESK_SYS_TEST_EMPTY", "", 1);
  setenv("VESK_SYS_TEST_SET", "some value", 1);
  unsetenv("VESK_SYS_TEST_UNSET");
  EXPECT_EQ(string_of(sys_getenv(str("VESK_SYS_TEST_SET"))), "some value");
  EXPECT_EQ(string_of(sys_getenv(str("VESK_SYS_TEST_EMPTY"))), "");
  value exn;
  EXPECT_TRUE(raises([] { sys_getenv(str("VESK_SYS_TEST_UNSET")); }, &exn));
  EXPECT_EQ(exn, Atom(Not_found_exn));
}

TEST(Sys, SystemCommandReturnsTheRawStatus)
{
  start_runtime();
  // The status is in the form wait gives, with the exit code in the second byte: exit 3 yields 3
  // << 8 = 768.
  EXPECT_EQ(Int_val(sys_system_command(str("exit 3"))), 3 << 8);
  EXPECT_EQ(Int_val(sys_system_command(str("true"))), 0);
}

TEST(Sys, InitFillsTheSystemSlots)
{
  start_runtime();
  // sys_init writes into global_data, which the whole test program shares, so a table made for
  // this test takes its place until the end.
  value saved = global_data;
  global_data = alloc_shr(20, 0);
  // The value -7 marks a slot as unwritten: slots 0 and 19 must still hold it afterwards, which
  // shows that sys_init keeps to slots 1 to 18.
  for (int i = 0; i < 20; i++) initialize(&Field(global_data, i), Val_int(-7));
  char prog[] = "prog", one[] = "one", two[] = "two";
  char *argv[] = {prog, one, two, nullptr};
  sys_init(argv);
  const int32_t bits[] = {128, 256, 64, 128, 256, 64, 128, 256, 64, 0, 0, 128, 256, 64};
  EXPECT_EQ(Field(global_data, 0), Val_int(-7));
  // Slot 0 is not part of the list, so bits[i] belongs in slot i + 1.
  for (int i = 0; i < 14; i++) EXPECT_EQ(Field(global_data, i + 1), Val_int(bits[i])) << "slot " << i + 1;
  value args = Field(global_data, 15);
  ASSERT_EQ(Size_val(args), 3u);
  EXPECT_EQ(string_of(Field(args, 0)), "prog");
  EXPECT_EQ(string_of(Field(args, 2)), "two");
  EXPECT_EQ(Field(global_data, 16), Val_false);
  EXPECT_EQ(Field(global_data, 17), Val_int(16777210));
  EXPECT_EQ(Field(global_data, 18), Val_int(4194303));
  EXPECT_EQ(Field(global_data, 19), Val_int(-7));

  // A smaller table gets only the slots it has.
  global_data = alloc_shr(3, 0);
  for (int i = 0; i < 3; i++) initialize(&Field(global_data, i), Val_int(-7));
  sys_init(argv);
  // Slot 2 is the last of this table and gets bits[1].
  EXPECT_EQ(Field(global_data, 2), Val_int(256));
  global_data = saved;
}

TEST(Sys, ExitEndsWithTheCodeAndLosesChannelOutput)
{
  start_runtime();
  scratch_dir dir;
  std::string path = dir.file("out");
  // The block runs in a child process, so sys_exit does not end the test program; the parent
  // learns the outcome from the exit status and the file.
  EXPECT_EXIT(
      {
        value out = open_descriptor(Val_int(open(path.c_str(), O_WRONLY | O_CREAT, 0600)));
        output_char(out, Val_int('x'));
        sys_exit(Val_int(3));
      },
      testing::ExitedWithCode(3), "");
  // The child created the file but its one character was still in the channel's buffer at exit, so
  // the size is 0 and not 1.
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 0);
}

// With the break enabled, an interrupt during a blocked read raises the
// break exception from inside the read; disabled, it ends the process.
TEST(Sys, KeyboardBreak)
{
  start_runtime();
  if (raise_break_exn == nullptr) init_interp();
  sys_catch_break(Val_true);
  struct sigaction action;
  sigaction(SIGINT, nullptr, &action);
  // The break leaves the handler by a jump, and the sigsetjmp in raises saves no signal mask.
  // Without SA_NODEFER, SIGINT would stay blocked after the first break.
  EXPECT_NE(action.sa_flags & SA_NODEFER, 0);

  int fds[2];
  // The write end stays open until the read has been interrupted; closing it earlier would give
  // the reader an end of file instead of a blocked read.
  ASSERT_EQ(pipe(fds), 0);
  value in = open_descriptor(Val_int(fds[0]));
  pthread_t reader = pthread_self();
  std::thread interrupter([reader] {
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);  // the handler must run in the reader
    // The pause gives the reader time to enter raises and block in input_char before the signal is
    // sent.
    usleep(100000);
    pthread_kill(reader, SIGINT);
  });
  value exn = Val_unit;
  EXPECT_TRUE(raises([&] { input_char(in); }, &exn));
  // The thread object lives outside the body given to raises, so the jump does not skip its
  // destructor, and it must be joined before that destructor runs.
  interrupter.join();
  EXPECT_EQ(exn, Atom(Break_exn));
  EXPECT_EQ(Int_val(pos_in(in)), 0);  // the read was abandoned
  close_in(in);
  close(fds[1]);

  // The break has to be off before the child is started, since the child inherits the signal's
  // handling and is expected to die from SIGINT itself.
  sys_catch_break(Val_false);
  EXPECT_EXIT(kill(getpid(), SIGINT), testing::KilledBySignal(SIGINT), "");
}
