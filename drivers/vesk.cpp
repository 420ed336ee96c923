// vesk, the launcher of the interactive toplevel.
//
// Collects the toplevel's options, then hands over to veskrun running the
// toplevel bytecode of the library directory, or to a custom toplevel (built
// by veskmktop) named on the command line, which then takes the driver's
// place with the options collected before it.
#include "driver.h"

static arglist *opt;  // options for the toplevel, in order

int main(int argc, char **argv)
{
  driver_startup(&argc, &argv);
  if (lang != nullptr) opt = add2(opt, "-lang", lang);

  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (ends_options(a)) continue;
    if (options_ended || a[0] != '-') {
      // A custom toplevel: returns only when it cannot be started; then the
      // scan goes on.
      (void)execute(true, a, {arg("-stdlib"), arg(stdlib), args(opt)});
    } else if (is(a, "-g") || is(a, "-debug")) {
      opt = add(opt, "-g");
    } else if (is(a, "-I") || is(a, "-include") || is(a, "-O") || is(a, "-open")) {
      opt = add2(opt, a, option_value(argc, argv, &i));
    } else if (is(a, "-stdlib")) {
      stdlib = option_value(argc, argv, &i);
    } else {
      ignore_argument(a);
    }
  }
  return execute(true, veskrun, {arg(in_stdlib("vesktop")), arg("-stdlib"), arg(stdlib), args(opt)});
}
