// The lexer: source text to tokens, one at a time on demand.
//
// A Token carries its kind, its byte range, and its value: an identifier's
// text (a view into the source), an integer's digits as read (the parser
// decides the sign, so `-1073741824` can be min_int), a float, a character's
// byte or a string's bytes after escapes. Blanks and comments are skipped;
// comments nest, and the string and character literals inside them are read
// as units so that `"*)"` does not end one. Directives (`#open "m"`) are
// the tokens `#`, an identifier and a string; the parser reads them.
#ifndef VESK_COMPILER_LEXER_H
#define VESK_COMPILER_LEXER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "source.h"

namespace vesk {

// Every token kind, with the text a message shows for it.
#define VESK_TOKENS(T)                                                                   \
  T(Eof, "the end of the input")                                                         \
  T(Ident, "an identifier")                                                              \
  T(Int, "an integer")                                                                   \
  T(Float, "a float")                                                                    \
  T(Char, "a character")                                                                 \
  T(String, "a string")                                                                  \
  /* keywords */                                                                         \
  T(And, "`and`") T(As, "`as`") T(Begin, "`begin`") T(Do, "`do`") T(Done, "`done`")      \
  T(Downto, "`downto`") T(Else, "`else`") T(End, "`end`") T(Exception, "`exception`")    \
  T(External, "`external`") T(For, "`for`") T(Fun, "`fun`") T(Function, "`function`")    \
  T(If, "`if`") T(In, "`in`") T(Let, "`let`") T(Match, "`match`") T(Mutable, "`mutable`") \
  T(Of, "`of`") T(Rec, "`rec`") T(Then, "`then`") T(To, "`to`") T(Try, "`try`")          \
  T(Type, "`type`") T(Value, "`value`") T(When, "`when`") T(While, "`while`")            \
  T(With, "`with`")                                                                      \
  /* infix words */                                                                      \
  T(Mod, "`mod`") T(Land, "`land`") T(Lor, "`lor`") T(Lxor, "`lxor`") T(Lsl, "`lsl`")    \
  T(Lsr, "`lsr`") T(Asr, "`asr`")                                                        \
  /* operators and punctuation */                                                        \
  T(Plus, "`+`") T(Minus, "`-`") T(Star, "`*`") T(Slash, "`/`") T(PlusDot, "`+.`")       \
  T(MinusDot, "`-.`") T(StarDot, "`*.`") T(SlashDot, "`/.`") T(StarStar, "`**`")         \
  T(Caret, "`^`") T(At, "`@`") T(ColonColon, "`::`") T(Equal, "`=`")                     \
  T(LessGreater, "`<>`") T(Less, "`<`") T(Greater, "`>`") T(LessEqual, "`<=`")           \
  T(GreaterEqual, "`>=`") T(EqualEqual, "`==`") T(BangEqual, "`!=`") T(AmpAmp, "`&&`")   \
  T(BarBar, "`||`") T(Bang, "`!`") T(ColonEqual, "`:=`") T(LessMinus, "`<-`")            \
  T(MinusGreater, "`->`") T(Bar, "`|`") T(Semi, "`;`") T(SemiSemi, "`;;`")               \
  T(Comma, "`,`") T(Dot, "`.`") T(DotLParen, "`.(`") T(DotLBracket, "`.[`")              \
  T(LParen, "`(`") T(RParen, "`)`") T(LBracket, "`[`") T(RBracket, "`]`")                \
  T(LBracketBar, "`[|`") T(BarRBracket, "`|]`") T(LBrace, "`{`") T(RBrace, "`}`")        \
  T(Colon, "`:`") T(Quote, "`'`") T(Underscore, "`_`") T(Sharp, "`#`")

enum class Tok : uint8_t {
#define VESK_TOKEN_ENUM(kind, text) kind,
  VESK_TOKENS(VESK_TOKEN_ENUM)
#undef VESK_TOKEN_ENUM
};

// The text of a token kind for messages: "`)`", "an identifier".
const char *token_description(Tok kind);

struct Token {
  Tok kind = Tok::Eof;
  uint32_t start = 0; // first byte
  uint32_t end = 0;   // one past the last byte
  // Int: the value of the digits, at most 2^30 for a decimal literal (the
  // parser accepts 2^30 only after a prefix `-`) and at most 0x7FFFFFFF, a
  // bit pattern, for the others. Char: the byte.
  int64_t int_value = 0;
  bool decimal = false; // Int: written in decimal
  double float_value = 0;
  std::string_view ident; // Ident: the text, into the source
  std::string string_value; // String: the bytes after escapes
};

class Lexer {
public:
  // Reads `file` from byte `offset`. The file must outlive the lexer.
  explicit Lexer(const SourceFile &file, uint32_t offset = 0);

  // The next token; Eof at the end (and again after it). A malformed token
  // is reported through `error` (which throws CompileError).
  Token next();

private:
  void skip_blanks_and_comments();
  void skip_comment(uint32_t open);
  void skip_string_in_comment(uint32_t comment);
  bool skip_char_literal_in_comment();
  void read_number(Token &token);
  void read_char(Token &token);
  void read_string(Token &token);
  int read_escape(uint32_t backslash, char quote);
  [[noreturn]] void fail(uint32_t start, uint32_t end, const std::string &message) const;

  const SourceFile &file_;
  const char *text_; // the file's text, NUL-terminated
  uint32_t size_;
  uint32_t pos_;
};

} // namespace vesk

#endif
