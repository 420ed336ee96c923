// vesklink end to end on hand-made objects: the executables it writes run on
// veskrun, and every refusal is one message with status 2 and no output.
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>

#include "debug_info.h"
#include "link_fixture.h"
#include "marshalled_table.h"
#include "vesk/prims.h"

using namespace vesk;

namespace {

using Link = LinkFixture;

// The program's start is 16 bytes: PUSH_HANDLER, JUMP over the handler, and
// the handler (PUSH_MARK, GET_LOCAL_0, PUSH_CALL_GLOBAL, CONST_U8, PRIM_CALL_1).
constexpr size_t Start_size = 16;

// hello.zo comes before greet.zo on the command line, yet greet must be initialised first because
// hello declares the dependency. The library's third unit, unused, prints a line when it is
// initialised, so its absence from both the output and the module list shows that it was left out.
TEST_F(Link, AProgramRunsWithTheLibraryUnitsItNeedsOnly)
{
  write_library();
  UnitBuilder greet("greet");
  uint32_t line = greet.slot("line");
  // The initialisation code of greet copies its string constant into the slot named line. Until
  // that code has run, the slot does not hold the text that hello prints.
  greet.own(GLOBAL_GET, greet.string_slot("from greet\n"));
  greet.own(GLOBAL_SET, line);
  UnitBuilder hello("hello");
  hello.depends_on("greet");
  hello.op(PUSH_MARK);
  hello.global(GLOBAL_GET, "greet", "line");
  hello.global(PUSH_CALL_GLOBAL, "io", "print_string");
  hello.print("hello\n");
  write_object("greet.zo", {greet.unit});
  write_object("hello.zo", {hello.unit});

  Outcome link = vesklink("-exec prog lib.zo hello.zo greet.zo");
  ASSERT_EQ(link.status, 0) << link.err;
  EXPECT_EQ(link.err, "");
  Outcome r = veskrun("prog");
  EXPECT_EQ(r.out, "from greet\nhello\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(module_names(info("prog")), (std::vector<std::string>{"io", "printexc", "greet", "hello"}));

  // A command of its own, through the #! line, with veskrun found on PATH.
  EXPECT_EQ(read_file("prog").substr(0, 23), "#!/usr/bin/env veskrun\n");
  struct stat st;
  ASSERT_EQ(stat("prog", &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  // env looks for veskrun on PATH, so the directory part of its path, everything before the last
  // slash, goes in front for this one command.
  std::string dir = VESKRUN;
  dir = dir.substr(0, dir.rfind('/'));
  r = run("PATH=" + dir + ":/usr/bin:/bin ./prog");
  EXPECT_EQ(r.out, "from greet\nhello\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

// The command line gives d, c, b, a, and the expected order is c, a, b, d. The dependencies force
// a before b, and both b and c before d. Nothing ties c to a or b, and c keeps its earlier place.
TEST_F(Link, ModulesAreInitialisedAfterWhatTheyDependOn)
{
  write_library();
  write_object("a.zo", {printer("a")});
  write_object("b.zo", {printer("b", {"a"})});
  write_object("c.zo", {printer("c")});
  write_object("d.zo", {printer("d", {"b", "c"})});
  ASSERT_EQ(vesklink("-exec prog lib.zo d.zo c.zo b.zo a.zo").status, 0);
  EXPECT_EQ(veskrun("prog").out, "c\na\nb\nd\n");
  // A module of the program's own takes the place of the library's.
  UnitBuilder mine("unused");
  // The library's unused would print "unused" instead, so the single line "mine" shows both which
  // module was chosen and that the other one did not run as well.
  mine.print("mine\n");
  write_object("unused.zo", {mine.unit});
  ASSERT_EQ(vesklink("-exec prog lib.zo unused.zo").status, 0);
  EXPECT_EQ(veskrun("prog").out, "mine\n");
}

// Checks the numbering twice: in the program information the linker records, and in the operands
// it patches into the code of m2. The program is inspected here, not run.
TEST_F(Link, SlotsTagsAndPrimitivesAreNumberedInLinkOrder)
{
  write_library();
  // The first eight names stand in the order of the run-time's fixed tags, 0 to 7, so defining
  // them here gives them the same numbers. Exit is the ninth and takes tag 8.
  UnitBuilder exc("exc");
  exc.unit.exceptions = {"Out_of_memory", "Sys_error",        "Failure", "Invalid_argument",
                         "End_of_file",   "Division_by_zero", "Break",   "Not_found", "Exit"};
  UnitBuilder m1("m1");
  m1.slot("x");
  m1.string_slot("text");
  m1.slot("x"); // a later definition: others see this one
  m1.unit.exceptions = {"E", "F"};
  UnitBuilder m2("m2");
  m2.depends_on("m1");
  // The offsets noted below follow from the operand sizes: an instruction with a slot or primitive
  // number takes three bytes, one with a tag takes two. The checks on code[] read the operand just
  // after each opcode, hence code[1], code[4], code[6] and so on.
  m2.unit.exceptions = {"G"};
  m2.global(GLOBAL_GET, "m1", "x");         // offset 0
  m2.tag(CONST_ATOM, "m1", "F");            // 3
  m2.own_tag(CONST_ATOM, 0);                // 5
  m2.tag(CONST_ATOM, "exc", "Not_found");   // 7
  m2.tag(CONST_ATOM, "exc", "Exit");        // 9
  m2.exception_names();                     // 11
  m2.prim(PRIM_CALL_2, "compare");          // 14
  m2.prim(PRIM_CALL_1, "lxor_digit_nat");   // 17
  m2.op(POP);
  write_object("objs.zo", {exc.unit, m1.unit, m2.unit});
  ASSERT_EQ(vesklink("-exec prog lib.zo objs.zo").status, 0);

  // Slots: 19 the exception names; io 20-22; printexc 23-24; exc none;
  // m1 25-27. Tags: exc's nine (Exit 8), m1's E 9 and F 10, m2's G 11.
  ProgramInfo i = info("prog");
  EXPECT_EQ(i.exception_names_slot, 19u);
  // The count is one more than the highest slot: m1 ends at 27, giving 28. Likewise the next free
  // tag is 12 after G's 11.
  EXPECT_EQ(i.global_count, 28u);
  EXPECT_EQ(i.next_tag, 12u);
  ASSERT_EQ(i.globals.size(), 6u);
  // Both definitions of x are listed, at 25 and 27. Slot 26, which holds the string constant, does
  // not come between them.
  EXPECT_EQ(i.globals[4].slot, 25u);
  EXPECT_EQ(i.globals[5].slot, 27u);
  EXPECT_EQ(i.globals[5].module + "__" + i.globals[5].name, "m1__x");
  ASSERT_EQ(i.exceptions.size(), 12u);
  EXPECT_EQ(i.exceptions[11].name, "G");
  EXPECT_EQ(i.exceptions[11].tag, 11u);
  ASSERT_EQ(i.primitives.size(), 125u);
  EXPECT_EQ(i.primitives[124], "lxor_digit_nat");

  bytecode_sections s = sections("prog");
  // Neither exc nor m1 has any code, only exceptions and slots, so m2 starts right after the code
  // of printexc.
  size_t m2_base = Start_size + io_unit().code.size() + printexc_unit().code.size();
  const uint8_t *code = s.code.data() + m2_base;
  // Operands of two bytes are stored low byte first. The value is 27 and not 25: a reference by
  // name from another module gets the last definition of x.
  EXPECT_EQ(code[1] | code[2] << 8, 27);
  EXPECT_EQ(code[4], 10);
  EXPECT_EQ(code[6], 11);
  EXPECT_EQ(code[8], 7);
  EXPECT_EQ(code[10], 8);
  EXPECT_EQ(code[12] | code[13] << 8, 19);
  EXPECT_EQ(code[15] | code[16] << 8, 0);
  EXPECT_EQ(code[18] | code[19] << 8, 124);

  global_table table;
  table_notes notes;
  std::string error;
  ASSERT_TRUE(unmarshal_table(s.data, table, notes, error)) << error;
  EXPECT_EQ(table.size, 28u);
  // The marshalled table lists the slots that have an initial value, each as a node in the
  // constant pool. Collecting them by slot number makes the checks independent of their order.
  std::map<uint32_t, std::string> slots;
  for (const global_slot &g : table.slots)
    slots[g.slot] = format_constant(table.pool, g.node);
  EXPECT_EQ(slots[19], "block 0 (\"Out_of_memory\", \"Sys_error\", \"Failure\", \"Invalid_argument\", "
                       "\"End_of_file\", \"Division_by_zero\", \"Break\", \"Not_found\", \"Exit\", "
                       "\"E\", \"F\", \"G\")");
  EXPECT_EQ(slots[24], "\"Uncaught \"");
  EXPECT_EQ(slots[26], "\"text\"");
  // Slot 25 is filled by no constant, so the table must have no entry for it. count is used
  // because indexing the map would create the entry.
  EXPECT_EQ(slots.count(25), 0u);
}

TEST_F(Link, TheTagsRunOutAfter250)
{
  write_library();
  UnitBuilder many("many");
  // Without an exc module the program's tags start at 8, so each name carries the tag it should
  // get. The 243 exceptions E8 to E250 use up the range exactly, and next_tag becomes 251, which
  // is no longer a tag that can be given out.
  for (int e = 8; e <= 250; e++)
    many.unit.exceptions.push_back("E" + std::to_string(e));
  write_object("many.zo", {many.unit});
  ASSERT_EQ(vesklink("-exec prog lib.zo many.zo").status, 0);
  EXPECT_EQ(info("prog").next_tag, 251u);
  many.unit.exceptions.push_back("E251");
  write_object("many.zo", {many.unit});
  EXPECT_EQ(vesklink("-exec prog lib.zo many.zo").err,
            "vesklink: many.zo: too many exceptions: the tags 8 to 250 are all taken when module "
            "many defines E251\n");
}

TEST_F(Link, AnEscapingExceptionIsPrintedByTheLibraryWithStatus2)
{
  write_library();
  struct Case {
    const char *what;
    ObjectUnit unit;
    const char *out;
  };
  UnitBuilder own("boom");
  // Boom is second, so it has index 1 in its unit and tag 9 in the program. Printing its name
  // depends on the program's table of exception names, since the run-time's fixed tags stop at 7.
  own.unit.exceptions = {"Quiet", "Boom"};
  own.print("before\n");
  own.own_tag(CONST_ATOM, 1);
  own.op(RAISE);
  UnitBuilder fixed("nf");
  fixed.tag(CONST_ATOM, "exc", "Not_found"); // no exc module: the run-time's tag
  fixed.op(RAISE);
  UnitBuilder from_runtime("div");
  // The right operand is pushed first and the left one loaded after it, so this computes 1 / 0.
  from_runtime.int_const(0);
  from_runtime.op(PUSH);
  from_runtime.int_const(1);
  from_runtime.op(DIV_INT);
  for (const Case &c : {Case{"a program's own exception", own.unit, "before\nUncaught Boom"},
                        Case{"a predefined exception", fixed.unit, "Uncaught Not_found"},
                        Case{"raised by the run-time", from_runtime.unit, "Uncaught Division_by_zero"}}) {
    write_object("p.zo", {c.unit});
    ASSERT_EQ(vesklink("-exec prog lib.zo p.zo").status, 0) << c.what;
    Outcome r = veskrun("prog");
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.status, 2) << c.what;
  }
}

TEST_F(Link, RefusalsNameTheFileAndLeaveTheOutputAlone)
{
  write_library();
  // Writes an object named after its module, with the code that body adds to it. A case that
  // reuses the module u replaces the u.zo of an earlier case.
  auto user = [](const std::string &module, std::function<void(UnitBuilder &)> body) {
    UnitBuilder b(module);
    body(b);
    write_object(module + ".zo", {b.unit});
  };
  struct Case {
    const char *what;
    std::function<void()> setup;
    std::string args;
    std::string message;
  };
  // The cases share one directory and run in order, so files of earlier cases are still there. The
  // missing object of v.ml relies on this order: v.zo is first written by the case after it.
  const Case cases[] = {
      {"an undefined global",
       [&] { user("u", [](UnitBuilder &b) { b.global(GLOBAL_GET, "io", "nothing"); }); },
       "lib.zo u.zo", "u.zo: module u refers to io__nothing, which module io does not define"},
      {"a module that is not linked",
       [&] { user("u", [](UnitBuilder &b) { b.global(GLOBAL_GET, "zz", "x"); }); },
       "lib.zo u.zo", "u.zo: module u refers to module zz, which is not linked"},
      {"an undefined exception",
       [&] { user("u", [](UnitBuilder &b) { b.tag(CONST_ATOM, "io", "Gone"); }); },
       "lib.zo u.zo", "u.zo: module u refers to the exception io__Gone, which module io does not define"},
      {"a cycle",
       [&] {
         write_object("p.zo", {printer("p", {"q"})});
         write_object("q.zo", {printer("q", {"r"})});
         write_object("r.zo", {printer("r", {"p"})});
       },
       "lib.zo p.zo q.zo r.zo", "p.zo: modules depend on each other in a cycle: p -> q -> r -> p"},
      {"a primitive the run-time lacks",
       [&] { user("u", [](UnitBuilder &b) { b.prim(PRIM_CALL_1, "triple"); }); },
       "lib.zo u.zo",
       "u.zo: module u uses the primitive triple, which is not in the run-time's table (a "
       "primitive of your own in C needs -custom)"},
      {"a primitive that C cannot name",
       [&] { user("u", [](UnitBuilder &b) { b.prim(PRIM_CALL_1, "f(); int x"); }); },
       "-custom prims.c lib.zo u.zo",
       "u.zo: module u uses the primitive \"f(); int x\", which cannot be the name of a C function"},
      {"a module defined twice",
       [&] {
         // The two files have different names but hold the same module: the clash is found by
         // module name, not by file name.
         write_object("u.zo", {printer("u")});
         write_object("u2.zo", {printer("u")});
       },
       "lib.zo u.zo u2.zo", "u2.zo: module u is defined twice (also in u.zo)"},
      {"a library module bound to the program's module of the same name",
       [&] {
         // Here set, in the library, depends on the library's queue. A program's module may take
         // the place of a library module, as unused does in an earlier test, but not of one that
         // another linked library module needs.
         write_object("lib2.zo", {io_unit(), printexc_unit(), printer("queue"), printer("set", {"queue"})}, true);
         write_object("queue.zo", {printer("queue")});
         write_object("u.zo", {printer("u", {"set"})});
       },
       "lib2.zo queue.zo u.zo",
       "queue.zo: module queue replaces the module of lib2.zo, which module set of lib2.zo needs: "
       "give the program's module another name"},
      {"no library", [&] { write_object("u.zo", {printer("u")}); }, "u.zo",
       "module io is not linked: the program's start and end call it (it is part of the library "
       "object, stdlib.zo)"},
      {"a missing file", [] {}, "lib.zo gone.zo", "gone.zo: No such file or directory"},
      {"a missing object of a source", [] { write_file("v.ml", "let x = 1;;\n"); }, "lib.zo v.ml",
       "v.zo: No such file or directory (the object of v.ml; compile it first)"},
      {"an object older than its source",
       [&] {
         write_object("v.zo", {printer("v")});
         write_file("v.ml", "let x = 1;;\n");
         // The first entry is the access time, left as it is; the second sets the modification
         // time to 1000 seconds after the epoch, far older than the source just written.
         struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
         utimensat(AT_FDCWD, "v.zo", times, 0);
       },
       "lib.zo v.ml", "v.zo is older than v.ml: compile it again"},
      {"a truncated object",
       [&] {
         write_object("u.zo", {printer("u")});
         // Only the last three bytes go, so the start of the file still identifies it as an object
         // and the error is truncation, not "not an object file".
         std::string bytes = read_file("u.zo");
         write_file("u.zo", bytes.substr(0, bytes.size() - 3));
       },
       "lib.zo u.zo", "u.zo: truncated object file"},
      {"a file that is no object", [] { write_file("u.zo", "let x = 1;;\n"); }, "lib.zo u.zo",
       "u.zo: not an object file"},
      {"a required value that is not defined", [] { write_file("req", "module io\nvalue io nothing\n"); },
       "-require req lib.zo", "req:2: the value io__nothing is required, but module io does not define it"},
      {"a required module that no object defines", [] { write_file("req", "# for a toplevel\nmodule zz\n"); },
       "-require req lib.zo", "req:2: module zz is required, but no object defines it"},
      {"an unreadable requirement", [] { write_file("req", "modules io\n"); }, "-require req lib.zo",
       "req:1: unknown requirement \"modules\" (module, value or exception)"},
      {"an unknown option", [] {}, "-x lib.zo", "unknown option -x"},
  };
  for (const Case &c : cases) {
    c.setup();
    // An existing prog with known contents reveals a link that truncates or removes its output
    // before it fails. It is written before the listing is taken, so that the listing after the
    // link can be compared for equality.
    write_file("prog", "old");
    std::vector<std::string> before = files_here();
    Outcome r = vesklink("-exec prog " + c.args);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.err, "vesklink: " + c.message + "\n") << c.what;
    EXPECT_EQ(read_file("prog"), "old") << c.what;
    EXPECT_EQ(files_here(), before) << c.what; // no temporary left, no prims.c
  }
}

// `veskc -o a.ml a.ml` passes the source's name as the output: the link must
// not write the executable over a file it was given, whichever output names it.
TEST_F(Link, AnOutputThatNamesAnInputIsRefusedAndTheInputKept)
{
  write_library();
  // The source first: an object written after it is never older than it,
  // whatever the clock's granularity.
  write_file("u.ml", "let x = 1;;\n");
  write_object("u.zo", {printer("u")});
  write_file("req", "module io\n");
  // The link makes the output's name differ from the input's while both lead to the same file, so
  // comparing names alone would not find the clash.
  ASSERT_EQ(symlink("u.zo", "alias"), 0);
  // The message gives both names: replaced is the output as written in args, input the file it
  // would destroy. They differ only in the alias case.
  struct Case {
    std::string args, replaced, input;
  };
  // Besides the executable, the cases cover the C file of -custom, the requirement file as an
  // input, and the output of -library. With u.ml the input protected is the source itself,
  // although the link reads its object.
  const Case cases[] = {
      {"-exec u.zo lib.zo u.zo", "u.zo", "u.zo"},
      {"-exec u.ml lib.zo u.ml", "u.ml", "u.ml"},
      {"-exec alias lib.zo u.zo", "alias", "u.zo"},
      {"-exec prog -custom lib.zo lib.zo u.zo", "lib.zo", "lib.zo"},
      {"-exec req -require req lib.zo u.zo", "req", "req"},
      {"-library u.zo lib.zo u.zo", "u.zo", "u.zo"},
  };
  for (const Case &c : cases) {
    std::string before = read_file(c.input.c_str());
    Outcome r = vesklink(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, "vesklink: " + c.replaced + ": this output would replace the input " +
                         c.input + "\n")
        << c.args;
    EXPECT_EQ(read_file(c.input.c_str()), before) << c.args;
  }
}

// An object compiled from a source dated in the future is always older than
// it: the dates tell nothing then.
TEST_F(Link, ASourceDatedInTheFutureDoesNotMakeItsObjectStale)
{
  write_library();
  write_object("v.zo", {printer("v")});
  write_file("v.ml", "let x = 1;;\n");
  // As with the stale object, only the modification time is set, but on the source this time. The
  // object is older than it, and the link must still succeed.
  struct timespec times[2] = {{0, UTIME_OMIT}, {4102444800, 0}}; // 2100
  ASSERT_EQ(utimensat(AT_FDCWD, "v.ml", times, 0), 0);
  Outcome r = vesklink("-exec prog lib.zo v.ml");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(veskrun("prog").out, "v\n");
}

TEST_F(Link, CustomWritesTheTableOfTheRuntimeAndTheProgramsPrimitives)
{
  write_library();
  UnitBuilder u("u");
  // New primitives are numbered from 125, after the run-time's own, in order of first use: triple
  // gets 125 and halve 126. The second use of triple shares 125, and compare keeps its place at 0.
  u.prim(PRIM_CALL_1, "triple");  // offset 0
  u.prim(PRIM_CALL_2, "compare"); // 3
  u.prim(PRIM_CALL_1, "halve");   // 6
  u.prim(PRIM_CALL_1, "triple");  // 9
  u.op(POP);
  u.op(POP);
  write_object("u.zo", {u.unit});
  // Not run: triple and halve exist only in a run-time built with them.
  ASSERT_EQ(vesklink("-custom prims.c -exec prog lib.zo u.zo").status, 0);

  bytecode_sections s = sections("prog");
  size_t base = Start_size + io_unit().code.size() + printexc_unit().code.size();
  const uint8_t *code = s.code.data() + base;
  EXPECT_EQ(code[1] | code[2] << 8, 125);
  EXPECT_EQ(code[4] | code[5] << 8, 0);
  EXPECT_EQ(code[7] | code[8] << 8, 126);
  EXPECT_EQ(code[10] | code[11] << 8, 125);
  ProgramInfo i = info("prog");
  ASSERT_EQ(i.primitives.size(), 127u);
  EXPECT_EQ(i.primitives[125], "triple");
  EXPECT_EQ(i.primitives[126], "halve");

  // names_of_cprim lists the run-time's own table, then the program's.
  std::string c = read_file("prims.c");
  const std::string table_start = "const char *names_of_cprim[] = {\n";
  size_t names = c.find(table_start);
  ASSERT_NE(names, std::string::npos) << c;
  // The expected text is built from the table linked into this test, which ends with a null
  // pointer. It is compared with everything up to the end of prims.c, so the table of names must
  // come last in that file and hold nothing else.
  std::string expected;
  for (const char *const *p = names_of_cprim; *p; p++)
    expected += std::string("  \"") + *p + "\",\n";
  expected += "  \"triple\",\n  \"halve\",\n  0\n};\n";
  EXPECT_EQ(c.substr(names + table_start.size()), expected);
  EXPECT_NE(c.find("  (c_primitive)lxor_digit_nat,\n  (c_primitive)triple,\n  (c_primitive)halve,\n  0\n};"),
            std::string::npos)
      << c;
  // A C compiler takes it with the run-time's header.
  Outcome cc = run("gcc -std=c99 -Wall -Werror -fsyntax-only -I" VESK_INCLUDE " prims.c");
  // With -Werror a mere warning also gives a non-zero status. Since only the syntax is checked,
  // triple and halve need no definition.
  EXPECT_EQ(cc.status, 0) << cc.err;
}

TEST_F(Link, RequirementsAndPositionsReachTheExecutable)
{
  write_library();
  UnitBuilder u("u");
  u.print("u\n");
  // Offsets here count from the start of the unit's own code. The linker must move them to where
  // the unit lands, so 0 and 4 become base and base + 4.
  u.unit.positions = {{0, 3, 5}, {4, 4, 1}};
  write_object("u.zo", {u.unit});
  // Nothing in the program refers to unused, so its line in the output comes from the requirement
  // alone. Its code therefore counts in the base offset below.
  write_file("req", "module unused\nvalue io print_string\n");
  ASSERT_EQ(vesklink("-g -require req -exec prog lib.zo u.zo").status, 0);
  EXPECT_EQ(veskrun("prog").out, "unused\nu\n");

  DebugInfo d;
  std::string error;
  ASSERT_TRUE(decode_debug_info(sections("prog").section4, d, error)) << error;
  // The units without positions add no file name, which leaves u.ml alone in the list.
  ASSERT_EQ(d.files, std::vector<std::string>{"u.ml"});
  size_t base = Start_size + io_unit().code.size() + printexc_unit().code.size() +
                printer("unused").code.size();
  ASSERT_EQ(d.positions.size(), 2u);
  EXPECT_EQ(d.positions[0].offset, base);
  EXPECT_EQ(d.positions[1].offset, base + 4);
  EXPECT_EQ(d.positions[1].line, 4u);

  // Without -g, the same code and no fourth section.
  bytes with = sections("prog").code;
  ASSERT_EQ(vesklink("-require req -exec prog lib.zo u.zo").status, 0);
  EXPECT_EQ(sections("prog").code, with);
  EXPECT_EQ(sections("prog").section4_size, 0u);
}

TEST_F(Link, TheLibrarianMakesALibraryAndBareNamesAreSearched)
{
  // Neither object is written as a library; the flag read back below must come from -library. The
  // units keep the order of the command line.
  write_object("io.zo", {io_unit()});
  write_object("printexc.zo", {printexc_unit()});
  ASSERT_EQ(mkdir("lib", 0777), 0);
  Outcome r = vesklink("-library lib/stdlib.zo io.zo printexc.zo");
  ASSERT_EQ(r.status, 0) << r.err;
  ObjectFile lib;
  std::string error;
  ASSERT_TRUE(read_object_file("lib/stdlib.zo", lib, error)) << error;
  EXPECT_TRUE(lib.library);
  ASSERT_EQ(lib.units.size(), 2u);
  EXPECT_EQ(lib.units[1].module, "printexc");

  write_object("u.zo", {printer("u")});
  // There is no stdlib.zo in the current directory, so the bare name can be found only through
  // -stdlib.
  ASSERT_EQ(vesklink("-stdlib lib -exec prog stdlib.zo u.zo").status, 0);
  EXPECT_EQ(veskrun("prog").out, "u\n");
  ASSERT_EQ(mkdir("inc", 0777), 0);
  // Moving the object, not copying it, leaves no u.zo in the current directory, so the next link
  // depends on -I.
  ASSERT_EQ(rename("u.zo", "inc/u.zo"), 0);
  ASSERT_EQ(vesklink("-I inc -exec prog lib/stdlib.zo u.zo").status, 0);
  EXPECT_EQ(veskrun("prog").out, "u\n");

  // Naming the same file twice counts as two definitions, which is why the message gives io.zo on
  // both sides.
  EXPECT_EQ(vesklink("-library twice.zo io.zo io.zo").err,
            "vesklink: io.zo: module io is defined twice (also in io.zo)\n");
}

} // namespace
