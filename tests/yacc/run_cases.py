#!/usr/bin/env python3
"""Runs the command-line cases of veskyacc.

usage: run_cases.py VESKYACC DUMP_TABLES CASEFILE...

A case file holds cases, each opened by a line "=== NAME"; "--- file" blocks before
the first case are inputs shared by every case of the file. Inside a case, directive
lines come first:
  args: WORDS        the command line after the program name (split like a shell)
  status: N          the expected exit status (default 0)
  files: NAMES       after the run exactly these files exist beside the inputs
  stdin: NAME        feed the file NAME on standard input
  links: L=T ...     symbolic links L pointing at T, made before the run
  signal: NAME       send the signal (INT, TERM, HUP) once the run has created its
                     temporary files, while it waits for more standard input
then blocks, each opened by a line "--- KIND [NAME]" and running to the next block
or case:
  --- file NAME      an input file, written before the run
  --- file NAME noeol  the same, without the final newline
  --- python NAME    an input file whose text is the value of a Python expression
  --- stderr         the exact standard error
  --- expect NAME    the exact content of an output file
  --- contains NAME  lines that must appear, consecutively, in an output file
  --- tail NAME      the lines an output file must end with
  --- tables NAME    lines "TABLE: N N ..." giving tables of a module as dump_tables
                     prints them (yytransl, the 16-bit tables, YYTABLESIZE)
Empty lines at the end of a block are not part of it; <BLANK> is an empty line that
is. In every block, <TAB> and <FF> stand for a tab and a form feed.
The program runs in a fresh directory with argv[0] "veskyacc".
"""
import os
import shlex
import signal
import subprocess
import sys
import tempfile
import time


def read_tables(dump_tables, path):
    out = subprocess.run([dump_tables, path], stdout=subprocess.PIPE, check=True, text=True)
    tables = {}
    for line in out.stdout.splitlines():
        name, _, numbers = line.partition(":")
        tables[name] = [int(n) for n in numbers.split()]
    return tables


def parse_cases(path):
    """Returns the shared prelude and the cases of a case file."""
    prelude = {"name": "prelude", "directives": {}, "blocks": []}
    cases = []
    case, block = prelude, None
    with open(path, encoding="latin-1") as f:
        for raw in f:
            text = raw.rstrip("\n")
            if text.startswith("=== "):
                case = {"name": text[4:], "directives": {}, "blocks": []}
                cases.append(case)
                block = None
            elif text.startswith("--- "):
                words = text[4:].split()
                block = {"kind": words[0], "args": words[1:], "lines": []}
                case["blocks"].append(block)
            elif block is not None:
                block["lines"].append(text)
            elif text.strip() and not text.startswith("#"):
                key, _, value = text.partition(":")
                case["directives"][key.strip()] = value.strip()
    return prelude, cases


def block_text(block):
    lines = list(block["lines"])
    while lines and lines[-1] == "":
        lines.pop()
    text = "".join(("" if line == "<BLANK>" else line) + "\n" for line in lines)
    return text.replace("<TAB>", "\t").replace("<FF>", "\f")


def write_inputs(case, workdir):
    inputs = set()
    for block in case["blocks"]:
        kind, args = block["kind"], block["args"]
        if kind not in ("file", "python"):
            continue
        name = args[0]
        text = block_text(block)
        if kind == "python":
            text = eval(text)  # the case's own generator expression
        elif "noeol" in args[1:]:
            text = text[:-1]
        path = os.path.join(workdir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="latin-1") as f:
            f.write(text)
        inputs.add(name)
    return inputs


def list_files(workdir):
    found = set()
    for root, _, names in os.walk(workdir):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), workdir))
    return found


def run(program, case, workdir):
    d = case["directives"]
    argv = ["veskyacc"] + shlex.split(d.get("args", ""))
    stdin = subprocess.DEVNULL
    if "stdin" in d:
        stdin = open(os.path.join(workdir, d["stdin"]), "rb")
    if "signal" in d:
        proc = subprocess.Popen(argv, executable=program, cwd=workdir, stdin=subprocess.PIPE,
                                stderr=subprocess.PIPE)
        deadline = time.time() + 10
        while not any(n.startswith("yacc.") for n in os.listdir(workdir)):
            if time.time() > deadline or proc.poll() is not None:
                break
            time.sleep(0.01)
        proc.send_signal(getattr(signal, "SIG" + d["signal"]))
        _, err = proc.communicate(timeout=10)
        return proc.returncode, err.decode("latin-1")
    proc = subprocess.run(argv, executable=program, cwd=workdir, stdin=stdin,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    return proc.returncode, proc.stderr.decode("latin-1")


def check(program, dump_tables, prelude, case):
    problems = []
    with tempfile.TemporaryDirectory() as workdir:
        inputs = write_inputs(prelude, workdir) | write_inputs(case, workdir)
        for link in case["directives"].get("links", "").split():
            name, _, target = link.partition("=")
            os.symlink(target, os.path.join(workdir, name))
            inputs.add(name)
        status, stderr = run(program, case, workdir)
        d = case["directives"]
        want = int(d.get("status", "0"))
        if status != want:
            problems.append(f"exit status {status}, expected {want}")
        if "files" in d:
            got = list_files(workdir) - inputs
            expected = set(d["files"].split())
            if got != expected:
                problems.append(f"files {sorted(got)}, expected {sorted(expected)}")
        for block in case["blocks"]:
            kind, args = block["kind"], block["args"]
            text = block_text(block)
            if kind == "stderr":
                if stderr != text:
                    problems.append(f"stderr:\n{stderr}expected:\n{text}")
                continue
            if kind not in ("expect", "contains", "tail", "tables"):
                continue
            path = os.path.join(workdir, args[0])
            if not os.path.exists(path):
                problems.append(f"{args[0]} missing")
                continue
            with open(path, encoding="latin-1") as f:
                got = f.read()
            if kind == "expect" and got != text:
                problems.append(f"{args[0]}:\n{got}expected:\n{text}")
            elif kind == "contains" and text not in got:
                problems.append(f"{args[0]} lacks:\n{text}--- it holds:\n{got}")
            elif kind == "tail" and not got.endswith(text):
                problems.append(f"{args[0]} does not end with:\n{text}--- it holds:\n{got}")
            elif kind == "tables":
                tables = read_tables(dump_tables, path)
                for line in filter(None, block["lines"]):
                    name, _, numbers = line.partition(":")
                    expected = [int(n) for n in numbers.split()]
                    if tables.get(name.strip()) != expected:
                        problems.append(f"{args[0]}: {name} is {tables.get(name.strip())}, "
                                        f"expected {expected}")
    return problems


def main():
    program = os.path.abspath(sys.argv[1])
    dump_tables = os.path.abspath(sys.argv[2])
    failures = 0
    for path in sys.argv[3:]:
        prelude, cases = parse_cases(path)
        for case in cases:
            problems = check(program, dump_tables, prelude, case)
            if problems:
                failures += 1
                print(f"FAIL {os.path.basename(path)}: {case['name']}")
                for p in problems:
                    print("  " + p.replace("\n", "\n  "))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
