"""The syntax tree of a generated program: each node prints itself as Vesk
source (fully parenthesised, so that precedence never decides anything) and
evaluates itself, which makes the tree its own reference interpreter.

Values in the evaluator:
  int, char   Python int (ints kept in the 31-bit range by wrap)
  float       Python float
  bool        Python bool            unit      None
  string      bytearray (mutable; each evaluation of a literal in one run
              gives the same one, as the compiled program shares the constant)
  list        Python tuple of elements
  tuple       Python tuple           vector    Python list
  ref, record Box (a field dict)     variant   (constructor, argument tuple)
  function    a Python callable of one argument (curried)
  exception   (constructor, argument tuple), raised inside Raised

Evaluation order is the language's: the operands of operators, the arguments
of applications (then the function), constructor arguments, tuples, records
and list and vector literals from right to left; `&&`, `||`, `;`, `if` and
`let` in the order written.
"""

import math

INT_BITS = 31
MIN_INT = -(1 << (INT_BITS - 1))
MAX_INT = (1 << (INT_BITS - 1)) - 1


def wrap(n):
    """n reduced to the 31-bit signed range, as the machine's arithmetic does."""
    return ((n - MIN_INT) & ((1 << INT_BITS) - 1)) + MIN_INT


class Raised(Exception):
    """A Vesk exception travelling through the evaluator."""

    def __init__(self, value):
        super().__init__(value)
        self.value = value


class OutOfBudget(Exception):
    """The program runs too long or prints too much to be a useful case."""


class Box:
    """A ref cell or a record: named mutable fields."""

    def __init__(self, fields):
        self.fields = fields


class State:
    """What one evaluation has printed and how many steps it took."""

    def __init__(self, budget):
        self.out = []
        self.size = 0
        self.steps = 0
        self.budget = budget
        self.literals = {}  # id of a string literal's node: its string in this run

    def tick(self):
        self.steps += 1
        if self.steps > self.budget:
            raise OutOfBudget()

    def charge(self, size):
        """A new string, vector or list costs steps by its size, so that a
        program that doubles a string at each step is skipped."""
        self.steps += size >> 3
        self.tick()

    def write(self, text):
        self.out.append(text)
        self.size += len(text)
        if self.size > 20000:
            raise OutOfBudget()


def invalid(name):
    return Raised(("Invalid_argument", (bytearray(name.encode()),)))


def failure(name):
    return Raised(("Failure", (bytearray(name.encode()),)))


def string_for_read(b):
    """As the library writes a string inside quotes: the escapes of a
    literal, `\\ddd` for the control codes, every other byte as it is."""
    named = {34: '\\"', 92: "\\\\", 10: "\\n", 9: "\\t", 8: "\\b", 13: "\\r"}
    return "".join(named[c] if c in named else chr(c) if c >= 32 else "\\%03d" % c for c in b)


def exception_text(exn):
    """The text the library's exception printer gives: the name, then each
    argument by its representation (our exceptions carry ints and strings)."""
    name, args = exn

    def arg(v):
        if isinstance(v, bytearray):
            return '"%s"' % string_for_read(v)
        if isinstance(v, bool) or isinstance(v, int):
            return str(int(v))
        return "_"
    if not args:
        return name
    if len(args) == 1:
        return name + " " + arg(args[0])
    return name + " (" + ", ".join(arg(a) for a in args) + ")"


def finite(x):
    """A float result: one that overflows would print as the C library
    spells infinities, which this oracle does not model."""
    if not math.isfinite(x):
        raise OutOfBudget()
    return x


def string_of_float(x):
    s = "%.12g" % x
    return s + "." if all(c.isdigit() or c == "-" for c in s) else s


def div(a, b):
    if b == 0:
        raise Raised(("Division_by_zero", ()))
    q = abs(a) // abs(b)
    return wrap(q if (a < 0) == (b < 0) else -q)


def mod(a, b):
    if b == 0:
        raise Raised(("Division_by_zero", ()))
    r = abs(a) % abs(b)
    return r if a >= 0 else -r


