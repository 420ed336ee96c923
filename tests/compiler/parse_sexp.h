// Compact S-expressions of syntax trees, for tests that state the tree a
// text must parse to. The forms (x stands for any subtree):
//   constants   1  -1  1.5  `a`  "s"        names    x  m.x (m__x)
//   expressions (f x..) (, x..) (vect x..) (record (f x)..) (with x (f x)..)
//               (. x f) (<- x f x) (; x x) (if x x [x]) (while x x)
//               (for i x to|downto x x) (let [rec] (p x).. x) (function case..)
//               (match x case..) (try x case..) (: x t) (&& x x) (|| x x)
//   cases       (p x) or (p when x x)
//   patterns    _  x  (C [p])  (as p x)  (, p..)  (record (f p)..)  (| p p)  (: p t)
//   types       'a  int  (list 'a)  (-> t t)  (* t..)
//   phrases     (let [rec] (p x)..) (expr x) (value (x t)..) (type def..)
//               (exception (E t..)..) (external x t "prim") (open "m")
//               (close "m") (ident "text")
//   type defs   (name 'a.. = (C t..)..) (name = {[mutable] f t}..) (name == t) (name)
#ifndef VESK_TESTS_COMPILER_PARSE_SEXP_H
#define VESK_TESTS_COMPILER_PARSE_SEXP_H

#include <string>

#include "syntax.h"

namespace vesk {

std::string sexp(const Expr *e);
std::string sexp(const Pattern *p);
std::string sexp(const TypeExpr *t);
std::string sexp(const Phrase *p);

} // namespace vesk

#endif
