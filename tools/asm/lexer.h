// The tokens of an assembler source, with the line each starts on.
//
//   word       a run of characters other than white space and ; : , ( ) " '
//              (opcode and primitive names, labels, directives, numbers)
//   string     "..." with its escapes decoded
//   character  '.' or an escape, standing for the integer code of one byte
//   : , ( )    punctuation
//   newline    the end of a line; ';' starts a comment that runs to it
//
// Escapes: \n \t \r \0 \\ \" \' and \xHH. A string or character literal
// ends on its line. A malformed literal is reported and becomes a `bad`
// token, so that the parser drops that statement and goes on. A UTF-8
// byte-order mark at the start of the file is reported and passed over.
//
// The source is read a line at a time as the parser asks for tokens, so that
// the tokens held follow the longest statement, not the size of the file.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "diagnostics.h"

enum class token_kind : uint8_t { word, string, character, colon, comma, open, close, newline, bad, end };

struct token {
  token_kind kind;
  uint32_t line;
  std::string text;  // word: the word; string: the decoded bytes
  uint8_t byte = 0;  // character: its code
};

struct lexer {
  std::string_view src;
  diagnostics &diag;
  size_t pos = 0;
  uint32_t line = 1;
  bool ended = false;  // `end` was given

  lexer(std::string_view source, diagnostics &d);
  // Appends the tokens of the next line, its newline last, to `out`; after
  // the last line a newline then `end`. Returns false once `end` was given.
  bool next_line(std::deque<token> &out);

private:
  std::deque<token> *out_ = nullptr;
  void push(token_kind kind, std::string text = {}, uint8_t byte = 0);
  void bad(const std::string &message);
  bool literal_byte(char quote, uint8_t &out);
  void string_literal();
  void character_literal();
  char peek_at(size_t i) const { return i < src.size() ? src[i] : '\n'; }
  char peek() const { return peek_at(pos); }
  bool at_end() const { return pos >= src.size(); }
};
