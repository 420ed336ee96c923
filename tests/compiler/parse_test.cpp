// The parser: tables of source texts and the tree each must give (in the
// S-expressions of parse_sexp.h), or the message it must report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_sexp.h"
#include "parser.h"

namespace vesk {
namespace {

struct Case {
  const char *source;
  const char *expected;
};

// Every phrase of `source`, one S-expression each, joined by newlines.
std::string phrases(const std::string &source, bool interface = false)
{
  // The tree is turned into text before the arena and the file go out of scope, and the text alone
  // is returned.
  SourceFile file(interface ? "t.mli" : "t.ml", source);
  Arena arena;
  Unit *unit = interface ? parse_interface(arena, file, "t") : parse_implementation(arena, file, "t");
  std::string out;
  for (const Phrase *p : unit->phrases)
    out += (out.empty() ? "" : "\n") + sexp(p);
  return out;
}

// The expression of a one-phrase source.
std::string expression(const std::string &source)
{
  std::string tree = phrases(source);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix. A
  // source that parses to another kind of phrase returns a text that no table expects, and the
  // failure then shows the tree.
  if (tree.rfind("(expr ", 0) != 0)
    return "not an expression phrase: " + tree;
  // Strips the 6 characters of "(expr " and the closing parenthesis, 7 in all: "(expr (+ 1 2))"
  // has 14 characters, and the 7 from position 6 are "(+ 1 2)".
  return tree.substr(6, tree.size() - 7);
}

// The message that parsing `source` prints, or "" when it parses. (The tree
// is not printed: the printer recurses and is not meant for the deepest trees.)
std::string message(const std::string &source, bool interface = false)
{
  SourceFile file(interface ? "t.mli" : "t.ml", source);
  Arena arena;
  // Both ways out below end this capture, since GoogleTest refuses to start a second one while the
  // first is open.
  testing::internal::CaptureStderr();
  try {
    if (interface)
      parse_interface(arena, file, "t");
    else
      parse_implementation(arena, file, "t");
  } catch (const CompileError &) {
    return testing::internal::GetCapturedStderr();
  }
  testing::internal::GetCapturedStderr();
  return "";
}

TEST(Parser, OperatorsFollowThePrecedenceTable)
{
  // A binary operator is an application of its name, except `&&` and `||`, which have nodes of
  // their own. `::` takes one argument, a pair, hence (:: (, a b)). From tight to loose the rows
  // show `lsl` above `*`, `::` above `@`, the comma above `:=`, and `;` last. Comparisons group to
  // the left, so a = b < c compares the result of a = b with c, while `**`, `::`, `&&`, `||`, `:=`
  // and `;` group to the right.
  const Case cases[] = {
      {"1 + 2 * 3", "(+ 1 (* 2 3))"},
      {"1 - 2 - 3", "(- (- 1 2) 3)"},
      {"2 ** 3 ** 4", "(** 2 (** 3 4))"},
      {"a lsl 2 * 3", "(* (lsl a 2) 3)"},
      {"a land b + c mod d", "(+ (land a b) (mod c d))"},
      {"a +. b *. c -. d /. e", "(-. (+. a (*. b c)) (/. d e))"},
      {"a :: b :: l", "(:: (, a (:: (, b l))))"},
      {"a :: b @ c", "(@ (:: (, a b)) c)"},
      {"a @ b ^ c", "(@ a (^ b c))"},
      {"a = b < c", "(< (= a b) c)"},
      {"x <> y == z != w", "(!= (== (<> x y) z) w)"},
      {"a <= b && c >= d", "(&& (<= a b) (>= c d))"},
      {"a && b || c && d", "(|| (&& a b) (&& c d))"},
      {"a || b || c", "(|| a (|| b c))"},
      {"a && b && c", "(&& a (&& b c))"},
      {"f x y + g z", "(+ (f x y) (g z))"},
      {"not a && b", "(&& (not a) b)"},
      {"a, b, c", "(, a b c)"},
      {"(a, b), c", "(, (, a b) c)"},
      {"1 + 2, 3", "(, (+ 1 2) 3)"},
      {"f x, g y", "(, (f x) (g y))"},
      {"x := !x + 1", "(:= x (+ (! x) 1))"},
      {"a := 1, 2", "(:= a (, 1 2))"},
      {"a := b := c", "(:= a (:= b c))"},
      {"a; b; c", "(; a (; b c))"},
      {"x := 1; y", "(; (:= x 1) y)"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(expression(c.source), c.expected) << c.source;
}

TEST(Parser, PrefixOperatorsAndLiterals)
{
  // A minus before a number literal is folded into the constant; before anything else it becomes a
  // call of minus or minus_float. It takes in a whole application, as in - f x, but binds tighter
  // than `**`. `!` is tighter still: it takes r.f but not the argument in !f x. Hexadecimal
  // literals are 31-bit patterns whose top bit is the sign: 0x40000000 is 1073741824, and less
  // 2147483648 that gives -1073741824. In the same way 0x7FFFFFFF is -1, so its negation is 1.
  const Case cases[] = {
      {"- f x", "(minus (f x))"},
      {"-x * y", "(* (minus x) y)"},
      {"-. x", "(minus_float x)"},
      {"- a ** b", "(** (minus a) b)"},
      {"-1", "-1"},
      {"f (-1)", "(f -1)"},
      {"x -1", "(- x 1)"},
      {"-1.5", "-1.5"},
      {"-1e10", "-1e+10"},
      {"-1073741824", "-1073741824"},
      {"1073741823", "1073741823"},
      {"0x7FFFFFFF", "-1"},
      {"0x3FFFFFFF", "1073741823"},
      {"0x40000000", "-1073741824"},
      {"-0x7FFFFFFF", "1"},
      {"0o17 + 0b101", "(+ 15 5)"},
      {"!r.f", "(! (. r f))"},
      {"!f x", "((! f) x)"},
      {"f !x", "(f (! x))"},
      {"!!r", "(! (! r))"},
      {"`a`", "`a`"},
      {"\"a\\tb\"", "\"a\\009b\""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(expression(c.source), c.expected) << c.source;
}

TEST(Parser, AccessAndAssignment)
{
  // Vector and string accesses become calls of vect_item and nth_char, while a field keeps its own
  // node. An assignment rebuilds the access on its left: the item call on a and i turns into
  // vect_assign with a, i and the value. In m.(i).(j) <- 0 only the outermost access changes; the
  // inner one still reads. Parentheses leave no trace in the tree, so (a.(i)) <- 1 is accepted
  // too.
  const Case cases[] = {
      {"r.f", "(. r f)"},
      {"r.m__f.g", "(. (. r m.f) g)"},
      {"a.(i).[j]", "(nth_char (vect_item a i) j)"},
      {"f x.(1) y.f", "(f (vect_item x 1) (. y f))"},
      {"r.f <- 1", "(<- r f 1)"},
      {"a.(i) <- v", "(vect_assign a i v)"},
      {"s.[i] <- c", "(set_nth_char s i c)"},
      {"a.(0) <- b.(0) <- 1", "(vect_assign a 0 (vect_assign b 0 1))"},
      {"(a.(i)) <- 1", "(vect_assign a i 1)"},
      {"m.(i).(j) <- 0", "(vect_assign (vect_item m i) j 0)"},
      {"r.f <- 1; 2", "(; (<- r f 1) 2)"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(expression(c.source), c.expected) << c.source;
}

TEST(Parser, ConstructsThatExtendToTheRight)
{
  // A branch of an `if` takes in `:=` but stops at `;`, whereas the body of a `let` or of a case
  // runs on over `;`. An inner `match` takes the arms that follow it, so z in the nested row
  // belongs to the inner one. A function of several parameters becomes nested functions of one
  // parameter and one case each, and `let f x = e` is the same as binding f to such a function. A
  // bare A prints without parentheses because the parser gives it as a variable pattern; B x is a
  // constructor pattern.
  const Case cases[] = {
      {"if c then a; b", "(; (if c a) b)"},
      {"if a then if b then c else d", "(if a (if b c d))"},
      {"if c then x := 1 else y := 2; z", "(; (if c (:= x 1) (:= y 2)) z)"},
      {"if c then 1 else 2 + 3", "(if c 1 (+ 2 3))"},
      {"1 + if c then 2 else 3", "(+ 1 (if c 2 3))"},
      {"x :: if c then l else m", "(:: (, x (if c l m)))"},
      {"(a, fun x -> x)", "(, a (function (x x)))"},
      {"a, if c then b else d", "(, a (if c b d))"},
      {"f x; let y = 1 in y; z", "(; (f x) (let (y 1) (; y z)))"},
      {"1 + match x with _ -> 2", "(+ 1 (match x (_ 2)))"},
      {"- if c then 1 else 2", "(minus (if c 1 2))"},
      {"fun x y -> x", "(function (x (function (y x))))"},
      {"fun () -> ()", "(function ((()) ()))"},
      {"function | A -> 1 | B x when x > 0 -> 2 | _ -> 3",
       "(function (A 1) ((B x) when (> x 0) 2) (_ 3))"},
      {"function x -> a; b | y -> c", "(function (x (; a b)) (y c))"},
      {"match x with [] -> 0 | h :: t -> 1", "(match x (([]) 0) ((:: (, h t)) 1))"},
      {"match a with x -> match x with y -> y | z -> z",
       "(match a (x (match x (y y) (z z))))"},
      {"try f x with Not_found -> 0 | Failure s -> 1",
       "(try (f x) (Not_found 0) ((Failure s) 1))"},
      {"let x = 1 in let y = 2 in x + y", "(let (x 1) (let (y 2) (+ x y)))"},
      {"let x = a; b in c", "(let (x (; a b)) c)"},
      {"let rec f x = f x and g = 1 in f", "(let rec (f (function (x (f x)))) (g 1) f)"},
      {"let f (x, y) z = x in f", "(let (f (function ((, x y) (function (z x))))) f)"},
      {"let x, y = p in x", "(let ((, x y) p) x)"},
      {"let m__C x = v in x", "(let ((m.C x) v) x)"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(expression(c.source), c.expected) << c.source;
}

TEST(Parser, BracketsLoopsAndRecords)
{
  // A list literal is built from `::` applied to pairs and ends in [], so [1; 2] has the same tree
  // as 1 :: 2 :: []. A final `;` adds no element. An operator in parentheses is an ordinary name.
  // Loops are closed by `done`, which lets one stand as an argument. A name splits at the first
  // `__` that has text on both sides: a__b__c is b__c in module a, while __x and y__ stay whole.
  const Case cases[] = {
      {"[1; 2]", "(:: (, 1 (:: (, 2 []))))"},
      {"[1; 2;]", "(:: (, 1 (:: (, 2 []))))"},
      {"[a, b]", "(:: (, (, a b) []))"},
      {"[]", "[]"},
      {"[| 1; 2 |]", "(vect 1 2)"},
      {"[||]", "(vect)"},
      {"{x = 1; y = if c then 2 else 3}", "(record (x 1) (y (if c 2 3)))"},
      {"{m__x = 1;}", "(record (m.x 1))"},
      {"{r with x = 1; y = 2}", "(with r (x 1) (y 2))"},
      {"{f r with x = 1}", "(with (f r) (x 1))"},
      {"(x : int)", "(: x int)"},
      {"()", "()"},
      {"begin a; b end", "(; a b)"},
      {"begin end", "()"},
      {"(a; b;)", "(; a b)"},
      {"( * ) 2 3", "(* 2 3)"},
      {"( mod )", "mod"},
      {"( - )", "-"},
      {"( := )", ":="},
      {"( ! ) r", "(! r)"},
      {"while c do f (); g () done", "(while c (; (f ()) (g ())))"},
      {"for i = 1 to n do f i done", "(for i 1 to n (f i))"},
      {"for i = n downto 1 do () done", "(for i n downto 1 ())"},
      {"C (1, 2)", "(C (, 1 2))"},
      {"f while c do () done x", "(f (while c ()) x)"},
      {"m__x a__b__c __x y__", "(m.x a.b__c __x y__)"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(expression(c.source), c.expected) << c.source;
}

TEST(Parser, Patterns)
{
  // `as` binds loosest, so x, y as p names the whole pair; then come `|`, which groups to the
  // left, the comma, `::`, and a constructor with its argument. A lone unqualified name such as A
  // prints bare, as a variable pattern, while m__C prints as (m.C), because a qualified name can
  // only be a constructor.
  const Case cases[] = {
      {"(x, y) as p", "(as (, x y) p)"},
      {"x, y as p", "(as (, x y) p)"},
      {"A | B | C", "(| (| A B) C)"},
      {"a, b | c, d", "(| (, a b) (, c d))"},
      {"x :: y :: z", "(:: (, x (:: (, y z))))"},
      {"[a; b]", "(:: (, a (:: (, b ([])))))"},
      {"[]", "([])"},
      {"()", "(())"},
      {"C (p1, p2)", "(C (, p1 p2))"},
      {"Some x, y", "(, (Some x) y)"},
      {"Some x :: l", "(:: (, (Some x) l))"},
      {"m__C x", "(m.C x)"},
      {"m__C", "(m.C)"},
      {"{x = a; y = _}", "(record (x a) (y _))"},
      {"(x : int list)", "(: x (list int))"},
      {"-1 | 0x10 | `a` | \"s\" | 1.5", "(| (| (| (| -1 16) `a`) \"s\") 1.5)"},
  };
  for (const Case &c : cases) {
    // A pattern is no phrase by itself, so it becomes the single case of a function whose body is
    // (), and the expected text is wrapped in the same way.
    std::string tree = expression(std::string("function ") + c.source + " -> ()");
    EXPECT_EQ(tree, std::string("(function (") + c.expected + " ()))") << c.source;
  }
}

TEST(Parser, TypeExpressions)
{
  // `->` is looser than `*` and groups to the right. A product without parentheses is one flat
  // tuple, but parentheses inside it make a nested one. Several type arguments are written in
  // parentheses before the constructor and are printed after it, in the same order.
  const Case cases[] = {
      {"int -> int list -> (string, int) hashtbl__t * 'a",
       "(-> int (-> (list int) (* (hashtbl.t string int) 'a)))"},
      {"(int -> int) -> int", "(-> (-> int int) int)"},
      {"int * (int * int)", "(* int (* int int))"},
      {"'a list vect", "(vect (list 'a))"},
      {"lexing__lexbuf", "lexing.lexbuf"},
  };
  // A type is reached through a constraint on x, since it cannot stand as a phrase of its own.
  for (const Case &c : cases)
    EXPECT_EQ(expression(std::string("(x : ") + c.source + ")"),
              std::string("(: x ") + c.expected + ")")
        << c.source;
}

TEST(Parser, Phrases)
{
  // Empty phrases between `;;` vanish, and the last phrase may go without one, as may a directive.
  // Without parentheses, `of int * int * int` gives a constructor three arguments; `of ('a * 'b)`
  // gives it a single argument that is a tuple. The same text `let x = 1` is a definition or an
  // expression depending on whether `in` follows.
  const Case cases[] = {
      {"let x = 1;; let f x = x;;", "(let (x 1))\n(let (f (function (x x))))"},
      {"let rec f = fun x -> f x and g = f;;",
       "(let rec (f (function (x (f x)))) (g f))"},
      {"let ( + ) a b = a;;", "(let (+ (function (a (function (b a))))))"},
      {"let ( ! ) = f;;", "(let (! f))"},
      {"print_string \"hi\";;", "(expr (print_string \"hi\"))"},
      {"let x = 1 in x;;", "(expr (let (x 1) x))"},
      {"let a = 1;; a", "(let (a 1))\n(expr a)"},
      {";; ;; a;; ;;", "(expr a)"},
      {"type color = Red | Green | Rgb of int * int * int;;",
       "(type (color = (Red) (Green) (Rgb int int int)))"},
      {"type 'a tree = | Leaf | Node of 'a tree * 'a * 'a tree;;",
       "(type (tree 'a = (Leaf) (Node (tree 'a) 'a (tree 'a))))"},
      {"type point = { x : float; mutable y : float; };;",
       "(type (point = {x float} {mutable y float}))"},
      {"type name == string and t;;", "(type (name == string) (t))"},
      {"type ('a, 'b) pair = P of ('a * 'b) | F of int -> int;;",
       "(type (pair 'a 'b = (P (* 'a 'b)) (F (-> int int))))"},
      {"exception E of string * int and F;;", "(exception (E string int) (F))"},
      {"external ( + ) : int -> int -> int = \"%add_int\";;",
       "(external + (-> int (-> int int)) \"%add_int\")"},
      {"#open \"parsing\";; #close \"m\"\n#ident \"v1\"\nlet x = 1",
       "(open \"parsing\")\n(close \"m\")\n(ident \"v1\")\n(let (x 1))"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(phrases(c.source), c.expected) << c.source;

  // `value` declarations are accepted only in an interface, hence the `true`; the other phrases
  // here take the same form as in an implementation.
  EXPECT_EQ(phrases("value f : int -> int and ( ! ) : 'a ref -> 'a;;\ntype t;;\n"
                    "external g : int = \"g\";; #open \"m\"",
                    true),
            "(value (f (-> int int)) (! (-> (ref 'a) 'a)))\n(type (t))\n"
            "(external g int \"g\")\n(open \"m\")");
}

// The text of `source` covered by a location.
std::string text_at(const std::string &source, Location loc)
{
  // A location holds byte offsets from 0, with `end` one past the last byte.
  return source.substr(loc.start, loc.end - loc.start);
}

TEST(Parser, NodesCarryTheRangeOfTheirText)
{
  std::string source = "f [a; b] + r.x;;";
  SourceFile file("t.ml", source);
  Arena arena;
  Unit *unit = parse_implementation(arena, file, "t");
  Expr *sum = unit->phrases[0]->expr;
  EXPECT_EQ(text_at(source, sum->loc), "f [a; b] + r.x");
  EXPECT_EQ(text_at(source, sum->args[0]->loc), "+");
  // In an application args[0] is the function, here `+`, so the left operand is args[1] and the
  // right one args[2].
  Expr *call = sum->args[1];
  EXPECT_EQ(text_at(source, call->loc), "f [a; b]");
  Expr *outer = call->args[1];
  EXPECT_EQ(text_at(source, outer->loc), "[a; b]");
  // The list is `::` applied to a pair, so outer->args[1] is the pair and the pair's args[1] is
  // the rest of the list. That rest has no opening bracket of its own, and its range runs from its
  // first element to the closing bracket.
  Expr *inner = outer->args[1]->args[1];
  EXPECT_EQ(text_at(source, inner->loc), "b]");
  // One step further along the same path is the final [], which is given the range of the closing
  // bracket.
  EXPECT_EQ(text_at(source, inner->args[1]->args[1]->loc), "]");
  EXPECT_EQ(text_at(source, sum->args[2]->loc), "r.x");
  // The range of a phrase leaves out the `;;` that ends it.
  EXPECT_EQ(text_at(source, unit->phrases[0]->loc), "f [a; b] + r.x");
}

TEST(Parser, SyntaxErrorsSayWhereAndWhatWasExpected)
{
  // An error at the end of the input has an empty range, yet one caret is drawn just past the last
  // character. Unclosed constructs also name the place where they were opened. Some errors appear
  // later than a reader may expect: in `if a b` the parser takes a b as an application, so `then`
  // is missed only at column 7, and in `match x A -> 1` the arrow is the first token that does not
  // fit. A `let` without `in` is reported at the `let` itself, with the token found instead in
  // parentheses.
  const Case cases[] = {
      {"let x = (1 +\n  2",
       "t.ml:2:4: error: expected `)` to close the `(` at line 1, column 9, found the end of "
       "the input\n    2\n     ^\n"},
      {"let x = 1\nlet y = 2",
       "t.ml:1:1: error: this `let` needs `in` or `;;` (found `let` at line 2, column 1)\n"
       "  let x = 1\n  ^^^\n"},
      {"f (let x = 1) y",
       "t.ml:1:4: error: this `let` needs `in` (found `)` at line 1, column 13)\n"
       "  f (let x = 1) y\n     ^^^\n"},
      {"let x = 1073741824;;",
       "t.ml:1:9: error: an integer literal beyond 31 bits (the largest is 1073741823)\n"
       "  let x = 1073741824;;\n          ^^^^^^^^^^\n"},
      {"let x = ;;", "t.ml:1:9: error: expected an expression, found `;;`\n"
                     "  let x = ;;\n          ^^\n"},
      {"if a then b else", "t.ml:1:17: error: expected an expression, found the end of the "
                           "input\n  if a then b else\n                  ^\n"},
      {"if a b", "t.ml:1:7: error: expected `then` after the condition of the `if` at line 1, "
                 "column 1, found the end of the input\n  if a b\n        ^\n"},
      {"match x with A -> 1 |", "t.ml:1:22: error: expected a pattern, found the end of the "
                                "input\n  match x with A -> 1 |\n                       ^\n"},
      {"match x A -> 1", "t.ml:1:11: error: expected `with` after the expression of the "
                         "`match` at line 1, column 1, found `->`\n"
                         "  match x A -> 1\n            ^^\n"},
      {"if c then a; b else d", "t.ml:1:16: error: this `else` belongs to no `if`: a `;` ends the "
                                "branch of an `if`, so put `begin ... end` around a `then` "
                                "branch that is a sequence\n  if c then a; b else d\n"
                                "                 ^^^^\n"},
      {"f x <- 3", "t.ml:1:5: error: `<-` assigns only to a field `e.f`, a vector element "
                   "`e.(i)` or a string character `e.[i]`\n  f x <- 3\n      ^^\n"},
      {"[1; 2", "t.ml:1:6: error: expected `]` to close the `[` at line 1, column 1, found the "
                "end of the input\n  [1; 2\n       ^\n"},
      {"[1; 2; )", "t.ml:1:8: error: expected `]` to close the `[` at line 1, column 1, found "
                   "`)`\n  [1; 2; )\n         ^\n"},
      {"function [a; ) -> 1", "t.ml:1:14: error: expected `]` to close the `[` at line 1, "
                              "column 10, found `)`\n  function [a; ) -> 1\n               ^\n"},
      {"while a do b", "t.ml:1:13: error: expected `done` to close the `do` at line 1, column "
                       "9, found the end of the input\n  while a do b\n              ^\n"},
      {"let f x y z w = in", "t.ml:1:17: error: expected an expression, found `in`\n"
                             "  let f x y z w = in\n                  ^^\n"},
      {"type t = A | ;;", "t.ml:1:14: error: expected an identifier naming a constructor, found "
                          "`;;`\n  type t = A | ;;\n               ^^\n"},
      {"#load \"x\"", "t.ml:1:2: error: expected a directive (`#open`, `#close` or `#ident`), "
                      "found `load`\n  #load \"x\"\n   ^^^^\n"},
      {"value x : int;;", "t.ml:1:1: error: a `value` declaration belongs in an interface "
                          "(.mli); an implementation defines values with `let`\n"
                          "  value x : int;;\n  ^^^^^\n"},
      {"x & y", "t.ml:1:3: error: illegal character `&` (the conjunction is `&&`)\n"
                "  x & y\n    ^\n"},
      {"1 2 3 )", "t.ml:1:7: error: expected `;;` to end this phrase, found `)`\n"
                  "  1 2 3 )\n        ^\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(message(c.source), c.expected) << c.source;

  // An `else` that no `if` takes is named as such wherever it is found.
  for (const char *source : {"if c then a; else b", "(if c then a; b else d)",
                             "let x = if c then a; b else d", "f (if c then a; b else d)"})
    EXPECT_NE(message(source).find("this `else` belongs to no `if`"), std::string::npos)
        << source;

  // The extension in the message follows from the `true`, which makes message() name the file
  // t.mli.
  EXPECT_EQ(message("let x = 1;;", true),
            "t.mli:1:1: error: an interface holds only `value`, `type`, `exception` and "
            "`external` declarations and directives; found `let`\n  let x = 1;;\n  ^^^\n");
}

// A long line is quoted as a window around the located text, cut with
// "..." on the side where text is left out, the carets still under it.
TEST(Diagnostics, LongLinesAreQuotedAroundTheLocatedText)
{
  const std::string a(20000, 'a');
  // `start` and `end` are byte offsets from 0, so the column in the message is start + 1. `quoted`
  // and `carets` leave out the two blanks that begin both lines.
  struct WindowCase {
    std::string line;
    uint32_t start, end;
    std::string quoted, carets;
  };
  // The lengths add up to the window of 160: 40 + 3 + 117 in the middle and 3 + 157 at the start.
  // The carets are indented by the 3 dots and the 40 bytes before the text, 43 in all, or by 3 +
  // 160 = 163 at the end of the line. For the range of 500 bytes, 160 - 40 leaves room for 120
  // carets.
  const WindowCase cases[] = {
      // In the middle: 40 bytes before the text, the window 160 bytes long.
      {a.substr(0, 10000) + "BAD" + a, 10000, 10003,
       "..." + a.substr(0, 40) + "BAD" + a.substr(0, 117) + "...",
       std::string(43, ' ') + "^^^"},
      // Near the start: nothing left out before.
      {"let" + a, 0, 3, "let" + a.substr(0, 157) + "...", "^^^"},
      // At the end of the line (the end of the input): nothing left out after.
      {a, 20000, 20000, "..." + a.substr(0, 160), std::string(163, ' ') + "^"},
      // Text longer than the window: carets to the window's end.
      {a, 10000, 10500, "..." + a.substr(0, 160) + "...",
       std::string(43, ' ') + std::string(120, '^')},
  };
  for (const WindowCase &c : cases) {
    // The second line is there to show that quoting stops at the end of the located line.
    SourceFile file("t.ml", c.line + "\nnext line\n");
    std::string m = format_diagnostic(Location{&file, c.start, c.end}, "error", "m");
    EXPECT_EQ(m, "t.ml:1:" + std::to_string(c.start + 1) + ": error: m\n  " + c.quoted +
                     "\n  " + c.carets + "\n")
        << c.start;
  }

  // A window is never cut inside a UTF-8 sequence: its start (byte 9961)
  // falls inside the 4981st e-acute and moves to the next.
  std::string e_acute;
  // The 5000 letters take two bytes each, 10000 in all, so the x is byte 10000 and BAD starts at
  // 10001. Forty bytes before that is 9961, the second byte of a letter, so the window starts at
  // 9962 and keeps 38 bytes, or 19 letters, before the x.
  for (int i = 0; i < 5000; i++)
    e_acute += "\xc3\xa9";
  SourceFile file("t.ml", e_acute + "xBAD" + a);
  std::string m = format_diagnostic(Location{&file, 10001, 10004}, "error", "m");
  std::string expected_quoted = "  ..." + e_acute.substr(0, 38) + "xBAD";
  // Skips the header line and compares just the start of the quoted line, where the cut is made.
  EXPECT_EQ(m.substr(m.find('\n') + 1, expected_quoted.size()), expected_quoted);
}

// Nesting beyond the limit is refused cleanly, for each way of nesting; a
// little less than the limit parses.
TEST(Parser, DeepNestingIsRefusedNotOverflowed)
{
  auto repeat = [](const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; i++)
      out += s;
    return out;
  };
  const int deep = 5000;
  // Each source goes well past the limit of 2000 levels. Several are also unclosed, so the limit
  // has to be hit before the end of the input, or the message would be about a missing bracket.
  // Sequences and lists get ten times the length because ten elements count as one level: 50000
  // elements make 5000 levels.
  const std::vector<std::string> too_deep = {
      repeat("(", deep) + "x" + repeat(")", deep),
      repeat("[", deep),
      repeat("let x = ", deep) + "1",
      repeat("f (", deep),
      repeat("!", deep) + "x",
      repeat("- ", deep) + "x",
      "x" + repeat(" + x", deep),
      "x" + repeat(" :: x", deep),
      "x" + repeat("; x", 10 * deep),
      "[" + repeat("x; ", 10 * deep) + "]", // ten elements a level
      "x" + repeat(".f", deep),
      "fun " + repeat("x ", deep) + "-> x",
      "function " + repeat("(", deep) + "x",
      "function x" + repeat(" | x", deep) + " -> x",
      "(x : " + repeat("(", deep) + "int",
      "(x : int" + repeat(" list", deep) + ")",
      "(x : " + repeat("int -> ", deep) + "int)",
  };
  for (const std::string &source : too_deep) {
    // message() parses without printing the tree, so what is tested here is the parser's own limit
    // and not the depth the printer can stand.
    std::string m = message(source);
    EXPECT_NE(m.find("too deeply nested: more than 2000 levels"), std::string::npos)
        << source.substr(0, 40) << "\n" << m;
  }
  EXPECT_EQ(message(repeat("(", 1500) + "x" + repeat(")", 1500)), "");
  // 19000 elements at ten a level make 1900 levels, just under the limit.
  EXPECT_EQ(message("[" + repeat("x; ", 19000) + "]"), "");
  EXPECT_EQ(message("x" + repeat("; x", 19000)), "");
  // Chains side by side are not one deep chain.
  std::string list = "[" + repeat("x; ", 1500) + "]";
  EXPECT_EQ(message("f " + list + " " + list + ", " + list), "");
  // The two chains have 1500 levels each. Were the depth of the first still counted during the
  // second, the total of 3000 would be refused.
  EXPECT_EQ(message("x" + repeat(".f", 1500) + " x" + repeat(".f", 1500)), "");
}

TEST(Parser, PhraseAtATime)
{
  SourceFile file("input", "let x = 1;; x + 1 ;;\n(* done *)  ");
  Arena arena;
  uint32_t offset = 0;
  // The offset says where to start and is moved past the `;;` of the phrase just read: `let x =
  // 1;;` takes 11 bytes, and the 9 bytes of ` x + 1 ;;` bring it to 20. Passing the same variable
  // again therefore reads the next phrase.
  Phrase *first = parse_phrase(arena, file, offset);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(sexp(first), "(let (x 1))");
  EXPECT_EQ(offset, 11u);
  Phrase *second = parse_phrase(arena, file, offset);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(sexp(second), "(expr (+ x 1))");
  EXPECT_EQ(offset, 20u);
  // Blanks and a comment are all that remain, and null is how the end of the input is told apart
  // from an error, which throws.
  EXPECT_EQ(parse_phrase(arena, file, offset), nullptr);

  SourceFile bad("input", "let x = ;; 1;;");
  offset = 0;
  // The capture keeps the expected message out of the test's output; its text is dropped, as other
  // tests check messages.
  testing::internal::CaptureStderr();
  EXPECT_THROW(parse_phrase(arena, bad, offset), CompileError);
  testing::internal::GetCapturedStderr();
  // A failed parse leaves the offset where it was, so it is up to the caller to decide where to go
  // on.
  EXPECT_EQ(offset, 0u);
}

} // namespace
} // namespace vesk
