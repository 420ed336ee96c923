// Emission from hand-built intermediate terms, run by veskrun: each case
// builds a unit, links it here (own slots from 19, own exceptions from 8,
// the run-time's fixed exception tags, primitives by name), writes an
// executable and compares what it prints with what the terms compute.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bytecode_file.h"
#include "emit.h"
#include "instruction_set.h"
#include "marshalled_table.h"
#include "opcodes.h"

using namespace vesk;

namespace {

const char *const fixed_exceptions[] = {"Out_of_memory", "Sys_error",         "Failure",
                                        "Invalid_argument", "End_of_file", "Division_by_zero",
                                        "Break",         "Not_found"};

struct Run {
  std::string out;
  int status = -1;
};

// Links one unit into an executable that runs its code, then HALT.
bytes link_alone(const ObjectUnit &u)
{
  std::vector<uint8_t> code = u.code;
  for (const Relocation &r : u.relocations) {
    uint32_t v = 0;
    switch (r.kind) {
    case RelocKind::own_slot: v = First_user_global + r.index; break;
    case RelocKind::primitive: v = *find_primitive(r.name); break;
    case RelocKind::own_exception: v = 8 + r.index; break;
    case RelocKind::exception_tag: {
      bool found = false;
      for (uint32_t t = 0; t < 8; t++)
        if (r.module == "exc" && r.name == fixed_exceptions[t]) v = t, found = true;
      EXPECT_TRUE(found) << r.module << "__" << r.name;
      break;
    }
    default: ADD_FAILURE() << "unexpected relocation"; break;
    }
    code[r.offset] = (uint8_t)v;
    if (reloc_width(r.kind) == 2) code[r.offset + 1] = (uint8_t)(v >> 8);
  }
  code.push_back(HALT);
  global_table table;
  table.pool = u.constants;
  table.size = First_user_global + (uint32_t)u.slots.size();
  for (size_t i = 0; i < u.slots.size(); i++)
    if (u.slots[i].value) table.slots.push_back({First_user_global + (uint32_t)i, *u.slots[i].value});
  bytes data;
  std::string error;
  EXPECT_TRUE(marshal_table(table, data, error)) << error;
  return build_executable("", code, data);
}

Run run(const ObjectUnit &u)
{
  char path[] = "/tmp/emit_testXXXXXX";
  int fd = mkstemp(path);
  bytes exe = link_alone(u);
  EXPECT_EQ(write(fd, exe.data(), exe.size()), (ssize_t)exe.size());
  close(fd);
  std::string command = std::string(VESKRUN_PATH) + " " + path;
  Run r;
  FILE *p = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  unlink(path);
  return r;
}

// Terms of a test program, with a printing prelude: slot 0 holds the
// standard output channel, slot 1 a function that prints an integer and a
// newline, slot 2 one that prints a string.
struct Program {
  Arena arena;
  LamBuilder b{arena};
  LUnit unit;

