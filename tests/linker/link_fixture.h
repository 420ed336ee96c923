// The fixture of the linker's tests: a scratch directory, the programs run
// with their output captured, and hand-made objects written into it.
#ifndef VESK_TESTS_LINKER_LINK_FIXTURE_H
#define VESK_TESTS_LINKER_LINK_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sys/wait.h>

#include "bytecode_file.h"
#include "program_info.h"
#include "scratch_dir.h"
#include "unit_builder.h"

namespace vesk {

struct Outcome {
  int status;
  std::string out, err;
};

class LinkFixture : public ScratchDir {
protected:
  static Outcome run(const std::string &command)
  {
    int raw = std::system((command + " >out.txt 2>err.txt").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("out.txt"), read_file("err.txt")};
  }
  static Outcome vesklink(const std::string &args) { return run(VESKLINK " " + args); }
  static Outcome veskrun(const std::string &program) { return run(VESKRUN " " + program); }

  static void write_object(const std::string &name, std::vector<ObjectUnit> units,
                           bool library = false)
  {
    ObjectFile f;
    f.library = library;
    f.units = std::move(units);
    std::string error;
    ASSERT_TRUE(write_object_file(name, f, error)) << error;
  }

  // A unit that prints a line when it is initialised.
  static ObjectUnit printer(const std::string &module, std::vector<std::string> deps = {})
  {
    UnitBuilder b(module);
    for (const std::string &d : deps)
      b.depends_on(d);
    b.print(module + "\n");
    return b.unit;
  }

  // The library: io, printexc, and a module that no test program needs.
  static void write_library() { write_object("lib.zo", {io_unit(), printexc_unit(), printer("unused")}, true); }

  static bytecode_sections sections(const std::string &file)
  {
    bytes contents;
    std::string error;
    bytecode_sections s;
    EXPECT_TRUE(read_whole_file(file, contents, error) && split_executable(contents, s, error)) << error;
    return s;
  }
  static ProgramInfo info(const std::string &file)
  {
    ProgramInfo i;
    std::string error;
    EXPECT_TRUE(decode_program_info(sections(file).section3, i, error)) << error;
    return i;
  }
  static std::vector<std::string> module_names(const ProgramInfo &i)
  {
    std::vector<std::string> names;
    for (const LinkedModule &m : i.modules)
      names.push_back(m.name);
    return names;
  }
  // The files of the directory, but for the captured output of run().
  static std::vector<std::string> files_here()
  {
    std::vector<std::string> names;
    DIR *d = opendir(".");
    while (dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != ".." && name != "out.txt" && name != "err.txt")
        names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }
};

} // namespace vesk

#endif
