"""Assembles every program of the tree, disassembles the result and
assembles the listing again: the code and data sections must come back
byte for byte.

Usage: round_trip.py VESKASM VESKDIS SOURCE_ROOT

The programs are tests/e2e/**/*.vs and examples/*.vs below SOURCE_ROOT,
found at run time. Prints one line per failing program and a closing count;
exits 1 when one failed.
"""
import glob
import os
import struct
import subprocess
import sys
import tempfile


def sections(path):
    """The code and data sections of a bytecode executable."""
    with open(path, "rb") as f:
        data = f.read()
    code_size, data_size, s3, s4, magic = struct.unpack(">IIII4s", data[-20:])
    assert magic == b"VK07", path
    start = len(data) - 20 - code_size - data_size - s3 - s4
    return data[start:start + code_size], data[start + code_size:start + code_size + data_size]


def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def round_trip(veskasm, veskdis, source, tmp):
    """None, or what went wrong."""
    first, listing, second = (os.path.join(tmp, n) for n in ("first", "listing.vs", "second"))
    r = run([veskasm, "-o", first, source])
    if r.returncode != 0:
        return "does not assemble:\n" + r.stderr
    r = run([veskdis, first])
    if r.returncode != 0 or r.stderr:
        return "veskdis failed or warned:\n" + r.stderr
    with open(listing, "w") as f:
        f.write(r.stdout)
    r = run([veskasm, "-o", second, listing])
    if r.returncode != 0:
        return "the listing does not assemble:\n" + r.stderr
    a, b = sections(first), sections(second)
    if a[0] != b[0]:
        return "the code section differs"
    if a[1] != b[1]:
        return "the data section differs"
    return None


def main():
    veskasm, veskdis, root = sys.argv[1:4]
    programs = sorted(glob.glob(os.path.join(root, "tests", "e2e", "**", "*.vs"), recursive=True))
    programs += sorted(glob.glob(os.path.join(root, "examples", "*.vs")))
    failed = 0
    for source in programs:
        with tempfile.TemporaryDirectory() as tmp:
            problem = round_trip(veskasm, veskdis, source, tmp)
        if problem:
            failed += 1
            print("%s: %s" % (os.path.relpath(source, root), problem))
    print("%d programs, %d failed" % (len(programs), failed))
    sys.exit(1 if failed else 0)


main()
