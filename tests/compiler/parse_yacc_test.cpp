// The parsers that veskyacc writes parse unchanged (the build runs veskyacc
// on the example calculator and on parse_grammar.mly, with and without -s).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "parse_sexp.h"
#include "parser.h"

namespace vesk {
namespace {

// Parses one generated file whole and answers questions about its tree as s-expression text. The
// tests build one object per file, then compare definitions, vector elements or phrases with
// expected strings. A lookup that finds nothing returns a message instead of failing, so the
// failed comparison shows which name was missing.
class Generated {
public:
  explicit Generated(const std::string &name)
  {
    std::string path = std::string(YACC_OUTPUTS) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    // A fatal assertion cannot be used in a constructor, so a file that does not open is reported
    // here and parsing goes on with empty text.
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    file_ = std::make_unique<SourceFile>(name, text.str());
    // The last letter picks the grammar: "calc.mli" is read as an interface, "calc.ml" as an
    // implementation. The name must not be empty.
    bool interface = name.back() == 'i';
    std::string module = name.substr(0, name.find('.'));
    unit_ = interface ? parse_interface(arena_, *file_, module)
                      : parse_implementation(arena_, *file_, module);
  }

  // The expression bound to `name` by a top-level `let`.
  std::string definition(const std::string &name) const
  {
    // The first match in source order wins, and only the first binding of each `let` is examined:
    // of `let a = 1 and b = 2` only `a` can be found.
    for (const Phrase *p : unit_->phrases)
      if (p->kind == Phrase::Kind::Let && p->bindings[0].pattern->var_name == name)
        return sexp(p->bindings[0].expr);
    return "no definition of " + name;
  }

  // Element `i` of the vector literal bound to `name`.
  std::string element(const std::string &name, size_t i) const
  {
    for (const Phrase *p : unit_->phrases)
      if (p->kind == Phrase::Kind::Let && p->bindings[0].pattern->var_name == name)
        return i < p->bindings[0].expr->args.size() ? sexp(p->bindings[0].expr->args[i]) : "none";
    return "no definition of " + name;
  }

  // The phrase that `prefix` begins, whole.
  std::string phrase(const std::string &prefix) const
  {
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test. The prefix is matched against the printed s-expression, not the source text.
    for (const Phrase *p : unit_->phrases)
      if (sexp(p).rfind(prefix, 0) == 0)
        return sexp(p);
    return "no phrase " + prefix;
  }

