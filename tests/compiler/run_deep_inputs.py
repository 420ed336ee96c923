#!/usr/bin/env python3
"""Compiles deeply nested programs with veskcomp, whole (typing, pattern
compilation, translation, emission): each nested just under the parser's
limit of 2000 levels must compile, and one just over it must be refused as
too deeply nested. Either way veskcomp ends with a status, never a signal:
in the sanitizer builds the passes need far more stack than 8 MB at these
depths.

usage: run_deep_inputs.py VESKCOMP STDLIB_SOURCES
"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_typing_cases import build_library  # noqa: E402

N = 1900  # levels, under the limit with room for the phrase around them
HALF = N // 2  # for constructs that count two levels each

# (what, source, refused): `refused` when the nesting passes the limit.
CASES = [
    ("a chain of additions", "let v = " + " + ".join(["1"] * 1990) + ";;\n", False),
    ("nested lets", "let v = " + "let x = 1 in " * N + "x;;\n", False),
    ("nested matches", "let v = " + "match 1 with 0 -> 0 | y -> " * N + "y;;\n", False),
    ("nested conditionals", "let v = " + "if true then 1 else " * N + "0;;\n", False),
    ("nested functions", "let v = " + "fun x -> " * HALF + "x;;\n", False),
    ("nested applications", "let f x = x;;\nlet v = " + "f (" * N + "1" + ")" * N + ";;\n",
     False),
    ("a long list literal (ten elements a level)",
     "let v = [" + "; ".join("(%d, [\"s\"])" % i for i in range(10 * N)) + "];;\n", False),
    ("a list literal past the limit", "let v = [" + "; ".join(["1"] * 21000) + "];;\n", True),
    ("a long sequence (ten expressions a level)",
     "let v () = " + "print_int 1; " * (10 * N) + "();;\n", False),
    ("a sequence past the limit", "let v () = " + "(); " * 21000 + "();;\n", True),
    ("nested tuples", "let v = " + "(1, " * HALF + "1" + ")" * HALF + ";;\n", False),
    ("nested patterns", "let f = function " + "(" * N + "x" + ")" * N + " -> x;;\n", False),
    ("parentheses past the limit", "let v = " + "(" * 2100 + "1" + ")" * 2100 + ";;\n", True),
]


def main():
    veskcomp, sources = (os.path.abspath(a) for a in sys.argv[1:3])
    work = tempfile.mkdtemp(prefix="deep-inputs-")
    try:
        libdir = os.path.join(work, "lib")
        os.mkdir(libdir)
        build_library(veskcomp, sources, libdir)
        failures = 0
        for what, source, refused in CASES:
            with open(os.path.join(work, "deep.ml"), "w") as f:
                f.write(source)
            r = subprocess.run([veskcomp, "-stdlib", libdir, "deep.ml"], cwd=work,
                               capture_output=True, text=True, timeout=60)
            if r.returncode < 0:
                problem = "killed by signal %d" % -r.returncode
            elif refused and (r.returncode != 2 or "too deeply nested" not in r.stderr):
                problem = "not refused as too deeply nested"
            elif not refused and (r.returncode != 0 or r.stderr):
                problem = "not compiled"
            else:
                continue
            failures += 1
            print("FAIL %s: %s (status %d)\n%s" % (what, problem, r.returncode, r.stderr[-2000:]))
        print("%d of %d deep inputs passed" % (len(CASES) - failures, len(CASES)))
        sys.exit(1 if failures else 0)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
