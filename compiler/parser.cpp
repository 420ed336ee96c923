#include "parser.h"

#include <array>

#include "lexer.h"
#include "compiler_limits.h"

namespace vesk {

namespace {

// ---- the precedence table ----

// The levels of expressions, from the loosest to the tightest. An operand
// read "at level L" contains no operator of a looser level unless it is
// parenthesised, or is a construct that extends to the right (`let`, `fun`,
// `function`, `match`, `try`, `if`) standing last.
enum class Level : uint8_t {
  Sequence, // e; e
  If,       // if e then e else e: its branches are read at this level
  Assign,   // e.f <- e, e.(e) <- e, e.[e] <- e, e := e
  Tuple,    // e, e
  Or,       // ||
  And,      // &&
  Compare,  // = <> < > <= >= == !=
  Concat,   // @ ^
  Cons,     // ::
  Add,      // + - +. -.
  Multiply, // * / mod *. /. land lor lxor
  Power,    // ** lsl lsr asr
  Minus,    // prefix - and -.
  Apply,    // function and constructor application
  Deref,    // !e
  Access,   // e.f e.(e) e.[e]
};

enum class Assoc : uint8_t { Left, Right, Flat };

// What an infix token builds.
enum class Build : uint8_t {
  Named,    // Apply(Ident op, [a; b])
  Cons,     // Apply(Ident ::, [Tuple(a, b)]), a constructor application
  And,      // Expr::And
  Or,       // Expr::Or
  Tuple,    // Expr::Tuple, flattened
  Assign,   // e.f <- v and the index forms
  Sequence, // Expr::Sequence
};

struct Infix {
  Tok token;
  Level level;
  Assoc assoc;
  Build build;
};

// Every infix operator: the one table the expression parser follows.
constexpr Infix infix_table[] = {
    {Tok::StarStar, Level::Power, Assoc::Right, Build::Named},
    {Tok::Lsl, Level::Power, Assoc::Right, Build::Named},
    {Tok::Lsr, Level::Power, Assoc::Right, Build::Named},
    {Tok::Asr, Level::Power, Assoc::Right, Build::Named},
    {Tok::Star, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::Slash, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::Mod, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::StarDot, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::SlashDot, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::Land, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::Lor, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::Lxor, Level::Multiply, Assoc::Left, Build::Named},
    {Tok::Plus, Level::Add, Assoc::Left, Build::Named},
    {Tok::Minus, Level::Add, Assoc::Left, Build::Named},
    {Tok::PlusDot, Level::Add, Assoc::Left, Build::Named},
    {Tok::MinusDot, Level::Add, Assoc::Left, Build::Named},
    {Tok::ColonColon, Level::Cons, Assoc::Right, Build::Cons},
    {Tok::At, Level::Concat, Assoc::Right, Build::Named},
    {Tok::Caret, Level::Concat, Assoc::Right, Build::Named},
    {Tok::Equal, Level::Compare, Assoc::Left, Build::Named},
    {Tok::LessGreater, Level::Compare, Assoc::Left, Build::Named},
    {Tok::Less, Level::Compare, Assoc::Left, Build::Named},
    {Tok::Greater, Level::Compare, Assoc::Left, Build::Named},
    {Tok::LessEqual, Level::Compare, Assoc::Left, Build::Named},
    {Tok::GreaterEqual, Level::Compare, Assoc::Left, Build::Named},
    {Tok::EqualEqual, Level::Compare, Assoc::Left, Build::Named},
    {Tok::BangEqual, Level::Compare, Assoc::Left, Build::Named},
    {Tok::AmpAmp, Level::And, Assoc::Right, Build::And},
    {Tok::BarBar, Level::Or, Assoc::Right, Build::Or},
    {Tok::Comma, Level::Tuple, Assoc::Flat, Build::Tuple},
    {Tok::LessMinus, Level::Assign, Assoc::Right, Build::Assign},
    {Tok::ColonEqual, Level::Assign, Assoc::Right, Build::Named},
    {Tok::Semi, Level::Sequence, Assoc::Right, Build::Sequence},
};

constexpr int token_count = (int)Tok::Sharp + 1;

// The table indexed by token; null for a token that is not infix.
struct InfixIndex {
  std::array<const Infix *, token_count> by_token{};
  constexpr InfixIndex()
  {
    for (const Infix &op : infix_table)
      by_token[(int)op.token] = &op;
  }
};
constexpr InfixIndex infix_index;

const Infix *infix_of(Tok t) { return infix_index.by_token[(int)t]; }

Level above(Level l) { return (Level)((int)l + 1); }

// The text of a token that names an operator (`+`, `mod`): the name that
// `a + b` applies and that `( + )` denotes.
std::string_view operator_name(Tok t)
{
  std::string_view text = token_description(t);
  return text.substr(1, text.size() - 2); // inside the back-quotes
}

// The operators that `( op )` may name: those that are functions.
bool is_named_operator(Tok t)
{
  if (t == Tok::Bang || t == Tok::MinusDot || t == Tok::Minus)
    return true;
  const Infix *op = infix_of(t);
  return op && op->build == Build::Named;
}

// `m__x`: a `__` with text on both sides.
bool is_qualified(std::string_view text)
{
  size_t cut = text.find("__", 1);
  return cut != std::string_view::npos && cut + 2 < text.size();
}

// Splits `m__x` at its first `__` with text on both sides.
Name split_name(std::string_view text, Location loc)
{
  Name n;
  n.loc = loc;
  if (is_qualified(text)) {
    size_t cut = text.find("__", 1);
    n.module = std::string(text.substr(0, cut));
    n.name = std::string(text.substr(cut + 2));
  } else {
    n.name = std::string(text);
  }
  return n;
}

// An integer within 31 bits, from the 32-bit pattern `v` (wrapping).
int32_t wrap31(int64_t v)
{
  uint32_t bits = (uint32_t)v & 0x7FFFFFFFu;
  return bits >= 0x40000000u ? (int32_t)(bits - 0x80000000u) : (int32_t)bits;
}

// Marks a function kept out of its callers' frames. The functions that every
// nested construct goes through (expr, application, atom, pattern, ...) must
// keep small frames, since the nesting limit counts levels and the stack is
// bytes; so what they do only sometimes, and every message, is a function
// of its own.
#define OWN_FRAME [[gnu::noinline]]

class Parser {
public:
  Parser(Arena &arena, const SourceFile &file, uint32_t offset, bool interface)
      : arena_(arena), file_(file), lexer_(file, offset), interface_(interface)
  {
  }

  void unit(Unit *u);
  Phrase *next_phrase(uint32_t &offset);

private:
  // ---- tokens ----
  const Token &peek(int n = 0);
  Tok kind(int n = 0) { return peek(n).kind; }
  bool at(Tok t) { return kind() == t; }
  Token advance();
  void skip(); // advance, dropping the token
  bool accept(Tok t);
  Location here() { return {&file_, peek().start, peek().end}; }
  Location from(uint32_t start) const { return {&file_, start, last_end_}; }
  std::string position(uint32_t offset) const;
  std::string found();
  [[noreturn]] OWN_FRAME void expected(const std::string &what);
  // The same for a fixed text, so that no string is built in the caller.
  [[noreturn]] OWN_FRAME void expected(const char *what);
  void expect(Tok t, const char *context = nullptr)
  {
    if (!accept(t))
      expected_token(t, context);
  }
  [[noreturn]] OWN_FRAME void expected_token(Tok t, const char *context);
  // An opening bracket or keyword, for the message when its closing is missing.
  struct Opening {
    Tok kind;
    uint32_t start;
  };
  Opening opening()
  {
    Opening o{kind(), peek().start};
    skip();
    return o;
  }
  void expect_closing(Tok t, Opening open)
  {
    if (!accept(t))
      unclosed(t, open);
  }
  [[noreturn]] OWN_FRAME void unclosed(Tok t, Opening open);

