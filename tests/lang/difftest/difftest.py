#!/usr/bin/env python3
"""Differential testing of the compiler: random programs (generate.py) are
compiled, linked and run in three ways (normally, with the smallest minor
heap and the heap checker, and in the run-time's checked mode), and what
each printed on its standard output and error, and its exit status, must be
what the reference evaluator (program.py) says. On a difference it prints
the seed, the program and both results, and a reduced program that still
shows the difference.

usage: difftest.py VESKCOMP VESKLINK VESKRUN STDLIB_DIR [options]
  --seeds A:B       the seeds A to B-1 (default 1:201, the ctest's set)
  --jobs N          programs run at once (default 2)
  --modes LIST      some of normal,stress,checked (default all three)
  --no-reduce       report a difference without reducing it
  --show SEED       print the program of SEED and what the oracle says, and stop

A long run by hand, from the repository after `make debug`:
  tests/lang/difftest/difftest.py build/debug/compiler/veskcomp \\
      build/debug/linker/vesklink build/debug/runtime/veskrun build/debug/stdlib \\
      --seeds 1000:6000 --jobs 6
(a rebuild during the run replaces the tools under it: for a run of hours,
copy them elsewhere first). A program that the oracle gives up on (too many
steps, too much memory, a float that overflows) is counted as skipped.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate import generate, prelude  # noqa: E402
from program import OutOfBudget, run_program, show_program  # noqa: E402
from reduce import reduce  # noqa: E402

BUDGET = 200000   # evaluation steps: a few milliseconds of compiled run time
TIME_LIMIT = 20   # seconds for each step of a build or a run
MODES = {
    "normal": {},
    "stress": {"VESKRUNPARAM": "s=4096", "VESK_HEAP_CHECK": "1"},
    "checked": {"VESK_CHECKED": "1"},
}


class Tools:
    def __init__(self, veskcomp, vesklink, veskrun, stdlib):
        self.veskcomp, self.vesklink, self.veskrun, self.stdlib = veskcomp, vesklink, veskrun, stdlib


def build(tools, source, work):
    """Compiles and links source in work; None, else what went wrong."""
    with open(os.path.join(work, "gen.ml"), "w") as f:
        f.write(source)
    for command in ([tools.veskcomp, "-stdlib", tools.stdlib, "gen.ml"],
                    [tools.vesklink, "-stdlib", tools.stdlib, "-exec", "prog", "stdlib.zo", "gen.zo"]):
        try:
            r = subprocess.run(command, cwd=work, capture_output=True, timeout=TIME_LIMIT)
        except subprocess.TimeoutExpired:
            return "%s: still running after %d s" % (os.path.basename(command[0]), TIME_LIMIT)
        if r.returncode != 0:
            return "%s: status %d\n%s" % (os.path.basename(command[0]), r.returncode,
                                         r.stderr.decode(errors="replace")[-3000:])
    return None


def run(tools, work, mode):
    """(stdout, stderr, status) of the built program in one mode."""
    env = dict(os.environ)
    for k in ("VESKRUNPARAM", "VESK_HEAP_CHECK", "VESK_CHECKED"):
        env.pop(k, None)
    env.update(MODES[mode])
    try:
        r = subprocess.run([tools.veskrun, "prog"], cwd=work, capture_output=True, env=env,
                           timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        return "", "still running after %d s" % TIME_LIMIT, -1
    return r.stdout.decode("latin-1"), r.stderr.decode("latin-1"), r.returncode


def differences(tools, phrases, modes):
    """[(mode, expected, got)] for the modes where the program does not do
    what the oracle says; None when the oracle gives up on it."""
    try:
        expected = run_program(phrases, BUDGET)
    except OutOfBudget:
        return None
    with tempfile.TemporaryDirectory(prefix="difftest-") as work:
        failed = build(tools, show_program(phrases), work)
        if failed:
            return [("build", expected, ("", failed, -1))]
        out = []
        for mode in modes:
            got = run(tools, work, mode)
            if got != expected:
                out.append((mode, expected, got))
        return out


def describe(result):
    stdout, stderr, status = result
    return "status %d\n--- stdout\n%s--- stderr\n%s" % (status, stdout, stderr)


def check_seed(tools, seed, modes, reducing):
    """None when the program of seed passes, "skipped" when the oracle
    gives up on it, else a report."""
    phrases = generate(seed)
    found = differences(tools, phrases, modes)
    if found is None:
        return "skipped"
    if not found:
        return None
    mode, expected, got = found[0]
    report = ["seed %d: %s differs from the oracle (%s)" % (seed, mode, ", ".join(m for m, _, _ in found)),
              show_program(phrases), "=== expected", describe(expected), "=== got", describe(got)]
    if reducing and mode != "build":
        def still(p):
            # A candidate may use a name whose binding was dropped: the
            # oracle stops on it, the compiler refuses it.
            try:
                found = differences(tools, p, [mode])
            except (KeyError, TypeError, AttributeError, AssertionError):
                return False
            return bool(found) and found[0][0] != "build"
        small = reduce(phrases, len(prelude()), still)
        again = differences(tools, small, [mode]) or [(mode, expected, got)]
        report += ["=== reduced", show_program(small), "=== expected", describe(again[0][1]),
                   "=== got", describe(again[0][2])]
    return "\n".join(report)


def main():
    ap = argparse.ArgumentParser()
    for tool in ("veskcomp", "vesklink", "veskrun", "stdlib"):
        ap.add_argument(tool)
    ap.add_argument("--seeds", default="1:201")
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--modes", default=",".join(MODES))
    ap.add_argument("--no-reduce", action="store_true")
    ap.add_argument("--show", type=int)
    a = ap.parse_args()
    # The oracle recurses as deep as the program does, a few frames a call.
    sys.setrecursionlimit(100000)
    threading.stack_size(256 << 20)
    if a.show is not None:
        phrases = generate(a.show)
        sys.stdout.write(show_program(phrases) + "=== oracle\n")
        try:
            sys.stdout.write(describe(run_program(phrases, BUDGET)))
        except OutOfBudget:
            print("(over the step budget: skipped)")
        return 0
    tools = Tools(*(os.path.abspath(getattr(a, t)) for t in ("veskcomp", "vesklink", "veskrun", "stdlib")))
    first, last = (int(x) for x in a.seeds.split(":"))
    modes = a.modes.split(",")
    failures = skipped = 0
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        reports = pool.map(lambda s: check_seed(tools, s, modes, not a.no_reduce), range(first, last))
        for report in reports:
            if report == "skipped":
                skipped += 1
            elif report:
                failures += 1
                print(report, flush=True)
    print("%d of %d programs differ from the oracle (%d skipped as too long)"
          % (failures, last - first, skipped))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
