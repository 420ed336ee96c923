"""Runs the driver test cases of a JSON file and checks what the drivers did.

Usage: run_cases.py DRIVER_DIR CASES.json

Each case runs one driver in a fresh directory, with stand-in programs
(standin.py) alone on PATH. A case is an object with:
  args     the driver and its arguments
  env      variables to set (null unsets); VESKLIB=/opt/vesklib by default,
           LANG unset. "/opt/vesklib" stands for a fresh empty directory, in
           every string of the case
  files    files to create first: {name: contents}
  links    symbolic links to create next: {name: target}; each must still be
           that link after the run
  fill     a temporary-name template: all its 10000 names are created first
  fail     "WORD=STATUS" for the stand-ins (see standin.py)
  missing  stand-ins not to install
  calls    the argument vectors the stand-ins must record, in order; an
           element "$NAME" stands for the list defined as NAME in "define".
           A recorded temporary output (".NAME.XXXXXX", X random) is compared
           with its X's
  status   the driver's exit status
  stdout, stderr   exact texts (stderr defaults to empty)
  after    {name: contents} of files after the run
  left     every file in the directory after the run (besides "fill" ones)
Prints one line per failed case and a closing "N passed, N failed".
"""
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
STANDINS = ("veskrun", "gcc", "mytop")


LIBRARY = "/opt/vesklib"
PENDING_OUTPUT = re.compile(r"^(.*/)?(\.[^/]+\.)[A-Za-z0-9]{6}$")


def with_library(data, lib):
    """DATA with every LIBRARY in its strings replaced by LIB."""
    if isinstance(data, str):
        return data.replace(LIBRARY, lib)
    if isinstance(data, list):
        return [with_library(x, lib) for x in data]
    if isinstance(data, dict):
        return {k: with_library(v, lib) for k, v in data.items()}
    return data


def without_random_names(call):
    return [PENDING_OUTPUT.sub(lambda m: (m.group(1) or "") + m.group(2) + "XXXXXX", a)
            for a in call]


def expand(call, defines):
    out = []
    for a in call:
        out.extend(defines[a[1:]] if a.startswith("$") else [a])
    return out


def install_standins(bindir, missing):
    with open(os.path.join(HERE, "standin.py")) as f:
        body = f.read()
    for name in STANDINS:
        if name in missing:
            continue
        path = os.path.join(bindir, name)
        with open(path, "w") as f:
            f.write("#!" + sys.executable + "\n" + body)
        os.chmod(path, 0o755)


def fill_names(template):
    return [template.replace("XXXX", "%04d" % n) for n in range(10000)]


def files_below(top):
    found = []
    for dirpath, _, names in os.walk(top):
        found += [os.path.relpath(os.path.join(dirpath, n), top) for n in names]
    return sorted(found)


def run_case(case, driver_dir, defines):
    """Returns the list of differences between what happened and the case."""
    with tempfile.TemporaryDirectory() as tmp:
        bindir, work, log, lib = (os.path.join(tmp, n) for n in ("bin", "work", "log", "lib"))
        for d in (bindir, work, lib):
            os.mkdir(d)
        case, defines = with_library(case, lib), with_library(defines, lib)
        open(log, "w").close()
        install_standins(bindir, case.get("missing", []))
        for name, text in case.get("files", {}).items():
            os.makedirs(os.path.dirname(os.path.join(work, name)), exist_ok=True)
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
        links = case.get("links", {})
        for name, target in links.items():
            os.symlink(target, os.path.join(work, name))
        filled = fill_names(case["fill"]) if "fill" in case else []
        for name in filled:
            open(os.path.join(work, name), "w").close()

        env = {k: v for k, v in os.environ.items() if k not in ("LANG", "STANDIN_FAIL")}
        env.update(PATH=bindir, VESKLIB=lib, STANDIN_LOG=log)
        if "fail" in case:
            env["STANDIN_FAIL"] = case["fail"]
        for k, v in case.get("env", {}).items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = v
        driver = os.path.join(driver_dir, case["args"][0])
        proc = subprocess.run([driver] + case["args"][1:], cwd=work, env=env,
                              capture_output=True, timeout=60)

        problems = []
        def check(what, got, expected):
            if got != expected:
                problems.append(f"{what}: got {got!r}, expected {expected!r}")
        with open(log) as f:
            calls = [without_random_names(json.loads(line)) for line in f]
        check("calls", calls, [expand(c, defines) for c in case.get("calls", [])])
        check("status", proc.returncode, case.get("status", 0))
        if "stdout" in case:
            check("stdout", proc.stdout.decode(), case["stdout"])
        check("stderr", proc.stderr.decode(), case.get("stderr", ""))
        for name, text in case.get("after", {}).items():
            path = os.path.join(work, name)
            got = open(path).read() if os.path.exists(path) else None
            check("contents of " + name, got, text)
        for name, target in links.items():
            path = os.path.join(work, name)
            check("link " + name, os.readlink(path) if os.path.islink(path) else None, target)
        if "left" in case:
            check("files left", files_below(work), sorted(case["left"] + filled))
        return problems


def main():
    driver_dir, cases_file = os.path.abspath(sys.argv[1]), sys.argv[2]
    with open(cases_file) as f:
        data = json.load(f)
    defines = data.get("define", {})
    passed = failed = 0
    for case in data["cases"]:
        problems = run_case(case, driver_dir, defines)
        if problems:
            failed += 1
            print("FAIL " + case["name"])
            for p in problems:
                print("    " + p)
        else:
            passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
