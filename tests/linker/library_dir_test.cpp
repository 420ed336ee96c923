// The library directory of the build: its launchers run their native
// program with the arguments as given and pass its status on, and the
// unchanged drivers link through it (plainly and with -custom), with a
// hand-made library object standing for stdlib.zo.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "link_fixture.h"

using namespace vesk;

namespace {

class LibraryDir : public LinkFixture {
protected:
  // VESKLIB for the drivers: the build's library directory, but for its
  // stdlib.zo, which is the hand-made library of the tests.
  static void make_vesklib()
  {
    ASSERT_EQ(mkdir("vesklib", 0777), 0);
    for (const char *entry : {"vesklink", "veskcomp", "bin", "libvesk.a", "vesk"})
      ASSERT_EQ(symlink((std::string(VESK_LIBRARY_DIR "/") + entry).c_str(),
                        (std::string("vesklib/") + entry).c_str()),
                0)
          << entry;
    write_object("vesklib/stdlib.zo", {io_unit(), printexc_unit()}, true);
  }
  static std::string environment()
  {
    std::string bin = VESKRUN;
    bin = bin.substr(0, bin.rfind('/'));
    std::string drivers = VESKC;
    drivers = drivers.substr(0, drivers.rfind('/'));
    return "VESKLIB=$PWD/vesklib PATH=" + bin + ":" + drivers + ":/usr/bin:/bin ";
  }
};

TEST_F(LibraryDir, ALauncherRunsItsNativeProgramWithTheWordsAsGiven)
{
  ASSERT_EQ(mkdir("bin", 0777), 0);
  ASSERT_EQ(symlink(VESK_LIBRARY_DIR "/vesklink", "tool"), 0);
  write_file("bin/tool", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\nexit 7\n");
  ASSERT_EQ(chmod("bin/tool", 0755), 0);
  Outcome r = veskrun("tool 'a b' \"it's\" '$HOME' '' '\\' '\"' '*'");
  EXPECT_EQ(r.out, "[a b]\n[it's]\n[$HOME]\n[]\n[\\]\n[\"]\n[*]\n");
  EXPECT_EQ(r.status, 7) << r.err;
  // Found from the launcher's own path, wherever it is run from.
  r = run("(cd / && " VESKRUN " \"$OLDPWD/tool\" x)");
  EXPECT_EQ(r.out, "[x]\n");

  write_file("bin/tool", "#!/bin/sh\nkill -TERM $$\n");
  EXPECT_EQ(veskrun("tool").status, 128 + 15);
}

TEST_F(LibraryDir, TheLinkerAnswersThroughItsLauncher)
{
  Outcome r = veskrun(VESK_LIBRARY_DIR "/vesklink -version");
  EXPECT_EQ(r.out, "The Vesk linker, version 0.71\n");
  EXPECT_EQ(r.status, 0);
  r = veskrun(VESK_LIBRARY_DIR "/vesklink -exec prog gone.zo");
  EXPECT_EQ(r.err, "vesklink: gone.zo: No such file or directory\n");
  EXPECT_EQ(r.status, 2);
}

TEST_F(LibraryDir, InstallingCopiesTheDirectoryAndItsLaunchersStillWork)
{
  Outcome r = run(CMAKE_COMMAND " --install " BUILD_DIR " --prefix \"$PWD/prefix\"");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char *file : {"prefix/bin/veskc", "prefix/bin/veskrun", "prefix/lib/vesk/vesklink",
                           "prefix/lib/vesk/bin/vesklink", "prefix/lib/vesk/veskcomp",
                           "prefix/lib/vesk/libvesk.a", "prefix/lib/vesk/vesk/prims.h"}) {
    struct stat st;
    EXPECT_EQ(stat(file, &st), 0) << file;
  }
  r = veskrun("prefix/lib/vesk/vesklink -version");
  EXPECT_EQ(r.out, "The Vesk linker, version 0.71\n");
}

TEST_F(LibraryDir, TheDriversLinkThroughTheLibraryDirectory)
{
  make_vesklib();
  write_object("u.zo", {printer("u")});
  Outcome r = run(environment() + "veskc -o 'my prog' u.zo");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(veskrun("'my prog'").out, "u\n");
}

TEST_F(LibraryDir, CustomBuildsAStandAloneProgramWithAPrimitiveInC)
{
#ifdef VESK_SKIP_CUSTOM
  GTEST_SKIP() << VESK_SKIP_CUSTOM;
#endif
  make_vesklib();
  // triple 14, printed with the run-time's format_int, and exit with it.
  UnitBuilder u("u");
  uint32_t format = u.string_slot("triple 14 = %d\n");
  u.int_const(14);
  u.prim(PRIM_CALL_1, "triple");
  u.op(PUSH);
  u.own(GLOBAL_GET, format);
  u.prim(PRIM_CALL_2, "format_int");
  u.op(PUSH_MARK);
  u.global(PUSH_CALL_GLOBAL, "io", "print_string");
  u.op(PUSH_MARK);
  u.int_const(42);
  u.global(PUSH_CALL_GLOBAL, "io", "exit");
  write_object("u.zo", {u.unit});
  write_file("triple.c", "#include <vesk/values.h>\n"
                         "value triple(value n) { return Val_int(3 * Int_val(n)); }\n");
  Outcome r = run(environment() + "veskc " VESK_CCOPT " -custom -o prog u.zo triple.c");
  ASSERT_EQ(r.status, 0) << r.err;
  r = run("env -i " VESK_SANITIZER_ENV " ./prog");
  EXPECT_EQ(r.out, "triple 14 = 42\n");
  EXPECT_EQ(r.status, 42) << r.err;
}

} // namespace
