// The whole toolchain from the build's library directory, as a user runs it:
// only VESKLIB set, veskc and veskrun on PATH, Vesk sources compiled by the
// real compiler against the real standard library and linked by vesklink.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "link_fixture.h"

using namespace vesk;

namespace {

class Toolchain : public LinkFixture {
protected:
  // Runs a command line in a clean setting: env -i empties the environment, and the directories of
  // veskrun and veskc, cut from their paths, go ahead of the system ones on PATH. The command is
  // wrapped in single quotes for sh, so it must contain none itself.
  static Outcome user(const std::string &command)
  {
    std::string path = VESKRUN;
    path = path.substr(0, path.rfind('/'));
    std::string drivers = VESKC;
    drivers = drivers.substr(0, drivers.rfind('/'));
    return run("env -i " VESK_SANITIZER_ENV " VESKLIB=" VESK_LIBRARY_DIR " PATH=" + path + ":" +
               drivers + ":/usr/bin:/bin sh -c '" + command + "'");
  }
};

TEST_F(Toolchain, HelloRunsAsACommandAndOnVeskrun)
{
  write_file("hello.ml", "print_string \"Hello, world!\\n\";;\n");
  // Without -o the program is written to veskout; the same file is run directly here and through
  // veskrun below.
  Outcome r = user("veskc hello.ml && ./veskout");
  EXPECT_EQ(r.out, "Hello, world!\n");
  EXPECT_EQ(r.status, 0) << r.err;
  r = user("veskrun veskout");
  EXPECT_EQ(r.out, "Hello, world!\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(Toolchain, ModulesWithInterfacesCompiledApartAndFoundWithI)
{
  ASSERT_EQ(mkdir("lib", 0777), 0);
  write_file("lib/geom.mli", "value area : int -> int -> int;;\nexception Degenerate of int;;\n");
  write_file("lib/geom.ml",
             "let area w h = if w <= 0 then raise (Degenerate w) else w * h;;\n");
  write_file("count.ml", "let n = ref 0;;\nlet next () = incr n; !n;;\n");
  write_file("main.ml",
             "print_int (geom__area 6 7); print_newline ();;\n"
             "print_int (count__next ()); print_int (count__next ()); print_newline ();;\n"
             "geom__area 0 1;;\n");
  Outcome r = user("cd lib && veskc -c geom.mli geom.ml");
  ASSERT_EQ(r.status, 0) << r.err;
  // The cd above lasted only for that command's shell, so this one starts beside count.ml again
  // and needs -I lib to find geom's interface.
  r = user("veskc -c count.ml && veskc -I lib -o prog lib/geom.zo count.zo main.ml && ./prog");
  // 6 times 7 gives 42; the two calls of next give 1 and 2, printed with nothing between, which
  // shows that the counter keeps its state across calls. The last call, with width 0, then raises.
  EXPECT_EQ(r.out, "42\n12\n");
  EXPECT_EQ(r.err, "Uncaught exception: Degenerate 0\n");
  EXPECT_EQ(r.status, 2);
}

TEST_F(Toolchain, AnEscapingFailureIsReportedWithItsArgument)
{
  write_file("bad.ml", "print_string \"out\";;\nfailwith \"bad\";;\n");
  Outcome r = user("veskc -o bad bad.ml && ./bad");
  EXPECT_EQ(r.out, "out");
  EXPECT_EQ(r.err, "Uncaught exception: Failure \"bad\"\n");
  EXPECT_EQ(r.status, 2);
}

TEST_F(Toolchain, CustomLinksAUserPrimitiveInC)
{
#ifdef VESK_SKIP_CUSTOM
  GTEST_SKIP() << VESK_SKIP_CUSTOM;
#endif
  write_file("triple.c", "#include <vesk/values.h>\n"
                         "value triple(value n) { return Val_int(3 * Int_val(n)); }\n");
  write_file("prog.ml", "external triple : int -> int = \"triple\";;\n"
                        "print_string \"triple 14 = \"; print_int (triple 14); print_newline ();;\n"
                        "exit 42;;\n");
  Outcome r = user("veskc " VESK_CCOPT " -custom -o prog prog.ml triple.c");
  ASSERT_EQ(r.status, 0) << r.err;
  // Unlike user, this passes neither VESKLIB nor PATH, so the custom program must run without
  // them. Status 42 comes from exit, not from the 42 that the primitive returns.
  r = run("env -i " VESK_SANITIZER_ENV " ./prog");
  EXPECT_EQ(r.out, "triple 14 = 42\n");
  EXPECT_EQ(r.status, 42) << r.err;
}

} // namespace
