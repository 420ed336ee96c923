// veskc, the batch compiler driver.
//
// Sorts its arguments into sources, object files, C files and options, runs
// the compiler (bytecode veskcomp on veskrun) on all the sources at once,
// then the linker (vesklink) on the object files. With "-custom" the linked
// bytecode is appended to a run-time of its own, built by the C compiler from
// the run-time's archive, the program's primitive table (written by the
// linker) and the user's C code.
#include "driver.h"

#include <cstdio>

static const char *const version = "0.71";

static arglist *compfiles;  // sources and interfaces, for one compiler run
static arglist *linkfiles;  // what the linker takes after the library
static arglist *includes;   // "-I" and directory pairs
static arglist *compopt;    // options for the compiler
static arglist *linkopt;    // options for the linker
static const char *linkout = "veskout";
static bool linkalso = true;  // false with "-c"
static bool custom = false;

// Prints this driver's version, then asks the run-time, the compiler and the
// linker for theirs; their statuses do not matter.
static void print_versions()
{
  printf("The Vesk system for MSDOS/Windows, version %s\n", version);
  printf("  (standard library from %s)\n", stdlib);
  (void)execute(false, veskrun, {arg("-V")});
  (void)execute(false, veskrun, {arg(in_stdlib("veskcomp")), arg("-version")});
  (void)execute(false, veskrun, {arg(in_stdlib("vesklink")), arg("-version")});
}

static void scan_arguments(int argc, char **argv)
{
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (ends_options(a)) continue;
    if (suffix(a, ".ml")) {
      compfiles = add(compfiles, a);
      linkfiles = add(linkfiles, a);
    } else if (suffix(a, ".mli")) {
      compfiles = add(compfiles, a);
    } else if (suffix(a, ".zo")) {
      linkfiles = add(linkfiles, a);
    } else if (c_argument(argc, argv, &i)) {
      // a C compiler row
    } else if (options_ended) {
      ignore_argument(a);
    } else if (is(a, "-c")) {
      linkalso = false;
    } else if (is(a, "-I") || is(a, "-include")) {
      includes = add2(includes, "-I", option_value(argc, argv, &i));
    } else if (is(a, "-O") || is(a, "-open")) {
      compopt = add2(compopt, "-O", option_value(argc, argv, &i));
    } else if (is(a, "-i")) {
      compopt = add(compopt, "-i");
    } else if (is(a, "-g") || is(a, "-debug")) {
      compopt = add(compopt, "-g");
      linkopt = add(linkopt, "-g");
    } else if (is(a, "-o") || is(a, "-exec")) {
      linkout = option_value(argc, argv, &i);
    } else if (is(a, "-W")) {
      compopt = add(compopt, "-W");
    } else if (is(a, "-stdlib")) {
      stdlib = option_value(argc, argv, &i);
    } else if (is(a, "-v") || is(a, "-version")) {
      print_versions();
    } else if (is(a, "-custom")) {
      custom = true;
    } else {
      ignore_argument(a);
    }
  }
}

// Links with the run-time's own primitives: the linker takes our place, and
// execute returns only when it cannot be started.
static void link_bytecode()
{
  finish(execute(true, veskrun,
                 {arg(in_stdlib("vesklink")), arg("-stdlib"), arg(stdlib), args(includes),
                  args(linkopt), arg("-exec"), arg(linkout), arg(in_stdlib("stdlib.zo")),
                  args(linkfiles)}));
}

static void link_custom()
{
  char bytecode[] = "veskXXXX.byt";
  char prims[] = "primXXXX.c";
  tempname(bytecode);
  tempname(prims);
  int status = execute(false, veskrun,
                       {arg(in_stdlib("vesklink")), arg("-stdlib"), arg(stdlib), arg("-custom"),
                        arg(prims), args(includes), args(linkopt), arg("-exec"), arg(bytecode),
                        arg(in_stdlib("stdlib.zo")), args(linkfiles)});
  finish(build_custom_runtime(status, linkout, prims, bytecode));
}

int main(int argc, char **argv)
{
  driver_startup(&argc, &argv);
  if (lang != nullptr) {
    compopt = add2(compopt, "-lang", lang);
    linkopt = add2(linkopt, "-lang", lang);
  }
  scan_arguments(argc, argv);

  if (compfiles != nullptr) {
    int status = execute(false, veskrun,
                         {arg(in_stdlib("veskcomp")), arg("-stdlib"), arg(stdlib),
                          args(includes), args(compopt), args(compfiles)});
    if (status != 0) finish(status);
  }
  if (!linkalso || linkfiles == nullptr) finish(0);
  if (custom)
    link_custom();
  else
    link_bytecode();
}
