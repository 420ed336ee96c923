// Splitting an assembler source into tokens (see lexer.h).
#include "lexer.h"

#include <cstdio>

namespace {

struct lexer {
  std::string_view src;
  size_t pos = 0;
  uint32_t line = 1;
  diagnostics &diag;
  std::vector<token> tokens;

  bool at_end() const { return pos >= src.size(); }
  char peek_at(size_t i) const { return i < src.size() ? src[i] : '\n'; }
  char peek() const { return peek_at(pos); }

  static bool is_delimiter(char c)
  {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ':' || c == ',' ||
           c == '(' || c == ')' || c == '"' || c == '\'';
  }

  void push(token_kind kind, std::string text = {}, uint8_t byte = 0)
  {
    tokens.push_back({kind, line, std::move(text), byte});
  }

  // Skips to the end of the line after a malformed literal.
  void bad(const std::string &message)
  {
    diag.error(line, message);
    while (!at_end() && src[pos] != '\n') pos++;
    push(token_kind::bad);
  }

  static int hex_digit(char c)
  {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // One byte of a literal closed by `quote`, at pos; false on a malformed
  // escape or a literal cut by the end of the line (reported).
  bool literal_byte(char quote, uint8_t &out)
  {
    char c = peek();
    if (c == '\n') {
      bad(quote == '"' ? "unterminated string" : "unterminated character");
      return false;
    }
    pos++;
    if (c != '\\') {
      out = (uint8_t)c;
      return true;
    }
    char e = peek();
    switch (e) {
    case 'n': out = '\n'; break;
    case 't': out = '\t'; break;
    case 'r': out = '\r'; break;
    case '0': out = 0; break;
    case '\\': case '"': case '\'': out = (uint8_t)e; break;
    case 'x': {
      int hi = hex_digit(peek_at(pos + 1)), lo = hex_digit(peek_at(pos + 2));
      if (hi < 0 || lo < 0) {
        bad("\\x takes two hexadecimal digits");
        return false;
      }
      pos += 2;
      out = (uint8_t)(hi * 16 + lo);
      break;
    }
    case '\n':
      bad(quote == '"' ? "unterminated string" : "unterminated character");
      return false;
    default:
      bad("unknown escape \\" + std::string(1, e) + " (known: \\n \\t \\r \\0 \\\\ \\\" \\' \\xHH)");
      return false;
    }
    pos++;
    return true;
  }

  void string_literal()
  {
    pos++;
    std::string text;
    while (peek() != '"') {
      uint8_t b;
      if (!literal_byte('"', b)) return;
      text += (char)b;
    }
    pos++;
    push(token_kind::string, std::move(text));
  }

  void character_literal()
  {
    pos++;
    uint8_t b;
    if (peek() == '\'') {
      bad("empty character literal");
      return;
    }
    if (!literal_byte('\'', b)) return;
    if (peek() != '\'') {
      bad("a character literal holds one character");
      return;
    }
    pos++;
    push(token_kind::character, {}, b);
  }

  void run()
  {
    while (!at_end()) {
      char c = src[pos];
      switch (c) {
      case ' ': case '\t': case '\r': pos++; break;
      case '\n': push(token_kind::newline); line++; pos++; break;
      case ';': while (!at_end() && src[pos] != '\n') pos++; break;
      case ':': push(token_kind::colon); pos++; break;
      case ',': push(token_kind::comma); pos++; break;
      case '(': push(token_kind::open); pos++; break;
      case ')': push(token_kind::close); pos++; break;
      case '"': string_literal(); break;
      case '\'': character_literal(); break;
      default: {
        if ((unsigned char)c < 0x20 || c == 0x7F) {
          char text[48];
          std::snprintf(text, sizeof text, "unexpected character \\x%02X", (unsigned char)c);
          bad(text);
          break;
        }
        size_t start = pos;
        while (!at_end() && !is_delimiter(src[pos]) && (unsigned char)src[pos] >= 0x20 &&
               src[pos] != 0x7F)
          pos++;
        push(token_kind::word, std::string(src.substr(start, pos - start)));
      }
      }
    }
    push(token_kind::newline);
    push(token_kind::end);
  }
};

}  // namespace

std::vector<token> tokenize(std::string_view source, diagnostics &diag)
{
  lexer lx{source, 0, 1, diag, {}};
  lx.run();
  return std::move(lx.tokens);
}
