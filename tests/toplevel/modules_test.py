#!/usr/bin/env python3
"""A user's module in a toplevel, from the build's library directory with
only VESKLIB set: the standard toplevel loads its object with #load; with
veskmktop, the module compiled by veskc becomes part of a custom toplevel,
which knows it by its qualified names and, after #open, by its own; with
-custom, the toplevel's run-time carries the module's C primitive, which
phrases can call (the module that uses it is not part of the plain toplevel); a
module linked but not named to expunge stays out of the phrases' reach.

Usage: modules_test.py DRIVERS_DIR VESKRUN VESKLIB [--ccopt OPTION]... [--no-custom]
(--ccopt goes to the C link of -custom: a sanitizer build's archive needs
its flags; --no-custom skips that part where gcc cannot link the archive.)"""
import os
import shutil
import subprocess
import sys
import tempfile

GEOM = b"let area r = 3 * r * r;;\n"
# An interface of types only: a toplevel knows it without linking anything.
SHAPES = b"type shape = Circle of int | Square of int;;\n"
SECRET = b"let hidden = 42;;\n"
TRIPLES = b"""external triple : int -> int = "triple";;
let triple_area r = triple (geom__area r);;
"""
TRIPLE = b"""#include <vesk/values.h>
value triple(value n) { return Val_int(3 * Int_val(n)); }
"""


def main():
    drivers, veskrun, vesklib = sys.argv[1:4]
    rest = sys.argv[4:]
    custom = "--no-custom" not in rest and shutil.which("gcc") is not None
    ccopts = []
    for i, a in enumerate(rest):
        if a == "--ccopt":
            ccopts += ["-ccopt", rest[i + 1]]
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        env = {"VESKLIB": vesklib, "TMPDIR": tmp, "HOME": tmp,
               "PATH": os.pathsep.join([drivers, os.path.dirname(veskrun), "/usr/bin", "/bin"])}
        # A sanitizer build's settings (the test's environment turns the
        # leak report off) are the build's, not the user's.
        env.update({k: v for k, v in os.environ.items() if k.endswith("SAN_OPTIONS")})
        work = os.path.join(tmp, "work")
        os.mkdir(work)

        def run(args, stdin=b""):
            return subprocess.run(args, input=stdin, capture_output=True, env=env, cwd=work,
                                  timeout=120)

        def must(args):
            proc = run(args)
            if proc.returncode != 0:
                problems.append(f"{' '.join(args)}: status {proc.returncode}\n"
                                + (proc.stdout + proc.stderr).decode(errors="replace"))
            return proc.returncode == 0

        def session(args, phrases, expected):
            proc = run(args, phrases)
            if proc.stdout != expected or proc.stderr or proc.returncode != 0:
                problems.append(f"{' '.join(args)}: status {proc.returncode}\n--- expected\n"
                                + expected.decode() + "--- got\n"
                                + (proc.stdout + proc.stderr).decode(errors="replace"))

        with open(os.path.join(work, "geom.ml"), "wb") as f:
            f.write(GEOM)
        with open(os.path.join(work, "shapes.mli"), "wb") as f:
            f.write(SHAPES)
        with open(os.path.join(work, "secret.ml"), "wb") as f:
            f.write(SECRET)
        with open(os.path.join(work, "triples.ml"), "wb") as f:
            f.write(TRIPLES)
        with open(os.path.join(work, "triple.c"), "wb") as f:
            f.write(TRIPLE)
        if must(["veskc", "-c", "geom.ml"]):
            session(["vesk"], b'#load "geom.zo";;\ngeom__area 2;;\n#open "geom";;\narea 1;;\n',
                    b"- : int = 12\n- : int = 3\n")
        if must(["veskc", "-c", "shapes.mli"]) and must(
                ["veskmktop", "-o", "mytop", "geom.zo", "shapes.zi"]):
            phrases = (b'geom__area 2;;\n#open "geom";;\narea 3;;\nlist__rev [1; 2];;\n'
                       b'#open "shapes";;\n[Circle 1; Square (area 1)];;\n')
            expected = (b"- : int = 12\n- : int = 27\n- : int list = [2; 1]\n"
                        b"- : shape list = [Circle 1; Square 3]\n")
            session(["vesk", "./mytop"], phrases, expected)
            session(["./mytop"], b"geom__area 1;;\n", b"- : int = 3\n")
        # The steps of veskmktop by hand, with a module linked but not
        # named to expunge: its code ran, but phrases cannot name it.
        tools = os.path.join(vesklib, "bin")
        req = os.path.join(work, "top.req")
        with open(req, "wb") as f:
            proc = run([os.path.join(tools, "provide"), "-stdlib", vesklib, "list", "geom"])
            f.write(proc.stdout)
        if (proc.returncode == 0 and must(["veskc", "-c", "secret.ml"])
                and must([os.path.join(tools, "vesklink"), "-stdlib", vesklib, "-require", req,
                          "-exec", "top.byt", "stdlib.zo", "geom.zo", "secret.zo", "toplib.zo"])
                and must([os.path.join(tools, "expunge"), "top.byt", "htop", "list", "geom"])):
            session(["vesk", "./htop"], b"geom__area 1;;\nsecret__hidden;;\nlist__rev [3];;\n",
                    b"- : int = 3\n"
                    b"(input):2:1: error: module secret is not part of this toplevel\n"
                    b"  secret__hidden;;\n  ^^^^^^^^^^^^^^\n"
                    b"- : int list = [3]\n")
        if custom and must(["veskc", "-c", "triples.ml"]) and must(
                ["veskmktop", "-custom", "-o", "ctop"] + ccopts
                + ["geom.zo", "triples.zo", "triple.c"]):
            session(["./ctop"], b"triples__triple 5;;\ntriples__triple_area 1;;\n",
                    b"- : int = 15\n- : int = 9\n")
        left = [n for n in os.listdir(tmp) if n != "work"]
        if left:
            problems.append(f"files left in TMPDIR: {left}")
    if problems:
        print("\n\n".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
