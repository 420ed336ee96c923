// Fuzz target: runs every phase of veskyacc on arbitrary grammar text. Any input must
// end in a diagnostic or a module, never in a crash or undefined behaviour. The end of
// a run (done) is turned into an exception so that the next input starts afresh; every
// phase resets the state it owns when it starts.
#include <cstdint>
#include <cstdio>

#include "error.h"
#include "lalr.h"
#include "lr0.h"
#include "mkpar.h"
#include "output.h"
#include "reader.h"
#include "verbose.h"

namespace {

struct run_ended {
  int status;
};

[[noreturn]] void end_by_exception(int status) { throw run_ended{status}; }

// An anonymous temporary in place of each file of the run; none of them has a name,
// so done deletes nothing.
void open_anonymous(run_file &f) {
  f.fp = tmpfile();
  f.name.clear();
  f.created = false;
}
void open_anonymous(pending_output &f) {
  f = pending_output{};
  f.fp = tmpfile();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size > 4096) return 0; // larger grammars only slow the search down
  finish_run = end_by_exception;
  myname = "veskyacc";
  input_file_name = "fuzz.mly";
  vflag = true;
  sflag = size % 2 == 1;

  input_file = tmpfile();
  fwrite(data, 1, size, input_file);
  rewind(input_file);
  for (run_file *f : {&action_file, &entry_file, &text_file}) open_anonymous(*f);
  for (pending_output *f : {&verbose_file, &code_file, &interface_file}) open_anonymous(*f);
  code_file.destination = "fuzz.ml";

  try {
    reader();
    lr0();
    lalr();
    make_parser();
    verbose();
    output();
    done(0);
  } catch (const run_ended &) {
  }
  fclose(input_file);
  input_file = nullptr;
  for (pending_output *f : {&verbose_file, &code_file, &interface_file}) abandon_output(*f);
  return 0;
}
