"""Runs veskasm and veskdis on the cases of a JSON file and checks what they
did.

Usage: run_cli_cases.py VESKASM VESKDIS CASES.json

Each case runs in a fresh directory, with umask 022. A case is an object:
  name      what it checks
  files     files to create first: {name: text}, or {name: {"hex": "..."}}
            for bytes (spaces are ignored)
  links     symbolic links to create next: {name: target}; each must still
            be that link afterwards
  before    veskasm argument lists to run first (they must succeed)
  run       the program ("veskasm" or "veskdis") and its arguments
  status    the exit status
  stdout, stderr   exact texts (both default to empty)
  stdout_starts    a prefix of stdout, in place of stdout
  after     {name: text} of files afterwards, or null for a file that
            must not exist
  starts    {name: text} that a file must begin with
  mode      {name: "755"}, the permission bits of a file
  left      every file of the directory afterwards, sorted
Prints one line per difference and a closing count; exits 1 on a failure.
"""
import json
import os
import stat
import subprocess
import sys
import tempfile


def contents(spec):
    if isinstance(spec, dict):
        return bytes.fromhex(spec["hex"].replace(" ", ""))
    return spec.encode()


def files_below(top):
    found = []
    for dirpath, _, names in os.walk(top):
        found += [os.path.relpath(os.path.join(dirpath, n), top) for n in names]
    return sorted(found)


def run_case(case, programs):
    """The differences between what happened and the case."""
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for name, spec in case.get("files", {}).items():
            path = os.path.join(work, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(contents(spec))
        links = case.get("links", {})
        for name, target in links.items():
            os.symlink(target, os.path.join(work, name))

        def run(args):
            return subprocess.run([programs[args[0]]] + args[1:], cwd=work, capture_output=True,
                                  preexec_fn=lambda: os.umask(0o022))

        for args in case.get("before", []):
            r = run(["veskasm"] + args)
            if r.returncode != 0:
                return ["set-up veskasm %s failed: %s" % (args, r.stderr.decode())]
        r = run(case["run"])
        out, err = r.stdout.decode(errors="replace"), r.stderr.decode(errors="replace")
        if r.returncode != case["status"]:
            problems.append("status %d, expected %d" % (r.returncode, case["status"]))
        if "stdout_starts" in case:
            if not out.startswith(case["stdout_starts"]):
                problems.append("stdout starts %r" % out[:200])
        elif out != case.get("stdout", ""):
            problems.append("stdout %r" % out)
        if err != case.get("stderr", ""):
            problems.append("stderr %r" % err)
        for name, text in case.get("after", {}).items():
            path = os.path.join(work, name)
            if text is None:
                if os.path.exists(path):
                    problems.append("%s exists" % name)
            elif not os.path.exists(path):
                problems.append("%s is missing" % name)
            else:
                with open(path, "rb") as f:
                    if f.read() != text.encode():
                        problems.append("%s has other contents" % name)
        for name, text in case.get("starts", {}).items():
            with open(os.path.join(work, name), "rb") as f:
                head = f.read(len(text.encode()))
            if head != text.encode():
                problems.append("%s starts %r" % (name, head))
        for name, bits in case.get("mode", {}).items():
            mode = stat.S_IMODE(os.stat(os.path.join(work, name)).st_mode)
            if mode != int(bits, 8):
                problems.append("%s has mode %o" % (name, mode))
        for name, target in links.items():
            path = os.path.join(work, name)
            if not os.path.islink(path) or os.readlink(path) != target:
                problems.append("%s is no longer a link to %s" % (name, target))
        if "left" in case and files_below(work) != case["left"]:
            problems.append("files left: %s" % files_below(work))
    return problems


def main():
    programs = {"veskasm": sys.argv[1], "veskdis": sys.argv[2]}
    with open(sys.argv[3]) as f:
        cases = json.load(f)
    failed = 0
    for case in cases:
        problems = run_case(case, programs)
        if problems:
            failed += 1
            for p in problems:
                print("%s: %s" % (case["name"], p))
    print("%d passed, %d failed" % (len(cases) - failed, failed))
    sys.exit(1 if failed else 0)


main()
