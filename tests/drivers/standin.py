"""Stand-in for the programs the drivers start (veskrun, gcc, a custom toplevel).

Installed under each program's name first on PATH. It records its argument
vector as one JSON line in $STANDIN_LOG, prints "ran NAME FIRST" on standard
output (FIRST: the base name of its first argument), and makes the files the
real program is relied on to make, so that a driver's later steps find them:

  veskrun, linker ("-exec F", "-custom P"): F holds "bytecode\\n", P "prims\\n";
           when given "-require F", first prints "requires: " and F's contents;
  veskrun, expunge (BYTECODE OUTPUT ...): OUTPUT holds "expunged " + BYTECODE's bytes;
  gcc -c:  for each C file, NAME.o in the current directory (as gcc does);
  gcc -o F: checks that its C and object files exist, then F holds "exe\\n".

$STANDIN_FAIL is "WORD=STATUS": when WORD is the program's name, one of its
arguments or an argument's base name, it exits with STATUS after the above.
"""
import json
import os
import sys


def base(path):
    return os.path.basename(path)


def value_after(args, option):
    return args[args.index(option) + 1] if option in args[:-1] else None


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


def act_veskrun(args):
    require = value_after(args, "-require")
    if require is not None:
        sys.stdout.write("requires: " + read(require))
    if args and base(args[0]) == "expunge":
        write(args[2], "expunged " + read(args[1]))
        return 0
    for option, text in (("-exec", "bytecode\n"), ("-custom", "prims\n")):
        path = value_after(args, option)
        if path is not None:
            write(path, text)
    return 0


def act_gcc(args):
    if "-c" in args:
        for a in args:
            if a.endswith(".c"):
                write(base(a)[:-2] + ".o", "object\n")
        return 0
    for a in args:
        if a.endswith((".c", ".o")) and not os.path.exists(a):
            sys.stderr.write(f"gcc: {a}: No such file\n")
            return 1
    write(value_after(args, "-o"), "exe\n")
    return 0


def main():
    name, args = base(sys.argv[0]), sys.argv[1:]
    with open(os.environ["STANDIN_LOG"], "a") as log:
        log.write(json.dumps([name] + args) + "\n")
    actions = {"veskrun": act_veskrun, "gcc": act_gcc}
    status = actions.get(name, lambda a: 0)(args)
    print("ran " + name + (" " + base(args[0]) if args else ""))
    fail = os.environ.get("STANDIN_FAIL")
    if fail:
        word, code = fail.rsplit("=", 1)
        if word == name or word in args or word in map(base, args):
            status = int(code)
    sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