  const Unit &unit() const { return *unit_; }

private:
  Arena arena_;
  // Must live as long as the tree, since the locations in its nodes point to their file.
  std::unique_ptr<SourceFile> file_;
  Unit *unit_ = nullptr;
};

// Values are counted back from the right end of the rule: 2 is the left operand, 0 the right one,
// and 1 the operator between them. Both table forms of the calculator must hold this same action.
const char *const addition_action =
    "(function ((()) (repr (: (+ (: (peek_val 2) int) (: (peek_val 0) int)) int))))";

TEST(GeneratedParsers, Calculator)
{
  Generated ml("calc.ml");
  EXPECT_EQ(ml.unit().phrases.size(), 17u); // 3 opens, 12 tables, the actions, the entry
  EXPECT_EQ(sexp(ml.unit().phrases[0]), "(open \"obj\")");
  // Eight numbers, 257 to 264, match the eight token constructors expected from calc.mli below; a
  // 0 closes the table.
  EXPECT_EQ(ml.definition("yytransl"), "(vect 257 258 259 260 261 262 263 264 0)");
  // A string of \ddd escapes continued over three lines.
  EXPECT_EQ(ml.definition("yylhs"), "\"\\255\\255\\001\\000\\002\\000\\002\\000\\002\\000\\002"
                                    "\\000\\002\\000\\002\\000\\002\\000\\000\\000\"");
  EXPECT_EQ(ml.definition("YYTABLESIZE"), "33");
  // Slot 0 holds a function that only fails; the actions checked below sit in later slots.
  EXPECT_EQ(ml.element("yyact", 0), "(function ((()) (failwith \"parser\")))");
  EXPECT_EQ(ml.element("yyact", 4), addition_action);
  EXPECT_EQ(ml.element("yyact", 8), "(function ((()) (repr (: (minus (: (peek_val 0) int)) int))))");
  EXPECT_EQ(ml.element("yyact", 9), "(function ((()) (raise (yyexit (peek_val 0)))))");
  EXPECT_EQ(ml.definition("yytables"),
            "(record (actions yyact) (transl yytransl) (lhs yylhs) (len yylen) (defred yydefred) "
            "(dgoto yydgoto) (sindex yysindex) (rindex yyrindex) (gindex yygindex) "
            "(tablesize YYTABLESIZE) (table yytable) (check yycheck))");
  EXPECT_EQ(ml.definition("main"),
            "(function (lexfun (function (lexbuf (yyparse yytables 1 lexfun lexbuf)))))");

  Generated mli("calc.mli");
  EXPECT_EQ(mli.phrase("(type"),
            "(type (token = (INT int) (PLUS) (MINUS) (TIMES) (DIV) (LPAREN) (RPAREN) (EOL)))");
  EXPECT_EQ(mli.phrase("(value"), "(value (main (-> (-> lexing.lexbuf token) "
                                  "(-> lexing.lexbuf int))))");

  // Here the table is first made with ten failing functions, slots 0 to 9, and then filled by
  // separate top-level assignments. An action is therefore looked up as a phrase, not as an
  // element of a literal.
  Generated separate("calc_s.ml");
  EXPECT_EQ(separate.definition("yyact"),
            "(make_vect 10 (function ((()) (: (failwith \"parser\") obj))))");
  EXPECT_EQ(separate.phrase("(expr (vect_assign yyact 4"),
            std::string("(expr (vect_assign yyact 4 ") + addition_action + "))");
}

TEST(GeneratedParsers, TypedTokensMidRuleActionsAndTwoEntries)
{
  const std::string pair_list = "(list (* string int))";
  const std::string cons_action =
      "(function ((()) (repr (: (:: (, (, (: (peek_val 3) string) (: (peek_val 1) int)) "
      "(: (peek_val 0) " + pair_list + "))) " + pair_list + "))))";

  Generated ml("grammar.ml");
  EXPECT_EQ(ml.definition("additions"), "(ref 0)");
  // A mid-rule action takes a slot of its own in the table, like the action that ends a rule.
  EXPECT_EQ(ml.element("yyact", 3), "(function ((()) (repr (: (incr additions) int))))");
  EXPECT_EQ(ml.element("yyact", 6), cons_action);
  // Both entry points share one set of tables and differ only in the number passed to yyparse: 1
  // here, 2 for `bindings`.
  EXPECT_EQ(ml.definition("expr_eof"),
            "(function (lexfun (function (lexbuf (yyparse yytables 1 lexfun lexbuf)))))");
  EXPECT_EQ(ml.definition("bindings"),
            "(function (lexfun (function (lexbuf (yyparse yytables 2 lexfun lexbuf)))))");
  EXPECT_EQ(ml.definition("count_additions"), "(function ((()) (! additions)))");

  Generated mli("grammar.mli");
  EXPECT_EQ(mli.phrase("(type"),
            "(type (token = (INT int) (NAME string) (PLUS) (LET) (EQUAL) (EOF)))");
  EXPECT_EQ(mli.phrase("(value (bindings"),
            "(value (bindings (-> (-> lexing.lexbuf token) (-> lexing.lexbuf " + pair_list +
                "))))");

  Generated separate("grammar_s.ml");
  EXPECT_EQ(separate.phrase("(expr (vect_assign yyact 6"),
            "(expr (vect_assign yyact 6 " + cons_action + "))");
}

} // namespace
} // namespace vesk
