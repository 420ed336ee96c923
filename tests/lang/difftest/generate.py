"""A random generator of well-typed, terminating Vesk programs, as trees of
program.py. One seed gives one program.

Termination: every loop has a bound of a few iterations, and a recursive
function takes a first parameter `n` that its recursive calls decrease and
that every call from outside gives as `(e land 7)`; a function calls only
the functions defined before it. What a program still costs is checked by
the oracle's step budget (a program that exceeds it is skipped).

Effects that make the order and the number of evaluations visible: `trace`
prints its argument and returns it, `bump ()` counts in `cnt` and returns
the count; references, vectors, records and strings are mutated.
"""
import random

from program import (MAX_INT, MIN_INT, App, Box, Case, Ctor, Definition, Field, For, Fun, If,
                     Let, LetAnd, LetFun, ListLit, Lit, Logic, Match, Op, Phrase, Raise, Record, Seq,
                     RecordWith, SetField, Try, Tuple, Var, VectLit, While, p_any, p_cons, p_const, p_ctor,
                     p_as, p_list, p_nil, p_or, p_record, p_tuple, p_var)

INT, BOOL, STR, CHAR, UNIT, FLOAT = "int", "bool", "string", "char", "unit", "float"
LIST, VECT, REF, PAIR, SHAPE, CELL = "int list", "int vect", "int ref", "int * int", "shape", "cell"
FN1, FN2 = "int -> int", "int -> int -> int"
TYPES = [INT, BOOL, STR, CHAR, UNIT, LIST, VECT, REF, PAIR, SHAPE, CELL, FLOAT, FN1, FN2]
PARAM_TYPES = [INT, INT, INT, INT, STR, BOOL, LIST, VECT, FN1]

# Constructors of the program's variant and exceptions, with argument types.
SHAPES = [("Dot", []), ("Num", [INT]), ("Two", [INT, INT]), ("Word", [STR, INT])]
EXCEPTIONS = [("E", [INT]), ("F", [INT, STR]), ("G", []), ("Not_found", []),
              ("Division_by_zero", []), ("Invalid_argument", [STR]), ("Failure", [STR])]


def prelude():
    """The declarations every program starts with."""
    def trace(env, st):
        def t(n):
            st.write("%d " % n)
            return n
        return {**env, "trace": t}

    def counter(env, st):
        cnt = Box({"contents": 0})

        def bump(_):
            cnt.fields["contents"] += 1
            return cnt.fields["contents"]
        return {**env, "cnt": cnt, "bump": bump}
    return [
        Phrase(text="type shape = Dot | Num of int | Two of int * int | Word of string * int;;"),
        Phrase(text="type cell = { mutable count : int; label : string };;"),
        Phrase(text="exception E of int;;\nexception F of int * string;;\nexception G;;"),
        Phrase(text='let trace n = print_int n; print_string " "; n;;', run=trace),
        Phrase(text="let cnt = ref 0;;\nlet bump () = incr cnt; !cnt;;", run=counter),
        # Small polymorphic functions, which the inliner takes.
        Phrase(text="let twice f x = f (f x);;\nlet compose f g x = f (g x);;", run=lambda env, st: {
            **env, "twice": lambda f: lambda x: f(f(x)),
            "compose": lambda f: lambda g: lambda x: f(g(x))}),
    ]


class Function:
    """A named function in scope: parameter and result types; the first
    parameter of a recursive one is its fuel."""

    def __init__(self, name, params, result, fuel):
        self.name, self.params, self.result, self.fuel = name, params, result, fuel


class Scope:
    def __init__(self, values=(), functions=()):
        self.values = list(values)
        self.functions = list(functions)

    def add(self, name, ty):
        return Scope(self.values + [(name, ty)], self.functions)

    def add_function(self, f):
        return Scope(self.values, self.functions + [f])

    def of_type(self, ty):
        return [n for n, t in self.values if t == ty]


def lit_int(n):
    return Lit(INT, "(%d)" % n if n < 0 else str(n), n)


def lit_str(s):
    return Lit(STR, '"%s"' % s, bytearray(s.encode()))


# Bytes of string literals: (source text, byte). Some are control codes or
# above 127, or end a word of the representation, for the comparisons.
STRING_BYTES = [(c, ord(c)) for c in "abcxyz"] * 3 + [
    ("\\000", 0), ("\\255", 255), ("\\128", 128), ("\\n", 10), ("\\\\", 92),
    ('\\"', 34), ("`", 96), ("\\001", 1)]


def random_string(rnd):
    picked = [rnd.choice(STRING_BYTES) for _ in range(rnd.choice([0, 1, 2, 3, 4, 5, 7, 8, 9]))]
    return Lit(STR, '"%s"' % "".join(t for t, _ in picked), bytearray(b for _, b in picked))


def unit():
    return Lit(UNIT, "()", None)


def op(ty, name, *args):
    return Op(ty, name, list(args))


def indexed(rnd, ty, name, *args):
    """An access to a string or vector, written as a call or as `.[ ]` / `.( )`."""
    e = Op(ty, name, list(args))
    e.sugar = rnd.random() < 0.5
    return e


