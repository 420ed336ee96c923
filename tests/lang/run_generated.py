#!/usr/bin/env python3
"""Programs too large to keep as files, generated here: compiled, linked and
run, each within a time limit, so that a pass that grows with the product of
a match's alternatives or recurses down a long chain shows as a failure
rather than a hang or a crash. A case whose `output` is None must be refused
by the compiler with `refusal` in its message (status 2), quickly too.

usage: run_generated.py VESKCOMP VESKLINK VESKRUN STDLIB_DIR
"""
import os
import random
import subprocess
import sys
import tempfile

TIME_LIMIT = 30  # seconds for each step; a case takes about one


def or_columns(n):
    """A tuple of n or-patterns: a decision tree that copied its subtrees
    would have 2^n leaves."""
    alts = ", ".join(["(A|B)"] * n)
    args = ", ".join("AB"[i % 2] for i in range(n))
    with_c = ", ".join(["A"] * (n - 1) + ["C"])
    return ("type t = A | B | C;;\n"
            "let f = function (%s) -> 1 | _ -> 0;;\n"
            "print_int (f (%s)); print_int (f (%s)); print_newline ();;\n" % (alts, args, with_c))


def or_rows(n):
    """Rows of or-patterns whose columns meet again after every switch."""
    rows = "\n".join("  | (%s) -> %d" % (", ".join("(A|B)" if j != i else "C" for j in range(n)), i)
                     for i in range(n))
    probe = ", ".join("C" if j == n - 1 else "B" for j in range(n))
    return ("type t = A | B | C;;\nlet f = function\n%s\n  | _ -> -1;;\n"
            "print_int (f (%s)); print_newline ();;\n" % (rows, probe))


def random_matrix(columns, rows, seed):
    """Unrelated columns: no sharing helps, the tree would grow without end."""
    rnd = random.Random(seed)

    def pattern():
        r = rnd.random()
        return "_" if r < 0.5 else rnd.choice("ABC") if r < 0.7 else "(%s)" % "|".join(
            rnd.sample("ABC", 2))
    cases = "\n".join("  | (%s) -> %d" % (", ".join(pattern() for _ in range(columns)), i)
                      for i in range(rows))
    return "type t = A | B | C;;\nlet f = function\n%s\n  | _ -> -1;;\n" % cases


def long_list(n):
    return ("let l = [%s];;\n" % "; ".join(str(i) for i in range(n)) +
            "let rec sum acc = function [] -> acc | x :: r -> sum (acc + x) r;;\n"
            "print_int (sum 0 l); print_newline ();;\n")


def long_sequence(n):
    body = "".join("r := !r + %d; " % (i % 7) for i in range(n))
    return ("let r = ref 0;;\nlet f () = %s!r;;\n" % body +
            "print_int (f ()); print_newline ();;\n")


def long_vector(n):
    return ("let v = [|%s|];;\n" % "; ".join('"s%d"' % i for i in range(n)) +
            "print_int (vect_length v); print_string v.(0); print_string v.(%d);"
            " print_newline ();;\n" % (n - 1))


# (what, source, output, refusal)
CASES = [
    ("24 or-pattern columns", or_columns(24), "10\n", None),
    ("rows of or-patterns", or_rows(16), "15\n", None),
    ("a random matrix of 20 columns and 40 rows", random_matrix(20, 40, 1), None,
     "this match is too complex to compile"),
    ("a list literal of 19,000 elements", long_list(19000), "%d\n" % sum(range(19000)), None),
    ("a function of 8,000 statements", long_sequence(8000),
     "%d\n" % sum(i % 7 for i in range(8000)), None),
    ("a vector literal of 40,000 elements", long_vector(40000), "40000s0s39999\n", None),
]


def run_case(tools, source, output, refusal, work):
    """None when the case did what it should, else what went wrong."""
    veskcomp, vesklink, veskrun, stdlib = tools
    with open(os.path.join(work, "gen.ml"), "w") as f:
        f.write(source)
    steps = [[veskcomp, "-stdlib", stdlib, "gen.ml"]]
    if output is not None:
        steps += [[vesklink, "-stdlib", stdlib, "-exec", "prog", "stdlib.zo", "gen.zo"],
                  [veskrun, "prog"]]
    for command in steps:
        try:
            r = subprocess.run(command, cwd=work, capture_output=True, text=True,
                               timeout=TIME_LIMIT)
        except subprocess.TimeoutExpired:
            return "%s: still running after %d s" % (os.path.basename(command[0]), TIME_LIMIT)
        if refusal is not None:
            if r.returncode != 2 or refusal not in r.stderr:
                return "not refused (status %d)\n%s" % (r.returncode, r.stderr[-2000:])
            return None
        if r.returncode != 0:
            return "%s: status %d\n%s" % (os.path.basename(command[0]), r.returncode,
                                         r.stderr[-2000:])
    if r.stdout != output:
        return "printed %r, expected %r" % (r.stdout[:200], output)
    return None


def main():
    tools = [os.path.abspath(a) for a in sys.argv[1:5]]
    failures = 0
    for what, source, output, refusal in CASES:
        with tempfile.TemporaryDirectory(prefix="generated-") as work:
            problem = run_case(tools, source, output, refusal, work)
        if problem:
            failures += 1
            print("FAIL %s: %s" % (what, problem))
    print("%d of %d generated programs passed" % (len(CASES) - failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
