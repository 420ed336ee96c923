"""Builds a stand-alone executable with `veskc -custom`, end to end.

Usage: custom_test.py CMAKE BUILD_DIR [--ccopt OPTION]... | --skip REASON

Installs the build tree into a temporary prefix and uses it as a user
would: VESKLIB names PREFIX/lib/vesk, PATH starts with PREFIX/bin, and the
real gcc does the C work. The outside compiler and linker are the stand-ins
veskcomp.vs and vesklink.vs, assembled by the installed veskasm into the
library directory and run by the installed veskrun. The program prog.vs,
assembled into the "source" prog.ml, calls primitive 125, which the linker's
table gives to the user's C file.

Each case runs veskc in a fresh directory and checks its status, the files
it leaves there (no primNNNN.c or veskNNNN.byt ever; the executable only on
success) and, on success, what the executable does on its own.
--ccopt options go to every C compilation and the final link (a sanitizer
build's archive needs its sanitizer flags). Exits 77 when skipped.
"""
import errno
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77

TRIPLE = open(os.path.join(HERE, "triple.c")).read()
# The primitive under another name: it compiles, but the table names triple.
MISNAMED = TRIPLE.replace("value triple(", "value treble(")
NOT_C = "#include <vesk/values.h>\nvalue triple(value n) { return n }\n"


def run(args, **kw):
    return subprocess.run(args, capture_output=True, timeout=120, **kw)


def must(args, **kw):
    proc = run(args, **kw)
    if proc.returncode != 0:
        sys.exit(f"{' '.join(args)} failed with status {proc.returncode}:\n"
                 + proc.stdout.decode() + proc.stderr.decode())
    return proc


def gcc_status(lib, c_text, tmp):
    """The status gcc itself gives when compiling c_text as veskc does."""
    d = tempfile.mkdtemp(dir=tmp)
    with open(os.path.join(d, "triple.c"), "w") as f:
        f.write(c_text)
    return run(["gcc", "-c", "-I" + lib, "triple.c"], cwd=d).returncode


def main():
    if sys.argv[1] == "--skip":
        print("skipped:", sys.argv[2])
        return SKIP
    if shutil.which("gcc") is None:
        print("skipped: gcc is not on PATH")
        return SKIP
    cmake, build = sys.argv[1], sys.argv[2]
    ccopt = []
    rest = sys.argv[3:]
    while rest[:1] == ["--ccopt"]:
        ccopt += ["-ccopt", rest[1]]
        rest = rest[2:]

    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "prefix")
        must([cmake, "--install", build, "--prefix", prefix])
        bindir, lib = os.path.join(prefix, "bin"), os.path.join(prefix, "lib", "vesk")
        for need in ("bin/veskrun", "bin/veskc", "bin/veskasm", "lib/vesk/libvesk.a",
                     "lib/vesk/vesk/values.h", "lib/vesk/vesk/prims.h"):
            if not os.path.isfile(os.path.join(prefix, need)):
                sys.exit(f"make install did not install {need}")
        asm = os.path.join(bindir, "veskasm")
        for tool in ("veskcomp", "vesklink"):
            must([asm, "-o", os.path.join(lib, tool), os.path.join(HERE, tool + ".vs")])
        prog_ml = os.path.join(tmp, "prog.ml")
        must([asm, "-o", prog_ml, os.path.join(HERE, "prog.vs")])

        env = {k: v for k, v in os.environ.items() if k != "LANG"}
        env.update(VESKLIB=lib, PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
        missing = f"vesklink: gone.zo: {os.strerror(errno.ENOENT)}\n"

        # name, C text, the program's object, status, linker's stderr
        # (None: gcc's, unchecked), files left besides the inputs
        cases = [
            ("a primitive in C runs in the stand-alone executable",
             TRIPLE, "prog.ml", 0, "", ["triple.o", "prog.zo", "prog"]),
            ("a C file that does not compile stops veskc before anything else",
             NOT_C, "prog.ml", gcc_status(lib, NOT_C, tmp), None, []),
            ("a failed C link removes the temporary files and the executable",
             MISNAMED, "prog.ml", 1, None, ["triple.o", "prog.zo"]),
            ("a failed linker removes the temporary files, its table included",
             TRIPLE, "gone.zo", 3, missing, ["triple.o"]),
        ]
        failed = 0
        for name, c_text, obj, status, stderr, made in cases:
            problems = []
            work = tempfile.mkdtemp(dir=tmp)
            with open(os.path.join(work, "triple.c"), "w") as f:
                f.write(c_text)
            inputs = ["triple.c"]
            if obj == "prog.ml":
                shutil.copy(prog_ml, work)
                inputs.append("prog.ml")
            proc = run(["veskc"] + ccopt + ["-custom", "-o", "prog", obj, "triple.c"],
                       cwd=work, env=env)
            if proc.returncode != status:
                problems.append(f"veskc status {proc.returncode}, expected {status}")
            if stderr is not None and proc.stderr.decode() != stderr:
                problems.append(f"veskc's stderr (below) is not {stderr!r}")
            left = sorted(os.listdir(work))
            if left != sorted(inputs + made):
                problems.append(f"files left {left}, expected {sorted(inputs + made)}")
            if status == 0 and "prog" in left:
                # On its own: no veskrun on PATH, no VESKLIB, from elsewhere.
                exe = run([os.path.join(work, "prog")], cwd=tmp,
                          env={"PATH": "/nonexistent", **{k: v for k, v in env.items()
                                                          if k.startswith(("ASAN", "UBSAN"))}})
                out = exe.stdout.decode()
                if (out, exe.returncode) != ("triple 14 = 42\n", 42):
                    problems.append(f"the executable printed {out!r} with status "
                                    f"{exe.returncode} and stderr {exe.stderr.decode()!r}, "
                                    "expected 'triple 14 = 42\\n' with status 42")
            if problems:
                failed += 1
                print(f"FAIL {name}:\n  " + "\n  ".join(problems))
                print("  veskc's stderr:", proc.stderr.decode()[:3000])
        print(f"{len(cases) - failed} passed, {failed} failed")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
