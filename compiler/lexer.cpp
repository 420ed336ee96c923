/*
 * Turns the bytes of a source file into tokens, one for each call of next(). A call first passes
 * over blanks and nested comments, then chooses a reader by the first byte, looking one byte
 * further to prefer a two-byte operator to a shorter one. The methods share the cursor pos_, which
 * a reader leaves just after what it consumed, so that the next call resumes there. Lexical errors
 * go through fail with the range of bytes concerned, and the code after such a call counts on it
 * not returning.
 */
#include "lexer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vesk {

namespace {

// Indexed by the numeric value of a Tok, so the entries must stand in the order of the
// enumerators.
const char *const token_descriptions[] = {
#define VESK_TOKEN_TEXT(kind, text) text,
    VESK_TOKENS(VESK_TOKEN_TEXT)
#undef VESK_TOKEN_TEXT
};

struct Keyword {
  const char *text;
  Tok kind;
};

// Keywords and infix words, the identifiers that are not names.
constexpr Keyword keywords[] = {
    {"and", Tok::And},         {"as", Tok::As},
    {"begin", Tok::Begin},     {"do", Tok::Do},
    {"done", Tok::Done},       {"downto", Tok::Downto},
    {"else", Tok::Else},       {"end", Tok::End},
    {"exception", Tok::Exception}, {"external", Tok::External},
    {"for", Tok::For},         {"fun", Tok::Fun},
    {"function", Tok::Function}, {"if", Tok::If},
    {"in", Tok::In},           {"let", Tok::Let},
    {"match", Tok::Match},     {"mutable", Tok::Mutable},
    {"of", Tok::Of},           {"rec", Tok::Rec},
    {"then", Tok::Then},       {"to", Tok::To},
    {"try", Tok::Try},         {"type", Tok::Type},
    {"value", Tok::Value},     {"when", Tok::When},
    {"while", Tok::While},     {"with", Tok::With},
    {"mod", Tok::Mod},         {"land", Tok::Land},
    {"lor", Tok::Lor},         {"lxor", Tok::Lxor},
    {"lsl", Tok::Lsl},         {"lsr", Tok::Lsr},
    {"asr", Tok::Asr},
};

// Every keyword is lower-case and 2 to 9 bytes long, so most identifiers are
// told apart by their first byte and length before any comparison.
Tok classify_word(std::string_view word)
{
  // `exception` sets the greatest length, and `when`, `while` and `with` the last first letter. A
  // new keyword outside these bounds would come out as a plain Ident unless they are widened too.
  if (word.size() < 2 || word.size() > 9 || word[0] < 'a' || word[0] > 'w')
    return Tok::Ident;
  for (const Keyword &k : keywords)
    if (k.text[0] == word[0] && word == k.text)
      return k.kind;
  return Tok::Ident;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// A quote is accepted only after the first character: `x'` is one identifier, while `'a` is a
// Quote token and then the identifier `a`.
bool is_ident_char(char c) { return is_ident_start(c) || is_digit(c) || c == '\''; }

int digit_value(char c)
{
  if (is_digit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  // Larger than any base, so the test `digit_value(c) < base` stops at a byte that is no digit at
  // all, just as it stops at an `8` in an octal number.
  return 99;
}

std::string printable(char c)
{
  // Where char is signed, a byte such as 0xC3 is negative and would be printed as 0xFFFFFFC3
  // without this conversion.
  unsigned char u = (unsigned char)c;
  if (u >= 32 && u < 127)
    return std::string("`") + c + "`";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "(byte 0x%02X)", u);
  return buffer;
}

} // namespace

const char *token_description(Tok kind) { return token_descriptions[(int)kind]; }

// text_ points into the caller's file.text, so that string must outlive the lexer and stay
// unchanged. Reading begins at `offset`, but positions still count from the start of the file.
Lexer::Lexer(const SourceFile &file, uint32_t offset)
    : file_(file), text_(file.text.c_str()), size_((uint32_t)file.text.size()), pos_(offset)
{
}

// The range is half open: `end` is the position after the last byte to mark.
void Lexer::fail(uint32_t start, uint32_t end, const std::string &message) const
{
  error(Location{&file_, start, end}, message);
}

// Blanks or another comment may follow a comment, hence the outer loop. On return pos_ is at the
// first byte of a token or at the end of the text.
void Lexer::skip_blanks_and_comments()
{
  for (;;) {
    while (pos_ < size_ && is_blank(text_[pos_]))
      pos_++;
    if (pos_ + 1 < size_ && text_[pos_] == '(' && text_[pos_ + 1] == '*') {
      uint32_t open = pos_;
      // Both bytes are passed before the search for the end, so the star of `(*)` cannot also
      // close: those three bytes open a comment.
      pos_ += 2;
      skip_comment(open);
      continue;
    }
    return;
  }
}

// Skips the rest of a comment opened at `open`, nested comments included.
// Strings are read as units; a back-quote is a character literal only when
// a whole one follows, since comments hold prose (`don't`, a lone `).
void Lexer::skip_comment(uint32_t open)
{
  // `(* a (* b *) c *)` takes the depth from 1 to 2, back to 1 at the first `*)` and to 0 at the
  // second, and pos_ is then just after it.
  int depth = 1;
  while (pos_ < size_) {
    char c = text_[pos_];
    if (c == '(' && pos_ + 1 < size_ && text_[pos_ + 1] == '*') {
      depth++;
      pos_ += 2;
    } else if (c == '*' && pos_ + 1 < size_ && text_[pos_ + 1] == ')') {
      pos_ += 2;
      if (--depth == 0)
        return;
    } else if (c == '"') {
      skip_string_in_comment(open);
    } else if (c == '`') {
      // A whole literal is skipped at once, so a double quote between back-quotes does not open a
      // string. Otherwise only the back-quote is passed and the prose after it is scanned as
      // usual.
      if (!skip_char_literal_in_comment())
        pos_++;
    } else {
      pos_++;
    }
  }
  // The error marks the outermost `(*`, even when it is a nested comment that lacks its end.
  fail(open, open + 2, "this comment is not closed: a `*)` is missing");
}

// At a `"` inside a comment: skips the string. Its escapes are not checked
// (the text is never used), but a backslash still protects the next byte.
void Lexer::skip_string_in_comment(uint32_t comment)
{
  uint32_t start = pos_++;
  // A backslash as the very last byte takes pos_ one beyond size_, which is why the test after the
  // loop is `>=` and not `==`.
  while (pos_ < size_ && text_[pos_] != '"')
    pos_ += text_[pos_] == '\\' ? 2 : 1;
  if (pos_ >= size_) {
    int line, column;
    file_.position(comment, line, column);
    fail(start, start + 1, "this string inside the comment at line " + std::to_string(line) +
                               ", column " + std::to_string(column) +
                               " is not closed: a `\"` is missing (in a comment, every `\"` "
                               "opens a string)");
  }
  pos_++;
}

// At a back-quote inside a comment: skips a well-formed character literal
// and says whether there was one.
bool Lexer::skip_char_literal_in_comment()
{
  // Looks ahead with p and moves pos_ only on success, so after a false the caller is still at the
  // back-quote.
  uint32_t p = pos_ + 1;
  if (p < size_ && text_[p] == '\\') {
    char e = p + 1 < size_ ? text_[p + 1] : 0;
    // In `\065`, p is at the backslash and the digits are at p + 1 to p + 3, so adding 4 lands on
    // the byte that must be the closing back-quote.
    if (e == '\\' || e == '`' || e == 'n' || e == 't' || e == 'b' || e == 'r')
      p += 2;
    else if (p + 3 < size_ && is_digit(e) && is_digit(text_[p + 2]) && is_digit(text_[p + 3]))
      p += 4;
    else
      return false;
  } else if (p < size_) {
    p += 1;
  } else {
    return false;
  }
  if (p < size_ && text_[p] == '`') {
    pos_ = p + 1;
    return true;
  }
  return false;
}

Token Lexer::next()
{
  skip_blanks_and_comments();
  Token token;
  token.start = pos_;
  // At the end of the text the token keeps its default kind and an empty range, and further calls
  // give the same again.
  if (pos_ >= size_) {
    token.end = pos_;
    return token;
  }
  char c = text_[pos_];
  char c1 = pos_ + 1 < size_ ? text_[pos_ + 1] : 0;
  auto single = [&](Tok kind, int length) {
    token.kind = kind;
    pos_ += length;
  };
  if (is_ident_start(c)) {
    uint32_t start = pos_;
    while (pos_ < size_ && is_ident_char(text_[pos_]))
      pos_++;
    token.ident = std::string_view(text_ + start, pos_ - start);
    // A lone `_` is a token of its own, but `_x` is an ordinary Ident.
    token.kind = token.ident == "_" ? Tok::Underscore : classify_word(token.ident);
    token.end = pos_;
    return token;
  }
  // A sign is not part of the number: `-1` gives Minus and then Int.
  if (is_digit(c)) {
    read_number(token);
    token.end = pos_;
    return token;
  }
  switch (c) {
  case '`': read_char(token); break;
  case '"': read_string(token); break;
  case '+': c1 == '.' ? single(Tok::PlusDot, 2) : single(Tok::Plus, 1); break;
  case '-':
    if (c1 == '.')
      single(Tok::MinusDot, 2);
    else if (c1 == '>')
      single(Tok::MinusGreater, 2);
    else
      single(Tok::Minus, 1);
    break;
  case '*':
    if (c1 == '.')
      single(Tok::StarDot, 2);
    else if (c1 == '*')
      single(Tok::StarStar, 2);
    else
      single(Tok::Star, 1);
    break;
  case '/': c1 == '.' ? single(Tok::SlashDot, 2) : single(Tok::Slash, 1); break;
  case '^': single(Tok::Caret, 1); break;
  case '@': single(Tok::At, 1); break;
  case ':':
    if (c1 == ':')
      single(Tok::ColonColon, 2);
    else if (c1 == '=')
      single(Tok::ColonEqual, 2);
    else
      single(Tok::Colon, 1);
    break;
  case '=': c1 == '=' ? single(Tok::EqualEqual, 2) : single(Tok::Equal, 1); break;
  case '<':
    if (c1 == '>')
      single(Tok::LessGreater, 2);
    else if (c1 == '=')
      single(Tok::LessEqual, 2);
    else if (c1 == '-')
      single(Tok::LessMinus, 2);
    else
      single(Tok::Less, 1);
    break;
  case '>': c1 == '=' ? single(Tok::GreaterEqual, 2) : single(Tok::Greater, 1); break;
  case '!': c1 == '=' ? single(Tok::BangEqual, 2) : single(Tok::Bang, 1); break;
  case '&':
    if (c1 != '&')
      fail(pos_, pos_ + 1, "illegal character `&` (the conjunction is `&&`)");
    single(Tok::AmpAmp, 2);
    break;
  case '|':
    // `[||]` gives LBracketBar and BarRBracket: the `[` has already taken the first bar, so the
    // second is seen with the `]` after it.
    if (c1 == '|')
      single(Tok::BarBar, 2);
    else if (c1 == ']')
      single(Tok::BarRBracket, 2);
    else
      single(Tok::Bar, 1);
    break;
  case ';': c1 == ';' ? single(Tok::SemiSemi, 2) : single(Tok::Semi, 1); break;
  case ',': single(Tok::Comma, 1); break;
  case '.':
    // The two bytes must touch: `.(` is one token, `. (` is two.
    if (c1 == '(')
      single(Tok::DotLParen, 2);
    else if (c1 == '[')
      single(Tok::DotLBracket, 2);
    else
      single(Tok::Dot, 1);
    break;
  // A `(` directly followed by `*` does not get here, since it was skipped as the start of a
  // comment.
  case '(': single(Tok::LParen, 1); break;
  case ')': single(Tok::RParen, 1); break;
  case '[': c1 == '|' ? single(Tok::LBracketBar, 2) : single(Tok::LBracket, 1); break;
  case ']': single(Tok::RBracket, 1); break;
  case '{': single(Tok::LBrace, 1); break;
  case '}': single(Tok::RBrace, 1); break;
  case '\'': single(Tok::Quote, 1); break;
  case '#': single(Tok::Sharp, 1); break;
  default: fail(pos_, pos_ + 1, "illegal character " + printable(c));
  }
  token.end = pos_;
  return token;
}

// Integers: decimal, 0x, 0o, 0b; floats: digits with a fraction, an
// exponent, or both. The value is checked here against the widest literal
// the parser may accept (2^30 for decimal, for `-1073741824`).
void Lexer::read_number(Token &token)
{
  uint32_t start = pos_;
  char c1 = pos_ + 1 < size_ ? text_[pos_ + 1] : 0;
  int base = 10;
  if (text_[pos_] == '0' && (c1 == 'x' || c1 == 'X'))
    base = 16;
  else if (text_[pos_] == '0' && (c1 == 'o' || c1 == 'O'))
    base = 8;
  else if (text_[pos_] == '0' && (c1 == 'b' || c1 == 'B'))
    base = 2;
  const int64_t limit = base == 10 ? (int64_t)1 << 30 : 0x7FFFFFFF;
  bool too_big = false;
  int64_t value = 0;
  if (base != 10) {
    pos_ += 2;
    if (pos_ >= size_ || digit_value(text_[pos_]) >= base)
      fail(start, pos_, "this number has no digits after its base prefix");
  }
  while (pos_ < size_ && digit_value(text_[pos_]) < base) {
    value = value * base + digit_value(text_[pos_]);
    if (value > limit) {
      // Holding the value at the limit keeps the next step, at most 0x7FFFFFFF * 16 + 15, within
      // 64 bits however long the literal is. The error has to wait until floats are ruled out:
      // `99999999999.5` is valid although its leading digits exceed the limit.
      too_big = true;
      value = limit;
    }
    pos_++;
  }
  if (base == 10) {
    // No digit is required after the point, so `1.` is a float.
    bool fraction = pos_ < size_ && text_[pos_] == '.';
    uint32_t after_fraction = pos_;
    if (fraction) {
      after_fraction++;
      while (after_fraction < size_ && is_digit(text_[after_fraction]))
        after_fraction++;
    }
    uint32_t after_exponent = after_fraction;
    if (after_fraction < size_ && (text_[after_fraction] == 'e' || text_[after_fraction] == 'E')) {
      uint32_t p = after_fraction + 1;
      if (p < size_ && (text_[p] == '+' || text_[p] == '-'))
        p++;
      // The exponent counts only if it has a digit: `12e3` is the float 12000, while `12e` is the
      // Int 12 followed by the identifier `e`.
      if (p < size_ && is_digit(text_[p])) {
        while (p < size_ && is_digit(text_[p]))
          p++;
        after_exponent = p;
      }
    }
    if (fraction || after_exponent != after_fraction) {
      pos_ = after_exponent;
      std::string digits(text_ + start, pos_ - start);
      token.kind = Tok::Float;
      token.float_value = std::strtod(digits.c_str(), nullptr);
      return;
    }
  }
  if (too_big)
    fail(start, pos_, base == 10 ? "an integer literal beyond 31 bits (the largest is 1073741823)"
                                 : "an integer literal beyond 31 bits (the largest bit pattern "
                                   "is 0x7FFFFFFF)");
  token.kind = Tok::Int;
  token.int_value = value;
  // 1073741824 and 0x40000000 give the same int_value; this flag tells them apart.
  token.decimal = base == 10;
}

// Reads the escape whose backslash is at `backslash` (pos_ is after it) and
// returns its byte; `quote` is the literal's closing character, which the
// escape `\"` or `` \` `` denotes.
int Lexer::read_escape(uint32_t backslash, char quote)
{
  char e = pos_ < size_ ? text_[pos_] : 0;
  switch (e) {
  case '\\': pos_++; return '\\';
  case 'n': pos_++; return '\n';
  case 't': pos_++; return '\t';
  case 'b': pos_++; return '\b';
  case 'r': pos_++; return '\r';
  default: break;
  }
  // Only the quote of the literal being read can be escaped: `\"` is refused between back-quotes,
  // and an escaped back-quote in a string.
  if (e == quote) {
    pos_++;
    return quote;
  }
  if (is_digit(e)) {
    if (pos_ + 2 >= size_ || !is_digit(text_[pos_ + 1]) || !is_digit(text_[pos_ + 2]))
      fail(backslash, pos_ + 1, "a `\\ddd` escape needs three decimal digits");
    // `\065` gives 0 * 100 + 6 * 10 + 5 = 65. The largest accepted is `\255`.
    int code = (e - '0') * 100 + (text_[pos_ + 1] - '0') * 10 + (text_[pos_ + 2] - '0');
    if (code > 255)
      fail(backslash, pos_ + 3, "the escape `\\" + std::string(text_ + pos_, 3) +
                                   "` is beyond 255, the largest byte");
    pos_ += 3;
    return code;
  }
  std::string escapes = quote == '"' ? "\\\\ \\\" \\n \\t \\b \\r \\ddd" : "\\\\ \\` \\n \\t \\b \\r \\ddd";
  fail(backslash, pos_ < size_ ? pos_ + 1 : pos_,
       "unknown escape `\\" + (pos_ < size_ ? std::string(1, e) : std::string()) +
           "` (the escapes are " + escapes + ")");
}

void Lexer::read_char(Token &token)
{
  uint32_t start = pos_;
  pos_++;
  if (pos_ >= size_)
    fail(start, pos_, "this character literal is not closed: a back-quote is missing");
  int byte;
  if (text_[pos_] == '\\') {
    uint32_t backslash = pos_++;
    byte = read_escape(backslash, '`');
  } else {
    // Through unsigned char the byte 0xE9 gives 233 and not a negative number. Just one byte is
    // taken, so a character that UTF-8 writes in several fails the closing test below.
    byte = (unsigned char)text_[pos_++];
  }
  if (pos_ >= size_ || text_[pos_] != '`')
    fail(start, pos_, "this character literal is not closed: a back-quote is missing");
  pos_++;
  token.kind = Tok::Char;
  token.int_value = byte;
}

void Lexer::read_string(Token &token)
{
  uint32_t start = pos_;
  pos_++;
  std::string bytes;
  for (;;) {
    // Ordinary bytes, newlines included, are copied a run at a time; only a closing quote, a
    // backslash or the end of the text stops a run.
    uint32_t run = pos_;
    while (pos_ < size_ && text_[pos_] != '"' && text_[pos_] != '\\')
      pos_++;
    bytes.append(text_ + run, pos_ - run);
    if (pos_ >= size_)
      fail(start, start + 1, "this string is not closed: a `\"` is missing");
    if (text_[pos_] == '"') {
      pos_++;
      break;
    }
    uint32_t backslash = pos_++;
    char e = pos_ < size_ ? text_[pos_] : 0;
    // `ab\`, a newline and then `  cd` give `abcd`. A carriage return without a newline after it
    // does not continue the line: it goes to read_escape, which refuses it.
    if (e == '\n' || (e == '\r' && pos_ + 1 < size_ && text_[pos_ + 1] == '\n')) {
      // A continued line: the newline and the next line's leading blanks vanish.
      pos_ += e == '\r' ? 2 : 1;
      while (pos_ < size_ && (text_[pos_] == ' ' || text_[pos_] == '\t'))
        pos_++;
      continue;
    }
    // The code is between 0 and 255, so it fits one byte. `\000` adds a zero byte, which
    // std::string keeps like any other.
    bytes += (char)read_escape(backslash, '"');
  }
  token.kind = Tok::String;
  token.string_value = std::move(bytes);
}

} // namespace vesk
