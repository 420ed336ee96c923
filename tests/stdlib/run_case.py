#!/usr/bin/env python3
"""Runs one library case: NAME.ml is compiled with veskcomp against the
library, linked with vesklink and run with veskrun in a fresh folder, and
what it did is compared with the files beside it (tests/case_files.py lists
them), and:

  NAME.grammars  grammars the program uses (optional): lines "PATH MODULE",
                 PATH relative to the case's folder; each is turned into the
                 parser module MODULE by veskyacc and compiled before NAME.ml

--program PATH compiles PATH (with its own module name) in place of
NAME.ml, for a program that lives elsewhere, such as an example.

--param sets VESKRUNPARAM; --heap-check runs the heap checker after every
collection. The program finds veskrun's path in the variable VESKRUN, to run
itself (as "prog") with other arguments."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from case_files import arguments, check, environment, read  # noqa: E402


def step(command, cwd, what):
    """Runs a build step; None when it succeeded, else its report."""
    run = subprocess.run(command, cwd=cwd, capture_output=True)
    if run.returncode == 0:
        return None
    return f"{what} failed (status {run.returncode}):\n" + (run.stdout + run.stderr).decode(errors="replace")


def build(a, base, tmp):
    """Compiles and links the case in tmp; None on success, else a report."""
    folder = os.path.dirname(os.path.abspath(base))
    sources, objects = [], []
    for line in read(base + ".grammars").decode().splitlines():
        if not line.strip():
            continue
        path, module = line.split()
        shutil.copy(os.path.join(folder, path), os.path.join(tmp, module + ".mly"))
        failed = step([a.veskyacc, module + ".mly"], tmp, "veskyacc " + path)
        if failed:
            return failed
        sources += [module + ".mli", module + ".ml"]
        objects.append(module + ".zo")
    program = a.program or base + ".ml"
    module = os.path.basename(program)[:-3]
    shutil.copy(program, os.path.join(tmp, module + ".ml"))
    sources.append(module + ".ml")
    objects.append(module + ".zo")
    failed = step([a.veskcomp, "-stdlib", a.stdlib] + sources, tmp, "veskcomp")
    if failed:
        return failed
    return step([a.vesklink, "-stdlib", a.stdlib, "-exec", "prog", "stdlib.zo"] + objects, tmp,
                "vesklink")


def main():
    ap = argparse.ArgumentParser()
    for tool in ("veskyacc", "veskcomp", "vesklink", "veskrun", "stdlib"):
        ap.add_argument("--" + tool, required=True)
    ap.add_argument("--program")
    ap.add_argument("--param", default="")
    ap.add_argument("--heap-check", action="store_true")
    ap.add_argument("case")
    a = ap.parse_args()
    base = a.case[:-3] if a.case.endswith(".ml") else a.case
    with tempfile.TemporaryDirectory() as tmp:
        failed = build(a, base, tmp)
        if failed:
            sys.stderr.write(failed)
            return 1
        env = environment(base, a.param, a.heap_check)
        env["VESKRUN"] = os.path.abspath(a.veskrun)
        args = arguments(base)
        run = subprocess.run([a.veskrun, "prog"] + args, input=read(base + ".stdin"),
                             capture_output=True, env=env, cwd=tmp, timeout=120)
    return check(base, run.returncode, run.stdout, run.stderr)


if __name__ == "__main__":
    sys.exit(main())