  // ---- nesting ----
  // Restores the depth when the construct being read is complete, so that
  // the links a loop counted (deepen) are not charged to its neighbours.
  struct Scope {
    Parser &parser;
    int saved;
    explicit Scope(Parser &p) : parser(p), saved(p.depth_) {}
    ~Scope() { parser.depth_ = saved; }
  };
  // A construct nested in the one being read: one level deeper.
  struct Nest : Scope {
    explicit Nest(Parser &p) : Scope(p) { p.deepen(); }
  };
  void deepen()
  {
    if (++depth_ > max_nesting)
      too_deep();
  }
  [[noreturn]] OWN_FRAME void too_deep();
  void refuse_else();

  // ---- phrases ----
  Phrase *phrase();
  void end_of_phrase(Phrase *p, const Token &first);
  OWN_FRAME Phrase *directive();
  void type_definitions(Phrase *p);
  OWN_FRAME TypeDef type_definition();
  ConstructorDef constructor_definition();
  void constructor_arguments(std::vector<TypeExpr *> &args);
  ValueDecl value_declaration(bool external);
  std::string value_name(Location &loc);

  // ---- expressions ----
  Expr *make(Expr::Kind k, Location loc);
  OWN_FRAME Expr *ident(std::string_view name, Location loc);
  OWN_FRAME Expr *apply(Expr *f, std::vector<Expr *> args, Location loc);
  Expr *expr(Level min);
  Expr *operand();
  OWN_FRAME Expr *infix(Expr *left, Level min);
  OWN_FRAME Expr *negation();
  OWN_FRAME Expr *tuple(Expr *left);
  OWN_FRAME Expr *sequence(const Infix &op, Expr *first, Location semi);
  OWN_FRAME Expr *combine(const Infix &op, Expr *left, Expr *right, Location op_loc);
  OWN_FRAME Expr *assign(Expr *target, Expr *value, Location op);
  Expr *application();
  OWN_FRAME Expr *arguments(Expr *f, uint32_t start);
  Expr *deref();
  OWN_FRAME Expr *dereference();
  Expr *access();
  OWN_FRAME Expr *accesses(Expr *e, uint32_t start);
  OWN_FRAME Expr *field_access(Expr *e, uint32_t start);
  Expr *atom();
  OWN_FRAME Expr *name_expression();
  OWN_FRAME Expr *constant_expression();
  OWN_FRAME Expr *begin_expression();
  bool starts_atom(Tok t);
  bool starts_argument(Tok t);
  bool starts_expression(Tok t);
  OWN_FRAME Expr *parenthesised();
  OWN_FRAME Expr *constraint(Expr *e, Opening open);
  bool names_in_parentheses();
  OWN_FRAME Expr *parenthesised_name();
  OWN_FRAME Expr *list_literal();
  OWN_FRAME Expr *vector_literal();
  OWN_FRAME Expr *record_literal();
  OWN_FRAME Expr *let_expression();
  OWN_FRAME Expr *let_body(uint32_t let, bool rec, std::vector<Binding> bs);
  [[noreturn]] OWN_FRAME void let_needs(uint32_t let, const char *what);
  OWN_FRAME Binding function_binding();
  OWN_FRAME Expr *curry(const std::vector<Pattern *> &params, Expr *body, uint32_t start);
  OWN_FRAME Expr *cons_list(const std::vector<Expr *> &elements, uint32_t start);
  OWN_FRAME Name label_before_equal();
  void expect_after(Tok t, const char *what, Opening construct);
  [[noreturn]] OWN_FRAME void missing_after(Tok t, const char *what, Opening construct);
  void bindings(std::vector<Binding> &out);
  OWN_FRAME Binding binding();
  OWN_FRAME Expr *fun_expression();
  OWN_FRAME Expr *function_expression();
  OWN_FRAME void cases(std::vector<Case> &out);
  OWN_FRAME Expr *match_expression(Expr::Kind k);
  OWN_FRAME Expr *if_expression();
  OWN_FRAME Expr *while_expression();
  OWN_FRAME Expr *for_expression();
  OWN_FRAME Constant literal(const Token &t, bool negative);

  // ---- patterns ----
  Pattern *make_pattern(Pattern::Kind k, Location loc);
  Pattern *pattern();
  OWN_FRAME Pattern *aliases(Pattern *p, uint32_t start);
  Pattern *pattern_or();
  OWN_FRAME Pattern *alternatives(Pattern *p, uint32_t start);
  Pattern *pattern_tuple();
  OWN_FRAME Pattern *tuple_pattern(Pattern *p, uint32_t start);
  Pattern *pattern_cons();
  OWN_FRAME Pattern *cons_pattern(Pattern *first);
  Pattern *pattern_apply();
  OWN_FRAME Pattern *constructor_pattern();
  Pattern *pattern_atom();
  OWN_FRAME Pattern *name_pattern();
  bool starts_pattern_atom(Tok t);
  OWN_FRAME Pattern *constant_pattern();
  OWN_FRAME Pattern *parenthesised_pattern();
  OWN_FRAME Pattern *parenthesised_name_pattern();
  OWN_FRAME Pattern *constraint_pattern(Pattern *p, Opening open);
  OWN_FRAME Pattern *list_pattern();
  OWN_FRAME Pattern *cons_list_pattern(const std::vector<Pattern *> &elements, uint32_t start);
  OWN_FRAME Pattern *record_pattern();

  // ---- types ----
  TypeExpr *make_type(TypeExpr::Kind k, Location loc);
  TypeExpr *type_expr();
  TypeExpr *type_tuple();
  TypeExpr *type_apply();
  OWN_FRAME TypeExpr *arrow_type(TypeExpr *domain, uint32_t start);
  OWN_FRAME TypeExpr *tuple_type(TypeExpr *t, uint32_t start);
  OWN_FRAME TypeExpr *variable_type();
  OWN_FRAME TypeExpr *parenthesised_type();
  OWN_FRAME TypeExpr *type_postfix(TypeExpr *arg, std::vector<TypeExpr *> *args, uint32_t start);
  std::string type_variable();