def checked(n, i, name):
    if i < 0 or i >= n:
        raise invalid(name)


def nth_char(s, i):
    checked(len(s), i, "nth_char")
    return s[i]


def set_nth_char(s, i, c):
    checked(len(s), i, "set_nth_char")
    s[i] = c


def vect_item(v, i):
    checked(len(v), i, "vect_item")
    return v[i]


def vect_assign(v, i, x):
    checked(len(v), i, "vect_assign")
    v[i] = x


def sub_string(s, start, n):
    if start < 0 or n < 0 or start > len(s) - n:
        raise invalid("sub_string")
    return bytearray(s[start:start + n])


def make_string(n, c):
    if n < 0:
        raise invalid("make_string")
    return bytearray([c]) * n


def make_vect(n, x):
    if n < 0:
        raise invalid("make_vect")
    return [x] * n


def char_of_int(n):
    if n < 0 or n > 255:
        raise invalid("char_of_int")
    return n


def nth(l, n):
    if n < 0 or n >= len(l):
        raise failure("nth")
    return l[n]


def hd(l):
    if not l:
        raise failure("hd")
    return l[0]


def tl(l):
    if not l:
        raise failure("tl")
    return l[1:]


def apply(f, *args):
    for a in args:
        f = f(a)
    return f


def printer(fn):
    return lambda st, *a: st.write(fn(*a))


# Operations that are applications of library functions or operators: the
# text (an infix symbol between two operands, else a function name applied
# to each operand), and what they compute from the values. An entry whose
# function takes the state first can print or call back.
OPERATIONS = {
    "+": ("infix", lambda a, b: wrap(a + b)),
    "-": ("infix", lambda a, b: wrap(a - b)),
    "*": ("infix", lambda a, b: wrap(a * b)),
    "/": ("infix", div),
    "mod": ("infix", mod),
    "land": ("infix", lambda a, b: a & b),
    "lor": ("infix", lambda a, b: a | b),
    "lxor": ("infix", lambda a, b: a ^ b),
    "lsl": ("infix", lambda a, b: wrap(a << b)),
    "lsr": ("infix", lambda a, b: wrap((a & ((1 << INT_BITS) - 1)) >> b)),
    "asr": ("infix", lambda a, b: a >> b),
    "=": ("infix", lambda a, b: a == b),
    "<>": ("infix", lambda a, b: a != b),
    "<": ("infix", lambda a, b: a < b),
    "<=": ("infix", lambda a, b: a <= b),
    ">": ("infix", lambda a, b: a > b),
    ">=": ("infix", lambda a, b: a >= b),
    "^": ("infix", lambda a, b: a + b),
    "::": ("infix", lambda a, b: (a,) + b),
    "@": ("infix", lambda a, b: a + b),
    "minus": ("prefix", lambda a: wrap(-a)),
    "abs": ("call", lambda a: wrap(abs(a))),
    "succ": ("call", lambda a: wrap(a + 1)),
    "pred": ("call", lambda a: wrap(a - 1)),
    "not": ("call", lambda a: not a),
    "max": ("call", max),
    "min": ("call", min),
    "compare": ("call", lambda a, b: (a > b) - (a < b)),
    "fst": ("call", lambda p: p[0]),
    "snd": ("call", lambda p: p[1]),
    "string_length": ("call", len),
    "string_of_int": ("call", lambda a: bytearray(str(a).encode())),
    "int_of_char": ("call", lambda c: c),
    "char_of_int": ("call", char_of_int),
    "nth_char": ("call", nth_char),
    "set_nth_char": ("call", set_nth_char),
    "sub_string": ("call", sub_string),
    "make_string": ("call", make_string),
    "vect_length": ("call", len),
    "vect_item": ("call", vect_item),
    "vect_assign": ("call", vect_assign),
    "make_vect": ("call", make_vect),
    "list_of_vect": ("call", tuple),
    "list_length": ("call", len),
    "rev": ("call", lambda l: l[::-1]),
    "hd": ("call", hd),
    "tl": ("call", tl),
    "nth": ("call", nth),
    "ref": ("call", lambda v: Box({"contents": v})),
    "!": ("call", lambda r: r.fields["contents"]),
    ":=": ("infix", lambda r, v: r.fields.__setitem__("contents", v)),
    "incr": ("call", lambda r: r.fields.__setitem__("contents", wrap(r.fields["contents"] + 1))),
    "print_int": ("callst", printer(str)),
    "print_string": ("callst", printer(lambda s: s.decode("latin-1"))),
    "print_char": ("callst", printer(chr)),
    "print_newline": ("callst", lambda st, u: st.write("\n")),
    "map": ("callst", lambda st, f, l: tuple(f(x) for x in l)),
    "iter": ("callst", lambda st, f, l: iterate(f, l)),
    "fold_left": ("callst", lambda st, f, a, l: fold_left(f, a, l)),
    "filter": ("callst", lambda st, f, l: tuple(x for x in l if f(x))),
    "exists": ("callst", lambda st, f, l: any(f(x) for x in l)),
    "for_all": ("callst", lambda st, f, l: all(f(x) for x in l)),
    "mem": ("call", lambda x, l: x in l),
    "hashtbl__new": ("call", lambda n: {}),
    "hashtbl__add": ("call", lambda h, k, v: h.setdefault(k, []).insert(0, v)),
    "hashtbl__replace": ("call", lambda h, k, v: table_replace(h, k, v)),
    "hashtbl__remove": ("call", lambda h, k: table_remove(h, k)),
    "hashtbl__find": ("call", lambda h, k: table_find(h, k)),
    "hashtbl__find_all": ("call", lambda h, k: tuple(h.get(k, ()))),
    "hashtbl__mem": ("call", lambda h, k: bool(h.get(k))),
    "hashtbl__length": ("call", lambda h: sum(len(v) for v in h.values())),
    "sort__sort": ("callst", lambda st, order, l: sort_list(order, l)),
    "+.": ("infix", lambda a, b: finite(a + b)),
    "-.": ("infix", lambda a, b: finite(a - b)),
    "*.": ("infix", lambda a, b: finite(a * b)),
    "float_of_int": ("call", float),
    "sqrt": ("call", lambda a: math.sqrt(a)),
    "print_float": ("callst", printer(lambda x: string_of_float(x))),
    "printexc__to_string": ("call", lambda e: bytearray(exception_text(e).encode("latin-1"))),
}


