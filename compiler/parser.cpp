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

// Splits `m__x` at its first `__` with text on both sides.
Name split_name(std::string_view text, Location loc)
{
  Name n;
  n.loc = loc;
  size_t cut = text.find("__", 1);
  if (cut != std::string_view::npos && cut + 2 < text.size()) {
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
  bool accept(Tok t);
  Location here() { return {&file_, peek().start, peek().end}; }
  Location from(uint32_t start) const { return {&file_, start, last_end_}; }
  std::string position(uint32_t offset) const;
  std::string found();
  [[noreturn]] void expected(const std::string &what);
  void expect(Tok t, const char *context = nullptr);
  void expect_closing(Tok t, const Token &open);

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
  void deepen();

  // ---- phrases ----
  Phrase *phrase();
  void end_of_phrase(Phrase *p, const Token &first);
  Phrase *directive();
  void type_definitions(Phrase *p);
  TypeDef type_definition();
  ConstructorDef constructor_definition();
  void constructor_arguments(std::vector<TypeExpr *> &args);
  ValueDecl value_declaration(bool external);
  std::string value_name(Location &loc);

  // ---- expressions ----
  Expr *make(Expr::Kind k, Location loc);
  Expr *ident(std::string_view name, Location loc);
  Expr *apply(Expr *f, std::vector<Expr *> args, Location loc);
  Expr *expr(Level min);
  Expr *operand();
  Expr *infix(Expr *left, Level min);
  Expr *assign(Expr *target, Expr *value, const Token &op);
  Expr *application();
  Expr *deref();
  Expr *access();
  Expr *atom();
  bool starts_atom(Tok t);
  Expr *parenthesised();
  Expr *list_literal();
  Expr *vector_literal();
  Expr *record_literal();
  Expr *let_expression();
  Expr *let_body(const Token &let, bool rec, std::vector<Binding> bs);
  void bindings(std::vector<Binding> &out);
  Binding binding();
  Expr *fun_expression();
  Expr *function_expression();
  void cases(std::vector<Case> &out);
  Expr *match_expression(Expr::Kind k);
  Expr *if_expression();
  Expr *while_expression();
  Expr *for_expression();
  Constant literal(const Token &t, bool negative);

  // ---- patterns ----
  Pattern *make_pattern(Pattern::Kind k, Location loc);
  Pattern *pattern();
  Pattern *pattern_or();
  Pattern *pattern_tuple();
  Pattern *pattern_cons();
  Pattern *pattern_apply();
  Pattern *pattern_atom();
  bool starts_pattern_atom(Tok t);
  Pattern *list_pattern();
  Pattern *record_pattern();

  // ---- types ----
  TypeExpr *make_type(TypeExpr::Kind k, Location loc);
  TypeExpr *type_expr();
  TypeExpr *type_tuple();
  TypeExpr *type_apply();
  TypeExpr *type_postfix(TypeExpr *arg, std::vector<TypeExpr *> args, uint32_t start);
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

bool Parser::accept(Tok t)
{
  if (!at(t))
    return false;
  advance();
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

void Parser::expected(const std::string &what)
{
  error(here(), "expected " + what + ", found " + found());
}

void Parser::expect(Tok t, const char *context)
{
  if (accept(t))
    return;
  std::string what = token_description(t);
  if (context)
    what += std::string(" ") + context;
  expected(what);
}

void Parser::expect_closing(Tok t, const Token &open)
{
  if (accept(t))
    return;
  error(here(), std::string("expected ") + token_description(t) + " to close the " +
                    token_description(open.kind) + " at " + position(open.start) + ", found " +
                    found());
}

void Parser::deepen()
{
  if (++depth_ > max_nesting)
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
    advance();
    p->kind = Phrase::Kind::Type;
    type_definitions(p);
    break;
  case Tok::Exception:
    advance();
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
    advance();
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
    advance();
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
      advance();
      bool rec = accept(Tok::Rec);
      std::vector<Binding> bs;
      bindings(bs);
      if (at(Tok::In)) {
        // `let ... in e` at the top is an expression phrase.
        p->kind = Phrase::Kind::Expr;
        p->expr = let_body(first, rec, std::move(bs));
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
  advance();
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
    advance();
    name = std::string(operator_name(advance().kind));
    advance();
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
    Token open = advance();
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
      Token open = advance();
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
    advance();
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
  if (!accept(Tok::MinusGreater))
    return t;
  TypeExpr *arrow = make_type(TypeExpr::Kind::Arrow, {});
  arrow->args = {t, type_expr()};
  arrow->loc = from(start);
  return arrow;
}

TypeExpr *Parser::type_tuple()
{
  uint32_t start = peek().start;
  TypeExpr *t = type_apply();
  if (!at(Tok::Star))
    return t;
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
  if (at(Tok::Quote)) {
    TypeExpr *var = make_type(TypeExpr::Kind::Var, {});
    var->name = type_variable();
    var->loc = from(start);
    return type_postfix(var, {}, start);
  }
  if (at(Tok::Ident))
    return type_postfix(nullptr, {}, start);
  if (at(Tok::LParen)) {
    Token open = advance();
    std::vector<TypeExpr *> args{type_expr()};
    while (accept(Tok::Comma))
      args.push_back(type_expr());
    expect_closing(Tok::RParen, open);
    if (args.size() > 1) {
      if (!at(Tok::Ident))
        expected("the name of the type that `(" + std::to_string(args.size()) +
                 " types)` are the arguments of");
      return type_postfix(nullptr, std::move(args), start);
    }
    return type_postfix(args[0], {}, start);
  }
  expected("a type");
}

// Applies the names that follow to `arg` (or to `args`, when the first
// name takes several), left to right.
TypeExpr *Parser::type_postfix(TypeExpr *arg, std::vector<TypeExpr *> args, uint32_t start)
{
  Scope scope(*this);
  if (arg)
    args.push_back(arg);
  TypeExpr *t = arg;
  bool first = true;
  while (at(Tok::Ident)) {
    if (!first)
      deepen();
    Token name = advance();
    TypeExpr *c = make_type(TypeExpr::Kind::Constr, from(start));
    c->constr = split_name(name.ident, {&file_, name.start, name.end});
    c->args = first ? std::move(args) : std::vector<TypeExpr *>{t};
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
  return infix(operand(), min);
}

// The first operand of an expression. The constructs that extend to the
// right may stand here at any level: they are either the whole expression or
// the last operand of an operator.
Expr *Parser::operand()
{
  uint32_t start = peek().start;
  switch (kind()) {
  case Tok::Let: return let_expression();
  case Tok::Fun: return fun_expression();
  case Tok::Function: return function_expression();
  case Tok::Match: return match_expression(Expr::Kind::Match);
  case Tok::Try: return match_expression(Expr::Kind::Try);
  case Tok::If: return if_expression();
  case Tok::Minus:
  case Tok::MinusDot: {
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
  default: return application();
  }
}

// Climbs the table: takes every infix operator of level `min` or tighter
// that follows `left`.
Expr *Parser::infix(Expr *left, Level min)
{
  uint32_t start = left->loc.start;
  for (;;) {
    const Infix *op = infix_of(kind());
    if (!op || op->level < min)
      return left;
    Token op_token = advance();
    Location op_loc{&file_, op_token.start, op_token.end};
    if (op->build == Build::Tuple) {
      Expr *tuple = make(Expr::Kind::Tuple, {});
      tuple->args.push_back(left);
      do
        tuple->args.push_back(expr(above(Level::Tuple)));
      while (accept(Tok::Comma));
      tuple->loc = from(start);
      left = tuple;
      continue;
    }
    if (op->build == Build::Sequence &&
        (at(Tok::End) || at(Tok::RParen) || at(Tok::Done)))
      return left; // a `;` after the last expression of a block
    Expr *right = expr(op->assoc == Assoc::Right ? op->level : above(op->level));
    Location loc = from(start);
    switch (op->build) {
    case Build::Named:
      left = apply(ident(operator_name(op->token), op_loc), {left, right}, loc);
      break;
    case Build::Cons: {
      Expr *pair = make(Expr::Kind::Tuple, loc);
      pair->args = {left, right};
      left = apply(ident("::", op_loc), {pair}, loc);
      break;
    }
    case Build::And:
    case Build::Or:
    case Build::Sequence: {
      Expr::Kind k = op->build == Build::And  ? Expr::Kind::And
                     : op->build == Build::Or ? Expr::Kind::Or
                                              : Expr::Kind::Sequence;
      Expr *e = make(k, loc);
      e->args = {left, right};
      left = e;
      break;
    }
    case Build::Assign: left = assign(left, right, op_token); break;
    case Build::Tuple: break; // handled above
    }
    if (op->assoc == Assoc::Left)
      deepen();
  }
}

// target <- value: target must be a field or an element read.
Expr *Parser::assign(Expr *target, Expr *value, const Token &op)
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
  error(Location{&file_, op.start, op.end},
        "`<-` assigns only to a field `e.f`, a vector element `e.(i)` or a string character "
        "`e.[i]`");
}

// f a1 ... an: the function and its arguments are tighter expressions.
Expr *Parser::application()
{
  uint32_t start = peek().start;
  Expr *f = deref();
  if (!starts_atom(kind()) && !at(Tok::Bang))
    return f;
  std::vector<Expr *> args;
  while (starts_atom(kind()) || at(Tok::Bang))
    args.push_back(deref());
  return apply(f, std::move(args), from(start));
}

Expr *Parser::deref()
{
  Scope scope(*this);
  if (!at(Tok::Bang))
    return access();
  Token bang = advance();
  deepen();
  Expr *arg = deref();
  return apply(ident("!", {&file_, bang.start, bang.end}), {arg}, from(bang.start));
}

// a.f, a.(i), a.[i], left to right.
Expr *Parser::access()
{
  Scope scope(*this);
  uint32_t start = peek().start;
  Expr *e = atom();
  for (;;) {
    if (at(Tok::Dot)) {
      advance();
      Token label = peek();
      expect(Tok::Ident, "naming a field after `.`");
      Expr *field = make(Expr::Kind::Field, from(start));
      field->args.push_back(e);
      field->labels.push_back(split_name(label.ident, {&file_, label.start, label.end}));
      e = field;
    } else if (at(Tok::DotLParen) || at(Tok::DotLBracket)) {
      Token open = advance();
      Expr *index = expr(Level::Sequence);
      bool vect = open.kind == Tok::DotLParen;
      expect_closing(vect ? Tok::RParen : Tok::RBracket, open);
      Expr *f = ident(vect ? "vect_item" : "nth_char", {&file_, open.start, open.end});
      e = apply(f, {e, index}, from(start));
    } else {
      return e;
    }
    deepen();
  }
}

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
  uint32_t start = peek().start;
  switch (kind()) {
  case Tok::Ident: {
    Token t = advance();
    return ident(t.ident, from(start));
  }
  case Tok::Int:
  case Tok::Float:
  case Tok::Char:
  case Tok::String: {
    Token t = advance();
    Expr *e = make(Expr::Kind::Constant, from(start));
    e->constant = literal(t, false);
    return e;
  }
  case Tok::LParen: return parenthesised();
  case Tok::Begin: {
    Token open = advance();
    if (accept(Tok::End))
      return ident("()", from(start));
    Expr *e = expr(Level::Sequence);
    expect_closing(Tok::End, open);
    return e;
  }
  case Tok::LBracket: return list_literal();
  case Tok::LBracketBar: return vector_literal();
  case Tok::LBrace: return record_literal();
  case Tok::While: return while_expression();
  case Tok::For: return for_expression();
  default: expected("an expression");
  }
}

// (), ( op ), (e), (e : t)
Expr *Parser::parenthesised()
{
  Token open = advance();
  if (accept(Tok::RParen))
    return ident("()", from(open.start));
  if (is_named_operator(kind()) && kind(1) == Tok::RParen) {
    Token op = advance();
    advance();
    return ident(operator_name(op.kind), from(open.start));
  }
  Expr *e = expr(Level::Sequence);
  if (accept(Tok::Colon)) {
    Expr *c = make(Expr::Kind::Constraint, {});
    c->args.push_back(e);
    c->type_expr = type_expr();
    expect_closing(Tok::RParen, open);
    c->loc = from(open.start);
    return c;
  }
  expect_closing(Tok::RParen, open);
  return e;
}

// [e1; ...; en] is e1 :: (... :: (en :: [])); each `::` spans from its
// element to the closing bracket.
Expr *Parser::list_literal()
{
  Scope scope(*this);
  Token open = advance();
  std::vector<Expr *> elements;
  while (!at(Tok::RBracket)) {
    elements.push_back(expr(Level::If));
    deepen();
    if (!accept(Tok::Semi))
      break;
  }
  expect_closing(Tok::RBracket, open);
  Location close{&file_, last_end_ - 1, last_end_};
  Expr *list = ident("[]", elements.empty() ? from(open.start) : close);
  for (size_t i = elements.size(); i-- > 0;) {
    Location loc{&file_, elements[i]->loc.start, last_end_};
    Expr *pair = make(Expr::Kind::Tuple, loc);
    pair->args = {elements[i], list};
    list = apply(ident("::", elements[i]->loc), {pair}, loc);
  }
  if (!elements.empty())
    list->loc.start = open.start;
  return list;
}

Expr *Parser::vector_literal()
{
  Token open = advance();
  Expr *v = make(Expr::Kind::Vector, {});
  while (!at(Tok::BarRBracket)) {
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
  Token open = advance();
  Expr *r = make(Expr::Kind::Record, {});
  if (!(at(Tok::Ident) && kind(1) == Tok::Equal)) {
    r->kind = Expr::Kind::RecordWith;
    r->args.push_back(expr(Level::If));
    expect(Tok::With, "after the record that `{... with ...}` copies");
  }
  do {
    if (at(Tok::RBrace) && !r->labels.empty())
      break; // a `;` after the last field
    Token label = peek();
    expect(Tok::Ident, "naming a field");
    r->labels.push_back(split_name(label.ident, {&file_, label.start, label.end}));
    expect(Tok::Equal, "after the field's name");
    r->args.push_back(expr(Level::If));
  } while (accept(Tok::Semi));
  expect_closing(Tok::RBrace, open);
  r->loc = from(open.start);
  return r;
}

Expr *Parser::let_expression()
{
  Token let = advance();
  bool rec = accept(Tok::Rec);
  std::vector<Binding> bs;
  bindings(bs);
  return let_body(let, rec, std::move(bs));
}

// `in e` after the bindings of the `let` token `let`.
Expr *Parser::let_body(const Token &let, bool rec, std::vector<Binding> bs)
{
  if (!at(Tok::In))
    error(Location{&file_, let.start, let.end},
          "this `let` needs `in` (found " + found() + " at " + position(peek().start) + ")");
  advance();
  Expr *e = make(Expr::Kind::Let, {});
  e->rec = rec;
  e->bindings = std::move(bs);
  e->args.push_back(expr(Level::Sequence));
  e->loc = from(let.start);
  return e;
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
  Scope scope(*this);
  uint32_t start = peek().start;
  bool named_function = false;
  if (at(Tok::Ident))
    named_function = starts_pattern_atom(kind(1)) && split_name(peek().ident, {}).module.empty();
  else if (at(Tok::LParen) && is_named_operator(kind(1)) && kind(2) == Tok::RParen)
    named_function = starts_pattern_atom(kind(3));
  Binding b;
  if (!named_function) {
    b.pattern = pattern();
    expect(Tok::Equal, "in this binding");
    b.expr = expr(Level::Sequence);
    return b;
  }
  Location name_loc;
  std::string name = value_name(name_loc);
  b.pattern = make_pattern(Pattern::Kind::Var, name_loc);
  b.pattern->var_name = name;
  std::vector<Pattern *> params;
  while (starts_pattern_atom(kind())) {
    params.push_back(pattern_atom());
    deepen();
  }
  expect(Tok::Equal, ("after the parameters of `" + name + "`").c_str());
  Expr *body = expr(Level::Sequence);
  for (size_t i = params.size(); i-- > 0;) {
    Expr *f = make(Expr::Kind::Function, {&file_, params[i]->loc.start, last_end_});
    f->cases.push_back(Case{params[i], nullptr, body});
    body = f;
  }
  body->loc.start = start;
  b.expr = body;
  return b;
}

// fun p1 ... pn -> e is function p1 -> function p2 -> ... e.
Expr *Parser::fun_expression()
{
  Scope scope(*this);
  Token fun = advance();
  std::vector<Pattern *> params;
  do {
    params.push_back(pattern_atom());
    deepen();
  } while (starts_pattern_atom(kind()));
  expect(Tok::MinusGreater, "after the parameters of `fun`");
  Expr *body = expr(Level::Sequence);
  for (size_t i = params.size(); i-- > 0;) {
    Expr *f = make(Expr::Kind::Function, {&file_, params[i]->loc.start, last_end_});
    f->cases.push_back(Case{params[i], nullptr, body});
    body = f;
  }
  body->loc.start = fun.start;
  return body;
}

Expr *Parser::function_expression()
{
  Token function = advance();
  Expr *e = make(Expr::Kind::Function, {});
  cases(e->cases);
  e->loc = from(function.start);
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

Expr *Parser::match_expression(Expr::Kind k)
{
  Token keyword = advance();
  Expr *e = make(k, {});
  e->args.push_back(expr(Level::Sequence));
  if (!at(Tok::With))
    error(here(), std::string("expected `with` after the expression of the ") +
                      token_description(keyword.kind) + " at " + position(keyword.start) +
                      ", found " + found());
  advance();
  cases(e->cases);
  e->loc = from(keyword.start);
  return e;
}

// if e then e [else e]: the branches stop at `;`; an `else` goes to the
// nearest `if`.
Expr *Parser::if_expression()
{
  Token keyword = advance();
  Expr *e = make(Expr::Kind::If, {});
  e->args.push_back(expr(Level::Sequence));
  if (!at(Tok::Then))
    error(here(), "expected `then` after the condition of the `if` at " +
                      position(keyword.start) + ", found " + found());
  advance();
  e->args.push_back(expr(Level::If));
  if (accept(Tok::Else))
    e->args.push_back(expr(Level::If));
  e->loc = from(keyword.start);
  return e;
}

Expr *Parser::while_expression()
{
  Token keyword = advance();
  Expr *e = make(Expr::Kind::While, {});
  e->args.push_back(expr(Level::Sequence));
  Token do_token = peek();
  expect(Tok::Do, "after the condition of `while`");
  e->args.push_back(expr(Level::Sequence));
  expect_closing(Tok::Done, do_token);
  e->loc = from(keyword.start);
  return e;
}

Expr *Parser::for_expression()
{
  Token keyword = advance();
  Expr *e = make(Expr::Kind::For, {});
  e->var_name = std::string(peek().ident);
  expect(Tok::Ident, "naming the loop's variable");
  expect(Tok::Equal, "after the loop's variable");
  e->args.push_back(expr(Level::Sequence));
  if (at(Tok::Downto))
    e->downto = true;
  else if (!at(Tok::To))
    expected("`to` or `downto`");
  advance();
  e->args.push_back(expr(Level::Sequence));
  Token do_token = peek();
  expect(Tok::Do, "after the bounds of `for`");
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

// p as x, the loosest.
Pattern *Parser::pattern()
{
  Nest nest(*this);
  uint32_t start = peek().start;
  Pattern *p = pattern_or();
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
  if (!at(Tok::Comma))
    return p;
  Pattern *tuple = make_pattern(Pattern::Kind::Tuple, {});
  tuple->sub.push_back(p);
  while (accept(Tok::Comma))
    tuple->sub.push_back(pattern_cons());
  tuple->loc = from(start);
  return tuple;
}

// p :: p, right-associative.
Pattern *Parser::pattern_cons()
{
  Scope scope(*this);
  std::vector<Pattern *> items{pattern_apply()};
  std::vector<Location> ops;
  while (at(Tok::ColonColon)) {
    ops.push_back(here());
    advance();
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
  if (!(at(Tok::Ident) && starts_pattern_atom(kind(1))))
    return pattern_atom();
  Token name = advance();
  Pattern *arg = pattern_atom();
  Pattern *p = make_pattern(Pattern::Kind::Construct, from(name.start));
  p->constr_name = split_name(name.ident, {&file_, name.start, name.end});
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
  uint32_t start = peek().start;
  switch (kind()) {
  case Tok::Underscore: advance(); return make_pattern(Pattern::Kind::Any, from(start));
  case Tok::Ident: {
    Token t = advance();
    Name name = split_name(t.ident, from(start));
    if (!name.module.empty()) {
      Pattern *p = make_pattern(Pattern::Kind::Construct, from(start));
      p->constr_name = name;
      return p;
    }
    Pattern *p = make_pattern(Pattern::Kind::Var, from(start));
    p->var_name = name.name;
    return p;
  }
  case Tok::Minus:
    if (kind(1) != Tok::Int && kind(1) != Tok::Float)
      expected("a pattern");
    [[fallthrough]];
  case Tok::Int:
  case Tok::Float:
  case Tok::Char:
  case Tok::String: {
    bool negative = accept(Tok::Minus);
    Token t = advance();
    Pattern *p = make_pattern(Pattern::Kind::Constant, from(start));
    p->constant = literal(t, negative);
    return p;
  }
  case Tok::LParen: {
    Token open = advance();
    if (accept(Tok::RParen)) {
      Pattern *p = make_pattern(Pattern::Kind::Construct, from(start));
      p->constr_name = split_name("()", from(start));
      return p;
    }
    if (is_named_operator(kind()) && kind(1) == Tok::RParen) {
      Token op = advance();
      advance();
      Pattern *p = make_pattern(Pattern::Kind::Var, from(start));
      p->var_name = std::string(operator_name(op.kind));
      return p;
    }
    Pattern *p = pattern();
    if (accept(Tok::Colon)) {
      Pattern *c = make_pattern(Pattern::Kind::Constraint, {});
      c->sub.push_back(p);
      c->type_expr = type_expr();
      expect_closing(Tok::RParen, open);
      c->loc = from(start);
      return c;
    }
    expect_closing(Tok::RParen, open);
    return p;
  }
  case Tok::LBracket: return list_pattern();
  case Tok::LBrace: return record_pattern();
  default: expected("a pattern");
  }
}

Pattern *Parser::list_pattern()
{
  Scope scope(*this);
  Token open = advance();
  std::vector<Pattern *> elements;
  while (!at(Tok::RBracket)) {
    elements.push_back(pattern());
    deepen();
    if (!accept(Tok::Semi))
      break;
  }
  expect_closing(Tok::RBracket, open);
  Location close{&file_, last_end_ - 1, last_end_};
  Pattern *list = make_pattern(Pattern::Kind::Construct, elements.empty() ? from(open.start) : close);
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
  if (!elements.empty())
    list->loc.start = open.start;
  return list;
}

Pattern *Parser::record_pattern()
{
  Token open = advance();
  Pattern *r = make_pattern(Pattern::Kind::Record, {});
  do {
    if (at(Tok::RBrace) && !r->labels.empty())
      break;
    Token label = peek();
    expect(Tok::Ident, "naming a field");
    r->labels.push_back(split_name(label.ident, {&file_, label.start, label.end}));
    expect(Tok::Equal, "after the field's name");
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
