// The parser: tokens to the syntax tree of syntax.h, by recursive descent,
// with expressions read by precedence climbing over one table of levels.
//
// The tree it builds is scope-free (see syntax.h): operators are names
// applied to their operands, list literals are nests of `::`, a bare name in
// a pattern is a variable. Every node carries the byte range of its text.
// A syntax error is reported through `error` (file, line, column, the line
// quoted with a caret, and what was expected) and throws CompileError. Trees
// deeper than `max_nesting` (compiler_limits.h) are refused as "too deeply nested",
// so neither the parser nor a later pass can exhaust the stack.
#ifndef VESK_COMPILER_PARSER_H
#define VESK_COMPILER_PARSER_H

#include <cstdint>
#include <string>

#include "source.h"
#include "syntax.h"

namespace vesk {

// A whole implementation (.ml) or interface (.mli): its phrases in order.
// `module` is the file's base name. The nodes live in `arena`.
Unit *parse_implementation(Arena &arena, const SourceFile &file, const std::string &module);
Unit *parse_interface(Arena &arena, const SourceFile &file, const std::string &module);

// One phrase of an implementation read from `offset`, for the interactive
// toplevel: returns it and moves `offset` past the `;;` that ends it (or past
// its last token when the input ends first), or returns null when nothing but
// blanks and comments is left. On a syntax error it throws and leaves
// `offset` as it was.
Phrase *parse_phrase(Arena &arena, const SourceFile &file, uint32_t &offset);

} // namespace vesk

#endif
