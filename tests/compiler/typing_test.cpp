// The type checker's side of the contract with code generation: every node
// of a typed tree is completed as syntax.h says; constructors are numbered
// in declaration order; a compiled interface reads back as it was written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "interface.h"
#include "parser.h"
#include "typing.h"

namespace vesk {
namespace {

// A unit typed in an environment with no library: only what the source
// defines and the predefined types.
struct Typed {
  // Parses and types the source at once, so a test can look at the finished tree and environment
  // straight away. Members are built in the order of their declaration, not of this list: env
  // takes arena and path, so it must stay declared after them.
  explicit Typed(const std::string &source)
      : file("t.ml", source), env(arena, path, "t", false)
  {
    unit = parse_implementation(arena, file, "t");
    type_unit(env, *unit, TypingOptions{});
  }
  SourceFile file;
  Arena arena;
  SearchPath path;
  Env env;
  Unit *unit = nullptr;
};

// Walks a typed tree and records what is missing from it.
struct Completeness {
  // Problems are collected rather than asserted on the spot, so one run lists every incomplete
  // node with its position.
  std::vector<std::string> problems;

  void fail(const char *what, Location loc)
  {
    int line, column;
    loc.file->position(loc.start, line, column);
    problems.push_back(std::string(what) + " at " + std::to_string(line) + ":" +
                       std::to_string(column));
  }

  // Checks the node itself, then its sub-patterns, so a fault in an outer pattern does not hide
  // those inside it.
  void pattern(Pattern *p)
  {
    if (!p->type)
      fail("pattern without type", p->loc);
    switch (p->kind) {
    case Pattern::Kind::Var:
    case Pattern::Kind::Alias:
      if (!p->var || p->var->type == nullptr)
        fail("pattern variable without Variable", p->loc);
      break;
    case Pattern::Kind::Construct:
      // One sub-pattern is required per argument: `Rect (w, _)` has arity 2 and needs two entries
      // in sub, not a single tuple pattern.
      if (!p->constr || (int)p->sub.size() != p->constr->arity)
        fail("constructor pattern incomplete", p->loc);
      break;
    case Pattern::Kind::Record:
      if (p->label_descs.size() != p->labels.size())
        fail("record pattern without labels", p->loc);
      break;
    default:
      break;
    }
    for (Pattern *s : p->sub)
      pattern(s);
  }

