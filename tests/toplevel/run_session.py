#!/usr/bin/env python3
"""Runs one scripted toplevel session: NAME.in is the standard input of
`vesk` (the launcher, which starts $VESKLIB/vesktop), run in the case's
folder (so that #use finds its files), and its standard output must be
NAME.out exactly, its standard error empty, its status 0. NAME.args, when
present, holds options for vesk, one a line. The toplevel's temporary files
go to a fresh TMPDIR, which must be empty again at the end.

Usage: run_session.py VESK VESKRUN VESKLIB NAME.in"""
import os
import subprocess
import sys
import tempfile


def main():
    vesk, veskrun, vesklib, case = sys.argv[1:5]
    try:
        options = open(case[:-3] + ".args").read().split("\n")[:-1]
    except FileNotFoundError:
        options = []
    expected = open(case[:-3] + ".out", "rb").read()
    with tempfile.TemporaryDirectory() as tmp, open(case, "rb") as stdin:
        env = dict(os.environ, VESKLIB=vesklib, TMPDIR=tmp,
                   PATH=os.path.dirname(veskrun) + os.pathsep + os.environ.get("PATH", ""))
        run = subprocess.run([vesk] + options, stdin=stdin, capture_output=True, env=env,
                             cwd=os.path.dirname(os.path.abspath(case)), timeout=60)
        left = os.listdir(tmp)
    problems = []
    if run.returncode != 0:
        problems.append(f"status {run.returncode}, expected 0")
    if run.stdout != expected:
        problems.append("standard output differs:\n--- expected\n" + expected.decode(errors="replace")
                        + "--- got\n" + run.stdout.decode(errors="replace"))
    if run.stderr:
        problems.append("standard error is not empty:\n" + run.stderr.decode(errors="replace"))
    if left:
        problems.append(f"files left in TMPDIR: {left}")
    if problems:
        print("\n".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
