#!/usr/bin/env python3
"""Checks the parser cases under engine/ against the grammars they are written for.

usage: check_engine_data.py VESKYACC ENGINE_DIR

For every NAME.mly: veskyacc accepts it; every sentence of NAME.sentences names an
entry point and constructors of the token type; every accepted sentence's reductions
are rules of the grammar, end with its entry point's entry rule, and form a derivation
of the sentence (its reversed rightmost derivation, the shifts placed wherever they
fit); an error position lies within the sentence. Rules are read from the rule listing
of the report. The parse engine itself is not driven here.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile


def generate(program, grammar, workdir):
    shutil.copy(grammar, workdir)
    name = os.path.basename(grammar)
    subprocess.run(["veskyacc", "-v", name], executable=program, cwd=workdir, check=True,
                   stderr=subprocess.DEVNULL)
    prefix = os.path.join(workdir, name[:-4])
    with open(prefix + ".mli") as f:
        mli = f.read()
    with open(prefix + ".ml") as f:
        ml = f.read()
    with open(prefix + ".out") as f:
        report = f.read()
    return mli, ml, report


def read_rules(report):
    """Rule number -> (lhs, rhs) from the listing at the top of the report."""
    rules, lhs = {}, None
    for line in report.split("\f")[0].splitlines():
        m = re.match(r"\s*(\d+)  (?:(\S+) :|\s*\|)(.*)$", line)
        if m:
            lhs = m.group(2) or lhs
            rules[int(m.group(1))] = (lhs, m.group(3).split())
    return rules


def derives(rules, sentence, reductions, start):
    """True if the reductions, with shifts put in between, reduce the sentence."""
    def search(stack, pos, k):
        if k == len(reductions):
            return pos == len(sentence) and stack == [start]
        lhs, rhs = rules[reductions[k]]
        if len(stack) >= len(rhs) and stack[len(stack) - len(rhs):] == rhs:
            if search(stack[:len(stack) - len(rhs)] + [lhs], pos, k + 1):
                return True
        return pos < len(sentence) and search(stack + [sentence[pos]], pos + 1, k)
    return search([], 0, 0)


def check_grammar(program, grammar):
    problems = []
    with tempfile.TemporaryDirectory() as workdir:
        mli, ml, report = generate(program, grammar, workdir)
    constructors = set(re.findall(r"^  [ |] (\w+)", mli, re.M))
    entries = dict((n, int(e)) for n, e in
                   re.findall(r"^let (\w+) lexfun lexbuf = yyparse yytables (\d+)", ml, re.M))
    rules = read_rules(report)
    entry_rules = {}
    for number, (lhs, rhs) in rules.items():
        if lhs == "%entry%":
            entry_rules[rhs[1]] = number
    with open(grammar[:-4] + ".sentences") as f:
        lines = [l.strip() for l in f if l.strip() and not l.startswith("#")]
    for line in lines:
        entry, _, rest = line.partition(":")
        tokens_text, _, expected = rest.partition("=>")
        tokens = tokens_text.split()
        if entry not in entries:
            problems.append(f"{line}: no entry point {entry}")
            continue
        unknown = [t for t in tokens if t not in constructors and t != "$end"]
        if unknown:
            problems.append(f"{line}: unknown tokens {unknown}")
        m = re.fullmatch(r"\s*error at (\d+)\s*", expected)
        if m:
            if not 1 <= int(m.group(1)) <= len(tokens):
                problems.append(f"{line}: error position outside the sentence")
            continue
        reductions = [int(n) for n in expected.split()]
        if any(r not in rules for r in reductions):
            problems.append(f"{line}: unknown rule")
        elif reductions[-1] != entry_rules[entry] or \
                any(r in entry_rules.values() for r in reductions[:-1]):
            problems.append(f"{line}: must end with the entry rule {entry_rules[entry]}")
        else:
            entry_token = rules[reductions[-1]][1][0]
            sentence = [entry_token] + [t for t in tokens if t != "$end"]
            if not derives(rules, sentence, reductions, "%entry%"):
                problems.append(f"{line}: the reductions do not derive the sentence")
    return problems


def main():
    program, engine_dir = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = 0
    for name in sorted(os.listdir(engine_dir)):
        if not name.endswith(".mly"):
            continue
        problems = check_grammar(program, os.path.join(engine_dir, name))
        for p in problems:
            print(f"FAIL {name}: {p}")
        failures += bool(problems)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