  void expr(Expr *e)
  {
    if (!e->type)
      fail("expression without type", e->loc);
    switch (e->kind) {
    case Expr::Kind::Ident:
      // Comparing the two negations is true when both pointers are null or both are set. Exactly
      // one must be set, or it would be unclear whether the name means a global value or a local
      // variable.
      if (!e->value == !e->local)
        fail("identifier with neither or both of value and local", e->loc);
      break;
    case Expr::Kind::Construct:
      if (!e->constr || (int)e->args.size() != e->constr->arity)
        fail("construction incomplete", e->loc);
      break;
    case Expr::Kind::Record:
    case Expr::Kind::RecordWith:
    case Expr::Kind::Field:
    case Expr::Kind::SetField:
      // The descriptions run parallel to the labels as written, so the two lists must have equal
      // length even for a single field access.
      if (e->label_descs.size() != e->labels.size())
        fail("record expression without labels", e->loc);
      break;
    case Expr::Kind::For:
      if (!e->var)
        fail("for without its variable", e->loc);
      break;
    default:
      break;
    }
    // Children are visited whatever the kind of the node: a list that a kind does not use is
    // simply empty, so a new kind needs no change here as long as it keeps its children in these
    // lists.
    for (Expr *a : e->args)
      expr(a);
    for (Binding &b : e->bindings) {
      pattern(b.pattern);
      expr(b.expr);
    }
    for (Case &c : e->cases) {
      pattern(c.pattern);
      // The guard is null for a case without `when`.
      if (c.guard)
        expr(c.guard);
      expr(c.body);
    }
  }
};

TEST(Typing, CompletesEveryNodeForCodeGeneration)
{
  // The check is only as wide as this source, so a new kind of node needs a line here. With no
  // library in the environment, even `add` and `ignore_me` have to be defined by the source
  // itself.
  Typed t(R"(
external add : int -> int -> int = "%add_int";;
type shape = Dot | Circle of float | Rect of float * float;;
type point = { x : int; mutable y : int };;
exception Stop of int;;
let origin = { x = 0; y = 0 };;
let move p = p.y <- add p.y 1; { p with x = add p.x 1 };;
let rec count = function [] -> 0 | _ :: l -> add 1 (count l);;
let area s = match s with Dot -> 0.0 | Circle r -> r | Rect (w, _) as whole -> w;;
let rec loop n = for i = 1 to n do ignore_me i done
and ignore_me _ = ();;
let total = let k = 3 in add k (try count [1; 2] with Stop n -> n);;
let pair = (Dot, [| 1 |], `c`, "s", fun { x = a } -> a);;
)");
  Completeness check;
  for (Phrase *p : t.unit->phrases) {
    if (p->kind == Phrase::Kind::Let) {
      for (Binding &b : p->bindings) {
        check.pattern(b.pattern);
        check.expr(b.expr);
        // Only a binding whose whole pattern names a variable is checked here. Later phrases reach
        // such a variable through its global.
        if (b.pattern->var && !b.pattern->var->global)
          check.fail("top-level binding without its global", b.pattern->loc);
      }
    }
    if (p->kind == Phrase::Kind::Type) {
      for (TypeDef &d : p->types) EXPECT_NE(d.decl, nullptr);
    }
    if (p->kind == Phrase::Kind::Exception) {
      for (ExceptionDef &d : p->exceptions)
        EXPECT_TRUE(d.constr && d.constr->exception && d.constr->arity == 1);
    }
    if (p->kind == Phrase::Kind::External) {
      ASSERT_NE(p->external_desc, nullptr);
      EXPECT_EQ(p->external_desc->kind, ValueDesc::Kind::Primitive);
      // The arity counts the arrows of the declared type: `int -> int -> int` takes 2 arguments.
      EXPECT_EQ(p->external_desc->arity, 2);
      EXPECT_EQ(p->external_desc->prim, "%add_int");
    }
  }
  // Comparing with an empty list, rather than testing for emptiness, prints the problems when the
  // test fails.
  EXPECT_EQ(check.problems, std::vector<std::string>{});
}

TEST(Typing, NumbersConstructorsInDeclarationOrder)
{
  // Constant constructors and those with arguments share one sequence of tags, so C gets 2
  // although it is only the second constant. Parentheses matter for arity: D takes two arguments,
  // while E takes one argument that is a pair.
  Typed t("type t = A | B of int | C | D of int * int | E of (int * int);;");
  TypeDecl *d = t.env.own.types.at("t");
  struct Expected {
    const char *name;
    int tag, arity;
  };
  const Expected expected[] = {{"A", 0, 0}, {"B", 1, 1}, {"C", 2, 0}, {"D", 3, 2}, {"E", 4, 1}};
  // Fatal, because the loop indexes the constructors by the expected count.
  ASSERT_EQ(d->constructors.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); i++) {
    EXPECT_EQ(d->constructors[i]->name, expected[i].name);
    EXPECT_EQ(d->constructors[i]->tag, expected[i].tag);
    EXPECT_EQ(d->constructors[i]->arity, expected[i].arity);
  }
}

TEST(Typing, AWildcardForSeveralArgumentsBecomesOnePerArgument)
{
  Typed t("type u = P of int * string | Q;;\nlet f = function P _ -> 1 | Q -> 0;;");
  // Phrase 0 is the type and phrase 1 the function, whose first case is `P _`.
  Pattern *p = t.unit->phrases[1]->bindings[0].expr->cases[0].pattern;
  ASSERT_EQ(p->kind, Pattern::Kind::Construct);
  ASSERT_EQ(p->sub.size(), 2u);
  // The nodes must be distinct, since each carries its own type: int for the first argument,
  // string for the second.
  EXPECT_NE(p->sub[0], p->sub[1]);
  EXPECT_EQ(repr(p->sub[0]->type)->decl, predefined().int_);
  EXPECT_EQ(repr(p->sub[1]->type)->decl, predefined().string_);
}

// A list literal as long as the parser allows is typed down its chain of
// `::` in a loop: here on the test's ordinary stack, which recursion would
// overflow.
TEST(Typing, ALongListLiteralTakesNoStackForItsLength)
{
  std::string source = "let v = [";
  for (int i = 0; i < 19000; i++)
    source += "[]; ";
  // The loop leaves a separator after the last element, so the literal ends in `; ]`, which the
  // parser accepts.
  Typed t(source + "];;");
  Type *v = repr(t.unit->phrases[0]->bindings[0].pattern->var->type);
  ASSERT_EQ(v->decl, predefined().list);
  Type *element = repr(v->args[0]);
  ASSERT_EQ(element->decl, predefined().list);
  // A list of values is a value: its variable is generalised.
  EXPECT_EQ(repr(element->args[0])->level, generic_level);
}

TEST(Typing, ALaterDefinitionIsANewGlobal)
{
  Typed t("let x = 1;;\nlet y = x;;\nlet x = \"s\";;\nlet z = x;;");
  Expr *y = t.unit->phrases[1]->bindings[0].expr;
  Expr *z = t.unit->phrases[3]->bindings[0].expr;
  // Fatal, because a null value could otherwise equal a null global in the comparisons below and
  // let them pass.
  ASSERT_TRUE(y->value && z->value);
  EXPECT_NE(y->value, z->value);
  EXPECT_EQ(y->value, t.unit->phrases[0]->bindings[0].pattern->var->global);
  EXPECT_EQ(z->value, t.unit->phrases[2]->bindings[0].pattern->var->global);
}

// A table of a few thousand constant cases is checked like a short one,
// not left unchecked as too complex.
TEST(PatternCheck, ALargeTableOfConstantsIsChecked)
{
  // Builds 3000 cases followed by the tail. Without a quote the constants are the integers 0 to
  // 2999; with one they are strings, as in `"s17" -> 17`.
  auto table = [](const char *quote, const std::string &tail) {
    std::string source = "let f = function ";
    for (int i = 0; i < 3000; i++)
      source += std::string(i ? " | " : "") + quote + (*quote ? "s" : "") +
                std::to_string(i) + quote + " -> " + std::to_string(i);
    return source + tail + ";;";
  };
  auto warnings = [](const std::string &source) {
    // Capture has to start before the source is typed, since the constructor of Typed is what
    // prints the warnings.
    testing::internal::CaptureStderr();
    Typed t(source);
    return testing::internal::GetCapturedStderr();
  };
  struct TableCase {
    std::string source;
    std::vector<std::string> expected; // each warning's text after the position, in order
  };
  // In the first table the three warnings belong to 17, to (3 | 4) and to the 9 after the
  // wildcard. The case (5 | 3000) gets none: 5 is already covered, but 3000 is new, so the case
  // can still be used.
  const TableCase cases[] = {
      // A repeated constant (alone, or among alternatives already seen)
      // and a case after the wildcard are never used.
      {table("", " | 17 -> 0 | (3 | 4) -> 0 | (5 | 3000) -> 0 | _ -> 0 | 9 -> 0"),
       {"warning: this case is never used", "warning: this case is never used",
        "warning: this case is never used"}},
      // A guarded case does not cover its constant.
      {table("", " | 3000 when true -> 0 | 3000 -> 1 | _ -> 0"), {}},
      {table("\"", ""),
       {"warning: this match is not exhaustive; for example, the value \"\" is not matched"}},
  };
  for (const TableCase &c : cases) {
    std::string out = warnings(c.source);
    // The search position moves past each match, so identical warnings must be found one after
    // another rather than the same one three times. The separate count catches warnings that were
    // not expected.
    size_t at = 0, count = 0;
    for (size_t found = out.find("warning:"); found != std::string::npos;
         found = out.find("warning:", found + 1))
      count++;
    EXPECT_EQ(count, c.expected.size()) << out;
    for (const std::string &w : c.expected) {
      at = out.find(w, at);
      ASSERT_NE(at, std::string::npos) << w << "\n" << out;
      at += w.size();
    }
  }
}

TEST(Interface, ReadsBackWhatItWrote)
{
  // Covers recursive, parameterised and mutually recursive types, a mutable field, an
  // abbreviation, an exception, a primitive and inferred value types, so that each has to survive
  // the round trip.
  const char *source = R"(
type 'a tree = Leaf | Node of 'a tree * 'a * 'a tree;;
type ('k, 'v) table = { mutable size : int; data : ('k * 'v) list vect };;
type expr = Num of int | Seq of stmt list and stmt = Do of expr;;
type name == string;;
exception Oops of name * int;;
external length : 'a vect -> int = "%vect_length";;
let rec depth = function Leaf -> 0 | Node (l, _, r) -> depth l;;
let make (n : name) = { size = 0; data = [| [(n, Seq [Do (Num 1)])] |] };;
let t = Node (Leaf, (1, "s"), Leaf);;
)";
  Typed t(source);
  std::string printed = print_signature(t.env, t.env.own);
  // mkdtemp replaces the X's in place, so this must be a writable array; afterwards it holds the
  // real directory name.
  char dir[] = "/tmp/typing-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  // The file is named after the module because the reader looks up `t` by name through the search
  // path.
  std::string zi = std::string(dir) + "/t.zi";
  FILE *f = std::fopen(zi.c_str(), "wb");
  std::string bytes = encode_interface(t.env.own);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  // Read through the search path by a module that opens t, so that the
  // names print unqualified as they did in t.
  Arena arena;
  SearchPath path;
  path.includes.push_back(dir);
  Env reader(arena, path, "other", false);
  reader.open("t", Location{});
  EXPECT_EQ(print_signature(reader, *reader.find("t")), printed);
  // The file goes first, since rmdir removes only an empty directory.
  std::remove(zi.c_str());
  rmdir(dir);
}

