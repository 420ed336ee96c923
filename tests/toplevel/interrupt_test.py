#!/usr/bin/env python3
"""A phrase that loops until a real SIGINT interrupts it: the toplevel
prints "Interrupted." and answers the next phrase.

Usage: interrupt_test.py VESK VESKRUN VESKLIB"""
import os
import signal
import subprocess
import sys
import tempfile


def main():
    vesk, veskrun, vesklib = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, VESKLIB=vesklib, TMPDIR=tmp,
                   PATH=os.path.dirname(veskrun) + os.pathsep + os.environ.get("PATH", ""))
        top = subprocess.Popen([vesk], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env)
        top.stdin.write(b'print_string "looping\\n"; flush std_out;\n'
                        b'let rec loop n = loop (n + 1) in loop 0;;\n')
        top.stdin.flush()
        first = top.stdout.readline()
        if first != b"looping\n":
            top.kill()
            print("the phrase did not start:", first, top.stderr.read())
            return 1
        # vesk became veskrun (it takes the driver's place): the signal
        # reaches the toplevel itself, as the keyboard's would.
        top.send_signal(signal.SIGINT)
        out, err = top.communicate(b"1 + 1;;\n", timeout=30)
    expected = b"Interrupted.\n- : int = 2\n"
    if out != expected or err or top.returncode != 0:
        print(f"status {top.returncode}\n--- expected\n{expected!r}\n--- got\n{out!r}\n{err!r}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
