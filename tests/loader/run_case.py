#!/usr/bin/env python3
"""Runs one start-up case of veskrun and compares what it did with the case.

Usage: run_case.py --veskrun VESKRUN CASES.json NAME

CASES.json holds a list of cases; each is an object with:
  name     the case's name (the test is loader/FILE/NAME)
  files    files to create in a fresh directory, the run's current directory:
           {path: form}, where form is one of
             {"text": T}        the bytes of T
             {"dir": true}      an empty directory
             {"bytecode": B}    a bytecode executable: B's "prefix", "code",
                                "data", "section3" and "section4" (texts,
                                default empty) in that order, then the trailer
                                of their sizes, which "sizes" ({"code": n, ...})
                                may override, and "magic" (default "VK07");
                                "prefix": "$VESKRUN" puts a copy of the
                                run-time first, as in a stand-alone program
           and "executable": true makes the file executable.
  args     the arguments after argument 0
  argv0    argument 0 (default: the path of veskrun)
  run      a created file to run in place of veskrun (a stand-alone program)
  env      variables to set, null to unset; PATH and VESKRUNPARAM are unset
           unless the case sets them
  status   the expected exit status (default 0)
  stdout, stderr   the exact expected texts (default empty)
Texts are read as Latin-1, one character per byte. In args, argv0, env, run,
stdout and stderr, $DIR stands for the run's directory and $VESKRUN for the
path of veskrun. A crash is never an expected result: it shows as a status
that no case expects."""
import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile

SECTIONS = ("code", "data", "section3", "section4")


def latin1(text):
    return text.encode("latin-1")


def bytecode_file(form, veskrun):
    prefix = form.get("prefix", "")
    if prefix == "$VESKRUN":
        with open(veskrun, "rb") as f:
            head = f.read()
    else:
        head = latin1(prefix)
    sections = [latin1(form.get(s, "")) for s in SECTIONS]
    sizes = [form.get("sizes", {}).get(s, len(b)) for s, b in zip(SECTIONS, sections)]
    trailer = struct.pack(">4I", *sizes) + latin1(form.get("magic", "VK07"))
    return head + b"".join(sections) + trailer


def create_files(files, top, veskrun):
    for name, form in files.items():
        path = os.path.join(top, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if form.get("dir"):
            os.makedirs(path, exist_ok=True)
            continue
        content = latin1(form["text"]) if "text" in form else bytecode_file(form["bytecode"], veskrun)
        with open(path, "wb") as f:
            f.write(content)
        if form.get("executable"):
            os.chmod(path, 0o755)


def run_case(case, veskrun):
    """Returns the differences between what veskrun did and the case."""
    with tempfile.TemporaryDirectory() as top:
        def fill(text):
            return text.replace("$DIR", top).replace("$VESKRUN", veskrun)

        create_files(case.get("files", {}), top, veskrun)
        env = {k: v for k, v in os.environ.items() if k not in ("PATH", "VESKRUNPARAM")}
        for k, v in case.get("env", {}).items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = fill(v)
        program = fill(case["run"]) if "run" in case else veskrun
        argv = [fill(case.get("argv0", program))] + [fill(a) for a in case.get("args", [])]
        done = subprocess.run(argv, executable=os.path.join(top, program), cwd=top, env=env,
                              capture_output=True, timeout=120)
        expected = {"status": case.get("status", 0),
                    "stdout": fill(case.get("stdout", "")),
                    "stderr": fill(case.get("stderr", ""))}
        got = {"status": done.returncode,
               "stdout": done.stdout.decode("latin-1"),
               "stderr": done.stderr.decode("latin-1")}
    return [f"{k}: got {got[k]!r}, expected {expected[k]!r}" for k in expected if got[k] != expected[k]]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--veskrun", required=True)
    ap.add_argument("cases")
    ap.add_argument("name")
    a = ap.parse_args()
    with open(a.cases, encoding="utf-8") as f:
        cases = {c["name"]: c for c in json.load(f)}
    differences = run_case(cases[a.name], os.path.abspath(a.veskrun))
    for d in differences:
        print(d, file=sys.stderr)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
