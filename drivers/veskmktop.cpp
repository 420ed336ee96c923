// veskmktop, the builder of custom interactive toplevels.
//
// Asks the library tool "provide" what the toplevel must provide (written to
// a requirements file), links the toplevel library with the user's modules,
// and has the tool "expunge" keep only the modules the toplevel is to know
// (perv). With "-custom" the result gets a run-time of its own with the
// user's C primitives, as veskc builds one.
#include "driver.h"


// The standard modules every toplevel knows, in the order the tools get them.
static const char *const syst_perv[] = {
    "baltree", "bool",     "char",   "eq",      "exc",      "fchar",   "filename", "float",
    "format",  "fstring",  "fvect",  "gc",      "genlex",   "hashtbl", "int",      "io",
    "iparsing", "lexing",  "list",   "map",     "obj",      "pair",    "parsing",  "printexc",
    "printf",  "queue",    "random", "ref",     "set",      "sort",    "stack",    "stream",
    "string",  "toplevel", "vect",   "big_int", "nat",      "num",     "ratio",    "arstatus",
};

static arglist *perv;       // module names the toplevel knows
static arglist *linkfiles;  // object files linked between the two libraries
static arglist *includes;   // "-I" and directory pairs
static arglist *linkopt;    // options for the linker
static const char *output = "vesktop";
static bool custom = false;

static void scan_arguments(int argc, char **argv)
{
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (ends_options(a)) continue;
    if (suffix(a, ".zo")) {
      linkfiles = add(linkfiles, a);
      perv = add(perv, modulename(a));
    } else if (suffix(a, ".zi")) {
      perv = add(perv, modulename(a));
    } else if (c_argument(argc, argv, &i)) {
      // a C compiler row
    } else if (options_ended) {
      ignore_argument(a);
    } else if (is(a, "-I") || is(a, "-include")) {
      includes = add2(includes, "-I", option_value(argc, argv, &i));
    } else if (is(a, "-o") || is(a, "-exec")) {
      output = option_value(argc, argv, &i);
    } else if (is(a, "-stdlib")) {
      stdlib = option_value(argc, argv, &i);
    } else if (is(a, "-custom")) {
      custom = true;
    } else {
      ignore_argument(a);
    }
  }
}

// Runs the linker on the toplevel library and the user's modules; PRIMS is
// the primitive-table source to write, or null without "-custom".
static int link_toplevel(const char *prims, const char *requirements, const char *bytecode)
{
  arglist *custom_option = prims != nullptr ? add2(nullptr, "-custom", prims) : nullptr;
  return execute(false, veskrun,
                 {arg(in_stdlib("vesklink")), arg("-stdlib"), arg(stdlib), args(custom_option),
                  arg("-require"), arg(requirements), arg("-exec"), arg(bytecode), arg("-g"),
                  args(linkopt), args(includes), arg("stdlib.zo"), args(linkfiles),
                  arg("toplib.zo")});
}

static int expunge(const char *bytecode, const char *result)
{
  return execute(false, veskrun,
                 {arg(in_stdlib("expunge")), arg(bytecode), arg(result), args(perv)});
}

int main(int argc, char **argv)
{
  driver_startup(&argc, &argv);
  if (lang != nullptr) linkopt = add2(linkopt, "-lang", lang);
  for (const char *name : syst_perv) perv = add(perv, name);
  scan_arguments(argc, argv);

  char requirements[] = "veskXXXX.req";
  char bytecode[] = "veskXXXX.byt";
  tempname(requirements);
  tempname(bytecode);
  // Should the requirements file not open, provide writes to our standard
  // output and the linker reads an empty file; the linker then says what is
  // missing.
  redirect_stdout(requirements);
  int status = execute(false, veskrun,
                       {arg(in_stdlib("provide")), arg("-stdlib"), arg(stdlib), args(includes),
                        args(perv)});
  end_redirect_stdout();
  if (status != 0) finish(status);

  if (!custom) {
    status = link_toplevel(nullptr, requirements, bytecode);
    if (status != 0) finish(status);
    finish(expunge(bytecode, output));
  }

  char expunged[] = "expnXXXX.byt";
  char prims[] = "primXXXX.c";
  tempname(expunged);
  tempname(prims);
  status = link_toplevel(prims, requirements, bytecode);
  if (status == 0) status = expunge(bytecode, expunged);
  finish(build_custom_runtime(status, output, prims, expunged));
}
