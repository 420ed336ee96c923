// Splitting an assembler source into tokens (see lexer.h).
#include "lexer.h"

#include <cstdio>

namespace {

// Every character listed here has its own case in next_line, so the word scanner never starts on
// one and takes at least one character. A quote ends a word too: `ab"c"` is a word, then a string.
bool is_delimiter(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ':' || c == ',' ||
         c == '(' || c == ')' || c == '"' || c == '\'';
}

int hex_digit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

lexer::lexer(std::string_view source, diagnostics &d) : src(source), diag(d)
{
  if (src.substr(0, byte_order_mark.size()) == byte_order_mark) {
    diag.error(1, "the file starts with a UTF-8 byte-order mark (bytes EF BB BF); save it "
                  "without one");
    pos = byte_order_mark.size();
  }
}

// Stamps the token with the current line, so next_line has to push a newline token before it
// counts the line.
void lexer::push(token_kind kind, std::string text, uint8_t byte)
{
  out_->push_back({kind, line, std::move(text), byte});
}

// Skips to the end of the line after a malformed literal.
void lexer::bad(const std::string &message)
{
  // The skip stops in front of the line break, which leaves next_line to push the newline token
  // and count the line as usual.
  diag.error(line, message);
  while (!at_end() && src[pos] != '\n') pos++;
  push(token_kind::bad);
}

// One byte of a literal closed by `quote`, at pos; false on a malformed
// escape or a literal cut by the end of the line (reported).
bool lexer::literal_byte(char quote, uint8_t &out)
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
    // pos is on the `x`, and both digits are read ahead without moving. For `\x41`, hi is 4 and lo
    // is 1, giving 65; pos then moves to the last digit and the shared pos++ below steps past it.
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

void lexer::string_literal()
{
  pos++;
  std::string text;
  // This ends even in a source cut short: past the end peek() gives a line break, which
  // literal_byte reports as unterminated.
  while (peek() != '"') {
    uint8_t b;
    if (!literal_byte('"', b)) return;
    text += (char)b;
  }
  pos++;
  push(token_kind::string, std::move(text));
}

void lexer::character_literal()
{
  pos++;
  uint8_t b;
  if (peek() == '\'') {
    bad("empty character literal");
    return;
  }
  // On failure the `bad` token is already in the queue, so no character token may follow it.
  if (!literal_byte('\'', b)) return;
  if (peek() != '\'') {
    bad("a character literal holds one character");
    return;
  }
  pos++;
  push(token_kind::character, {}, b);
}

bool lexer::next_line(std::deque<token> &out)
{
  if (ended) return false;
  out_ = &out;
  while (!at_end()) {
    char c = src[pos];
    switch (c) {
    case ' ': case '\t': case '\r': pos++; break;
    case '\n':
      push(token_kind::newline);
      line++;
      pos++;
      return true;
    case ';': while (!at_end() && src[pos] != '\n') pos++; break;
    case ':': push(token_kind::colon); pos++; break;
    case ',': push(token_kind::comma); pos++; break;
    case '(': push(token_kind::open); pos++; break;
    case ')': push(token_kind::close); pos++; break;
    case '"': string_literal(); break;
    case '\'': character_literal(); break;
    default: {
      // The cast keeps bytes from 0x80 up, negative in a signed char, from counting as control
      // characters; they become part of words.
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
  // A last line without a line break still gets its newline token, so each statement ends the same
  // way.
  push(token_kind::newline);
  push(token_kind::end);
  ended = true;
  return true;
}
