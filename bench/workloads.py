"""What bench/run and bench/peers share: the list of workloads, how each is
built (the bytecode program assembled with veskasm, or a Vesk program
compiled with veskcomp and linked with vesklink against the build's library;
its C twin with gcc -O2) and how a run is timed."""
import os
import resource
import shutil
import statistics
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
WORKLOADS = ["fib", "loop", "tak", "listrev", "exceptions", "binarytrees", "sort",
             "nbody", "strings", "hashtbl", "wordfreq"]


def timed(cmd):
    """Runs cmd; returns (processor time in seconds, user and system, and
    its standard output). Processor time is disturbed less than elapsed
    time by the other work of a shared machine."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(cmd, capture_output=True, check=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, out


def word_text(tmp):
    """A text of 1,000,000 words drawn from 20,000, the frequent ones far more
    often (a fixed linear congruence decides, so every run reads the same
    text), ten words a line."""
    path = os.path.join(tmp, "words.txt")
    x = 12345
    with open(path, "w") as f:
        for line in range(100000):
            words = []
            for _ in range(10):
                x = (x * 1103515245 + 12345) % 2147483648
                u = x / 2147483648
                words.append("w%d" % int(20000 * u * u * u))
            f.write(" ".join(words) + "\n")
    return [path]


# The arguments of a workload's two programs, made in the temporary folder.
INPUTS = {"wordfreq": word_text}


def vesk_program(build_dir, source, tmp, stdlib=None):
    """Compiles the Vesk program source with veskcomp and links it with
    vesklink against a library directory (by default the build's) into
    tmp; returns the path of the executable. The module is named
    bench_NAME, so that a workload may share its name with a library module
    (hashtbl)."""
    build_dir = os.path.abspath(build_dir)
    stdlib = os.path.abspath(stdlib or os.path.join(build_dir, "stdlib"))
    name = os.path.basename(source)[:-3]
    module = "bench_" + name
    shutil.copy(source, os.path.join(tmp, module + ".ml"))
    subprocess.run([os.path.join(build_dir, "compiler", "veskcomp"), "-stdlib", stdlib,
                    module + ".ml"], cwd=tmp, check=True)
    subprocess.run([os.path.join(build_dir, "linker", "vesklink"), "-stdlib", stdlib,
                    "-exec", name, "stdlib.zo", module + ".zo"], cwd=tmp, check=True)
    return os.path.join(tmp, name)


def build(build_dir, name, tmp, compiled=False):
    """Builds bench/NAME.vs (assembled) or bench/NAME.ml (compiled against
    the build's library), and bench/c/NAME.c, into tmp; returns the commands
    that run the two. With compiled, bench/vesk/NAME.ml, where it exists,
    stands for NAME.vs."""
    build_dir = os.path.abspath(build_dir)
    veskrun = os.path.join(build_dir, "runtime", "veskrun")
    native = os.path.join(tmp, name + ".native")
    sources = [os.path.join(HERE, "vesk", name + ".ml")] if compiled else []
    sources = [s for s in sources + [os.path.join(HERE, name + ".ml")] if os.path.exists(s)]
    if sources:
        program = vesk_program(build_dir, sources[0], tmp)
    else:
        program = os.path.join(tmp, name)
        subprocess.run([os.path.join(build_dir, "tools", "veskasm"), "-o", program,
                        os.path.join(HERE, name + ".vs")], check=True)
    subprocess.run(["gcc", "-O2", "-o", native, os.path.join(HERE, "c", name + ".c"), "-lm"],
                   check=True)
    args = INPUTS[name](tmp) if name in INPUTS else []
    return [veskrun, program] + args, [native] + args


def paired(times, reference):
    """The ratios of each run to the reference run made next to it, which the
    drift of a shared machine's speed disturbs less than the ratio of the
    medians: (median, lowest, highest)."""
    ratios = [t / max(r, 1e-6) for t, r in zip(times, reference)]
    return statistics.median(ratios), min(ratios), max(ratios)
