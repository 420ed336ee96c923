"""The files beside a test case that runs a program, shared by the runners
of tests/e2e (bytecode) and tests/stdlib and tests/lang (Vesk programs):

  NAME.stdout   expected standard output (absent: empty)
  NAME.stderr   expected standard error (absent: empty)
  NAME.status   expected exit status (absent: 0)
  NAME.args     arguments for the program, one per line (optional)
  NAME.env      VAR=VALUE lines added to the environment (optional)
  NAME.stdin    standard input (optional; absent: empty)"""
import os
import sys


def read(path, default=b""):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return default


def arguments(base):
    return [l for l in read(base + ".args").decode().splitlines() if l]


def environment(base, param="", heap_check=False, checked=False):
    """The program's environment: this one, the case's own lines, then the
    runner's settings. VESKRUNPARAM from --param applies only to a case that
    does not set it itself (such a case checks the collector's messages,
    which depend on it)."""
    env = dict(os.environ)
    own = {}
    for line in read(base + ".env").decode().splitlines():
        if "=" in line:
            k, v = line.split("=", 1)
            own[k] = v
    env.update(own)
    if param and "VESKRUNPARAM" not in own:
        env["VESKRUNPARAM"] = param
    if heap_check:
        env["VESK_HEAP_CHECK"] = "1"
    if checked:
        env["VESK_CHECKED"] = "1"
    return env


def check(base, status, stdout, stderr):
    """Compares what the program did with the expected files; writes every
    difference on standard error and returns the runner's exit status."""
    want_status = int(read(base + ".status", b"0").strip() or 0)
    failures = []
    if status != want_status:
        failures.append(f"status {status}, expected {want_status}")
    for stream, got in (("stdout", stdout), ("stderr", stderr)):
        want = read(base + "." + stream)
        if got != want:
            failures.append(f"{stream} differs:\n--- got\n" + got.decode(errors="replace")
                            + "--- expected\n" + want.decode(errors="replace"))
    for f in failures:
        sys.stderr.write(f + "\n")
    return 1 if failures else 0