class Generator:
    def __init__(self, seed):
        self.rnd = random.Random(seed)
        self.names = 0
        self.small = False  # only the constructs that a function the inliner takes may hold

    def fresh(self, prefix):
        self.names += 1
        return "%s%d" % (prefix, self.names)

    def chance(self, p):
        return self.rnd.random() < p

    def pick(self, choices):
        """One of (weight, thunk) pairs, called."""
        total = sum(w for w, _ in choices)
        r = self.rnd.uniform(0, total)
        for w, thunk in choices:
            r -= w
            if r <= 0:
                return thunk()
        return choices[-1][1]()

    # Expressions of each type. depth bounds the nesting; at 0 only leaves.

    def expr(self, ty, sc, depth):
        leaves = [(0.5 if ty == UNIT else 3, lambda: self.leaf(ty, sc))]
        if depth <= 0:
            return self.pick(leaves)
        d = depth - 1
        if self.small:
            return self.pick(leaves + [
                (1, lambda: If(ty, self.expr(BOOL, sc, d), self.expr(ty, sc, d), self.expr(ty, sc, d))),
                (0.5, lambda: self.let(ty, sc, d)),
                (0.5, lambda: Seq(self.expr(UNIT, sc, d), self.expr(ty, sc, d))),
                (0.7, lambda: self.call(ty, sc, d)),
                (0.15, lambda: self.raise_(ty, sc, d))] + self.simple_productions(ty, sc, d))
        common = leaves + [
            (1, lambda: If(ty, self.expr(BOOL, sc, d), self.expr(ty, sc, d), self.expr(ty, sc, d))),
            (1, lambda: self.let(ty, sc, d)),
            (0.3, lambda: self.let_and(ty, sc, d)),
            (0.7, lambda: self.match(ty, sc, d)),
            (0.5, lambda: self.matrix(ty, sc, d)),
            (0.6, lambda: self.try_(ty, sc, d)),
            (1.5, lambda: self.call(ty, sc, d)),
            (0.5, lambda: self.local_function(ty, sc, d)),
            (0.5, lambda: self.local_rec(ty, sc, d)),
            (0.15, lambda: self.raise_(ty, sc, d)),
            (1, lambda: Seq(self.expr(UNIT, sc, d), self.expr(ty, sc, d))),
        ]
        return self.pick(common + getattr(self, "of_" + ty.replace(" ", "_").replace("*", "x")
                                          .replace("->", "to"))(sc, d))

    def leaf(self, ty, sc):
        names = sc.of_type(ty)
        if names and self.chance(0.6):
            return Var(ty, self.rnd.choice(names))
        return self.constant(ty, sc)

    def constant(self, ty, sc):
        r = self.rnd
        if ty == INT:
            if self.chance(0.1):
                text, v = r.choice([("max_int", MAX_INT), ("min_int", MIN_INT),
                                    ("0x7FFFFFFF", -1), ("0x40000000", MIN_INT),
                                    ("1073741823", MAX_INT), ("(-1073741824)", MIN_INT),
                                    ("65536", 65536), ("(-32769)", -32769), ("255", 255),
                                    ("256", 256), ("32767", 32767), ("32768", 32768),
                                    ("(-32768)", -32768), ("(-129)", -129), ("0xFF", 255)])
                return Lit(INT, text, v)
            return lit_int(r.randint(-4, 12))
        if ty == BOOL:
            b = self.chance(0.5)
            return Lit(BOOL, "true" if b else "false", b)
        if ty == STR:
            return random_string(r)
        if ty == CHAR:
            text, c = r.choice([(c, ord(c)) for c in "abz09"] + [("\\000", 0), ("\\255", 255)])
            return Lit(CHAR, "`%s`" % text, c)
        if ty == UNIT:
            return unit()
        if ty == FLOAT:
            text, v = r.choice([("0.5", 0.5), ("1.", 1.0), ("(-2.25)", -2.25), ("3e2", 300.0),
                                ("0.1", 0.1), ("(-0.)", -0.0), ("1e-3", 0.001), ("7.", 7.0)])
            return Lit(FLOAT, text, v)
        if ty == LIST:
            return ListLit(LIST, [lit_int(r.randint(-3, 9)) for _ in range(r.randint(0, 4))])
        if ty == VECT:
            return VectLit(VECT, [lit_int(r.randint(-3, 9)) for _ in range(r.randint(0, 4))])
        if ty == REF:
            return op(REF, "ref", lit_int(r.randint(0, 5)))
        if ty == PAIR:
            return Tuple(PAIR, [lit_int(r.randint(-2, 5)), lit_int(r.randint(-2, 5))])
        if ty == SHAPE:
            return self.shape(sc, 0)
        if ty == CELL:
            return Record(CELL, ["count", "label"], [lit_int(r.randint(0, 5)), self.constant(STR, sc)])
        if ty == FN1:
            x = self.fresh("x")
            return Fun(FN1, [x], self.expr(INT, sc.add(x, INT), 1))
        if ty == FN2:
            x, y = self.fresh("x"), self.fresh("y")
            return Fun(FN2, [x, y], self.expr(INT, sc.add(x, INT).add(y, INT), 1))
        raise ValueError(ty)

    def small_index(self, sc, d):
        """An index: mostly within a short string or vector, sometimes not."""
        return self.pick([(3, lambda: op(INT, "land", self.expr(INT, sc, d), lit_int(3))),
                          (1, lambda: self.expr(INT, sc, d)),
                          (1, lambda: lit_int(self.rnd.randint(-1, 5)))])

    def count(self, sc, d):
        """A small non-negative count."""
        return op(INT, "land", self.expr(INT, sc, d), lit_int(self.rnd.choice([3, 7])))

    def of_int(self, sc, d):
        e = lambda: self.expr(INT, sc, d)
        arith = lambda: op(INT, self.rnd.choice(["+", "-", "*", "+", "-", "land", "lor", "lxor"]),
                           e(), e())
        return [
            (4, arith),
            (1, lambda: op(INT, self.rnd.choice(["/", "mod"]), e(),
                           e() if self.chance(0.7) else lit_int(self.rnd.choice([0, 1, -1, 3])))),
            (0.5, lambda: op(INT, self.rnd.choice(["lsl", "lsr", "asr"]), e(),
                             lit_int(self.rnd.randint(0, 30)))),
            (0.7, lambda: op(INT, self.rnd.choice(["minus", "abs", "succ", "pred"]), e())),
            (0.3, lambda: op(INT, self.rnd.choice(["max", "min"]), e(), e())),
            (1.5, lambda: App(INT, Var(FN1, "trace"), [e()])),
            (0.7, lambda: App(INT, Var("unit -> int", "bump"), [unit()])),
            (0.5, lambda: op(INT, "string_length", self.expr(STR, sc, d))),
            (0.4, lambda: op(INT, "vect_length", self.expr(VECT, sc, d))),
            (0.3, lambda: op(INT, "list_length", self.expr(LIST, sc, d))),
            (0.4, lambda: op(INT, "int_of_char", self.expr(CHAR, sc, d))),
            (1, lambda: indexed(self.rnd, INT, "vect_item", self.expr(VECT, sc, d), self.small_index(sc, d))),
            (0.8, lambda: op(INT, "!", self.expr(REF, sc, d))),
            (0.5, lambda: Field(INT, self.expr(CELL, sc, d), "count")),
            (0.5, lambda: op(INT, self.rnd.choice(["fst", "snd"]), self.expr(PAIR, sc, d))),
            (0.3, lambda: op(INT, "hd", self.expr(LIST, sc, d))),
            (0.3, lambda: op(INT, "nth", self.expr(LIST, sc, d), self.small_index(sc, d))),
            (0.5, lambda: self.fold(sc, d)),
            (0.3, lambda: self.captured_in_loop(sc, d)),
            (0.1, lambda: self.young_in_old(sc, d)),
            (0.2, lambda: self.table(sc, d)),
            (0.6, lambda: App(INT, self.expr(FN1, sc, d), [e()])),
            (0.3, lambda: App(INT, Var("fn", "twice"), [self.expr(FN1, sc, d), e()])),
            (0.4, lambda: App(INT, self.expr(FN2, sc, d), [e(), e()])),
        ]

    def simple_productions(self, ty, sc, d):
        """Operations on ty that an inlined body may hold."""
        e = lambda t: self.expr(t, sc, d)
        i = lambda: e(INT)
        if ty == INT:
            fns = sc.of_type(FN1)
            return [(1.5 if fns else 0, lambda: App(INT, Var(FN1, self.rnd.choice(fns)), [i()])),
                    (3, lambda: op(INT, self.rnd.choice(["+", "-", "*", "land", "lxor"]), i(), i())),
                    (0.5, lambda: op(INT, self.rnd.choice(["/", "mod"]), i(), i())),
                    (0.5, lambda: op(INT, self.rnd.choice(["minus", "succ", "abs"]), i())),
                    (1, lambda: App(INT, Var(FN1, "trace"), [i()])),
                    (1.5, lambda: indexed(self.rnd, INT, "vect_item", e(VECT), i())),
                    (0.5, lambda: op(INT, "int_of_char", indexed(self.rnd, CHAR, "nth_char", e(STR), i()))),
                    (0.5, lambda: op(INT, "string_length", e(STR))),
                    (0.5, lambda: op(INT, "!", e(REF))),
                    (0.5, lambda: Field(INT, e(CELL), "count")),
                    (0.3, lambda: op(INT, "fst", e(PAIR)))]
        if ty == BOOL:
            return [(3, lambda: op(BOOL, self.rnd.choice(["=", "<>", "<", "<=", ">", ">="]), i(), i())),
                    (1, lambda: op(BOOL, "not", e(BOOL))),
                    (2, lambda: Logic(self.rnd.choice(["&&", "||"]), e(BOOL), e(BOOL)))]
        if ty == STR:
            return [(1, lambda: op(STR, "^", e(STR), e(STR))),
                    (0.5, lambda: op(STR, "string_of_int", i()))]
        if ty == UNIT:
            return [(1, lambda: Seq(op(UNIT, "print_int", i()), op(UNIT, "print_string", lit_str(" ")))),
                    (1, lambda: op(UNIT, ":=", e(REF), i())),
                    (1, lambda: indexed(self.rnd, UNIT, "vect_assign", e(VECT), i(), i())),
                    (0.5, lambda: indexed(self.rnd, UNIT, "set_nth_char", e(STR), i(), e(CHAR)))]
        return []

    def fold(self, sc, d):
        a, x = self.fresh("a"), self.fresh("x")
        f = Fun(FN2, [a, x], self.expr(INT, sc.add(a, INT).add(x, INT), d))
        return op(INT, "fold_left", f, self.expr(INT, sc, d), self.expr(LIST, sc, d))

    def of_bool(self, sc, d):
        i = lambda: self.expr(INT, sc, d)
        return [
            (4, lambda: op(BOOL, self.rnd.choice(["=", "<>", "<", "<=", ">", ">="]), i(), i())),
            (1, lambda: op(BOOL, self.rnd.choice(["=", "<>", "<", "<=", ">", ">="]),
                           self.expr(STR, sc, d), self.expr(STR, sc, d))),
            (0.3, lambda: op(BOOL, self.rnd.choice(["<", "=", ">"]), op(
                INT, "compare", self.expr(STR, sc, d), self.expr(STR, sc, d)), lit_int(0))),
            (0.3, lambda: op(BOOL, "=", self.expr(LIST, sc, d), self.expr(LIST, sc, d))),
            (0.5, lambda: op(BOOL, self.rnd.choice(["=", "<>", "<", "<=", ">", ">="]),
                             self.expr(FLOAT, sc, d), self.expr(FLOAT, sc, d))),
            (1, lambda: op(BOOL, "not", self.expr(BOOL, sc, d))),
            # compare gives only a sign that can be relied on
            (0.3, lambda: op(BOOL, self.rnd.choice(["<", "=", ">"]), op(INT, "compare", i(), i()),
                             lit_int(0))),
            (1.5, lambda: Logic(self.rnd.choice(["&&", "||"]), self.expr(BOOL, sc, d),
                                self.expr(BOOL, sc, d))),
            (0.4, lambda: op(BOOL, "mem", i(), self.expr(LIST, sc, d))),
            (0.4, lambda: self.predicate("exists" if self.chance(0.5) else "for_all", sc, d)),
        ]

    def predicate(self, name, sc, d):
        x = self.fresh("x")
        return op(BOOL, name, Fun("int -> bool", [x], self.expr(BOOL, sc.add(x, INT), d)),
                  self.expr(LIST, sc, d))

    def of_string(self, sc, d):
        s = lambda: self.expr(STR, sc, d)
        return [
            (1, lambda: self.concatenation(sc, d)),
            (2, lambda: op(STR, "^", s(), s())),
            (1, lambda: op(STR, "sub_string", s(), self.small_index(sc, d), self.small_index(sc, d))),
            (1, lambda: op(STR, "make_string", self.count(sc, d), self.expr(CHAR, sc, d))),
            (1, lambda: op(STR, "string_of_int", self.expr(INT, sc, d))),
        ]

    def concatenation(self, sc, d):
        """A chain a ^ b ^ ... whose pieces are strings of the scope, some
        changed by the pieces evaluated after them."""
        strings = sc.of_type(STR)
        if not strings:
            return op(STR, "^", self.expr(STR, sc, d), self.expr(STR, sc, d))
        changed = lambda: Seq(indexed(self.rnd, UNIT, "set_nth_char", Var(STR, self.rnd.choice(strings)),
                                      self.small_index(sc, d), self.expr(CHAR, sc, d)),
                              self.expr(STR, sc, d))
        piece = lambda: self.pick([(2, lambda: Var(STR, self.rnd.choice(strings))), (2, changed),
                                   (1, lambda: self.expr(STR, sc, d))])
        e = piece()
        for _ in range(self.rnd.randint(1, 4)):
            e = op(STR, "^", piece(), e) if self.chance(0.7) else op(STR, "^", e, piece())
        return e

    def of_char(self, sc, d):
        return [
            (3, lambda: indexed(self.rnd, CHAR, "nth_char", self.expr(STR, sc, d), self.small_index(sc, d))),
            (1, lambda: op(CHAR, "char_of_int", op(INT, "+", lit_int(97), op(
                INT, "land", self.expr(INT, sc, d), lit_int(15))) if self.chance(0.8)
                else self.expr(INT, sc, d))),
        ]

    def of_unit(self, sc, d):
        i = lambda: self.expr(INT, sc, d)
        choices = [
            (2, lambda: Seq(op(UNIT, "print_int", i()), op(UNIT, "print_string", lit_str(" ")))),
            (0.5, lambda: op(UNIT, "print_string", self.expr(STR, sc, d))),
            (1, lambda: op(UNIT, ":=", self.expr(REF, sc, d), i())),
            (0.5, lambda: op(UNIT, "incr", self.expr(REF, sc, d))),
            (1, lambda: indexed(self.rnd, UNIT, "vect_assign", self.expr(VECT, sc, d), self.small_index(sc, d), i())),
            (0.6, lambda: indexed(self.rnd, UNIT, "set_nth_char", self.expr(STR, sc, d), self.small_index(sc, d),
                             self.expr(CHAR, sc, d))),
            (2, lambda: self.for_loop(sc, d)),
            (1.2, lambda: self.while_loop(sc, d)),
            (0.6, lambda: If(UNIT, self.expr(BOOL, sc, d), self.expr(UNIT, sc, d), None)),
            (0.5, lambda: self.iterate(sc, d)),
        ]
        cells = sc.of_type(CELL)
        if cells:
            choices.append((1.5, lambda: SetField(Var(CELL, self.rnd.choice(cells)), "count", i())))
        return choices

    def iterate(self, sc, d):
        x = self.fresh("x")
        return op(UNIT, "iter", Fun("int -> unit", [x], self.expr(UNIT, sc.add(x, INT), d)),
                  self.expr(LIST, sc, d))

    def for_loop(self, sc, d):
        """Bounds: the first has no effect (so their order cannot be seen); a
        few iterations, none, or the last values before the integers wrap."""
        i = self.fresh("i")
        down = self.chance(0.4)
        names = sc.of_type(INT)
        if self.chance(0.3):
            lo = lit_int(self.rnd.randint(-2, 4))
            hi = lit_int(lo.value + self.rnd.randint(-1, 3) * (-1 if down else 1))
        elif self.chance(0.15):
            lo, hi = (lit_int(MAX_INT - 2), Lit(INT, "max_int", MAX_INT)) if not down else (
                lit_int(MIN_INT + 2), Lit(INT, "min_int", MIN_INT))
        else:
            lo = Var(INT, self.rnd.choice(names)) if names and self.chance(0.5) else \
                lit_int(self.rnd.randint(-2, 3))
            step = self.pick([(3, lambda: self.count(sc, d)),
                              (1, lambda: lit_int(self.rnd.randint(-1, 3)))])
            hi = op(INT, "-" if down else "+", lo, step) if self.chance(0.7) else step
        return For(i, lo, hi, down, self.expr(UNIT, sc.add(i, INT), d))

    def while_loop(self, sc, d):
        w = self.fresh("w")
        limit = self.count(sc, d) if self.chance(0.5) else lit_int(self.rnd.randint(0, 4))
        body = Seq(self.expr(UNIT, sc, d), op(UNIT, "incr", Var(REF, w)))
        test = op(BOOL, "<", op(INT, "!", Var(REF, w)), limit)
        if self.chance(0.3):
            test = Logic("&&", test, self.expr(BOOL, sc, d))
        return Let(w, op(REF, "ref", lit_int(0)), While(test, body))

    def table(self, sc, d):
        """A hash table of integers filled in a loop (enough to grow it at
        times), changed, then looked up."""
        h, i = self.fresh("t"), self.fresh("i")
        tt = "(int, int) hashtbl__t"
        table = Var(tt, h)
        key = lambda s: self.pick([(2, lambda: op(INT, "land", self.expr(INT, s, 1), lit_int(7))),
                                   (1, lambda: self.expr(INT, s, 1))])
        inner = sc.add(i, INT)
        fill = For(i, lit_int(0), lit_int(self.rnd.choice([3, 10, 40, 300])), False,
                   op(UNIT, "hashtbl__add", table,
                      key(inner) if self.chance(0.5) else Var(INT, i), self.expr(INT, inner, 1)))
        change = self.pick([
            (1, lambda: op(UNIT, "hashtbl__replace", table, key(sc), self.expr(INT, sc, 1))),
            (1, lambda: op(UNIT, "hashtbl__remove", table, key(sc))),
            (1, lambda: unit())])
        look = self.pick([
            (2, lambda: op(INT, "hashtbl__find", table, key(sc))),
            (1, lambda: op(INT, "list_length", op(LIST, "hashtbl__find_all", table, key(sc)))),
            (1, lambda: If(INT, op(BOOL, "hashtbl__mem", table, key(sc)), lit_int(1), lit_int(0))),
            (1, lambda: op(INT, "hashtbl__length", table))])
        return Let(h, op(tt, "hashtbl__new", lit_int(self.rnd.choice([1, 8]))), Seq(fill, Seq(change, look)))

    def young_in_old(self, sc, d):
        """A vector large enough to be allocated old, filled with new strings
        (each store a write barrier), then read back after more allocation."""
        v, i, j, acc = (self.fresh(p) for p in "vija")
        n = self.rnd.choice([200, 300, 2000])
        sv = "string vect"
        fill = For(i, lit_int(0), lit_int(n - 1), False, indexed(
            self.rnd, UNIT, "vect_assign", Var(sv, v), Var(INT, i),
            op(STR, "string_of_int", op(INT, "*", Var(INT, i), self.expr(INT, sc, 0)))))
        total = For(j, lit_int(0), lit_int(n - 1), False, op(UNIT, ":=", Var(REF, acc), op(
            INT, "+", op(INT, "!", Var(REF, acc)),
            op(INT, "string_length", indexed(self.rnd, STR, "vect_item", Var(sv, v), Var(INT, j))))))
        return Let(v, op(sv, "make_vect", lit_int(n), lit_str("")),
                   Seq(fill, Let(acc, op(REF, "ref", lit_int(0)), Seq(total, op(INT, "!", Var(REF, acc))))))

    def captured_in_loop(self, sc, d):
        """Closures made in a `for` loop, each with its own loop variable,
        called after the loop."""
        r, i, x, a, f = (self.fresh(p) for p in "rixaf")
        made = Fun(FN1, [x], op(INT, "+", op(INT, "*", Var(INT, i), lit_int(self.rnd.randint(1, 9))),
                                self.expr(INT, sc.add(i, INT).add(x, INT), d)))
        fns, cell = "(int -> int) list", "(int -> int) list ref"
        add = op(UNIT, ":=", Var(cell, r), op(fns, "::", made, op(fns, "!", Var(cell, r))))
        lo = self.rnd.randint(-2, 2)
        many = self.rnd.choice([300, 1000]) if self.chance(0.2) else self.rnd.randint(-1, 3)
        loop = For(i, lit_int(lo), lit_int(lo + many), False, add)
        total = op(INT, "fold_left", Fun("int -> (int -> int) -> int", [a, f], op(
            INT, "+", Var(INT, a), App(INT, Var(FN1, f), [self.expr(INT, sc, 0)]))),
            lit_int(0), op(fns, "!", Var(cell, r)))
        return Let(r, op(cell, "ref", ListLit(fns, [])), Seq(loop, total))

    def of_float(self, sc, d):
        f = lambda: self.expr(FLOAT, sc, d)
        return [
            (3, lambda: op(FLOAT, self.rnd.choice(["+.", "-.", "*.", "*."]), f(), f())),
            (1, lambda: op(FLOAT, "*.", op(FLOAT, "*.", f(), f()), f())),
            (1, lambda: op(FLOAT, "float_of_int", self.expr(INT, sc, d))),
            (0.5, lambda: self.square_root(sc, d)),
        ]

    def square_root(self, sc, d):
        x = self.fresh("x")
        return Let(x, self.expr(FLOAT, sc, d), op(FLOAT, "sqrt", op(FLOAT, "*.", Var(FLOAT, x), Var(FLOAT, x))))

    def of_int_list(self, sc, d):
        l = lambda: self.expr(LIST, sc, d)
        x = self.fresh("x")
        return [
            (1, lambda: ListLit(LIST, [self.expr(INT, sc, d) for _ in range(self.rnd.randint(0, 3))])),
            (1.5, lambda: op(LIST, "::", self.expr(INT, sc, d), l())),
            (0.5, lambda: op(LIST, "map", Fun(FN1, [x], self.expr(INT, sc.add(x, INT), d)), l())),
            (0.5, lambda: op(LIST, "filter", Fun("int -> bool", [x],
                                                 self.expr(BOOL, sc.add(x, INT), d)), l())),
            (0.4, lambda: op(LIST, self.rnd.choice(["rev", "tl"]), l())),
            (0.4, lambda: op(LIST, "@", l(), l())),
            (0.3, lambda: self.sorted_list(sc, d)),
            (0.3, lambda: op(LIST, "list_of_vect", self.expr(VECT, sc, d))),
        ]

    def sorted_list(self, sc, d):
        a, b = self.fresh("a"), self.fresh("b")
        order = op(BOOL, self.rnd.choice(["<=", ">="]), Var(INT, a), Var(INT, b))
        return op(LIST, "sort__sort", Fun("int -> int -> bool", [a, b], order), self.expr(LIST, sc, d))

    def of_int_vect(self, sc, d):
        return [
            (1, lambda: VectLit(VECT, [self.expr(INT, sc, d) for _ in range(self.rnd.randint(0, 4))])),
            (1, lambda: op(VECT, "make_vect", self.count(sc, d), self.expr(INT, sc, d))),
        ]

    def of_int_ref(self, sc, d):
        return [(1, lambda: op(REF, "ref", self.expr(INT, sc, d)))]

    def of_int_x_int(self, sc, d):
        return [(1, lambda: Tuple(PAIR, [self.expr(INT, sc, d), self.expr(INT, sc, d)]))]

    def of_shape(self, sc, d):
        return [(2, lambda: self.shape(sc, d))]

    def shape(self, sc, d):
        name, args = self.rnd.choice(SHAPES)
        return Ctor(SHAPE, name, [self.expr(t, sc, d) for t in args])

    def of_cell(self, sc, d):
        cells = sc.of_type(CELL)
        return [(1, lambda: Record(CELL, ["count", "label"],
                                   [self.expr(INT, sc, d), self.expr(STR, sc, d)])),
                (1 if cells else 0, lambda: RecordWith(Var(CELL, self.rnd.choice(cells)), "count",
                                                       self.expr(INT, sc, d)))]

    def of_int_to_int_to_int(self, sc, d):
        return [(1, lambda: self.function_value(FN2, sc, d))]

    def of_int_to_int(self, sc, d):
        return [(1, lambda: self.function_value(FN1, sc, d)),
                (0.3, lambda: App(FN1, Var("fn", "compose"), [self.expr(FN1, sc, d), self.expr(FN1, sc, d)]))]

    def function_value(self, ty, sc, d):
        """A lambda, a named function, or a partial application of one
        (its fuel given, so that the value is safe to call)."""
        want = ty.count("->")
        named = [f for f in sc.functions if f.result == INT and len(f.params) >= want
                 and all(t == INT for t in f.params[len(f.params) - want:])
                 and (not f.fuel or len(f.params) > want)]
        if named and self.chance(0.6):
            f = self.rnd.choice(named)
            given = len(f.params) - want
            if given == 0:
                return Var(ty, f.name)
            return App(ty, Var("fn", f.name), self.arguments(f, sc, d)[:given])
        return self.constant(ty, sc) if d <= 0 else self.lambda_(ty, sc, d)

    def lambda_(self, ty, sc, d):
        params = [self.fresh("x") for _ in range(ty.count("->"))]
        for p in params:
            sc = sc.add(p, INT)
        return Fun(ty, params, self.expr(INT, sc, d))

    # Constructs of every type.

    def let_and(self, ty, sc, d):
        names = [self.fresh("v") for _ in range(self.rnd.randint(2, 3))]
        types = [self.rnd.choice([INT, INT, STR, LIST]) for _ in names]
        values = [self.expr(t, sc, d) for t in types]
        for n, t in zip(names, types):
            sc = sc.add(n, t)
        return LetAnd(names, values, self.expr(ty, sc, d))

    def let(self, ty, sc, d):
        t = self.rnd.choice(TYPES[:12]) if self.chance(0.6) else INT
        x = self.fresh("v")
        return Let(x, self.expr(t, sc, d), self.expr(ty, sc.add(x, t), d))

    def arguments(self, f, sc, d):
        args = [self.expr(t, sc, d) for t in f.params]
        if f.fuel:
            args[0] = op(INT, "land", args[0], lit_int(255 if self.chance(0.05) else 7))
        return args

    def call(self, ty, sc, d):
        fs = [f for f in sc.functions if f.result == ty]
        if not fs:
            return self.leaf(ty, sc)
        f = self.rnd.choice(fs)
        args = self.arguments(f, sc, d)
        if len(args) >= 2 and self.chance(0.2):
            # A partial application, bound and then completed.
            k = self.rnd.randint(1, len(args) - 1)
            p = self.fresh("p")
            return Let(p, App("fn", Var("fn", f.name), args[:k]),
                       App(ty, Var("fn", p), args[k:]))
        return App(ty, Var("fn", f.name), args)

    def raise_(self, ty, sc, d):
        name, args = self.rnd.choice(EXCEPTIONS)
        return Raise(ty, Ctor("exn", name, [self.expr(t, sc, d) for t in args]))

    def match(self, ty, sc, d):
        kind = self.rnd.choice([INT, INT, SHAPE, SHAPE, LIST, PAIR, BOOL, STR, CHAR])
        scrut = self.expr(kind, sc, d)
        cases = []
        body = lambda s: self.expr(ty, s, d)
        guard = lambda s: self.expr(BOOL, s, 1) if self.chance(0.25) else None
        if kind == INT:
            for k in self.rnd.sample(range(-2, 12), self.rnd.randint(1, 8)):
                cases.append(Case(p_const(lit_int(k).text, k), guard(sc), body(sc)))
            if self.chance(0.3):
                cases.insert(0, Case(p_or(p_const("1", 1), p_const("3", 3)), None, body(sc)))
        elif kind == SHAPE:
            for name, args in self.rnd.sample(SHAPES, self.rnd.randint(1, 4)):
                s, subs = sc, []
                for t in args:
                    if self.chance(0.2) and t == INT:
                        k = self.rnd.randint(0, 3)
                        subs.append(p_const(str(k), k))
                    elif self.chance(0.2):
                        subs.append(p_any())
                    else:
                        x = self.fresh("c")
                        subs.append(p_var(x))
                        s = s.add(x, t)
                cases.append(Case(p_ctor(name, subs), guard(s), body(s)))
        elif kind == LIST:
            x, y, r = self.fresh("h"), self.fresh("h"), self.fresh("r")
            cases.append(Case(p_nil(), None, body(sc)))
            if self.chance(0.5):
                cases.append(Case(p_list([p_var(x)]), None, body(sc.add(x, INT))))
            s = sc.add(x, INT).add(y, INT).add(r, LIST)
            cases.append(Case(p_cons(p_var(x), p_cons(p_var(y), p_var(r))), guard(s), body(s)))
        elif kind == PAIR:
            x, y = self.fresh("a"), self.fresh("b")
            k = self.rnd.randint(0, 3)
            cases.append(Case(p_tuple([p_const(str(k), k), p_var(y)]), None, body(sc.add(y, INT))))
            s = sc.add(x, INT).add(y, INT)
            cases.append(Case(p_tuple([p_var(x), p_var(y)]), guard(s), body(s)))
        elif kind == BOOL:
            cases.append(Case(p_const("true", True), None, body(sc)))
            cases.append(Case(p_const("false", False), None, body(sc)))
        elif kind == CHAR:
            for c in self.rnd.sample("abz09", 2):
                cases.append(Case(p_const("`%s`" % c, ord(c)), None, body(sc)))
        else:
            for s in self.rnd.sample(["", "a", "ab", "xyz"], 2):
                cases.append(Case(p_const('"%s"' % s, bytearray(s.encode())), None, body(sc)))
        if kind != BOOL:
            if self.chance(0.5):
                x = self.fresh("z")
                cases.append(Case(p_var(x), None, body(sc.add(x, kind))))
            else:
                cases.append(Case(p_any(), None, body(sc)))
        return Match(ty, scrut, cases)

    def pattern(self, ty, binds, bound):
        """A random pattern of ty; its variables are appended to bound (none
        when binds is false, as inside an alternative)."""
        r = self.rnd

        def var():
            if not binds:
                return p_any()
            x = self.fresh("m")
            bound.append((x, ty))
            return p_var(x)
        k = r.random()
        if k < 0.2:
            return p_any()
        if k < 0.3:
            return var()
        if binds and k < 0.35:
            inner = self.pattern(ty, binds, bound)
            x = self.fresh("m")
            bound.append((x, ty))
            return p_as(inner, x)
        if ty == CELL:
            if k < 0.65:
                c = r.randint(0, 3)
                return p_record("count", p_const(str(c), c))
            return p_record("label", self.pattern(STR, binds, bound))
        if ty == STR:
            text = r.choice(["", "a", "ab"])
            return p_const('"%s"' % text, bytearray(text.encode()))
        if ty == INT:
            if k < 0.45:
                a, b = r.sample(range(0, 5), 2)
                return p_or(p_const(str(a), a), p_const(str(b), b))
            c = r.randint(-1, 4)
            return p_const(lit_int(c).text, c)
        if ty == BOOL:
            b = r.random() < 0.5
            return p_const("true" if b else "false", b)
        if ty == SHAPE:
            if k < 0.4:
                return p_or(p_ctor("Dot", []), p_ctor("Num", [self.pattern(INT, False, bound)]))
            name, args = r.choice(SHAPES)
            return p_ctor(name, [self.pattern(t, binds, bound) for t in args])
        if ty == LIST:
            if k < 0.45:
                return p_nil()
            if k < 0.6:
                return p_list([self.pattern(INT, binds, bound) for _ in range(r.randint(1, 2))])
            return p_cons(self.pattern(INT, binds, bound), self.pattern(LIST, binds, bound))
        return var()

    def matrix(self, ty, sc, d):
        """A match on a tuple whose rows mix constants, constructors,
        alternatives, variables and guards: a decision tree with shared
        parts. The last row takes everything."""
        kinds = [self.rnd.choice([INT, INT, SHAPE, LIST, BOOL, CELL, STR]) for _ in range(self.rnd.randint(2, 3))]
        scrut = Tuple("tuple", [self.expr(t, sc, d) for t in kinds])
        cases = []
        for _ in range(self.rnd.randint(2, 6)):
            bound = []
            p = p_tuple([self.pattern(t, True, bound) for t in kinds])
            s = sc
            for x, t in bound:
                s = s.add(x, t)
            guard = self.expr(BOOL, s, 1) if self.chance(0.3) else None
            cases.append(Case(p, guard, self.expr(ty, s, d)))
        cases.append(Case(p_any(), None, self.expr(ty, sc, d)))
        return Match(ty, scrut, cases)

    def try_(self, ty, sc, d):
        """Handlers for some of the exceptions; the others go on. The text
        of a library's exception is one of its string constants, which the
        program must not change: that argument is not bound."""
        cases = []
        for name, args in self.rnd.sample(EXCEPTIONS, self.rnd.randint(1, 3)):
            s, subs = sc, []
            for t in args:
                if name in ("Invalid_argument", "Failure"):
                    subs.append(p_any())
                    continue
                x = self.fresh("e")
                subs.append(p_var(x))
                s = s.add(x, t)
            cases.append(Case(p_ctor(name, subs), None, self.expr(ty, s, d)))
        if self.chance(0.15):
            cases.append(Case(p_any(), None, self.expr(ty, sc, d)))
        return Try(ty, self.expr(ty, sc, d), cases)

    def local_function(self, ty, sc, d):
        """A local function: it captures the locals, mutable ones too."""
        f = self.function(sc, d)
        return LetFun(False, [f[0]], self.expr(ty, sc.add_function(f[1]), d))

    def local_rec(self, ty, sc, d):
        """Used by a call whose value is the whole term's, or is an operand's,
        the `let rec` can be compiled as a loop."""
        defs, sigs = self.recursive(sc, d)
        for s in sigs:
            sc = sc.add_function(s)
        call = lambda: App(INT, Var("fn", sigs[0].name), self.arguments(sigs[0], sc, d))
        if ty == INT and self.chance(0.4):
            body = call()
        elif self.chance(0.5):
            x = self.fresh("v")
            body = Let(x, call(), self.expr(ty, sc.add(x, INT), d))
        elif ty == INT and self.chance(0.5):
            body = op(INT, self.rnd.choice(["+", "-", "*"]), self.expr(INT, sc, d), call())
        else:
            body = self.expr(ty, sc, d)
        return LetFun(True, defs, body)

    # Functions.

    def function(self, sc, depth):
        """(Definition, Function) of a non-recursive function of 1 to 3
        parameters; small, so that calls to it are inlined."""
        params = [(self.fresh("a"), self.rnd.choice(PARAM_TYPES)) for _ in range(self.rnd.randint(1, 5))]
        result = self.rnd.choice([INT, INT, INT, BOOL, BOOL, STR, UNIT, FN1])
        name = self.fresh("f")
        inner = sc
        for p, t in params:
            inner = inner.add(p, t)
        self.small = self.chance(0.6)
        body = self.expr(result, inner, depth)
        self.small = False
        return Definition(name, [p for p, _ in params], body), Function(
            name, [t for _, t in params], result, False)

    def recursive(self, sc, depth):
        """One or two recursive functions of a fuel parameter n and others:
        tail or not, the others rotated, passed along unchanged or changed,
        a handler around the recursive call, or walking a list."""
        shape = self.rnd.choice(["tail", "tail", "nontail", "handler", "mutual", "list"])
        if shape == "list":
            return self.list_walk(sc, depth)
        count = 2 if shape == "mutual" else 1
        names = [self.fresh("g") for _ in range(count)]
        params = [self.rnd.choice([INT, INT, INT, STR, LIST]) for _ in range(self.rnd.randint(1, 5))]
        sigs = [Function(g, [INT] + params, INT, True) for g in names]
        defs = []
        for k, g in enumerate(names):
            n = self.fresh("n")
            ps = [self.fresh("a") for _ in params]
            inner = sc.add(n, INT)
            for p, t in zip(ps, params):
                inner = inner.add(p, t)
            base = self.expr(INT, inner, depth)
            callee = names[(k + 1) % count]

            def again(s):
                args = [op(INT, "-", Var(INT, n), lit_int(1))]
                for t in params:
                    same = [p for p, pt in zip(ps, params) if pt == t]
                    args.append(self.pick([(2, lambda: Var(t, self.rnd.choice(same))),
                                           (1, lambda: self.expr(t, s, max(depth - 1, 0)))]))
                return App(INT, Var("fn", callee), args)
            if shape == "nontail":
                step = op(INT, self.rnd.choice(["+", "-", "*"]), self.expr(INT, inner, depth - 1),
                          again(inner))
            elif shape == "handler":
                e = self.fresh("e")
                step = Try(INT, again(inner), [Case(p_ctor("E", [p_var(e)]), None,
                                                    self.expr(INT, inner.add(e, INT), depth - 1))])
                base = If(INT, self.expr(BOOL, inner, 0),
                          Raise(INT, Ctor("exn", "E", [self.expr(INT, inner, 0)])), base)
            else:
                step = self.tail_step(inner, depth, again)
            stop = op(BOOL, "<=", Var(INT, n), lit_int(0))
            defs.append(Definition(g, [n] + ps, If(INT, stop, base, step)))
        return defs, sigs

    def tail_step(self, sc, depth, again):
        """A recursive call in tail position, reached through a `let`, a
        sequence, both branches of an `if`, the cases of a match, or a
        handler (where it is no tail call)."""
        d = max(depth - 1, 0)
        kind = self.rnd.choice(["call", "call", "let", "seq", "if", "match", "handler"])
        if kind == "let":
            x = self.fresh("v")
            return Let(x, self.expr(INT, sc, d), again(sc.add(x, INT)))
        if kind == "seq":
            return Seq(self.expr(UNIT, sc, d), again(sc))
        if kind == "if":
            return If(INT, self.expr(BOOL, sc, d), again(sc), again(sc))
        if kind == "match":
            x = self.fresh("z")
            cases = [Case(p_or(p_const("1", 1), p_const("3", 3)), None, again(sc)),
                     Case(p_const("0", 0), None, self.expr(INT, sc, d)),
                     Case(p_var(x), self.expr(BOOL, sc.add(x, INT), 0), again(sc.add(x, INT))),
                     Case(p_any(), None, again(sc) if self.chance(0.5) else self.expr(INT, sc, d))]
            return Match(INT, op(INT, "land", self.expr(INT, sc, d), lit_int(7)), cases)
        if kind == "handler":
            e = self.fresh("e")
            return Try(INT, self.expr(INT, sc, d), [Case(p_ctor("E", [p_var(e)]), None,
                                                         again(sc.add(e, INT)))])
        return again(sc)

    def list_walk(self, sc, depth):
        g, l, acc, x, r = (self.fresh(p) for p in "glaxr")
        inner = sc.add(acc, INT)
        step_scope = inner.add(x, INT).add(r, LIST)
        again = App(INT, Var("fn", g), [Var(LIST, r), self.expr(INT, step_scope, depth)])
        if self.chance(0.3):
            again = op(INT, "+", self.expr(INT, step_scope, depth - 1), again)
        body = Match(INT, Var(LIST, l), [Case(p_nil(), None, self.expr(INT, inner, depth)),
                                         Case(p_cons(p_var(x), p_var(r)), None, again)])
        return [Definition(g, [l, acc], body)], [Function(g, [LIST, INT], INT, False)]

    # Phrases.

    def printed(self, e):
        """A unit expression that prints the value of e."""
        ty = e.ty
        if ty == INT:
            return op(UNIT, "print_int", e)
        if ty == STR:
            return op(UNIT, "print_string", e)
        if ty == CHAR:
            return op(UNIT, "print_char", e)
        if ty == FLOAT:
            return op(UNIT, "print_float", e)
        if ty == BOOL:
            return op(UNIT, "print_string", If(STR, e, lit_str("true"), lit_str("false")))
        if ty == UNIT:
            return e
        x = self.fresh("o")
        if ty in (LIST, VECT):
            items = e if ty == LIST else op(LIST, "list_of_vect", e)
            return op(UNIT, "iter", Fun("int -> unit", [x], Seq(op(UNIT, "print_int", Var(INT, x)),
                                                                op(UNIT, "print_string", lit_str(";")))), items)
        if ty == REF:
            return op(UNIT, "print_int", op(INT, "!", e))
        if ty == PAIR:
            return Let(x, e, Seq(op(UNIT, "print_int", op(INT, "fst", Var(PAIR, x))),
                                 op(UNIT, "print_int", op(INT, "snd", Var(PAIR, x)))))
        if ty == CELL:
            return Let(x, e, Seq(op(UNIT, "print_int", Field(INT, Var(CELL, x), "count")),
                                 op(UNIT, "print_string", Field(STR, Var(CELL, x), "label"))))
        if ty == SHAPE:
            a, b = self.fresh("s"), self.fresh("s")
            return Match(UNIT, e, [
                Case(p_ctor("Dot", []), None, op(UNIT, "print_string", lit_str("Dot"))),
                Case(p_ctor("Num", [p_var(a)]), None, op(UNIT, "print_int", Var(INT, a))),
                Case(p_ctor("Two", [p_var(a), p_var(b)]), None,
                     Seq(op(UNIT, "print_int", Var(INT, a)), op(UNIT, "print_int", Var(INT, b)))),
                Case(p_ctor("Word", [p_var(a), p_var(b)]), None,
                     Seq(op(UNIT, "print_string", Var(STR, a)), op(UNIT, "print_int", Var(INT, b))))])
        return op(UNIT, "print_int", App(INT, e, [lit_int(1)] * ty.count("->")))

    def statement(self, sc, guarded=True):
        ty = self.rnd.choice([INT, INT, INT, BOOL, STR, UNIT, UNIT, LIST, VECT, PAIR, SHAPE, CELL, FLOAT,
                              FN1])
        body = Seq(self.printed(self.expr(ty, sc, self.rnd.randint(3, 6))),
                   op(UNIT, "print_newline", unit()))
        if not guarded:
            return Phrase(expr=body)
        x = self.fresh("x")
        shown = Seq(op(UNIT, "print_string", op(STR, "printexc__to_string", Var("exn", x))),
                    op(UNIT, "print_newline", unit()))
        return Phrase(expr=Try(UNIT, body, [Case(p_var(x), None, shown)]))

    def long_function(self, sc):
        """A function whose code is longer than a 16-bit jump reaches: a loop
        around a long sequence inside a handler, whose unmatched exceptions
        are raised again after the function's code."""
        g, n, e = self.fresh("g"), self.fresh("n"), self.fresh("e")
        inner = sc.add(n, INT)
        body = self.expr(INT, inner, 1)
        for _ in range(self.rnd.choice([300, 600])):
            body = Seq(self.expr(UNIT, inner, 3), body)
        step = Seq(Try(UNIT, Seq(op(UNIT, "print_int", body), op(UNIT, "print_newline", unit())),
                       [Case(p_ctor("E", [p_var(e)]), None, op(UNIT, "print_int", Var(INT, e)))]),
                   App(INT, Var("fn", g), [op(INT, "-", Var(INT, n), lit_int(1))]))
        loop = LetFun(True, [Definition(g, [n], If(INT, op(BOOL, "<=", Var(INT, n), lit_int(0)),
                                                   lit_int(0), step))],
                      App(INT, Var("fn", g), [lit_int(self.rnd.randint(1, 2))]))
        return Phrase(expr=op(UNIT, "print_int", loop))

    def program(self):
        phrases = prelude()
        sc = Scope()
        for _ in range(self.rnd.randint(6, 20)):
            kind = self.pick([(3, lambda: "function"), (2, lambda: "recursive"),
                              (1.5, lambda: "global"), (4, lambda: "statement")])
            if kind == "function":
                d, f = self.function(sc, self.rnd.randint(1, 3))
                if sc.functions and self.chance(0.15):
                    # A new definition of a name: the calls before it keep the old one.
                    old = self.rnd.choice(sc.functions).name
                    d.name = f.name = old
                    sc = Scope(sc.values, [g for g in sc.functions if g.name != old])
                phrases.append(Phrase(defs=[d]))
                sc = sc.add_function(f)
            elif kind == "recursive":
                defs, sigs = self.recursive(sc, self.rnd.randint(1, 2))
                phrases.append(Phrase(defs=defs, rec=True))
                for s in sigs:
                    sc = sc.add_function(s)
            elif kind == "global":
                ty = self.rnd.choice(TYPES)
                name = self.fresh("g")
                e = Try(ty, self.expr(ty, sc, self.rnd.randint(1, 3)),
                        [Case(p_any(), None, self.constant(ty, sc))])
                phrases.append(Phrase(expr=e, name=name))
                sc = sc.add(name, ty)
            else:
                phrases.append(self.statement(sc))
        if self.chance(0.03):
            phrases.append(self.long_function(sc))
        phrases.append(self.statement(sc, guarded=self.chance(0.7)))
        return phrases


def generate(seed):
    return Generator(seed).program()