TEST(Interface, RefusesEveryTruncation)
{
  Typed t("type t = A | B of int * string;;\nexception E of t list;;\nlet v = [B (1, \"s\")];;");
  std::string bytes = encode_interface(t.env.own);
  char dir[] = "/tmp/typing-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string zi = std::string(dir) + "/t.zi";
  // Runs from the empty file up to one byte short of the whole; the full length is left out
  // because it is valid.
  for (size_t n = 0; n < bytes.size(); n++) {
    FILE *f = std::fopen(zi.c_str(), "wb");
    std::fwrite(bytes.data(), 1, n, f);
    std::fclose(f);
    // A fresh arena and environment for each prefix keep a failed read from affecting the next
    // one.
    Arena arena;
    SearchPath path;
    Env reader(arena, path, "other", false);
    testing::internal::CaptureStderr();
    bool refused = false;
    try {
      read_interface(reader, zi, "t");
    } catch (const CompileError &) {
      // Only a CompileError counts as a refusal; any other exception escapes and fails the test.
      // Setting a flag, rather than leaving the loop, lets the capture below be closed on both
      // paths.
      refused = true;
    }
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(refused) << "a prefix of " << n << " bytes was read";
    EXPECT_NE(message.find(zi + ": this "), std::string::npos) << message;
  }
  std::remove(zi.c_str());
  rmdir(dir);
}

} // namespace
} // namespace vesk
