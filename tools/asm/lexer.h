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
// token, so that the parser drops that statement and goes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics.h"

enum class token_kind : uint8_t { word, string, character, colon, comma, open, close, newline, bad, end };

struct token {
  token_kind kind;
  uint32_t line;
  std::string text;  // word: the word; string: the decoded bytes
  uint8_t byte = 0;  // character: its code
};

// The whole source as tokens, ending with a newline then `end`.
std::vector<token> tokenize(std::string_view source, diagnostics &diag);
