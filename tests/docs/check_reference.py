#!/usr/bin/env python3
"""Checks that the references in docs/ list exactly what the run-time has:
docs/instructions.md one row per opcode of runtime/opcodes.h, with its
number, name and operands; docs/primitives.md one row per primitive of
runtime/include/vesk/prims.h, with its number and name.

    check_reference.py SOURCE_DIR"""
import re
import sys

# The operands column of an instruction's row, by operand kind.
OPERANDS = {
    "NONE": "",
    "U8": "n",
    "S16": "k",
    "U16": "g",
    "PRIM": "p",
    "OFS": "ofs",
    "OFS_OFS": "ofs1, then ofs2",
    "U8_OFS": "n, then ofs",
    "U8_PRIM": "n, then p",
    "U32": "h",
    "TABLE": "n, then n entries",
}


def rows(path):
    """The table rows that begin with a number: (number, name, cells)."""
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if line.startswith("|") and len(cells) >= 2 and cells[0].isdigit():
                found.append((int(cells[0]), cells[1], cells))
    return found


def compare(what, listed, documented, problems):
    for number, name in sorted(listed.items()):
        got = [n for k, n in documented if k == number]
        if got != [name]:
            problems.append(f"{what} {number} {name}: documented as {got or 'nothing'}")
    for number, name in documented:
        if number not in listed:
            problems.append(f"{what} {number} {name}: not in the run-time's list")


def main():
    src = sys.argv[1]
    problems = []
    with open(f"{src}/runtime/opcodes.h") as f:
        opcodes = re.findall(r"OPCODE\((\w+),\s*(\w+)\s*\)\s*/\*\s*(\d+)\s*\*/", f.read())
    instructions = rows(f"{src}/docs/instructions.md")
    compare("opcode", {int(n): name for name, _, n in opcodes},
            [(n, name) for n, name, _ in instructions], problems)
    kinds = {int(n): kind for _, kind, n in opcodes}
    for number, name, cells in instructions:
        want = OPERANDS.get(kinds.get(number, ""), None)
        column = cells[2] if len(cells) > 2 else ""
        if want is not None and column.split(" (")[0] != want:
            problems.append(f"opcode {number} {name}: operands '{column}', expected '{want}'")
    with open(f"{src}/runtime/include/vesk/prims.h") as f:
        prims = re.findall(r"PRIM\(\s*(\d+),\s*(\w+),", f.read())
    compare("primitive", {int(n): name for n, name in prims},
            [(n, name) for n, name, _ in rows(f"{src}/docs/primitives.md")], problems)
    for p in problems:
        print(p)
    print(f"{len(opcodes)} opcodes, {len(prims)} primitives: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
