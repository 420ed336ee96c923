#!/usr/bin/env python3
"""Runs one end-to-end case: assembles NAME.vs with veskasm, runs it with
veskrun and compares what it did with the files beside it:

  NAME.stdout   expected standard output (absent: empty)
  NAME.stderr   expected standard error (absent: empty)
  NAME.status   expected exit status (absent: 0)
  NAME.args     arguments for the program, one per line (optional)
  NAME.env      VAR=VALUE lines added to the environment (optional)
  NAME.stdin    standard input (optional; absent: empty)

--param sets VESKRUNPARAM for cases that do not set it themselves (a case
that sets it usually checks the collector's messages, which depend on it).
--heap-check runs the heap checker after every collection."""
import argparse
import os
import subprocess
import sys
import tempfile


def read(path, default=b""):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return default


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--veskasm", required=True)
    ap.add_argument("--veskrun", required=True)
    ap.add_argument("--param", default="")
    ap.add_argument("--heap-check", action="store_true")
    ap.add_argument("case")
    a = ap.parse_args()
    base = a.case[:-3] if a.case.endswith(".vs") else a.case
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "prog")
        asm = subprocess.run([a.veskasm, "-o", exe, base + ".vs"], capture_output=True)
        if asm.returncode != 0:
            sys.stderr.write("veskasm failed:\n" + asm.stderr.decode(errors="replace"))
            return 1
        env = dict(os.environ)
        own = {}
        for line in read(base + ".env").decode().splitlines():
            if "=" in line:
                k, v = line.split("=", 1)
                own[k] = v
        env.update(own)
        if a.param and "VESKRUNPARAM" not in own:
            env["VESKRUNPARAM"] = a.param
        if a.heap_check:
            env["VESK_HEAP_CHECK"] = "1"
        args = [l for l in read(base + ".args").decode().splitlines() if l]
        run = subprocess.run([a.veskrun, exe] + args, input=read(base + ".stdin"),
                             capture_output=True, env=env, cwd=tmp, timeout=600)
    want_status = int(read(base + ".status", b"0").strip() or 0)
    failures = []
    if run.returncode != want_status:
        failures.append(f"status {run.returncode}, expected {want_status}")
    if run.stdout != read(base + ".stdout"):
        failures.append("stdout differs:\n--- got\n" + run.stdout.decode(errors="replace")
                        + "--- expected\n" + read(base + ".stdout").decode(errors="replace"))
    if run.stderr != read(base + ".stderr"):
        failures.append("stderr differs:\n--- got\n" + run.stderr.decode(errors="replace")
                        + "--- expected\n" + read(base + ".stderr").decode(errors="replace"))
    for f in failures:
        sys.stderr.write(f + "\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