  Program()
  {
    unit.module = "test";
    unit.slot_names = {"stdout", "print_int", "print_string"};
    unit.phrases.push_back(set(0, ccall("open_descriptor", {b.integer(1)})));
    LVar *n = b.var("n"), *s = b.var("s");
    unit.phrases.push_back(
        set(1, b.function({n}, b.apply(global(2), {ccall("format_int", {str("%d\n"), b.var(n)})}))));
    unit.phrases.push_back(set(
        2, b.function({s}, ccall("output", {global(0), b.var(s), b.integer(0),
                                             b.instr(STRING_LENGTH, {b.var(s)})}))));
  }
  GlobalRef own(int slot)
  {
    GlobalRef g;
    g.own = slot;
    return g;
  }
  Lam *global(int slot)
  {
    LPrim p;
    p.kind = LPrim::Kind::GetGlobal;
    p.global = own(slot);
    return b.prim(p, {});
  }
  Lam *set(int slot, Lam *value)
  {
    LPrim p;
    p.kind = LPrim::Kind::SetGlobal;
    p.global = own(slot);
    return b.prim(p, {value});
  }
  Lam *ccall(const std::string &name, std::vector<Lam *> args)
  {
    LPrim p;
    p.kind = LPrim::Kind::CCall;
    p.name = name;
    return b.prim(p, std::move(args));
  }
  Lam *str(const std::string &text)
  {
    SConst *c = arena.make<SConst>();
    c->kind = SConst::Kind::String;
    c->text = text;
    return b.constant(c);
  }
  Lam *print(Lam *n) { return b.apply(global(1), {n}); }
  Lam *op(int opcode, Lam *x, Lam *y) { return b.instr(opcode, {x, y}); }
  Lam *block(int tag, std::vector<Lam *> fields)
  {
    LPrim p;
    p.kind = LPrim::Kind::MakeBlock;
    p.tag.tag = tag;
    return b.prim(p, std::move(fields));
  }
  Lam *failure(Lam *text)
  {
    LPrim p;
    p.kind = LPrim::Kind::MakeBlock;
    p.tag.exception = true;
    p.tag.module = "exc";
    p.tag.name = "Failure";
    return b.prim(p, {text});
  }
  Lam *raise(Lam *exn)
  {
    LPrim p;
    p.kind = LPrim::Kind::Raise;
    return b.prim(p, {exn});
  }
  Lam *try_(Lam *body, LVar *exn, Lam *handler)
  {
    Lam *t = b.node(Lam::Kind::Try);
    t->var = exn;
    t->args = {body, handler};
    return t;
  }
  Lam *switch_(bool on_tag, Lam *on, std::vector<int> keys, std::vector<Lam *> cases, Lam *fallback)
  {
    Lam *t = b.node(Lam::Kind::Switch);
    t->on_tag = on_tag;
    t->args = {on};
    for (int k : keys) {
      TagRef r;
      r.tag = k;
      t->keys.push_back(r);
    }
    t->cases = std::move(cases);
    t->fallback = fallback;
    return t;
  }
  Lam *letrec(std::vector<LVar *> vars, std::vector<Lam *> values, Lam *body)
  {
    Lam *t = b.node(Lam::Kind::LetRec);
    t->params = std::move(vars);
    t->args = std::move(values);
    t->args.push_back(body);
    return t;
  }
  Lam *for_(LVar *i, Lam *lo, Lam *hi, bool downto, Lam *body)
  {
    Lam *t = b.node(Lam::Kind::For);
    t->var = i;
    t->downto = downto;
    t->args = {lo, hi, body};
    return t;
  }
  Run go()
  {
    unit.phrases.push_back(ccall("flush", {global(0)}));
    return run(emit_unit(unit, {}));
  }
};

TEST(Emit, ConstantsAndArithmetic)
{
  Program p;
  auto &b = p.b;
  // Immediates of each width and integers beyond 16 bits; wrapping at 31 bits.
  for (int32_t n : {0, 127, 128, -1, 16383, -16384, 16384, 1073741823, -1073741824})
    p.unit.phrases.push_back(p.print(b.integer(n)));
  p.unit.phrases.push_back(p.print(p.op(ADD_INT, b.integer(1073741823), b.integer(1))));
  // Right operand evaluated first: 10 - 3.
  p.unit.phrases.push_back(p.print(p.op(SUB_INT, b.integer(10), b.integer(3))));
  EXPECT_EQ(p.go().out, "0\n127\n128\n-1\n16383\n-16384\n16384\n1073741823\n-1073741824\n"
                        "-1073741824\n7\n");
}

TEST(Emit, CurriedApplication)
{
  Program p;
  auto &b = p.b;
  // add3 x y z = 100 x + 10 y + z; partial, exact and over-application.
  LVar *x = b.var("x"), *y = b.var("y"), *z = b.var("z"), *f = b.var("f"), *g = b.var("g");
  Lam *body = p.op(ADD_INT, p.op(ADD_INT, p.op(MUL_INT, b.integer(100), b.var(x)),
                                 p.op(MUL_INT, b.integer(10), b.var(y))),
                   b.var(z));
  LVar *k = b.var("k"), *a = b.var("a");
  // k a = add3 a: one parameter, returns a function of two.
  Lam *prog = b.let(
      f, b.function({x, y, z}, body),
      b.let(k, b.function({a}, b.apply(b.var(f), {b.var(a)})),
            b.seq(p.print(b.apply(b.var(f), {b.integer(1), b.integer(2), b.integer(3)})),
                  b.let(g, b.apply(b.var(f), {b.integer(4)}),
                        b.seq(p.print(b.apply(b.var(g), {b.integer(5), b.integer(6)})),
                              b.seq(p.print(b.apply(b.apply(b.var(g), {b.integer(7)}), {b.integer(8)})),
                                    p.print(b.apply(b.var(k), {b.integer(9), b.integer(8),
                                                               b.integer(7)}))))))));
  p.unit.phrases.push_back(prog);
  EXPECT_EQ(p.go().out, "123\n456\n478\n987\n");
}

TEST(Emit, TailCallsRunInConstantStack)
{
  Program p;
  auto &b = p.b;
  // loop i acc = if i = 0 then acc else loop (i - 1) (acc + 1), a million
  // times: far beyond what the stacks hold without tail calls.
  LVar *loop = b.var("loop"), *i = b.var("i"), *acc = b.var("acc");
  Lam *body = b.if_(p.op(EQ, b.var(i), b.integer(0)), b.var(acc),
                    b.apply(b.var(loop), {b.instr(DEC_INT, {b.var(i)}),
                                          b.instr(INC_INT, {b.var(acc)})}));
  p.unit.phrases.push_back(p.letrec({loop}, {b.function({i, acc}, body)},
                                    p.print(b.apply(b.var(loop), {b.integer(1000000), b.integer(0)}))));
  EXPECT_EQ(p.go().out, "1000000\n");
}

TEST(Emit, ExceptionsThroughFrames)
{
  Program p;
  auto &b = p.b;
  // thrower n raises Failure "deep" from under n frames; the handler sees
  // its locals as they were; a handler that does not match re-raises to the
  // outer one; division by zero is caught as the atom of tag 5.
  LVar *t = b.var("thrower"), *n = b.var("n"), *e = b.var("e"), *e2 = b.var("e2"), *l = b.var("l");
  Lam *thrower = b.function(
      {n}, b.if_(p.op(EQ, b.var(n), b.integer(0)), p.raise(p.failure(p.str("deep"))),
                 p.op(ADD_INT, b.integer(1), b.apply(b.var(t), {b.instr(DEC_INT, {b.var(n)})}))));
  Lam *handler = p.switch_(true, b.var(e), {2}, {b.seq(p.print(b.var(l)), b.apply(p.global(2), {b.field(0, b.var(e))}))},
                           p.raise(b.var(e)));
  Lam *inner = b.let(l, b.integer(42),
                     p.try_(b.apply(b.var(t), {b.integer(3)}), e, handler));
  Lam *outer = p.try_(b.seq(inner, p.print(p.op(DIV_INT, b.integer(1), b.integer(0)))), e2,
                      p.print(b.instr(TAG_OF, {b.var(e2)})));
  p.unit.phrases.push_back(p.letrec({t}, {thrower}, outer));
  EXPECT_EQ(p.go().out, "42\ndeep5\n");
}

TEST(Emit, Switches)
{
  Program p;
  auto &b = p.b;
  // Tag switches (a chain, a table, complete and with a fallback) and
  // integer switches (a table, equality tests, a search) over a range of
  // values: each prints the case it took.
  LVar *v = b.var("v"), *f = b.var("f");
  auto cases = [&](int n) {
    std::vector<Lam *> c;
    for (int i = 0; i < n; i++) c.push_back(b.integer(i * 10));
    return c;
  };
  auto each = [&](Lam *fn, std::vector<Lam *> values) {
    for (Lam *x : values) p.unit.phrases.push_back(p.print(b.apply(fn, {x})));
  };
  Lam *tags5 = b.function({v}, p.switch_(true, b.var(v), {0, 1, 2, 3, 4}, cases(5), nullptr));
  each(tags5, {b.unit(), p.block(1, {b.integer(0)}), b.constant(b.atom(2)), p.block(4, {b.unit()})});
  Lam *tags_some = b.function({v}, p.switch_(true, b.var(v), {3, 5, 6, 7}, cases(4), b.integer(-1)));
  each(tags_some, {b.constant(b.atom(5)), b.constant(b.atom(2)), p.block(7, {b.unit()}), b.constant(b.atom(9))});
  Lam *dense = b.function({v}, p.switch_(false, b.var(v), {-2, -1, 0, 1, 3}, cases(5), b.integer(-1)));
  each(dense, {b.integer(-3), b.integer(-2), b.integer(2), b.integer(3), b.integer(4)});
  std::vector<int> sparse_keys = {1000, -7, 5, 99999, 12, 400, 77, 3, 100000};
  Lam *sparse = b.function({v}, p.switch_(false, b.var(v), sparse_keys, cases(9), b.integer(-1)));
  p.unit.phrases.push_back(b.let(f, sparse, b.unit()));
  each(sparse, {b.integer(-7), b.integer(3), b.integer(4), b.integer(100000), b.integer(400),
                b.integer(99999)});
  EXPECT_EQ(p.go().out, "0\n10\n20\n40\n"
                        "10\n-1\n30\n-1\n"
                        "-1\n0\n-1\n40\n-1\n"
                        "10\n70\n-1\n80\n50\n30\n");
}

TEST(Emit, ForLoops)
{
  Program p;
  auto &b = p.b;
  // Up to max_int ends; downto; an empty range; closures made in the body
  // keep their iteration's value; a bound in a variable, and one computed.
  LVar *i = b.var("i"), *j = b.var("j"), *k = b.var("k"), *fs = b.var("fs"), *u = b.var("u");
  LVar *n = b.var("n"), *m = b.var("m");
  p.unit.phrases.push_back(p.for_(i, b.integer(1073741821), b.integer(1073741823), false, p.print(b.var(i))));
  p.unit.phrases.push_back(p.for_(j, b.integer(2), b.integer(0), true, p.print(b.var(j))));
  p.unit.phrases.push_back(p.for_(j, b.integer(1), b.integer(0), false, p.print(b.var(j))));
  Lam *store = b.instr(VECTOR_SET, {b.var(fs), b.var(k), b.function({u}, b.var(k))});
  Lam *call = p.print(b.apply(b.instr(VECTOR_GET, {b.var(fs), b.integer(1)}), {b.unit()}));
  p.unit.phrases.push_back(b.let(
      fs, b.instr(MAKE_VECTOR, {b.integer(3), b.integer(0)}),
      b.seq(p.for_(k, b.integer(0), b.integer(2), false, store), call)));
  p.unit.phrases.push_back(b.let(n, b.integer(2), p.for_(m, b.integer(1), b.var(n), false, p.print(b.var(m)))));
  p.unit.phrases.push_back(
      p.for_(m, b.integer(2), p.op(ADD_INT, b.integer(1), b.integer(2)), false, p.print(b.var(m))));
  EXPECT_EQ(p.go().out, "1073741821\n1073741822\n1073741823\n2\n1\n0\n1\n1\n2\n2\n3\n");
}

TEST(Emit, RecursiveDefinitions)
{
  Program p;
  auto &b = p.b;
  // Mutually recursive functions through placeholders, and a cyclic list.
  LVar *even = b.var("even"), *odd = b.var("odd"), *n = b.var("n"), *m = b.var("m"), *l = b.var("l");
  Lam *even_f = b.function({n}, b.if_(p.op(EQ, b.var(n), b.integer(0)), b.integer(1),
                                      b.apply(b.var(odd), {b.instr(DEC_INT, {b.var(n)})})));
  Lam *odd_f = b.function({m}, b.if_(p.op(EQ, b.var(m), b.integer(0)), b.integer(0),
                                     b.apply(b.var(even), {b.instr(DEC_INT, {b.var(m)})})));
  p.unit.phrases.push_back(p.letrec({even, odd}, {even_f, odd_f},
                                    b.seq(p.print(b.apply(b.var(even), {b.integer(10)})),
                                          p.print(b.apply(b.var(odd), {b.integer(7)})))));
  Lam *cycle = p.block(1, {b.integer(7), b.var(l)});
  p.unit.phrases.push_back(p.letrec({l}, {cycle},
                                    p.print(b.field(0, b.field(1, b.field(1, b.var(l)))))));
  EXPECT_EQ(p.go().out, "1\n1\n7\n");
}

TEST(Emit, DeepNestingStaysWithinTheStacks)
{
  Program p;
  auto &b = p.b;
  // deep k = if k = 0 then <1 + 2 + ... + 1000, left-nested, and 300 nested
  // lets> else deep (k - 1), for every k up to 1500: some call enters
  // `deep` just above a stack's threshold, and its pushes must not run past
  // the stack's end.
  LVar *deep = b.var("deep"), *k = b.var("k"), *i = b.var("i");
  Lam *sum = b.integer(0);
  for (int n = 1; n <= 1000; n++) sum = p.op(ADD_INT, sum, b.integer(n));
  std::vector<LVar *> xs;
  for (int n = 0; n < 300; n++) xs.push_back(b.var("x"));
  Lam *lets = b.var(xs.back());
  for (int n = 299; n >= 0; n--)
    lets = b.let(xs[(size_t)n], n == 0 ? sum : b.instr(INC_INT, {b.var(xs[(size_t)n - 1])}), lets);
  Lam *body = b.if_(p.op(EQ, b.var(k), b.integer(0)), lets,
                    p.op(ADD_INT, b.integer(0), b.apply(b.var(deep), {b.instr(DEC_INT, {b.var(k)})})));
  Lam *loop = p.for_(i, b.integer(0), b.integer(1500), false, b.apply(b.var(deep), {b.var(i)}));
  p.unit.phrases.push_back(p.letrec({deep}, {b.function({k}, body)},
                                    b.seq(loop, p.print(b.apply(b.var(deep), {b.integer(3)})))));
  EXPECT_EQ(p.go().out, "500799\n");
}

TEST(Emit, FarTargetsGoThroughChainsOfJumps)
{
  Program p;
  auto &b = p.b;
  // A function whose body is about 120 KB: the offset of the closure it
  // makes first (whose body follows its own), the jump over the branch, and
  // the back edge of a loop with a body as large all need chains of jumps.
  LVar *f = b.var("f"), *x = b.var("x"), *g = b.var("g"), *y = b.var("y"), *c = b.var("c");
  auto big = [&] {
    Lam *t = b.unit();
    for (int i = 0; i < 10000; i++) t = b.seq(p.set(0, p.global(0)), t);
    return t;
  };
  Lam *count = b.instr(VECTOR_GET, {b.var(c), b.integer(0)});
  Lam *w = b.node(Lam::Kind::While);
  w->args = {p.op(LT_INT, count, b.integer(3)),
             b.seq(big(), b.instr(VECTOR_SET, {b.var(c), b.integer(0), b.instr(INC_INT, {count})}))};
  Lam *loop = b.let(c, b.instr(MAKE_VECTOR, {b.integer(1), b.integer(0)}), b.seq(w, count));
  Lam *body = b.let(g, b.function({y}, b.instr(INC_INT, {b.var(y)})),
                    b.if_(p.op(EQ, b.var(x), b.integer(0)),
                          b.seq(big(), p.op(ADD_INT, loop, b.apply(b.var(g), {b.integer(10)}))),
                          b.apply(b.var(g), {b.integer(20)})));
  p.unit.phrases.push_back(b.let(f, b.function({x}, body),
                                 b.seq(p.print(b.apply(b.var(f), {b.integer(0)})),
                                       p.print(b.apply(b.var(f), {b.integer(1)})))));
  EXPECT_GT(emit_unit(p.unit, {}).code.size(), 100000u);
  EXPECT_EQ(p.go().out, "14\n21\n");
}

} // namespace
