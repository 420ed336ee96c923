#!/usr/bin/env python3
"""Separate compilation: modules compiled apart, some compiled again after a
change, then linked. A unit compiled against an interface that has changed
since must be refused by the linker (it would read the module's globals as
values of the old types); one whose interface is the same, byte for byte,
must still link, whatever changed in the implementation behind it. What an interface
declares is defined for the other modules, also by an `external`.

Each scenario is a list of steps run in one fresh folder:
  ("write", FILE, TEXT)
  ("compile", [FILES])                       veskcomp must succeed
  ("link", [OBJECTS], STDOUT)                links, runs, prints STDOUT
  ("refused", [OBJECTS], MESSAGE)            vesklink fails with status 2
                                             and MESSAGE on standard error

usage: run_separate.py VESKCOMP VESKLINK VESKRUN STDLIB_DIR
"""
import os
import subprocess
import sys
import tempfile

USE = "print_int (lib__v + 1); print_newline ();;\n"
STALE_USE = ("vesklink: use.zo: module use was compiled against another interface of module "
             "lib than the one lib.zo was compiled with: compile it again\n")

SCENARIOS = {
    "a module without interface file changes the type of a value": [
        ("write", "lib.ml", "let v = 41;;\n"),
        ("write", "use.ml", USE),
        ("compile", ["lib.ml", "use.ml"]),
        ("link", ["lib.zo", "use.zo"], "42\n"),
        ("write", "lib.ml", 'let v = "fortyone";;\n'),
        ("compile", ["lib.ml"]),
        ("refused", ["lib.zo", "use.zo"], STALE_USE),
        # The same source compiled again gives the same interface.
        ("write", "lib.ml", "let v = 41;;\n"),
        ("compile", ["lib.ml"]),
        ("link", ["lib.zo", "use.zo"], "42\n"),
    ],
    "a module with an interface file changes behind it, then the interface changes": [
        ("write", "lib.mli", "value v : int;;\n"),
        ("write", "lib.ml", "let v = 41;;\n"),
        ("write", "use.ml", USE),
        ("compile", ["lib.mli", "lib.ml", "use.ml"]),
        ("link", ["lib.zo", "use.zo"], "42\n"),
        ("write", "lib.ml", "let helper x = x + 1;;\nlet v = helper 99;;\n"),
        ("compile", ["lib.ml"]),
        ("link", ["lib.zo", "use.zo"], "101\n"),
        ("write", "lib.mli", "value first : int;;\nvalue v : int;;\n"),
        ("write", "lib.ml", "let first = 0;;\nlet v = 7;;\n"),
        ("compile", ["lib.mli", "lib.ml"]),
        ("refused", ["lib.zo", "use.zo"], STALE_USE),
        ("compile", ["use.ml"]),
        ("link", ["lib.zo", "use.zo"], "8\n"),
    ],
    "an interface value defined by an external": [
        ("write", "n.mli", "value len : string -> int;;\n"),
        ("write", "n.ml", 'external len : string -> int = "%string_length";;\n'),
        ("write", "use.ml", 'print_int (n__len "abcd"); print_newline ();;\n'),
        ("compile", ["n.mli", "n.ml", "use.ml"]),
        ("link", ["n.zo", "use.zo"], "4\n"),
    ],
    "a unit compiled against a module two steps away": [
        ("write", "lib.ml", "let v = 41;;\n"),
        ("write", "mid.ml", "let w = lib__v * 2;;\n"),
        ("write", "use.ml", "print_int mid__w; print_newline ();;\n"),
        ("compile", ["lib.ml", "mid.ml", "use.ml"]),
        ("link", ["lib.zo", "mid.zo", "use.zo"], "82\n"),
        ("write", "mid.ml", "let w = 1.5;;\n"),
        ("compile", ["mid.ml"]),
        ("refused", ["lib.zo", "mid.zo", "use.zo"],
         "vesklink: use.zo: module use was compiled against another interface of module mid "
         "than the one mid.zo was compiled with: compile it again\n"),
    ],
}


def run_scenario(tools, steps, work):
    """None when every step did what it should, else what went wrong."""
    veskcomp, vesklink, veskrun, stdlib = tools
    for number, step in enumerate(steps, 1):
        kind = step[0]
        where = "step %d (%s %s)" % (number, kind, step[1])
        if kind == "write":
            with open(os.path.join(work, step[1]), "w") as f:
                f.write(step[2])
            continue
        if kind == "compile":
            r = subprocess.run([veskcomp, "-stdlib", stdlib] + step[1], cwd=work,
                               capture_output=True, text=True, timeout=60)
            if r.returncode != 0:
                return "%s: status %d\n%s" % (where, r.returncode, r.stderr)
            continue
        link = subprocess.run([vesklink, "-stdlib", stdlib, "-exec", "prog", "stdlib.zo"] + step[1],
                              cwd=work, capture_output=True, text=True, timeout=60)
        if kind == "refused":
            if link.returncode != 2 or link.stderr != step[2]:
                return "%s: status %d, expected 2; stderr:\n%s" % (where, link.returncode,
                                                                  link.stderr)
            continue
        if link.returncode != 0:
            return "%s: link status %d\n%s" % (where, link.returncode, link.stderr)
        run = subprocess.run([veskrun, "prog"], cwd=work, capture_output=True, text=True,
                             timeout=60)
        if run.returncode != 0 or run.stdout != step[2]:
            return "%s: status %d, output %r, expected %r\n%s" % (
                where, run.returncode, run.stdout, step[2], run.stderr)
    return None


def main():
    tools = [os.path.abspath(a) for a in sys.argv[1:5]]
    failures = 0
    for what, steps in SCENARIOS.items():
        with tempfile.TemporaryDirectory(prefix="separate-") as work:
            problem = run_scenario(tools, steps, work)
        if problem:
            failures += 1
            print("FAIL %s: %s" % (what, problem))
    print("%d of %d scenarios passed" % (len(SCENARIOS) - failures, len(SCENARIOS)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