  Arena &arena_;
  const SourceFile &file_;
  Lexer lexer_;
  bool interface_;
  // The look-ahead: up to 4 tokens are needed, for `let ( + ) x = ...`.
  std::array<Token, 4> ahead_;
  int ahead_first_ = 0;
  int ahead_count_ = 0;
  uint32_t last_end_ = 0; // the end of the last token taken
  int depth_ = 0;         // see compiler_limits.h's max_nesting
};

// ---- tokens ----

const Token &Parser::peek(int n)
{
  while (ahead_count_ <= n) {
    ahead_[(ahead_first_ + ahead_count_) % ahead_.size()] = lexer_.next();
    ahead_count_++;
  }
  return ahead_[(ahead_first_ + n) % ahead_.size()];
}

Token Parser::advance()
{
  peek();
  Token t = std::move(ahead_[ahead_first_]);
  ahead_first_ = (ahead_first_ + 1) % ahead_.size();
  ahead_count_--;
  last_end_ = t.end;
  return t;
}

void Parser::skip()
{
  peek();
  last_end_ = ahead_[ahead_first_].end;
  ahead_first_ = (ahead_first_ + 1) % ahead_.size();
  ahead_count_--;
}

bool Parser::accept(Tok t)
{
  if (!at(t))
    return false;
  skip();
  return true;
}

std::string Parser::position(uint32_t offset) const
{
  int line, column;
  file_.position(offset, line, column);
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string Parser::found()
{
  const Token &t = peek();
  if (t.kind == Tok::Ident)
    return "`" + std::string(t.ident) + "`";
  return token_description(t.kind);
}

// Every message about an unexpected token goes through here first: a valid
// `else` is always taken by the nearest `if`, so one found anywhere else
// belongs to none, most often because a `;` ended the `if` before it.
void Parser::refuse_else()
{
  if (at(Tok::Else))
    error(here(), "this `else` belongs to no `if`: a `;` ends the branch of an `if`, so put "
                  "`begin ... end` around a `then` branch that is a sequence");
}

void Parser::expected(const std::string &what)
{
  refuse_else();
  error(here(), "expected " + what + ", found " + found());
}

void Parser::expected(const char *what) { expected(std::string(what)); }

void Parser::expected_token(Tok t, const char *context)
{
  std::string what = token_description(t);
  if (context)
    what += std::string(" ") + context;
  expected(what);
}

void Parser::unclosed(Tok t, Opening open)
{
  refuse_else();
  error(here(), std::string("expected ") + token_description(t) + " to close the " +
                    token_description(open.kind) + " at " + position(open.start) + ", found " +
                    found());
}

void Parser::too_deep()
{
  error(here(), "too deeply nested: more than " + std::to_string(max_nesting) +
                    " levels of nested constructs");
}

// ---- phrases ----

void Parser::unit(Unit *u)
{
  for (;;) {
    while (accept(Tok::SemiSemi)) {
    }
    if (at(Tok::Eof))
      return;
    u->phrases.push_back(phrase());
  }
}

Phrase *Parser::next_phrase(uint32_t &offset)
{
  while (accept(Tok::SemiSemi)) {
  }
  if (at(Tok::Eof))
    return nullptr;
  Phrase *p = phrase();
  offset = last_end_;
  return p;
}

// One phrase and the `;;` after it (which the end of the input may stand for;
// a directive needs none).
Phrase *Parser::phrase()
{
  Token first = peek();
  uint32_t start = first.start;
  if (first.kind == Tok::Sharp)
    return directive();
  Phrase *p = arena_.make<Phrase>();
  switch (first.kind) {
  case Tok::Type:
    skip();
    p->kind = Phrase::Kind::Type;
    type_definitions(p);
    break;
  case Tok::Exception:
    skip();
    p->kind = Phrase::Kind::Exception;
    do {
      ExceptionDef def;
      def.name = std::string(peek().ident);
      uint32_t name_start = peek().start;
      expect(Tok::Ident, "naming the exception");
      def.loc = from(name_start);
      if (accept(Tok::Of))
        constructor_arguments(def.args);
      p->exceptions.push_back(std::move(def));
    } while (accept(Tok::And));
    break;
  case Tok::External: {
    skip();
    p->kind = Phrase::Kind::External;
    p->external = value_declaration(true);
    expect(Tok::Equal, "before the primitive's name");
    if (!at(Tok::String))
      expected("the primitive's name as a string");
    p->text = advance().string_value;
    break;
  }
  case Tok::Value:
    if (!interface_)
      error(here(), "a `value` declaration belongs in an interface (.mli); an implementation "
                    "defines values with `let`");
    skip();
    p->kind = Phrase::Kind::Value;
    do
      p->values.push_back(value_declaration(false));
    while (accept(Tok::And));
    break;
  default:
    if (interface_)
      error(here(), "an interface holds only `value`, `type`, `exception` and `external` "
                    "declarations and directives; found " + found());
    if (first.kind == Tok::Let) {
      skip();
      bool rec = accept(Tok::Rec);
      std::vector<Binding> bs;
      bindings(bs);
      if (at(Tok::In)) {
        // `let ... in e` at the top is an expression phrase.
        p->kind = Phrase::Kind::Expr;
        p->expr = let_body(first.start, rec, std::move(bs));
      } else {
        p->kind = Phrase::Kind::Let;
        p->rec = rec;
        p->bindings = std::move(bs);
      }
    } else {
      p->kind = Phrase::Kind::Expr;
      p->expr = expr(Level::Sequence);
    }
    break;
  }
  p->loc = from(start);
  end_of_phrase(p, first);
  return p;
}

void Parser::end_of_phrase(Phrase *p, const Token &first)
{
  if (accept(Tok::SemiSemi) || at(Tok::Eof))
    return;
  refuse_else();
  if (p->kind == Phrase::Kind::Let)
    error(Location{&file_, first.start, first.end},
          "this `let` needs `in` or `;;` (found " + found() + " at " + position(peek().start) +
              ")");
  expected("`;;` to end this phrase");
}

// #open "m", #close "m", #ident "text": the `;;` after them may be left out.
Phrase *Parser::directive()
{
  uint32_t start = advance().start;
  Phrase *p = arena_.make<Phrase>();
  std::string_view word = peek().ident;
  if (at(Tok::Ident) && word == "open")
    p->kind = Phrase::Kind::Open;
  else if (at(Tok::Ident) && word == "close")
    p->kind = Phrase::Kind::Close;
  else if (at(Tok::Ident) && word == "ident")
    p->kind = Phrase::Kind::Ident;
  else
    error(here(), "expected a directive (`#open`, `#close` or `#ident`), found " + found());
  skip();
  if (!at(Tok::String))
    expected(p->kind == Phrase::Kind::Ident ? "the text of `#ident` as a string"
                                            : "a module name as a string");
  p->text = advance().string_value;
  p->loc = from(start);
  accept(Tok::SemiSemi);
  return p;
}

std::string Parser::value_name(Location &loc)
{
  uint32_t start = peek().start;
  std::string name;
  if (at(Tok::Ident)) {
    name = std::string(advance().ident);
  } else if (at(Tok::LParen) && is_named_operator(kind(1)) && kind(2) == Tok::RParen) {
    skip();
    name = std::string(operator_name(advance().kind));
    skip();
  } else {
    expected("a name (an identifier or an operator in parentheses)");
  }
  loc = from(start);
  return name;
}

// name : type (a `value` declaration or the head of an `external`).
ValueDecl Parser::value_declaration(bool external)
{
  ValueDecl decl;
  decl.name = value_name(decl.loc);
  expect(Tok::Colon, external ? "before the type of the primitive" : "before the value's type");
  decl.type = type_expr();
  return decl;
}

void Parser::type_definitions(Phrase *p)
{
  do
    p->types.push_back(type_definition());
  while (accept(Tok::And));
}

// [params] name [= constructors | = { labels } | == type]
TypeDef Parser::type_definition()
{
  TypeDef def;
  if (at(Tok::Quote)) {
    def.params.push_back(type_variable());
  } else if (at(Tok::LParen) && kind(1) == Tok::Quote) {
    Opening open = opening();
    do
      def.params.push_back(type_variable());
    while (accept(Tok::Comma));
    expect_closing(Tok::RParen, open);
  }
  uint32_t name_start = peek().start;
  def.name = std::string(peek().ident);
  expect(Tok::Ident, "naming the type");
  def.loc = from(name_start);
  if (accept(Tok::EqualEqual)) {
    def.kind = TypeDef::Kind::Abbrev;
    def.abbrev = type_expr();
  } else if (accept(Tok::Equal)) {
    if (at(Tok::LBrace)) {
      Opening open = opening();
      def.kind = TypeDef::Kind::Record;
      do {
        if (at(Tok::RBrace))
          break; // a `;` after the last label
        LabelDef label;
        label.mutable_ = accept(Tok::Mutable);
        uint32_t label_start = peek().start;
        label.name = std::string(peek().ident);
        expect(Tok::Ident, "naming a field");
        label.loc = from(label_start);
        expect(Tok::Colon, "before the field's type");
        label.type = type_expr();
        def.labels.push_back(std::move(label));
      } while (accept(Tok::Semi));
      expect_closing(Tok::RBrace, open);
    } else {
      def.kind = TypeDef::Kind::Variant;
      accept(Tok::Bar);
      do
        def.constructors.push_back(constructor_definition());
      while (accept(Tok::Bar));
    }
  }
  return def;
}

ConstructorDef Parser::constructor_definition()
{
  ConstructorDef def;
  uint32_t start = peek().start;
  def.name = std::string(peek().ident);
  expect(Tok::Ident, "naming a constructor");
  def.loc = from(start);
  if (accept(Tok::Of))
    constructor_arguments(def.args);
  return def;
}

// `of t1 * ... * tn`: n arguments; a parenthesised tuple type is one.
void Parser::constructor_arguments(std::vector<TypeExpr *> &args)
{
  uint32_t start = peek().start;
  args.push_back(type_apply());
  while (accept(Tok::Star))
    args.push_back(type_apply());
  if (at(Tok::MinusGreater)) {
    // `C of a * b -> c` takes one function.
    skip();
    TypeExpr *domain = args[0];
    if (args.size() > 1) {
      domain = make_type(TypeExpr::Kind::Tuple, from(start));
      domain->args = args;
    }
    TypeExpr *arrow = make_type(TypeExpr::Kind::Arrow, {});
    arrow->args = {domain, type_expr()};
    arrow->loc = from(start);
    args = {arrow};
  }
}

// ---- types ----

TypeExpr *Parser::make_type(TypeExpr::Kind k, Location loc)
{
  TypeExpr *t = arena_.make<TypeExpr>();
  t->kind = k;
  t->loc = loc;
  return t;
}

std::string Parser::type_variable()
{
  expect(Tok::Quote);
  std::string name(peek().ident);
  expect(Tok::Ident, "naming a type variable");
  return name;
}

// t -> t, right-associative, the loosest.
TypeExpr *Parser::type_expr()
{
  Nest nest(*this);
  uint32_t start = peek().start;
  TypeExpr *t = type_tuple();
  return at(Tok::MinusGreater) ? arrow_type(t, start) : t;
}

// `-> t` after `domain`, which begins at `start`.
TypeExpr *Parser::arrow_type(TypeExpr *domain, uint32_t start)
{
  skip();
  TypeExpr *arrow = make_type(TypeExpr::Kind::Arrow, {});
  arrow->args = {domain, type_expr()};
  arrow->loc = from(start);
  return arrow;
}

TypeExpr *Parser::type_tuple()
{
  uint32_t start = peek().start;
  TypeExpr *t = type_apply();
  return at(Tok::Star) ? tuple_type(t, start) : t;
}

// `* t ...` after `t`, which begins at `start`.
TypeExpr *Parser::tuple_type(TypeExpr *t, uint32_t start)
{
  TypeExpr *tuple = make_type(TypeExpr::Kind::Tuple, {});
  tuple->args.push_back(t);
  while (accept(Tok::Star))
    tuple->args.push_back(type_apply());
  tuple->loc = from(start);
  return tuple;
}

// 'a, name, (t), (t1, ..., tn) name, then postfix names: `int list vect`.
TypeExpr *Parser::type_apply()
{
  uint32_t start = peek().start;
  switch (kind()) {
  case Tok::Quote: return type_postfix(variable_type(), nullptr, start);
  case Tok::Ident: return type_postfix(nullptr, nullptr, start);
  case Tok::LParen: return parenthesised_type();
  default: expected("a type");
  }
}

TypeExpr *Parser::variable_type()
{
  uint32_t start = peek().start;
  TypeExpr *var = make_type(TypeExpr::Kind::Var, {});
  var->name = type_variable();
  var->loc = from(start);
  return var;
}

// (t) or (t1, ..., tn) name, and the names after it.
TypeExpr *Parser::parenthesised_type()
{
  Opening open = opening();
  std::vector<TypeExpr *> args{type_expr()};
  while (accept(Tok::Comma))
    args.push_back(type_expr());
  expect_closing(Tok::RParen, open);
  if (args.size() == 1)
    return type_postfix(args[0], nullptr, open.start);
  if (!at(Tok::Ident))
    expected("the name of the type that the parenthesised types are the arguments of");
  return type_postfix(nullptr, &args, open.start);
}

// Applies the names that follow to `arg` (or to `*args`, when the first
// name takes several), left to right; the type begins at `start`.
TypeExpr *Parser::type_postfix(TypeExpr *arg, std::vector<TypeExpr *> *args, uint32_t start)
{
  Scope scope(*this);
  TypeExpr *t = arg;
  bool first = true;
  while (at(Tok::Ident)) {
    if (!first)
      deepen();
    TypeExpr *c = make_type(TypeExpr::Kind::Constr, {});
    c->constr = split_name(peek().ident, here());
    skip();
    c->loc = from(start);
    if (first && args)
      c->args = std::move(*args);
    else if (t)
      c->args.push_back(t);
    t = c;
    first = false;
  }
  return t;
}

// ---- expressions ----

Expr *Parser::make(Expr::Kind k, Location loc)
{
  Expr *e = arena_.make<Expr>();
  e->kind = k;
  e->loc = loc;
  return e;
}

Expr *Parser::ident(std::string_view name, Location loc)
{
  Expr *e = make(Expr::Kind::Ident, loc);
  e->name = split_name(name, loc);
  return e;
}

Expr *Parser::apply(Expr *f, std::vector<Expr *> args, Location loc)
{
  Expr *e = make(Expr::Kind::Apply, loc);
  e->args.push_back(f);
  for (Expr *a : args)
    e->args.push_back(a);
  return e;
}

// An expression with no operator looser than `min` outside parentheses.
Expr *Parser::expr(Level min)
{
  Nest nest(*this);
  Expr *e = operand();
  return infix_of(kind()) ? infix(e, min) : e;
}

// The first operand of an expression. The constructs that extend to the
// right may stand here at any level: they are either the whole expression or
// the last operand of an operator.
Expr *Parser::operand()
{
  switch (kind()) {
  case Tok::Let: return let_expression();
  case Tok::Fun: return fun_expression();
  case Tok::Function: return function_expression();
  case Tok::Match: return match_expression(Expr::Kind::Match);
  case Tok::Try: return match_expression(Expr::Kind::Try);
  case Tok::If: return if_expression();
  case Tok::Minus:
  case Tok::MinusDot: return negation();
  default: return application();
  }
}

// -e, -.e, and the negative literals -1, -1.5.
Expr *Parser::negation()
{
  uint32_t start = peek().start;
  Token minus = advance();
  if (minus.kind == Tok::Minus && (at(Tok::Int) || at(Tok::Float))) {
    Token literal_token = advance();
    Expr *e = make(Expr::Kind::Constant, from(start));
    e->constant = literal(literal_token, true);
    return e;
  }
  Expr *arg = expr(Level::Minus);
  const char *name = minus.kind == Tok::Minus ? "minus" : "minus_float";
  return apply(ident(name, {&file_, minus.start, minus.end}), {arg}, from(start));
}

// Climbs the table: takes every infix operator of level `min` or tighter
// that follows `left`.
Expr *Parser::infix(Expr *left, Level min)
{
  for (;;) {
    const Infix *op = infix_of(kind());
    if (!op || op->level < min)
      return left;
    Location op_loc = here();
    skip();
    if (op->build == Build::Tuple) {
      left = tuple(left);
      continue;
    }
    if (op->build == Build::Sequence)
      return sequence(*op, left, op_loc); // the loosest level: nothing follows it
    Expr *right = expr(op->assoc == Assoc::Right ? op->level : above(op->level));
    left = combine(*op, left, right, op_loc);
    if (op->assoc == Assoc::Left)
      deepen();
  }
}

// The rest of `first; e; ...` after the first `;` (`op`, at `semi`),
// nested to the right. Read in a loop, its expressions counted like a list literal's
// elements: generated code holds sequences thousands long.
Expr *Parser::sequence(const Infix &op, Expr *first, Location semi)
{
  Scope scope(*this);
  std::vector<Expr *> items{first};
  std::vector<Location> semis;
  for (;;) {
    if (at(Tok::End) || at(Tok::RParen) || at(Tok::Done))
      break; // a `;` after the last expression of a block
    semis.push_back(semi);
    items.push_back(expr(above(Level::Sequence)));
    if (items.size() % chain_elements_per_level == 0)
      deepen();
    if (!at(Tok::Semi))
      break;
    semi = here();
    skip();
  }
  Expr *e = items.back();
  for (size_t i = semis.size(); i-- > 0;)
    e = combine(op, items[i], e, semis[i]);
  return e;
}

// The rest of `left, e, ...` after the first comma.
Expr *Parser::tuple(Expr *left)
{
  Expr *t = make(Expr::Kind::Tuple, {});
  t->args.push_back(left);
  do
    t->args.push_back(expr(above(Level::Tuple)));
  while (accept(Tok::Comma));
  t->loc = from(left->loc.start);
  return t;
}

// left op right, for the operator `op` at `op_loc`.
Expr *Parser::combine(const Infix &op, Expr *left, Expr *right, Location op_loc)
{
  Location loc = from(left->loc.start);
  switch (op.build) {
  case Build::Named: return apply(ident(operator_name(op.token), op_loc), {left, right}, loc);
  case Build::Cons: {
    Expr *pair = make(Expr::Kind::Tuple, loc);
    pair->args = {left, right};
    return apply(ident("::", op_loc), {pair}, loc);
  }
  case Build::Assign: return assign(left, right, op_loc);
  case Build::And:
  case Build::Or:
  case Build::Sequence:
  case Build::Tuple: break;
  }
  Expr *e = make(op.build == Build::And  ? Expr::Kind::And
                 : op.build == Build::Or ? Expr::Kind::Or
                                         : Expr::Kind::Sequence,
                 loc);
  e->args = {left, right};
  return e;
}

// target <- value: target must be a field or an element read.
Expr *Parser::assign(Expr *target, Expr *value, Location op)
{
  Location loc = span(target->loc, value->loc);
  if (target->kind == Expr::Kind::Field) {
    Expr *e = make(Expr::Kind::SetField, loc);
    e->args = {target->args[0], value};
    e->labels = target->labels;
    return e;
  }
  // An element read made by `.(` or `.[` has its function located at the dot.
  if (target->kind == Expr::Kind::Apply && target->args[0]->kind == Expr::Kind::Ident &&
      file_.text[target->args[0]->loc.start] == '.') {
    Expr *f = target->args[0];
    bool vect = f->name.name == "vect_item";
    Expr *setter = ident(vect ? "vect_assign" : "set_nth_char", f->loc);
    return apply(setter, {target->args[1], target->args[2], value}, loc);
  }
  error(op,
        "`<-` assigns only to a field `e.f`, a vector element `e.(i)` or a string character "
        "`e.[i]`");
}

// f a1 ... an: the function and its arguments are tighter expressions.
// The functions on the path of every nested expression (application, deref,
// access, atom) keep their frames small, for deep nesting: what they do only
// sometimes is in functions of its own.
Expr *Parser::application()
{
  uint32_t start = peek().start;
  Expr *f = deref();
  if (!starts_argument(kind()))
    return f;
  return arguments(f, start);
}

// The arguments that follow the function `f`, which begins at `start`.
Expr *Parser::arguments(Expr *f, uint32_t start)
{
  std::vector<Expr *> args;
  while (starts_argument(kind()))
    args.push_back(deref());
  return apply(f, std::move(args), from(start));
}

Expr *Parser::deref()
{
  if (!at(Tok::Bang))
    return access();
  return dereference();
}

// !e
Expr *Parser::dereference()
{
  Scope scope(*this);
  Location bang = here();
  skip();
  deepen();
  Expr *arg = deref();
  return apply(ident("!", bang), {arg}, from(bang.start));
}

Expr *Parser::access()
{
  uint32_t start = peek().start;
  Expr *e = atom();
  if (at(Tok::Dot) || at(Tok::DotLParen) || at(Tok::DotLBracket))
    return accesses(e, start);
  return e;
}

// e.f, e.(i), e.[i] after `e`, which begins at `start`, left to right.
Expr *Parser::accesses(Expr *e, uint32_t start)
{
  Scope scope(*this);
  for (;;) {
    if (at(Tok::Dot)) {
      e = field_access(e, start);
    } else if (at(Tok::DotLParen) || at(Tok::DotLBracket)) {
      Location dot = here();
      Opening open = opening();
      Expr *index = expr(Level::Sequence);
      bool vect = open.kind == Tok::DotLParen;
      expect_closing(vect ? Tok::RParen : Tok::RBracket, open);
      Expr *f = ident(vect ? "vect_item" : "nth_char", dot);
      e = apply(f, {e, index}, from(start));
    } else {
      return e;
    }
    deepen();
  }
}

// `.f` after `e`, which begins at `start`.
Expr *Parser::field_access(Expr *e, uint32_t start)
{
  skip();
  Location label = here();
  std::string_view text = peek().ident;
  expect(Tok::Ident, "naming a field after `.`");
  Expr *field = make(Expr::Kind::Field, from(start));
  field->args.push_back(e);
  field->labels.push_back(split_name(text, label));
  return field;
}

// Whether `t` may begin an expression: the elements of a list or vector
// are read while one does, so that a missing bracket is named as such.
bool Parser::starts_expression(Tok t)
{
  switch (t) {
  case Tok::Let:
  case Tok::Fun:
  case Tok::Function:
  case Tok::Match:
  case Tok::Try:
  case Tok::If:
  case Tok::Minus:
  case Tok::MinusDot:
  case Tok::Bang: return true;
  default: return starts_atom(t);
  }
}

bool Parser::starts_argument(Tok t) { return starts_atom(t) || t == Tok::Bang; }

bool Parser::starts_atom(Tok t)
{
  switch (t) {
  case Tok::Ident:
  case Tok::Int:
  case Tok::Float:
  case Tok::Char:
  case Tok::String:
  case Tok::LParen:
  case Tok::Begin:
  case Tok::LBracket:
  case Tok::LBracketBar:
  case Tok::LBrace:
  case Tok::While:
  case Tok::For: return true;
  default: return false;
  }
}

Constant Parser::literal(const Token &t, bool negative)
{
  Constant c;
  Location loc{&file_, t.start, t.end};
  switch (t.kind) {
  case Tok::Int:
    c.kind = Constant::Kind::Int;
    if (t.decimal) {
      if (!negative && t.int_value > 0x3FFFFFFF)
        error(loc, "an integer literal beyond 31 bits (the largest is 1073741823)");
      c.int_value = (int32_t)(negative ? -t.int_value : t.int_value);
    } else {
      int32_t v = wrap31(t.int_value);
      c.int_value = negative ? wrap31(-(int64_t)v) : v;
    }
    break;
  case Tok::Float:
    c.kind = Constant::Kind::Float;
    c.float_value = negative ? -t.float_value : t.float_value;
    break;
  case Tok::Char:
    c.kind = Constant::Kind::Char;
    c.int_value = (int32_t)t.int_value;
    break;
  default:
    c.kind = Constant::Kind::String;
    c.string_value = t.string_value;
    break;
  }
  return c;
}

Expr *Parser::atom()
{
  switch (kind()) {
  case Tok::Ident: return name_expression();
  case Tok::Int:
  case Tok::Float:
  case Tok::Char:
  case Tok::String: return constant_expression();
  case Tok::LParen: return parenthesised();
  case Tok::Begin: return begin_expression();
  case Tok::LBracket: return list_literal();
  case Tok::LBracketBar: return vector_literal();
  case Tok::LBrace: return record_literal();
  case Tok::While: return while_expression();
  case Tok::For: return for_expression();
  default: expected("an expression");
  }
}



Expr *Parser::name_expression()
{
  Location loc = here();
  std::string_view name = peek().ident;
  Expr *e = ident(name, loc);
  skip();
  return e;
}

Expr *Parser::constant_expression()
{
  Expr *e = make(Expr::Kind::Constant, here());
  e->constant = literal(peek(), false);
  skip();
  return e;
}

// begin e end; begin end is ()
Expr *Parser::begin_expression()
{
  Opening open = opening();
  if (accept(Tok::End))
    return ident("()", from(open.start));
  Expr *e = expr(Level::Sequence);
  expect_closing(Tok::End, open);
  return e;
}

// (), ( op ), (e), (e : t)
Expr *Parser::parenthesised()
{
  if (names_in_parentheses())
    return parenthesised_name();
  Opening open = opening();
  Expr *e = expr(Level::Sequence);
  if (at(Tok::Colon))
    return constraint(e, open);
  expect_closing(Tok::RParen, open);
  return e;
}

// At `(`: is it `()` or `( op )`?
bool Parser::names_in_parentheses()
{
  return kind(1) == Tok::RParen || (is_named_operator(kind(1)) && kind(2) == Tok::RParen);
}

// () or ( op ), which names the operator's function.
Expr *Parser::parenthesised_name()
{
  uint32_t start = peek().start;
  skip();
  Tok op = kind();
  skip();
  if (op != Tok::RParen)
    skip();
  return ident(op == Tok::RParen ? "()" : operator_name(op), from(start));
}

// `: t)` after `(e`.
Expr *Parser::constraint(Expr *e, Opening open)
{
  skip();
  Expr *c = make(Expr::Kind::Constraint, {});
  c->args.push_back(e);
  c->type_expr = type_expr();
  expect_closing(Tok::RParen, open);
  c->loc = from(open.start);
  return c;
}

// [e1; ...; en] is e1 :: (... :: (en :: [])); each `::` spans from its
// element to the closing bracket.
Expr *Parser::list_literal()
{
  Scope scope(*this);
  Opening open = opening();
  std::vector<Expr *> elements;
  while (starts_expression(kind())) {
    elements.push_back(expr(Level::If));
    if (elements.size() % chain_elements_per_level == 0)
      deepen();
    if (!accept(Tok::Semi))
      break;
  }
  expect_closing(Tok::RBracket, open);
  return cons_list(elements, open.start);
}

// The nest of `::` for the elements of a list literal that began at `start`
// and has just been closed.
Expr *Parser::cons_list(const std::vector<Expr *> &elements, uint32_t start)
{
  Location close{&file_, last_end_ - 1, last_end_};
  Expr *list = ident("[]", elements.empty() ? from(start) : close);
  for (size_t i = elements.size(); i-- > 0;) {
    Location loc{&file_, elements[i]->loc.start, last_end_};
    Expr *pair = make(Expr::Kind::Tuple, loc);
    pair->args = {elements[i], list};
    list = apply(ident("::", elements[i]->loc), {pair}, loc);
  }
  list->loc.start = start;
  return list;
}

Expr *Parser::vector_literal()
{
  Opening open = opening();
  Expr *v = make(Expr::Kind::Vector, {});
  while (starts_expression(kind())) {
    v->args.push_back(expr(Level::If));
    if (!accept(Tok::Semi))
      break;
  }
  expect_closing(Tok::BarRBracket, open);
  v->loc = from(open.start);
  return v;
}

// {f = e; ...} or {e with f = e; ...}
Expr *Parser::record_literal()
{
  Opening open = opening();
  Expr *r = make(Expr::Kind::Record, {});
  if (!(at(Tok::Ident) && kind(1) == Tok::Equal)) {
    r->kind = Expr::Kind::RecordWith;
    r->args.push_back(expr(Level::If));
    expect(Tok::With, "after the record that `{... with ...}` copies");
  }
  do {
    if (at(Tok::RBrace) && !r->labels.empty())
      break; // a `;` after the last field
    r->labels.push_back(label_before_equal());
    r->args.push_back(expr(Level::If));
  } while (accept(Tok::Semi));
  expect_closing(Tok::RBrace, open);
  r->loc = from(open.start);
  return r;
}

// `f =` in a record expression or pattern: the label.
Name Parser::label_before_equal()
{
  Location loc = here();
  std::string_view text = peek().ident;
  expect(Tok::Ident, "naming a field");
  expect(Tok::Equal, "after the field's name");
  return split_name(text, loc);
}

Expr *Parser::let_expression()
{
  Opening let = opening();
  bool rec = accept(Tok::Rec);
  std::vector<Binding> bs;
  bindings(bs);
  return let_body(let.start, rec, std::move(bs));
}

// `in e` after the bindings of the `let` at `let`.
Expr *Parser::let_body(uint32_t let, bool rec, std::vector<Binding> bs)
{
  if (!at(Tok::In))
    let_needs(let, "`in`");
  skip();
  Expr *e = make(Expr::Kind::Let, {});
  e->rec = rec;
  e->bindings = std::move(bs);
  e->args.push_back(expr(Level::Sequence));
  e->loc = from(let);
  return e;
}

void Parser::let_needs(uint32_t let, const char *what)
{
  refuse_else();
  error(Location{&file_, let, let + 3}, std::string("this `let` needs ") + what + " (found " +
                                            found() + " at " + position(peek().start) + ")");
}

void Parser::bindings(std::vector<Binding> &out)
{
  do
    out.push_back(binding());
  while (accept(Tok::And));
}

// p = e, or f p1 ... pn = e for f = fun p1 ... pn -> e.
Binding Parser::binding()
{
  bool named_function = false;
  if (at(Tok::Ident))
    named_function = starts_pattern_atom(kind(1)) && !is_qualified(peek().ident);
  else if (at(Tok::LParen) && is_named_operator(kind(1)) && kind(2) == Tok::RParen)
    named_function = starts_pattern_atom(kind(3));
  if (named_function)
    return function_binding();
  Binding b;
  b.pattern = pattern();
  expect(Tok::Equal, "in this binding");
  b.expr = expr(Level::Sequence);
  return b;
}

Binding Parser::function_binding()
{
  Scope scope(*this);
  uint32_t start = peek().start;
  Binding b;
  Location name_loc;
  std::string name = value_name(name_loc);
  b.pattern = make_pattern(Pattern::Kind::Var, name_loc);
  b.pattern->var_name = name;
  std::vector<Pattern *> params;
  while (starts_pattern_atom(kind())) {
    params.push_back(pattern_atom());
    deepen();
  }
  if (!at(Tok::Equal))
    expected("`=` after the parameters of `" + name + "`");
  skip();
  b.expr = curry(params, expr(Level::Sequence), start);
  return b;
}

// fun p1 ... pn -> e is function p1 -> function p2 -> ... e.
Expr *Parser::fun_expression()
{
  Scope scope(*this);
  uint32_t start = peek().start;
  skip();
  std::vector<Pattern *> params;
  do {
    params.push_back(pattern_atom());
    deepen();
  } while (starts_pattern_atom(kind()));
  expect(Tok::MinusGreater, "after the parameters of `fun`");
  return curry(params, expr(Level::Sequence), start);
}

// One Function per parameter, around `body`; the outermost begins at `start`.
Expr *Parser::curry(const std::vector<Pattern *> &params, Expr *body, uint32_t start)
{
  for (size_t i = params.size(); i-- > 0;) {
    Expr *f = make(Expr::Kind::Function, {&file_, params[i]->loc.start, last_end_});
    f->cases.push_back(Case{params[i], nullptr, body});
    body = f;
  }
  body->loc.start = start;
  return body;
}

Expr *Parser::function_expression()
{
  uint32_t start = peek().start;
  skip();
  Expr *e = make(Expr::Kind::Function, {});
  cases(e->cases);
  e->loc = from(start);
  return e;
}

// [|] p [when e] -> e | ...
void Parser::cases(std::vector<Case> &out)
{
  accept(Tok::Bar);
  do {
    Case c;
    c.pattern = pattern();
    if (accept(Tok::When))
      c.guard = expr(Level::Sequence);
    expect(Tok::MinusGreater, "after the pattern of this case");
    c.body = expr(Level::Sequence);
    out.push_back(c);
  } while (accept(Tok::Bar));
}

// The keyword `t` that must follow `what` in the construct opened by `construct`.
void Parser::expect_after(Tok t, const char *what, Opening construct)
{
  if (!accept(t))
    missing_after(t, what, construct);
}

void Parser::missing_after(Tok t, const char *what, Opening construct)
{
  refuse_else();
  error(here(), std::string("expected ") + token_description(t) + " after " + what + " of the " +
                    token_description(construct.kind) + " at " + position(construct.start) +
                    ", found " + found());
}

Expr *Parser::match_expression(Expr::Kind k)
{
  Opening keyword = opening();
  Expr *e = make(k, {});
  e->args.push_back(expr(Level::Sequence));
  expect_after(Tok::With, "the expression", keyword);
  cases(e->cases);
  e->loc = from(keyword.start);
  return e;
}

// if e then e [else e]: the branches stop at `;`; an `else` goes to the
// nearest `if`.
Expr *Parser::if_expression()
{
  Opening keyword = opening();
  Expr *e = make(Expr::Kind::If, {});
  e->args.push_back(expr(Level::Sequence));
  expect_after(Tok::Then, "the condition", keyword);
  e->args.push_back(expr(Level::If));
  if (accept(Tok::Else))
    e->args.push_back(expr(Level::If));
  e->loc = from(keyword.start);
  return e;
}

Expr *Parser::while_expression()
{
  Opening keyword = opening();
  Expr *e = make(Expr::Kind::While, {});
  e->args.push_back(expr(Level::Sequence));
  Opening do_token{Tok::Do, peek().start};
  expect_after(Tok::Do, "the condition", keyword);
  e->args.push_back(expr(Level::Sequence));
  expect_closing(Tok::Done, do_token);
  e->loc = from(keyword.start);
  return e;
}

Expr *Parser::for_expression()
{
  Opening keyword = opening();
  Expr *e = make(Expr::Kind::For, {});
  e->var_name = std::string(peek().ident);
  expect(Tok::Ident, "naming the loop's variable");
  expect(Tok::Equal, "after the loop's variable");
  e->args.push_back(expr(Level::Sequence));
  if (at(Tok::Downto))
    e->downto = true;
  else if (!at(Tok::To))
    missing_after(Tok::To, "the first bound", keyword);
  skip();
  e->args.push_back(expr(Level::Sequence));
  Opening do_token{Tok::Do, peek().start};
  expect_after(Tok::Do, "the bounds", keyword);
  e->args.push_back(expr(Level::Sequence));
  expect_closing(Tok::Done, do_token);
  e->loc = from(keyword.start);
  return e;
}

// ---- patterns ----

Pattern *Parser::make_pattern(Pattern::Kind k, Location loc)
{
  Pattern *p = arena_.make<Pattern>();
  p->kind = k;
  p->loc = loc;
  return p;
}

// p as x, the loosest. As for expressions, the functions on the path of
// every nested pattern keep small frames; the rarer steps are their own.
Pattern *Parser::pattern()
{
  Nest nest(*this);
  uint32_t start = peek().start;
  Pattern *p = pattern_or();
  return at(Tok::As) ? aliases(p, start) : p;
}

// `as x ...` after `p`, which begins at `start`.
Pattern *Parser::aliases(Pattern *p, uint32_t start)
{
  Scope scope(*this);
  while (accept(Tok::As)) {
    Pattern *alias = make_pattern(Pattern::Kind::Alias, {});
    alias->var_name = std::string(peek().ident);
    expect(Tok::Ident, "naming the variable after `as`");
    alias->sub.push_back(p);
    alias->loc = from(start);
    p = alias;
    deepen();
  }
  return p;
}

Pattern *Parser::pattern_or()
{
  uint32_t start = peek().start;
  Pattern *p = pattern_tuple();
  return at(Tok::Bar) ? alternatives(p, start) : p;
}

// `| p ...` after `p`, which begins at `start`.
Pattern *Parser::alternatives(Pattern *p, uint32_t start)
{
  Scope scope(*this);
  while (accept(Tok::Bar)) {
    Pattern *right = pattern_tuple();
    Pattern *alt = make_pattern(Pattern::Kind::Or, from(start));
    alt->sub = {p, right};
    p = alt;
    deepen();
  }
  return p;
}

Pattern *Parser::pattern_tuple()
{
  uint32_t start = peek().start;
  Pattern *p = pattern_cons();
  return at(Tok::Comma) ? tuple_pattern(p, start) : p;
}

// `, p ...` after `p`, which begins at `start`.
Pattern *Parser::tuple_pattern(Pattern *p, uint32_t start)
{
  Pattern *tuple = make_pattern(Pattern::Kind::Tuple, {});
  tuple->sub.push_back(p);
  while (accept(Tok::Comma))
    tuple->sub.push_back(pattern_cons());
  tuple->loc = from(start);
  return tuple;
}

Pattern *Parser::pattern_cons()
{
  Pattern *p = pattern_apply();
  return at(Tok::ColonColon) ? cons_pattern(p) : p;
}

// p :: p, right-associative: the rest of the chain after its first pattern.
Pattern *Parser::cons_pattern(Pattern *first)
{
  Scope scope(*this);
  std::vector<Pattern *> items{first};
  std::vector<Location> ops;
  while (at(Tok::ColonColon)) {
    ops.push_back(here());
    skip();
    items.push_back(pattern_apply());
    deepen();
  }
  Pattern *p = items.back();
  for (size_t i = items.size() - 1; i-- > 0;) {
    Location loc = span(items[i]->loc, p->loc);
    Pattern *pair = make_pattern(Pattern::Kind::Tuple, loc);
    pair->sub = {items[i], p};
    Pattern *cons = make_pattern(Pattern::Kind::Construct, loc);
    cons->constr_name = split_name("::", ops[i]);
    cons->sub.push_back(pair);
    p = cons;
  }
  return p;
}

// C p: a name followed by an atom is a constructor applied to it.
Pattern *Parser::pattern_apply()
{
  if (at(Tok::Ident) && starts_pattern_atom(kind(1)))
    return constructor_pattern();
  return pattern_atom();
}

Pattern *Parser::constructor_pattern()
{
  Location name_loc = here();
  std::string_view name = peek().ident;
  skip();
  Pattern *arg = pattern_atom();
  Pattern *p = make_pattern(Pattern::Kind::Construct, from(name_loc.start));
  p->constr_name = split_name(name, name_loc);
  p->sub.push_back(arg);
  return p;
}

bool Parser::starts_pattern_atom(Tok t)
{
  switch (t) {
  case Tok::Ident:
  case Tok::Underscore:
  case Tok::Int:
  case Tok::Float:
  case Tok::Char:
  case Tok::String:
  case Tok::LParen:
  case Tok::LBracket:
  case Tok::LBrace: return true;
  default: return false;
  }
}

Pattern *Parser::pattern_atom()
{
  switch (kind()) {
  case Tok::Underscore: {
    Pattern *p = make_pattern(Pattern::Kind::Any, here());
    skip();
    return p;
  }
  case Tok::Ident: return name_pattern();
  case Tok::Minus:
    if (kind(1) != Tok::Int && kind(1) != Tok::Float)
      expected("a pattern");
    [[fallthrough]];
  case Tok::Int:
  case Tok::Float:
  case Tok::Char:
  case Tok::String: return constant_pattern();
  case Tok::LParen: return parenthesised_pattern();
  case Tok::LBracket: return list_pattern();
  case Tok::LBrace: return record_pattern();
  default: expected("a pattern");
  }
}

// x, or m__C, which can only be a constructor.
Pattern *Parser::name_pattern()
{
  Location loc = here();
  Name name = split_name(peek().ident, loc);
  skip();
  if (!name.module.empty()) {
    Pattern *p = make_pattern(Pattern::Kind::Construct, loc);
    p->constr_name = std::move(name);
    return p;
  }
  Pattern *p = make_pattern(Pattern::Kind::Var, loc);
  p->var_name = std::move(name.name);
  return p;
}

// 1, -1, 1.5, `a`, "s"
Pattern *Parser::constant_pattern()
{
  uint32_t start = peek().start;
  bool negative = accept(Tok::Minus);
  Token t = advance();
  Pattern *p = make_pattern(Pattern::Kind::Constant, from(start));
  p->constant = literal(t, negative);
  return p;
}

// (), ( op ), (p), (p : t)
Pattern *Parser::parenthesised_pattern()
{
  if (names_in_parentheses())
    return parenthesised_name_pattern();
  Opening open = opening();
  Pattern *p = pattern();
  if (at(Tok::Colon))
    return constraint_pattern(p, open);
  expect_closing(Tok::RParen, open);
  return p;
}

// () is the unit constructor, ( op ) a variable named by the operator.
Pattern *Parser::parenthesised_name_pattern()
{
  uint32_t start = peek().start;
  skip();
  Tok op = kind();
  skip();
  if (op == Tok::RParen) {
    Pattern *p = make_pattern(Pattern::Kind::Construct, from(start));
    p->constr_name = split_name("()", from(start));
    return p;
  }
  skip();
  Pattern *p = make_pattern(Pattern::Kind::Var, from(start));
  p->var_name = std::string(operator_name(op));
  return p;
}

// `: t)` after `(p`.
Pattern *Parser::constraint_pattern(Pattern *p, Opening open)
{
  skip();
  Pattern *c = make_pattern(Pattern::Kind::Constraint, {});
  c->sub.push_back(p);
  c->type_expr = type_expr();
  expect_closing(Tok::RParen, open);
  c->loc = from(open.start);
  return c;
}

Pattern *Parser::list_pattern()
{
  Scope scope(*this);
  Opening open = opening();
  std::vector<Pattern *> elements;
  while (starts_pattern_atom(kind()) || at(Tok::Minus)) {
    elements.push_back(pattern());
    deepen();
    if (!accept(Tok::Semi))
      break;
  }
  expect_closing(Tok::RBracket, open);
  return cons_list_pattern(elements, open.start);
}

// The nest of `::` for the elements of a list pattern that began at `start`
// and has just been closed.
Pattern *Parser::cons_list_pattern(const std::vector<Pattern *> &elements, uint32_t start)
{
  Location close{&file_, last_end_ - 1, last_end_};
  Pattern *list = make_pattern(Pattern::Kind::Construct, elements.empty() ? from(start) : close);
  list->constr_name = split_name("[]", list->loc);
  for (size_t i = elements.size(); i-- > 0;) {
    Location loc{&file_, elements[i]->loc.start, last_end_};
    Pattern *pair = make_pattern(Pattern::Kind::Tuple, loc);
    pair->sub = {elements[i], list};
    Pattern *cons = make_pattern(Pattern::Kind::Construct, loc);
    cons->constr_name = split_name("::", elements[i]->loc);
    cons->sub.push_back(pair);
    list = cons;
  }
  list->loc.start = start;
  return list;
}

Pattern *Parser::record_pattern()
{
  Opening open = opening();
  Pattern *r = make_pattern(Pattern::Kind::Record, {});
  do {
    if (at(Tok::RBrace) && !r->labels.empty())
      break;
    r->labels.push_back(label_before_equal());
    r->sub.push_back(pattern());
  } while (accept(Tok::Semi));
  expect_closing(Tok::RBrace, open);
  r->loc = from(open.start);
  return r;
}

Unit *parse(Arena &arena, const SourceFile &file, const std::string &module, bool interface)
{
  Unit *u = arena.make<Unit>();
  u->interface = interface;
  u->module = module;
  u->file = &file;
  Parser parser(arena, file, 0, interface);
  parser.unit(u);
  return u;
}

} // namespace

Unit *parse_implementation(Arena &arena, const SourceFile &file, const std::string &module)
{
  return parse(arena, file, module, false);
}

Unit *parse_interface(Arena &arena, const SourceFile &file, const std::string &module)
{
  return parse(arena, file, module, true);
}

Phrase *parse_phrase(Arena &arena, const SourceFile &file, uint32_t &offset)
{
  Parser parser(arena, file, offset, false);
  uint32_t end = offset;
  Phrase *p = parser.next_phrase(end);
  if (p)
    offset = end;
  return p;
}

} // namespace vesk
