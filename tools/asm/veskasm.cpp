// veskasm: assembles a source of instructions and global declarations into
// a bytecode executable.
//
//   usage: veskasm [-o OUTPUT] [--shebang RUNTIME_PATH] FILE.vs
//
// The output (default: FILE without .vs) is written to a temporary file
// beside it and renamed into place, so that an error leaves nothing behind
// and an existing output is replaced whole or not at all; through a link, the
// link's target is replaced; a device, a pipe or standard output is written
// straight. Exit status: 0,
// or 2 after any error (each reported as FILE:LINE: message).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "encoder.h"
#include "marshalled_table.h"
#include "safe_output.h"

namespace {

const char usage_text[] =
    "usage: veskasm [-o OUTPUT] [--shebang RUNTIME_PATH] FILE.vs\n"
    "Assembles FILE.vs into a bytecode executable.\n"
    "  -o OUTPUT               the executable to write (default: FILE, the input\n"
    "                          without its .vs)\n"
    "  --shebang RUNTIME_PATH  start the executable with the line #!RUNTIME_PATH and\n"
    "                          make it executable, so that it runs as a command\n"
    "  --help                  print this text\n"
    "The syntax is described in assembler.md, the instructions in instructions.md, of the\n"
    "documentation: docs/ in the sources, share/doc/vesk/ in the installation.\n";

[[noreturn]] void fail(const std::string &message)
{
  std::fprintf(stderr, "veskasm: %s\n", message.c_str());
  std::exit(2);
}

[[noreturn]] void usage_error(const std::string &message)
{
  fail(message + "\nusage: veskasm [-o OUTPUT] [--shebang RUNTIME_PATH] FILE.vs");
}

struct options {
  std::string input, output, shebang;
  bool has_shebang = false;
};

options read_options(int argc, char **argv)
{
  options o;
  for (int i = 1; i < argc; i++) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage_error(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help") {
      std::fputs(usage_text, stdout);
      std::exit(0);
    } else if (arg == "-o") {
      o.output = value();
    } else if (arg == "--shebang") {
      o.shebang = value();
      o.has_shebang = true;
    } else if (arg == "--") {
      if (i + 2 != argc || !o.input.empty()) usage_error("one input file is expected");
      o.input = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      usage_error("unknown option " + arg);
    } else {
      if (!o.input.empty()) usage_error("one input file is expected");
      o.input = arg;
    }
  }
  if (o.input.empty()) usage_error("no input file");
  if (o.output.empty()) {
    // Never derive the input's own name as the output.
    if (o.input.size() <= 3 || o.input.compare(o.input.size() - 3, 3, ".vs") != 0)
      usage_error(o.input + " does not end in .vs; name the output with -o");
    o.output = o.input.substr(0, o.input.size() - 3);
  }
  if (o.has_shebang && (o.shebang.empty() || o.shebang.find('\n') != std::string::npos))
    usage_error("the --shebang path must be one non-empty line");
  return o;
}

// Writes the executable through a pending output: an existing file or a link's
// target is replaced whole or not at all, a device or a pipe is written straight.
void write_output(const std::string &name, const bytes &contents, bool executable)
{
  int error = write_whole_output(name, contents.data(), contents.size(), executable ? 0777 : 0666);
  if (error != 0) fail("cannot write " + name + ": " + std::strerror(error));
}

// An output that names the source itself (or a link to it) would replace it.
bool output_is_input(const options &o)
{
  int fd = open(o.input.c_str(), O_RDONLY);
  bool same = fd >= 0 && is_same_file(fd, o.output);
  if (fd >= 0) close(fd);
  return same;
}

}  // namespace

int main(int argc, char **argv)
{
  options o = read_options(argc, argv);
  if (output_is_input(o)) fail("the output " + o.output + " would replace the source " + o.input);
  bytes source;
  std::string error;
  if (!read_whole_file(o.input, source, error)) fail("cannot read " + o.input + ": " + error);

  diagnostics diag{o.input};
  assembly result =
      assemble_source(std::string_view((const char *)source.data(), source.size()), diag);
  if (diag.failed()) {
    for (const std::string &m : diag.messages) std::fprintf(stderr, "%s\n", m.c_str());
    return 2;
  }

  bytes data;
  if (!marshal_table(result.table, data, error))
    fail(o.input + ": cannot write the global table: " + error);
  std::string prefix = o.has_shebang ? "#!" + o.shebang + "\n" : "";
  write_output(o.output, build_executable(prefix, result.code, data), o.has_shebang);
  return 0;
}
