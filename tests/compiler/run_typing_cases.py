#!/usr/bin/env python3
"""Runs the type checker's cases through veskcomp.

usage: run_typing_cases.py VESKCOMP STDLIB_SOURCES VESKYACC CASES...

STDLIB_SOURCES holds the .mli files of the library, compiled first into a
scratch library directory that every case gets as -stdlib. A cases file is a sequence of cases:

    === what the case shows
    --- a.mli            a source file of the case (any number, in order)
    ...text...
    --- run              optional: one command a line, each the arguments of
    -i a.ml              veskcomp (default: every .mli and .ml of the case,
                         in order); also "yacc g.mly" (runs veskyacc),
                         "example NAME" (copies examples/NAME of the
                         repository), "truncate FILE N" (keeps N bytes),
                         "copy A B", "touch FILE" (dates it a minute
                         later) and
                         "bytes FILE HEX" (writes the bytes)
    --- status 2         the expected exit status (default 0)
    --- stderr           lines that must appear in standard error, in order
    a.ml:2:9: error: the constructor C takes 2 arguments
    --- stderr exactly   standard error, whole
    --- stdout exactly   standard output, whole
    --- no stderr        nothing on standard error
    --- absent           files that must not exist after the run, one a line

A line "--- a.ml" starts a file; a line of "\\---" in a file stands for
"---". Expected texts come from reading the language definition.
"""
import os
import shutil
import subprocess
import sys
import tempfile

REPOSITORY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def parse_cases(path):
    cases = []
    case = None
    section = None
    for raw in open(path, encoding="utf-8").read().split("\n"):
        line = raw
        if line.startswith("=== "):
            case = {"name": line[4:], "files": [], "run": None, "status": 0,
                    "stderr": [], "stderr_exact": None, "stdout_exact": None,
                    "no_stderr": False, "absent": None, "source": path}
            cases.append(case)
            section = None
            continue
        if case is None:
            continue
        if line.startswith("--- "):
            head = line[4:].strip()
            if head.startswith("status "):
                case["status"] = int(head.split()[1])
                section = None
            elif head == "no stderr":
                case["no_stderr"] = True
                section = None
            else:
                section = [head, []]
                if head not in ("run", "stderr", "stderr exactly", "stdout exactly", "absent"):
                    case["files"].append(section)
                else:
                    case[{"run": "run", "stderr": "stderr_lines", "absent": "absent",
                          "stderr exactly": "stderr_exact",
                          "stdout exactly": "stdout_exact"}[head]] = section
            continue
        if section is not None:
            section[1].append("---" + line[4:] if line.startswith("\\---") else line)
    for case in cases:
        for key in ("stderr_exact", "stdout_exact"):
            if case[key] is not None:
                lines = trim(case[key][1])
                case[key] = "\n".join(lines) + "\n" if lines else ""
        if "stderr_lines" in case:
            case["stderr"] = [l for l in case.pop("stderr_lines")[1] if l.strip()]
        if case["run"] is not None:
            case["run"] = [l for l in case["run"][1] if l.strip()]
        case["absent"] = [l.strip() for l in case["absent"][1] if l.strip()] \
            if case["absent"] is not None else []
    return cases


def trim(lines):
    while lines and lines[-1] == "":
        lines = lines[:-1]
    return lines


def build_library(veskcomp, sources, libdir):
    """Compiles every .mli of SOURCES into LIBDIR. An interface may use
    others, so the ones that fail are tried again while some succeed."""
    left = sorted(f for f in os.listdir(sources) if f.endswith(".mli"))
    for name in left:
        shutil.copy(os.path.join(sources, name), libdir)
    errors = {}
    while left:
        failed = []
        for name in left:
            r = subprocess.run([veskcomp, "-stdlib", libdir, name], cwd=libdir,
                               capture_output=True, text=True)
            if r.returncode != 0:
                failed.append(name)
                errors[name] = r.stderr
        if len(failed) == len(left):
            sys.exit("cannot build the library:\n" + "".join(errors[n] for n in failed))
        left = failed


def run_case(case, veskcomp, veskyacc, libdir):
    work = tempfile.mkdtemp(prefix="typing-case-")
    try:
        for name, lines in case["files"]:
            os.makedirs(os.path.dirname(os.path.join(work, name)), exist_ok=True)
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write("\n".join(trim(lines)) + "\n")
        commands = case["run"] or [" ".join(n for n, _ in case["files"]
                                            if n.endswith((".ml", ".mli")))]
        out = err = ""
        status = 0
        for command in commands:
            args = command.split()
            if args[0] == "truncate":
                with open(os.path.join(work, args[1]), "r+b") as f:
                    f.truncate(int(args[2]))
                continue
            if args[0] == "example":
                shutil.copy(os.path.join(REPOSITORY, "examples", args[1]), work)
                continue
            if args[0] == "touch":
                later = os.path.getmtime(os.path.join(work, args[1])) + 60
                os.utime(os.path.join(work, args[1]), (later, later))
                continue
            if args[0] == "copy":
                shutil.copy(os.path.join(work, args[1]), os.path.join(work, args[2]))
                continue
            if args[0] == "bytes":
                with open(os.path.join(work, args[1]), "wb") as f:
                    f.write(bytes.fromhex(args[2]))
                continue
            if args[0] == "yacc":
                r = subprocess.run([veskyacc] + args[1:], cwd=work, capture_output=True,
                                   text=True)
                if r.returncode != 0:
                    return "veskyacc failed: " + r.stderr
                continue
            r = subprocess.run([veskcomp, "-stdlib", libdir] + args, cwd=work,
                               capture_output=True, text=True, timeout=20)
            out += r.stdout
            err += r.stderr
            status = r.returncode
            if status != 0:
                break
        problems = []
        if status != case["status"]:
            problems.append("status %d, expected %d" % (status, case["status"]))
        at = 0
        for want in case["stderr"]:
            found = err.find(want, at)
            if found < 0:
                problems.append("stderr lacks (in order): " + want)
            else:
                at = found + len(want)
        for name in case["absent"]:
            if os.path.exists(os.path.join(work, name)):
                problems.append(name + " exists")
        if case["no_stderr"] and err:
            problems.append("stderr not empty")
        if case["stderr_exact"] is not None and err != case["stderr_exact"]:
            problems.append("stderr differs; expected:\n" + case["stderr_exact"])
        if case["stdout_exact"] is not None and out != case["stdout_exact"]:
            problems.append("stdout differs; expected:\n" + case["stdout_exact"] +
                            "got:\n" + out)
        if problems:
            return "\n".join(problems) + "\n--- stderr was:\n" + err
        return None
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    veskcomp, sources, veskyacc = (os.path.abspath(a) for a in sys.argv[1:4])
    libdir = tempfile.mkdtemp(prefix="typing-lib-")
    try:
        build_library(veskcomp, sources, libdir)
        failures = 0
        count = 0
        for path in sys.argv[4:]:
            for case in parse_cases(path):
                count += 1
                problem = run_case(case, veskcomp, veskyacc, libdir)
                if problem:
                    failures += 1
                    print("FAIL %s: %s\n%s\n" % (os.path.basename(path), case["name"], problem))
        print("%d of %d cases passed" % (count - failures, count))
        sys.exit(1 if failures else 0)
    finally:
        shutil.rmtree(libdir, ignore_errors=True)


if __name__ == "__main__":
    main()
