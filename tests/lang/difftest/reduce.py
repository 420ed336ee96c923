"""Shrinks a program that shows a fault while it still shows it: drops
phrases, then replaces subexpressions by one of their own subexpressions of
the same type or by a constant. `fails(phrases)` says whether a candidate
still shows the fault (one that no longer compiles does not)."""
from program import Case, Definition, Lit, Node, Phrase

CONSTANTS = {
    "int": lambda: Lit("int", "0", 0),
    "bool": lambda: Lit("bool", "false", False),
    "unit": lambda: Lit("unit", "()", None),
}


def slots(holder):
    """(object, attribute, index or None) of every subexpression under holder,
    outermost first."""
    out = []

    def visit(obj):
        if isinstance(obj, Phrase):
            if obj.defs:
                for d in obj.defs:
                    visit(d)
            elif obj.expr is not None:
                out.append((obj, "expr", None))
                visit(obj.expr)
            return
        if isinstance(obj, (Definition, Case)):
            out.append((obj, "body", None))
            visit(obj.body)
            return
        for name, value in vars(obj).items():
            if isinstance(value, Node):
                out.append((obj, name, None))
                visit(value)
            elif isinstance(value, list):
                for i, v in enumerate(value):
                    if isinstance(v, (Node, Definition, Case)):
                        if isinstance(v, Node):
                            out.append((obj, name, i))
                        visit(v)
    visit(holder)
    return out


def get(slot):
    obj, name, i = slot
    v = getattr(obj, name)
    return v if i is None else v[i]


def put(slot, value):
    obj, name, i = slot
    if i is None:
        setattr(obj, name, value)
    else:
        getattr(obj, name)[i] = value


def candidates(node):
    """Smaller expressions that could stand for node."""
    out = [c for c in node.children() if c is not None and c.ty == node.ty]
    if node.ty in CONSTANTS and not (isinstance(node, Lit)):
        out.append(CONSTANTS[node.ty]())
    return out


def shrink(phrase, fails):
    """Replaces what it can in one phrase; whether anything changed. The
    slots are in preorder, so those inside a replaced node follow it and
    are skipped."""
    changed = False
    todo = slots(phrase)
    i = 0
    while i < len(todo):
        node = get(todo[i])
        for c in candidates(node):
            put(todo[i], c)
            if fails():
                changed = True
                i += len(slots(node))
                break
            put(todo[i], node)
        i += 1
    return changed


def reduce(phrases, first, fails):
    """The smallest program found; phrases before `first` (the prelude) are
    kept."""
    phrases = list(phrases)
    changed = True
    while changed:
        changed = False
        i = len(phrases) - 1
        while i >= first:
            trial = phrases[:i] + phrases[i + 1:]
            if fails(trial):
                phrases = trial
                changed = True
            i -= 1
        for p in phrases[first:]:
            changed |= shrink(p, lambda: fails(phrases))
    return phrases
