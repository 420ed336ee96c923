"""What bench/run and bench/peers share: the list of workloads, how each is
built (the bytecode program assembled with veskasm, its C twin with gcc -O2)
and how a run is timed."""
import os
import resource
import statistics
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
WORKLOADS = ["fib", "loop", "tak", "listrev", "exceptions", "binarytrees", "sort",
             "nbody", "strings", "hashtbl"]


def timed(cmd):
    """Runs cmd; returns (processor time in seconds, user and system, and
    its standard output). Processor time is disturbed less than elapsed
    time by the other work of a shared machine."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(cmd, capture_output=True, check=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return cpu, out


def build(build_dir, name, tmp):
    """Assembles bench/NAME.vs and compiles bench/c/NAME.c into tmp; returns
    the commands that run the two."""
    veskasm = os.path.join(build_dir, "tools", "veskasm")
    veskrun = os.path.join(build_dir, "runtime", "veskrun")
    program = os.path.join(tmp, name)
    native = os.path.join(tmp, name + ".native")
    subprocess.run([veskasm, "-o", program, os.path.join(HERE, name + ".vs")], check=True)
    subprocess.run(["gcc", "-O2", "-o", native, os.path.join(HERE, "c", name + ".c"), "-lm"],
                   check=True)
    return [veskrun, program], [native]


def paired(times, reference):
    """The ratios of each run to the reference run made next to it, which the
    drift of a shared machine's speed disturbs less than the ratio of the
    medians: (median, lowest, highest)."""
    ratios = [t / max(r, 1e-6) for t, r in zip(times, reference)]
    return statistics.median(ratios), min(ratios), max(ratios)
