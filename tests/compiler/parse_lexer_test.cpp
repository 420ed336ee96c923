// The lexer's corner cases: texts and the tokens they give, or the message.
#include <gtest/gtest.h>

#include <string>

#include "lexer.h"

namespace vesk {
namespace {

// The tokens of `source`, blank-separated: a name as written, punctuation
// as written, literals as int:N float:X char:N string:"bytes".
std::string tokens(const std::string &source)
{
  // The name t.ml matters: lexer_message lexes through this function too, and the messages
  // expected in MalformedTokens begin with it.
  SourceFile file("t.ml", source);
  Lexer lexer(file);
  std::string out;
  // The loop ends by the return at Eof or by a CompileError thrown while lexing, which is left to
  // the caller.
  for (;;) {
    Token t = lexer.next();
    std::string text;
    switch (t.kind) {
    case Tok::Eof: return out;
    case Tok::Ident: text = std::string(t.ident); break;
    case Tok::Int: text = "int:" + std::to_string(t.int_value); break;
    // %g drops trailing zeros and keeps six significant digits, so 2. comes out as float:2 and
    // 1e10 as float:1e+10.
    case Tok::Float: {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "float:%g", t.float_value);
      text = buffer;
      break;
    }
    // A character token carries its code in int_value, so `a` gives char:97.
    case Tok::Char: text = "char:" + std::to_string(t.int_value); break;
    case Tok::String: text = "string:\"" + t.string_value + "\""; break;
    // Keywords and punctuation are printed from their description, which has one quoting character
    // at each end to cut off: for `<-`, four characters long, substr(1, 2) leaves <-.
    default: {
      std::string d = token_description(t.kind);
      text = d.substr(1, d.size() - 2);
    }
    }
    out += (out.empty() ? "" : " ") + text;
  }
}

// Gives what lexing `source` writes to stderr when it ends in a CompileError, or "" when it lexes
// to the end. GoogleTest allows one stderr capture at a time, so both ways out have to end the
// capture, or the next call could not start its own.
std::string lexer_message(const std::string &source)
{
  testing::internal::CaptureStderr();
  try {
    tokens(source);
  } catch (const CompileError &) {
    return testing::internal::GetCapturedStderr();
  }
  testing::internal::GetCapturedStderr();
  return "";
}

struct Case {
  const char *source;
  const char *expected;
};

TEST(Lexer, Tokens)
{
  // The lexer lets 1073741824, which is 2 to the 30th, through although the largest positive
  // integer is 1073741823, because a minus sign may stand before it; the parser decides.
  // Hexadecimal literals come out as their plain bit pattern, 0x7FFFFFFF as 2147483647. An `e`
  // without digits after it is no exponent, so `1e x` gives three tokens.
  const Case cases[] = {
      // names and keywords
      {"x' _a a_1 __ _ Foo foo YYTABLESIZE", "x' _a a_1 __ _ Foo foo YYTABLESIZE"},
      {"let rec in and as fun function match try with when", "let rec in and as fun function "
                                                             "match try with when"},
      {"letter lets in_ mod_ modulo", "letter lets in_ mod_ modulo"},
      {"mod land lor lxor lsl lsr asr", "mod land lor lxor lsl lsr asr"},
      // comments: nested, with strings and character literals as units
      {"a (* b (* c *) d *) e", "a e"},
      {"(* \"*)\" *) x", "x"},
      {"(* \"\\q\\\"*)\" *) x", "x"},
      {"(* `\"` *) x", "x"},
      {"(* `\\`` *) x", "x"},
      {"(* don't *) x", "x"},
      {"(* a ` b *) x", "x"},
      {"(* `*) x", "x"},
      {"(**) x (***) y", "x y"},
      // numbers
      {"1 0x1F 0XfF 0o17 0b101 007", "int:1 int:31 int:255 int:15 int:5 int:7"},
      {"1073741824 0x7FFFFFFF", "int:1073741824 int:2147483647"},
      {"1.5 2. 1e10 3.0e-2 1E+2 0.5e1", "float:1.5 float:2 float:1e+10 float:0.03 float:100 "
                                         "float:5"},
      {"1e x", "int:1 e x"},
      // characters and strings
      {"`a` `\\\\` `\\`` `\\n` `\\t` `\\b` `\\r` `\\065` ```",
       "char:97 char:92 char:96 char:10 char:9 char:8 char:13 char:65 char:96"},
      {"\"a\\\\b\\\"c\\065\"", "string:\"a\\b\"cA\""},
      {"\"ab\\\n     cd\"", "string:\"abcd\""},
      {"\"ab\\\r\n\tcd\"", "string:\"abcd\""},
      {"\"two\nlines\"", "string:\"two\nlines\""},
      // operators and punctuation, by longest match
      {"+ - * / +. -. *. /. ** ^ @ :: = <> < > <= >= == != && || !",
       "+ - * / +. -. *. /. ** ^ @ :: = <> < > <= >= == != && || !"},
      {":= <- -> | ; ;; , . .( .[ ( ) [ ] [| |] { } : ' #",
       ":= <- -> | ; ;; , . .( .[ ( ) [ ] [| |] { } : ' #"},
      {"a<-1 x.(1) s.[0] r.f ( * ) [||]", "a <- int:1 x .( int:1 ) s .[ int:0 ] r . f ( * ) [| |]"},
      {"#open \"m\";;", "# open string:\"m\" ;;"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(tokens(c.source), c.expected) << c.source;
}

TEST(Lexer, MalformedTokens)
{
  // The whole message is compared: position, text, quoted line and carets. Columns count from 1,
  // and the range is that of the faulty part, so a bad escape is reported at column 2, inside its
  // literal. In the comment case the backslash does not shield the quote at column 7, since
  // escapes count only once a string is open.
  const Case cases[] = {
      {"1073741825", "t.ml:1:1: error: an integer literal beyond 31 bits (the largest is "
                     "1073741823)\n  1073741825\n  ^^^^^^^^^^\n"},
      {"0x80000000", "t.ml:1:1: error: an integer literal beyond 31 bits (the largest bit "
                     "pattern is 0x7FFFFFFF)\n  0x80000000\n  ^^^^^^^^^^\n"},
      {"0b", "t.ml:1:1: error: this number has no digits after its base prefix\n  0b\n  ^^\n"},
      {"`ab`", "t.ml:1:1: error: this character literal is not closed: a back-quote is "
               "missing\n  `ab`\n  ^^\n"},
      {"`\\q`", "t.ml:1:2: error: unknown escape `\\q` (the escapes are \\\\ \\` \\n \\t \\b "
                "\\r \\ddd)\n  `\\q`\n   ^^\n"},
      {"\"\\q\"", "t.ml:1:2: error: unknown escape `\\q` (the escapes are \\\\ \\\" \\n \\t "
                  "\\b \\r \\ddd)\n  \"\\q\"\n   ^^\n"},
      {"\"\\300\"", "t.ml:1:2: error: the escape `\\300` is beyond 255, the largest byte\n"
                    "  \"\\300\"\n   ^^^^\n"},
      {"\"\\12\"", "t.ml:1:2: error: a `\\ddd` escape needs three decimal digits\n"
                   "  \"\\12\"\n   ^^\n"},
      {"x = \"abc", "t.ml:1:5: error: this string is not closed: a `\"` is missing\n"
                    "  x = \"abc\n      ^\n"},
      {"(* (* *)", "t.ml:1:1: error: this comment is not closed: a `*)` is missing\n"
                   "  (* (* *)\n  ^^\n"},
      {"x (* \\\" *)\n", "t.ml:1:7: error: this string inside the comment at line 1, column "
                          "3 is not closed: a `\"` is missing (in a comment, every `\"` opens a "
                          "string)\n  x (* \\\" *)\n        ^\n"},
      {"a $ b", "t.ml:1:3: error: illegal character `$`\n  a $ b\n    ^\n"},
      {"a \x01", "t.ml:1:3: error: illegal character (byte 0x01)\n  a \x01\n    ^\n"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(lexer_message(c.source), c.expected) << c.source;
}

} // namespace
} // namespace vesk
