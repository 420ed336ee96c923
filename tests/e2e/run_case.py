#!/usr/bin/env python3
"""Runs one end-to-end case: assembles NAME.vs with veskasm, runs it with
veskrun and compares what it did with the files beside it (tests/case_files.py
lists them), and:

  NAME.signal   keyboard-break case (optional): its first line is a text;
                once the program has written it on standard output, the
                runner sends SIGINT to the program. Standard input is then
                a pipe that stays open (and empty) until the program ends,
                so that a read from it blocks.

--param sets VESKRUNPARAM for cases that do not set it themselves (a case
that sets it usually checks the collector's messages, which depend on it).
--heap-check runs the heap checker after every collection. --checked runs
the program in the checked mode (VESK_CHECKED=1), which must not change
what a well-formed program does."""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from case_files import arguments, check, environment, read  # noqa: E402


def run_with_break(command, env, cwd, marker):
    """Runs command, sends SIGINT once marker has appeared on its standard
    output, and returns (status, stdout, stderr). SIGINT has its default
    action in the child whatever the runner's own setting is, so that a
    program that does not catch the break is ended by it."""
    proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=env, cwd=cwd,
                            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
    err = []
    reader = threading.Thread(target=lambda: err.append(proc.stderr.read()))
    reader.start()
    watchdog = threading.Timer(120, proc.kill)  # a break that never arrives
    watchdog.start()
    out = b""
    sent = False
    while True:
        chunk = os.read(proc.stdout.fileno(), 4096)
        if not chunk:
            break
        out += chunk
        if not sent and marker in out:
            proc.send_signal(signal.SIGINT)
            sent = True
    status = proc.wait()
    watchdog.cancel()
    proc.stdin.close()
    reader.join()
    if not sent:
        sys.stderr.write("the program never wrote the text that triggers the break\n")
    return status, out, err[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--veskasm", required=True)
    ap.add_argument("--veskrun", required=True)
    ap.add_argument("--param", default="")
    ap.add_argument("--heap-check", action="store_true")
    ap.add_argument("--checked", action="store_true")
    ap.add_argument("case")
    a = ap.parse_args()
    base = a.case[:-3] if a.case.endswith(".vs") else a.case
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "prog")
        asm = subprocess.run([a.veskasm, "-o", exe, base + ".vs"], capture_output=True)
        if asm.returncode != 0:
            sys.stderr.write("veskasm failed:\n" + asm.stderr.decode(errors="replace"))
            return 1
        env = environment(base, a.param, a.heap_check, a.checked)
        args = arguments(base)
        command = [a.veskrun, exe] + args
        marker = read(base + ".signal", None)
        if marker is not None:
            status, stdout, stderr = run_with_break(command, env, tmp, marker.splitlines()[0])
        else:
            run = subprocess.run(command, input=read(base + ".stdin"),
                                 capture_output=True, env=env, cwd=tmp, timeout=600)
            status, stdout, stderr = run.returncode, run.stdout, run.stderr
    return check(base, status, stdout, stderr)


if __name__ == "__main__":
    sys.exit(main())