def table_replace(h, k, v):
    """A table is a dict of each key's bindings, the latest first."""
    if h.get(k):
        h[k][0] = v
    else:
        h[k] = [v]


def table_remove(h, k):
    if h.get(k):
        h[k].pop(0)


def table_find(h, k):
    if not h.get(k):
        raise Raised(("Not_found", ()))
    return h[k][0]


def sort_list(order, l):
    """A stable merge sort by the order (true: the first may come first)."""
    if len(l) <= 1:
        return l
    a, b = sort_list(order, l[:len(l) // 2]), sort_list(order, l[len(l) // 2:])
    out = []
    while a and b:
        if order(a[0])(b[0]):
            out.append(a[0])
            a = a[1:]
        else:
            out.append(b[0])
            b = b[1:]
    return tuple(out) + a + b


def iterate(f, l):
    for x in l:
        f(x)


def fold_left(f, a, l):
    for x in l:
        a = f(a)(x)
    return a


def evaluate_right_to_left(nodes, env, st):
    values = [None] * len(nodes)
    for i in range(len(nodes) - 1, -1, -1):
        values[i] = nodes[i].ev(env, st)
    return values


class Node:
    """An expression: `ty` is its type as Vesk writes it; `kids` names the
    attributes that hold subexpressions (the reducer walks them)."""
    kids = ()

    def children(self):
        out = []
        for k in self.kids:
            v = getattr(self, k)
            out.extend(v if isinstance(v, list) else [v])
        return out


class Lit(Node):
    def __init__(self, ty, text, value):
        self.ty, self.text, self.value = ty, text, value

    def show(self):
        return self.text

    def ev(self, env, st):
        if isinstance(self.value, bytearray):
            # One string for every evaluation in a run, as the program's
            # constant is; each run starts from the literal's bytes.
            return st.literals.setdefault(id(self), bytearray(self.value))
        return self.value


class Var(Node):
    def __init__(self, ty, name):
        self.ty, self.name = ty, name

    def show(self):
        return self.name

    def ev(self, env, st):
        return env[self.name]


class Op(Node):
    """An operator or a library function applied to all its operands."""
    kids = ("args",)

    def __init__(self, ty, op, args):
        self.ty, self.op, self.args = ty, op, args

    sugar = False

    def show(self):
        form = OPERATIONS[self.op][0]
        a = [x.show() for x in self.args]
        if self.sugar:
            brackets = "(%s)" if self.op.startswith("vect") else "[%s]"
            access = "(%s).%s" % (a[0], brackets % a[1])
            return "(%s <- %s)" % (access, a[2]) if len(a) == 3 else access
        if self.op == "!":
            return "(!%s)" % a[0]
        if form == "infix":
            return "(%s %s %s)" % (a[0], self.op, a[1])
        if form == "prefix":
            return "(- %s)" % a[0]
        return "(%s %s)" % (self.op, " ".join(a))

    def ev(self, env, st):
        st.tick()
        form, fn = OPERATIONS[self.op]
        values = evaluate_right_to_left(self.args, env, st)
        v = fn(st, *values) if form == "callst" else fn(*values)
        if isinstance(v, (bytearray, list, tuple)):
            st.charge(len(v))
        return v


class Logic(Node):
    """`&&` and `||`: the right operand only when needed."""
    kids = ("a", "b")

    def __init__(self, op, a, b):
        self.ty, self.op, self.a, self.b = "bool", op, a, b

    def show(self):
        return "(%s %s %s)" % (self.a.show(), self.op, self.b.show())

    def ev(self, env, st):
        a = self.a.ev(env, st)
        if (self.op == "&&") == a:
            return self.b.ev(env, st)
        return a


class If(Node):
    kids = ("c", "a", "b")

    def __init__(self, ty, c, a, b):
        self.ty, self.c, self.a, self.b = ty, c, a, b

    def show(self):
        if self.b is None:
            return "(if %s then %s)" % (self.c.show(), self.a.show())
        return "(if %s then %s else %s)" % (self.c.show(), self.a.show(), self.b.show())

    def children(self):
        return [self.c, self.a] + ([self.b] if self.b else [])

    def ev(self, env, st):
        st.tick()
        if self.c.ev(env, st):
            return self.a.ev(env, st)
        return self.b.ev(env, st) if self.b else None


class Seq(Node):
    kids = ("a", "b")

    def __init__(self, a, b):
        self.ty, self.a, self.b = b.ty, a, b

    def show(self):
        # A chain of sequences written flat: its nesting is one level a `;`.
        parts, e = [], self
        while isinstance(e, Seq):
            parts.append(e.a.show())
            e = e.b
        return "(%s)" % "; ".join(parts + [e.show()])

    def ev(self, env, st):
        self.a.ev(env, st)
        return self.b.ev(env, st)


class Let(Node):
    kids = ("e", "body")

    def __init__(self, name, e, body):
        self.ty, self.name, self.e, self.body = body.ty, name, e, body

    def show(self):
        return "(let %s = %s in %s)" % (self.name, self.e.show(), self.body.show())

    def ev(self, env, st):
        v = self.e.ev(env, st)
        return self.body.ev({**env, self.name: v}, st)


class LetAnd(Node):
    """`let x = e1 and y = e2 in body`: the values in the order written."""
    kids = ("values", "body")

    def __init__(self, names, values, body):
        self.ty, self.names, self.values, self.body = body.ty, names, values, body

    def show(self):
        return "(let %s in %s)" % (" and ".join("%s = %s" % (n, v.show()) for n, v in
                                               zip(self.names, self.values)), self.body.show())

    def ev(self, env, st):
        inner = dict(env)
        for n, v in zip(self.names, self.values):
            inner[n] = v.ev(env, st)
        return self.body.ev(inner, st)


def closure(params, body, env_of_call, st):
    """The curried function of params whose body runs in the environment
    that env_of_call builds from the bindings of the parameters."""
    def take(bound):
        def f(v):
            now = bound + [v]
            if len(now) < len(params):
                return take(now)
            env = env_of_call()
            for p, x in zip(params, now):
                env[p] = x
            st.tick()
            return body.ev(env, st)
        return f
    return take([])


class Fun(Node):
    """`fun p1 ... pn -> body`, a function value."""
    kids = ("body",)

    def __init__(self, ty, params, body):
        self.ty, self.params, self.body = ty, params, body

    def show(self):
        return "(fun %s -> %s)" % (" ".join(self.params), self.body.show())

    def ev(self, env, st):
        return closure(self.params, self.body, lambda: dict(env), st)


class Definition:
    """One function of a `let` or `let rec`: name, parameters, body."""

    def __init__(self, name, params, body):
        self.name, self.params, self.body = name, params, body

    def show(self):
        return "%s %s = %s" % (self.name, " ".join(self.params), self.body.show())


def bind_definitions(defs, rec, env, st):
    """The environment extended with the functions of defs (recursive ones
    see each other and themselves)."""
    out = dict(env)
    inner = out if rec else env
    for d in defs:
        out[d.name] = closure(d.params, d.body, lambda: dict(inner), st)
    return out


class LetFun(Node):
    """`let [rec] f x y = e [and g ...] in body`."""
    kids = ("body",)

    def __init__(self, rec, defs, body):
        self.ty, self.rec, self.defs, self.body = body.ty, rec, defs, body

    def children(self):
        return [d.body for d in self.defs] + [self.body]

    def show(self):
        return "(let %s%s in %s)" % ("rec " if self.rec else "",
                                     " and ".join(d.show() for d in self.defs), self.body.show())

    def ev(self, env, st):
        return self.body.ev(bind_definitions(self.defs, self.rec, env, st), st)


class App(Node):
    """A function value applied to arguments: the arguments right to left,
    then the function."""
    kids = ("f", "args")

    def __init__(self, ty, f, args):
        self.ty, self.f, self.args = ty, f, args

    def show(self):
        # An application of an application is written as one: f a b.
        f, args = self, []
        while isinstance(f, App):
            args = f.args + args
            f = f.f
        return "(%s %s)" % (f.show(), " ".join(a.show() for a in args))

    def ev(self, env, st):
        st.tick()
        values = evaluate_right_to_left(self.args, env, st)
        return apply(self.f.ev(env, st), *values)


class Ctor(Node):
    """A constructor of a variant or an exception, with its arguments."""
    kids = ("args",)

    def __init__(self, ty, name, args):
        self.ty, self.name, self.args = ty, name, args

    def show(self):
        if not self.args:
            return self.name
        return "(%s (%s))" % (self.name, ", ".join(a.show() for a in self.args))

    def ev(self, env, st):
        return (self.name, tuple(evaluate_right_to_left(self.args, env, st)))


class Raise(Node):
    kids = ("exn",)

    def __init__(self, ty, exn):
        self.ty, self.exn = ty, exn

    def show(self):
        return "(raise %s)" % self.exn.show()

    def ev(self, env, st):
        raise Raised(self.exn.ev(env, st))


class Tuple(Node):
    kids = ("items",)

    def __init__(self, ty, items):
        self.ty, self.items = ty, items

    def show(self):
        return "(%s)" % ", ".join(i.show() for i in self.items)

    def ev(self, env, st):
        return tuple(evaluate_right_to_left(self.items, env, st))


class ListLit(Node):
    kids = ("items",)

    def __init__(self, ty, items):
        self.ty, self.items = ty, items

    def show(self):
        return "[%s]" % "; ".join(i.show() for i in self.items)

    def ev(self, env, st):
        return tuple(evaluate_right_to_left(self.items, env, st))


class VectLit(Node):
    kids = ("items",)

    def __init__(self, ty, items):
        self.ty, self.items = ty, items

    def show(self):
        if not self.items:
            return "([||] : %s)" % self.ty
        return "[|%s|]" % "; ".join(i.show() for i in self.items)

    def ev(self, env, st):
        return evaluate_right_to_left(self.items, env, st)


class Record(Node):
    """A record written with its fields in declaration order."""
    kids = ("values",)

    def __init__(self, ty, fields, values):
        self.ty, self.fields, self.values = ty, fields, values

    def show(self):
        return "{%s}" % "; ".join("%s = %s" % (f, v.show()) for f, v in zip(self.fields, self.values))

    def ev(self, env, st):
        return Box(dict(zip(self.fields, evaluate_right_to_left(self.values, env, st))))


class RecordWith(Node):
    """`{r with f = v}`; r is a variable, so no order can be seen."""
    kids = ("v",)

    def __init__(self, r, field, v):
        self.ty, self.r, self.field, self.v = r.ty, r, field, v

    def show(self):
        return "{%s with %s = %s}" % (self.r.show(), self.field, self.v.show())

    def ev(self, env, st):
        v = self.v.ev(env, st)
        return Box({**self.r.ev(env, st).fields, self.field: v})


class Field(Node):
    kids = ("e",)

    def __init__(self, ty, e, field):
        self.ty, self.e, self.field = ty, e, field

    def show(self):
        return "(%s).%s" % (self.e.show(), self.field)

    def ev(self, env, st):
        return self.e.ev(env, st).fields[self.field]


class SetField(Node):
    """`r.f <- v`; the record is a variable, so no order can be seen."""
    kids = ("v",)

    def __init__(self, r, field, v):
        self.ty, self.r, self.field, self.v = "unit", r, field, v

    def show(self):
        return "(%s.%s <- %s)" % (self.r.show(), self.field, self.v.show())

    def ev(self, env, st):
        v = self.v.ev(env, st)
        self.r.ev(env, st).fields[self.field] = v


class For(Node):
    """A `for` loop; the lower bound has no effect, so the order in which
    the bounds are evaluated cannot be seen."""
    kids = ("lo", "hi", "body")

    def __init__(self, var, lo, hi, down, body):
        self.ty, self.var, self.lo, self.hi, self.down, self.body = "unit", var, lo, hi, down, body

    def show(self):
        return "(for %s = %s %s %s do %s done)" % (self.var, self.lo.show(),
                                                   "downto" if self.down else "to",
                                                   self.hi.show(), self.body.show())

    def ev(self, env, st):
        hi = self.hi.ev(env, st)
        lo = self.lo.ev(env, st)
        r = range(lo, hi - 1, -1) if self.down else range(lo, hi + 1)
        for i in r:
            st.tick()
            self.body.ev({**env, self.var: i}, st)


class While(Node):
    kids = ("c", "body")

    def __init__(self, c, body):
        self.ty, self.c, self.body = "unit", c, body

    def show(self):
        return "(while %s do %s done)" % (self.c.show(), self.body.show())

    def ev(self, env, st):
        while self.c.ev(env, st):
            st.tick()
            self.body.ev(env, st)


# Patterns: each is (text, matcher); a matcher takes a value and returns the
# bindings it makes, or None.

def p_any():
    return ("_", lambda v: {})


def p_var(name):
    return (name, lambda v: {name: v})


def p_const(text, value):
    return (text, lambda v: {} if v == value else None)


def p_ctor(name, subs):
    text = name if not subs else "%s (%s)" % (name, ", ".join(s[0] for s in subs))
    return (text, lambda v: match_all(subs, v[1]) if v[0] == name else None)


def p_tuple(subs):
    return ("(%s)" % ", ".join(s[0] for s in subs), lambda v: match_all(subs, v))


def p_nil():
    return ("[]", lambda v: {} if v == () else None)


def p_cons(h, t):
    return ("(%s :: %s)" % (h[0], t[0]),
            lambda v: match_all([h, t], (v[0], v[1:])) if v else None)


def p_list(subs):
    return ("[%s]" % "; ".join(s[0] for s in subs),
            lambda v: match_all(subs, v) if len(v) == len(subs) else None)


def p_as(sub, name):
    def m(v):
        inner = sub[1](v)
        return None if inner is None else {**inner, name: v}
    return ("(%s as %s)" % (sub[0], name), m)


def p_record(field, sub):
    return ("{%s = %s}" % (field, sub[0]), lambda v: sub[1](v.fields[field]))


def p_or(a, b):
    return ("(%s | %s)" % (a[0], b[0]), lambda v: a[1](v) if a[1](v) is not None else b[1](v))


def match_all(subs, values):
    out = {}
    for s, v in zip(subs, values):
        m = s[1](v)
        if m is None:
            return None
        out.update(m)
    return out


class Case:
    def __init__(self, pattern, guard, body):
        self.pattern, self.guard, self.body = pattern, guard, body

    def show(self):
        g = " when %s" % self.guard.show() if self.guard else ""
        return "%s%s -> %s" % (self.pattern[0], g, self.body.show())


def choose_case(cases, v, env, st):
    """The case that takes v and the environment of its body, or None."""
    for c in cases:
        m = c.pattern[1](v)
        if m is None:
            continue
        inner = {**env, **m}
        if c.guard is None or c.guard.ev(inner, st):
            return c, inner
    return None


class Match(Node):
    kids = ("e",)

    def __init__(self, ty, e, cases):
        self.ty, self.e, self.cases = ty, e, cases

    def children(self):
        return [self.e] + [x for c in self.cases for x in ([c.guard] if c.guard else []) + [c.body]]

    def show(self):
        return "(match %s with %s)" % (self.e.show(), " | ".join(c.show() for c in self.cases))

    def ev(self, env, st):
        st.tick()
        found = choose_case(self.cases, self.e.ev(env, st), env, st)
        if found is None:
            raise AssertionError("a generated match is not exhaustive")
        return found[0].body.ev(found[1], st)


class Try(Node):
    """`try e with cases`: an exception that no case takes goes on."""
    kids = ("e",)

    def __init__(self, ty, e, cases):
        self.ty, self.e, self.cases = ty, e, cases

    def children(self):
        return [self.e] + [c.body for c in self.cases]

    def show(self):
        return "(try %s with %s)" % (self.e.show(), " | ".join(c.show() for c in self.cases))

    def ev(self, env, st):
        try:
            return self.e.ev(env, st)
        except Raised as r:
            found = choose_case(self.cases, r.value, env, st)
            if found is None:
                raise
            return found[0].body.ev(found[1], st)


# Phrases of a program.

class Phrase:
    """A top-level phrase: `text` is a fixed declaration (types, exceptions,
    the prelude), else an expression, a `let` of a value or of functions."""

    def __init__(self, text=None, run=None, expr=None, name=None, defs=None, rec=False):
        self.text, self.run, self.expr, self.name = text, run, expr, name
        self.defs, self.rec = defs, rec

    def exprs(self):
        if self.defs:
            return [d.body for d in self.defs]
        return [self.expr] if self.expr else []

    def show(self):
        if self.text is not None:
            return self.text
        if self.defs:
            return "let %s%s;;" % ("rec " if self.rec else "",
                                   " and ".join(d.show() for d in self.defs))
        if self.name:
            return "let %s = (%s : %s);;" % (self.name, self.expr.show(), self.expr.ty)
        return "%s;;" % self.expr.show()

    def ev(self, env, st):
        if self.run:
            return self.run(env, st)
        if self.defs:
            return bind_definitions(self.defs, self.rec, env, st)
        if self.expr is None:
            return env
        v = self.expr.ev(env, st)
        return {**env, self.name: v} if self.name else env


def show_program(phrases):
    return "\n".join(p.show() for p in phrases) + "\n"


def run_program(phrases, budget):
    """(stdout, stderr, status) of the program, as the oracle sees it;
    OutOfBudget when it runs too long."""
    st = State(budget)
    env = {}
    try:
        for p in phrases:
            env = p.ev(env, st)
    except Raised as r:
        return "".join(st.out), "Uncaught exception: %s\n" % exception_text(r.value), 2
    except RecursionError:
        raise OutOfBudget()
    return "".join(st.out), "", 0
