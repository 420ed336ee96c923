#!/usr/bin/env python3
"""Builds a custom run-time as docs/c-primitives.md tells: the library
directory's prims.c template with two primitives added (the document's
my_add3 and my_pair), compiled with gcc against the headers and libvesk.a,
then runs a program that calls them by number (125 and 126) and ends with
the status my_add3 4 + the first field of my_pair 1 2, that is 7 + 1.

    custom_runtime.py TEMPLATE INCLUDE_DIR LIBVESK VESKASM"""
import os
import subprocess
import sys
import tempfile

PRIMITIVES = r'''
#include "vesk/memory.h"
#include "vesk/fail.h"

value my_add3(value n)
{
  if (Int_val(n) < 0) invalid_argument("my_add3");
  return Val_int(Int_val(n) + 3);
}

value my_pair(value a, value b)
{
  value p;
  Begin_roots2(a, b);
  p = alloc_tuple(2);
  Field(p, 0) = a;
  Field(p, 1) = b;
  End_roots();
  return p;
}
'''

PROGRAM = '''
    CONST_INT 2
    PUSH
    CONST_INT 1
    PRIM_CALL_2 126      ; my_pair 1 2
    GET_FIELD_0
    PUSH
    CONST_INT 4
    PRIM_CALL_1 125      ; my_add3 4
    ADD_INT
    PRIM sys_exit
'''


def main():
    template, include, libvesk, veskasm = sys.argv[1:5]
    with open(template) as f:
        table = f.read()
    table = table.replace("/* your primitives, in number order: (c_primitive)my_add3, */",
                          "(c_primitive)my_add3, (c_primitive)my_pair,")
    table = table.replace('/* their names, in the same order: "my_add3", */', '"my_add3", "my_pair",')
    table = table.replace('#include "vesk/prims.h"\n',
                          '#include "vesk/prims.h"\nvalue my_add3(value n);\nvalue my_pair(value a, value b);\n')
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in (("prims.c", table), ("myprims.c", PRIMITIVES), ("prog.vs", PROGRAM)):
            with open(os.path.join(tmp, name), "w") as f:
                f.write(text)
        run = os.path.join(tmp, "myrun")
        subprocess.run(["gcc", "-I" + include, "-o", run, os.path.join(tmp, "prims.c"),
                        os.path.join(tmp, "myprims.c"), libvesk, "-lmimalloc", "-lm"], check=True)
        prog = os.path.join(tmp, "prog")
        subprocess.run([veskasm, "-o", prog, os.path.join(tmp, "prog.vs")], check=True)
        status = subprocess.run([run, prog]).returncode
    if status != 8:
        print(f"the program ended with status {status}, expected 8")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
