// Parsing the statements of an assembler source (see parser.h).
#include "parser.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <deque>
#include <limits>
#include <span>

#include "instruction_set.h"

namespace {

// What a word or character token says as an integer.
struct number_reading {
  // The value counts only with `ok`. The other two carry a 0 that callers must not take for a
  // number read.
  enum { not_a_number, too_large, ok } status;
  int64_t value;
};

// [+-]digits or [+-]0xhex; a character literal is the code of its byte.
number_reading read_number(const token &t)
{
  if (t.kind == token_kind::character) return {number_reading::ok, t.byte};
  if (t.kind != token_kind::word) return {number_reading::not_a_number, 0};
  std::string_view s = t.text;
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // A bare `0x` fails the length test and is read as decimal, where the scan stops at the `x` and
  // the word is no number. `-0x10` gives -16.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  // The empty test catches a lone sign, for which the end comparison alone would succeed. On
  // overflow from_chars still consumes all the digits, so an overlong number passes here and is
  // called too large below, while `12ab` stops at the `a` and is no number.
  if (s.empty() || end != s.data() + s.size()) return {number_reading::not_a_number, 0};
  // Holding the magnitude to the largest int64_t also keeps the negation below from overflowing.
  if (ec == std::errc::result_out_of_range ||
      magnitude > (uint64_t)std::numeric_limits<int64_t>::max())
    return {number_reading::too_large, 0};
  return {number_reading::ok, negative ? -(int64_t)magnitude : (int64_t)magnitude};
}

// " (opcodes are upper case: HALT)" when the word in upper case names an
// opcode, else "".
std::string upper_case_hint(const std::string &word)
{
  std::string upper = word;
  for (char &c : upper)
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
  // CONST_INT and PRIM are compared by name because instruction_statement handles those two
  // itself, before it asks find_opcode. A word without lower-case letters equals its upper-case
  // form and gets no hint.
  if (upper == word || !(upper == "CONST_INT" || upper == "PRIM" || find_opcode(upper))) return "";
  return " (opcodes are upper case: " + upper + ")";
}

// A dot is allowed after the first character only, so `loop.1` is a name while `.loop` and `1loop`
// are not. As no identifier starts with a digit or a sign, primitive_operand can use this test to
// tell a name from a number.
bool is_identifier(std::string_view s)
{
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (s.empty() || !letter(s[0])) return false;
  return std::all_of(s.begin(), s.end(),
                     [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '.'; });
}

std::string describe(const token &t)
{
  switch (t.kind) {
  case token_kind::word: return diagnostics::quoted(t.text);
  case token_kind::string: return "a string";
  case token_kind::character: return "a character";
  case token_kind::colon: return "':'";
  case token_kind::comma: return "','";
  case token_kind::open: return "'('";
  case token_kind::close: return "')'";
  case token_kind::newline: return "the end of the line";
  case token_kind::bad: return "a malformed literal";
  case token_kind::end: return "the end of the file";
  }
  return "?";
}

// How the operands of each kind are written, for the operand-count message.
const char *operand_summary(operand_kind kind)
{
  switch (kind) {
  case Opnd_NONE: return "no operand";
  case Opnd_U8: return "1 operand (a byte)";
  case Opnd_S16: return "1 operand (a signed 16-bit word)";
  case Opnd_U16: return "1 operand (a global slot)";
  case Opnd_PRIM: return "1 operand (a primitive)";
  case Opnd_OFS: return "1 operand (a label)";
  case Opnd_OFS_OFS: return "2 operands (two labels)";
  case Opnd_U8_OFS: return "2 operands (a tag and a label)";
  case Opnd_U8_PRIM: return "2 operands (an argument count and a primitive)";
  case Opnd_U32: return "1 or 2 operands (a block header, or a size and a tag)";
  case Opnd_TABLE: return "0 to 255 operands (labels)";
  }
  return "?";
}

constexpr int64_t Byte_max = 255, U16_max = 65535, S16_min = -32768, S16_max = 32767;
// CONST_INT n is CONST_U8 or CONST_S16 of the word 2n+1: the integers whose
// word a signed 16-bit operand holds.
constexpr int64_t Const_int_min = -16384, Const_int_max = 16383;
// At the lower end -16384 gives the word -32767, which fits, and -16385 would give -32769, which
// does not.
static_assert(2 * Const_int_min + 1 >= S16_min && 2 * (Const_int_min - 1) + 1 < S16_min);
// At the upper end 16383 gives 32767, the largest signed 16-bit value, and 16384 would give 32769.
static_assert(2 * Const_int_max + 1 <= S16_max && 2 * (Const_int_max + 1) + 1 > S16_max);
constexpr unsigned Table_entries_max = 255;

// A declaration waiting for finish_table, which needs them all before it can sort them and settle
// the table size. `node` is what the constant pool returned for the value.
struct global_declaration {
  uint32_t slot, node, line;
};

// The state of one parse. Statement methods read from pos onwards and return false once a fault
// has been reported, by themselves or by the lexer; line() then drops the rest of the source line.
// On true, pos is at the first token the statement did not use, which end_of_statement checks.
struct parser {
  lexer lex;
  diagnostics &diag;
  // The tokens read so far of the current statement and beyond; the ones
  // before pos are dropped at the start of each line. A deque, so that a
  // token held by reference stays put while more lines are read.
  std::deque<token> toks{};
  size_t pos = 0;
  program prog{};
  std::vector<global_declaration> globals{};
  std::unordered_map<uint32_t, uint32_t> global_lines{};  // declared slot -> its line
  uint32_t globals_line = 0;  // the line of .globals, 0 when there is none

  // Asks the lexer for further lines until the wanted token is there. Once the lexer has ended,
  // any position beyond the queue gives its last token, `end`, so callers can look ahead without a
  // bounds check.
  const token &peek(size_t ahead = 0)
  {
    while (pos + ahead >= toks.size() && lex.next_line(toks)) {
    }
    return toks[std::min(pos + ahead, toks.size() - 1)];
  }
  // The reference outlives the step forward, since tokens are erased only when line() starts on
  // the next statement.
  const token &next()
  {
    const token &t = peek();
    pos++;
    return t;
  }

  void error(const token &at, const std::string &message) { diag.error(at.line, message); }

  // Steps over a newline but never over `end`, which run() must still find at pos to stop.
  void skip_line()
  {
    while (peek().kind != token_kind::newline && peek().kind != token_kind::end) pos++;
    if (peek().kind == token_kind::newline) pos++;
  }

  // Called only inside a block constant, which is how a block may spread over several lines while
  // other statements end with theirs.
  void skip_newlines()
  {
    while (peek().kind == token_kind::newline) pos++;
  }

  // The integer of a token in [min, max]; reports and fails otherwise.
  // `range` says what the operand may be, for the message.
  bool number(const token &t, int64_t min, int64_t max, const std::string &range, int64_t &out)
  {
    number_reading r = read_number(t);
    if (r.status == number_reading::not_a_number) {
      // A `bad` token was reported by the lexer when it was made, so it fails here without a
      // second message.
      if (t.kind != token_kind::bad) error(t, "expected a number, got " + describe(t));
      return false;
    }
    // The status has to be tested as well as the range: a number that is too large carries the
    // value 0, which many ranges would accept.
    if (r.status == number_reading::too_large || r.value < min || r.value > max) {
      error(t, "constant out of range: " + describe(t) + " (" + range + ")");
      return false;
    }
    out = r.value;
    return true;
  }

  // Only the form of the name is checked. The label may be defined further down, so whether it
  // exists cannot be known yet.
  bool label_operand(const token &t, instruction &ins)
  {
    if (t.kind != token_kind::word || !is_identifier(t.text)) {
      if (t.kind != token_kind::bad) error(t, "expected a label, got " + describe(t));
      return false;
    }
    ins.labels.push_back(t.text);
    return true;
  }

  // A primitive by name, or by number (a stand-alone run-time may number
  // more primitives than ours, so any 16-bit number is accepted).
  bool primitive_operand(const token &t, uint32_t &out)
  {
    // An identifier must be a known primitive name; anything else goes through number(), which
    // also reports tokens that are neither.
    if (t.kind == token_kind::word && is_identifier(t.text)) {
      auto p = find_primitive(t.text);
      if (!p) {
        error(t, "unknown primitive " + diagnostics::quoted(t.text));
        return false;
      }
      out = *p;
      return true;
    }
    int64_t n;
    if (!number(t, 0, U16_max, "a primitive number is 0 to 65535", n)) return false;
    out = (uint32_t)n;
    return true;
  }

  void define_label(const token &name)
  {
    if (!is_identifier(name.text)) {
      error(name, "bad label name " + diagnostics::quoted(name.text));
      return;
    }
    // The label is tied to the index of the next instruction to be added, not to a byte offset.
    // With three instructions stored it gets 3, and a label after the last instruction gets the
    // instruction count. On a duplicate, try_emplace leaves the first definition in place, and its
    // line goes into the message.
    auto [it, fresh] =
        prog.labels.try_emplace(name.text, label_definition{name.line, (uint32_t)prog.code.size()});
    if (!fresh)
      error(name, "duplicate label " + diagnostics::quoted(name.text) + " (first defined on line " +
                      std::to_string(it->second.line) + ")");
  }

  // Callers test this before they touch `ops`, so that `ops[0]` and `ops[1]` are read only when
  // they exist.
  bool operand_count(const token &name, std::span<const token *const> ops, size_t expected,
                     const char *summary)
  {
    if (ops.size() == expected) return true;
    error(name, "wrong operand count: " + name.text + " takes " + summary + ", " +
                    std::to_string(ops.size()) + " given");
    return false;
  }

  // The operands of a real instruction, by operand kind.
  bool operands(int opcode, const token &name, std::span<const token *const> ops, instruction &ins)
  {
    // The operand kind decides the checks and also where each value goes in `ins`: numbers in
    // `numbers`, label names in `labels`. On failure `ins` may be half filled, which does no harm
    // because instruction_statement then drops it.
    operand_kind kind = opcode_table[opcode].operands;
    const char *summary = operand_summary(kind);
    std::string takes = name.text + " takes ";
    int64_t n = 0, m = 0;
    switch (kind) {
    case Opnd_NONE: return operand_count(name, ops, 0, summary);
    case Opnd_U8: {
      if (!operand_count(name, ops, 1, summary)) return false;
      // For FLOAT_OP the byte picks one of Float_op_count operations, so its limit is tighter than
      // that of other byte operands.
      int64_t max = opcode == FLOAT_OP ? Float_op_count - 1 : Byte_max;
      if (!number(*ops[0], 0, max, takes + "0 to " + std::to_string(max), n)) return false;
      ins.numbers[0] = (uint32_t)n;
      return true;
    }
    case Opnd_S16:
      if (!operand_count(name, ops, 1, summary) ||
          !number(*ops[0], S16_min, S16_max, takes + "-32768 to 32767", n))
        return false;
      // Stored as its 16-bit pattern: -1 becomes 65535 and -32768 becomes 32768.
      ins.numbers[0] = (uint16_t)n;
      return true;
    case Opnd_U16:
      if (!operand_count(name, ops, 1, summary) ||
          !number(*ops[0], 0, U16_max, takes + "0 to 65535", n))
        return false;
      // The start-up's slots hold what the library reads (the command line,
      // the limits); the program's own globals start after them.
      if (opcode == GLOBAL_SET && n < First_user_global) {
        error(*ops[0], "GLOBAL_SET " + std::to_string(n) +
                           " writes a slot that the run-time's start-up fills (0 to 18); "
                           "the program's globals start at 19");
        return false;
      }
      ins.numbers[0] = (uint32_t)n;
      return true;
    case Opnd_PRIM:
      return operand_count(name, ops, 1, summary) && primitive_operand(*ops[0], ins.numbers[0]);
    case Opnd_OFS: return operand_count(name, ops, 1, summary) && label_operand(*ops[0], ins);
    case Opnd_OFS_OFS:
      return operand_count(name, ops, 2, summary) && label_operand(*ops[0], ins) &&
             label_operand(*ops[1], ins);
    case Opnd_U8_OFS:
      if (!operand_count(name, ops, 2, summary) ||
          !number(*ops[0], 0, Byte_max, takes + "a tag 0 to 255", n))
        return false;
      ins.numbers[0] = (uint32_t)n;
      return label_operand(*ops[1], ins);
    case Opnd_U8_PRIM:
      if (!operand_count(name, ops, 2, summary) ||
          !number(*ops[0], 0, Byte_max, takes + "an argument count 0 to 255", n))
        return false;
      ins.numbers[0] = (uint32_t)n;
      // The primitive goes in the second number here but in the first for Opnd_PRIM. grows_table
      // reads them from these places, so the two must change together.
      return primitive_operand(*ops[1], ins.numbers[1]);
    case Opnd_U32:
      // One operand is taken as the header itself, two as a size and a tag; the count alone tells
      // the forms apart.
      if (ops.size() == 1) {
        // The raw header; its size bits must not be 0 (a block has a field).
        if (!number(*ops[0], 0, 0xFFFFFFFF, takes + "a header 0 to 0xFFFFFFFF", n)) return false;
        // The size is in the bits from 10 up, so any header below 1024 has size 0.
        if ((uint32_t)n >> 10 == 0) {
          error(name, "the header " + describe(*ops[0]) +
                          " has size 0; write MAKE_BLOCK SIZE TAG, with a size of at least 1");
          return false;
        }
        ins.numbers[0] = (uint32_t)n;
        return true;
      }
      if (!operand_count(name, ops, 2, summary) ||
          !number(*ops[0], 1, Constant_block_size_max, takes + "a size 1 to 4194303", n) ||
          !number(*ops[1], 0, Byte_max, takes + "a tag 0 to 255", m))
        return false;
      // Size 2 with tag 5 gives 2 * 1024 + 5 = 2053. The largest size, 4194303, fills exactly the
      // 22 bits above the low ten, so the shift loses nothing.
      ins.numbers[0] = (uint32_t)n << 10 | (uint32_t)m;
      return true;
    case Opnd_TABLE:
      // Zero labels are accepted. The cap is tested before any label is read, so an overlong table
      // gives one message about its count.
      if (ops.size() > Table_entries_max) {
        error(name, "wrong operand count: JUMP_TABLE takes " + std::string(summary) + ", " +
                        std::to_string(ops.size()) + " given");
        return false;
      }
      for (const token *t : ops)
        if (!label_operand(*t, ins)) return false;
      return true;
    }
    return false;
  }

  // CONST_INT n: the word 2n+1 in the shorter of CONST_U8 and CONST_S16.
  bool const_int(const token &name, std::span<const token *const> ops, instruction &ins)
  {
    int64_t n;
    if (!operand_count(name, ops, 1, "1 operand (an integer)") ||
        !number(*ops[0], Const_int_min, Const_int_max,
                "CONST_INT takes -16384 to 16383, the integers that CONST_S16 can hold", n))
      return false;
    int64_t word = 2 * n + 1;
    // n = 127 gives the word 255 and the unsigned byte form; n = 128 gives 257 and needs the
    // 16-bit one. A negative n always takes CONST_S16: -1 gives the word -1, stored as 65535.
    ins.opcode = word >= 0 && word <= Byte_max ? CONST_U8 : CONST_S16;
    ins.numbers[0] = (uint16_t)word;
    return true;
  }

  // PRIM name: the call instruction that the primitive's arity asks for.
  bool prim(const token &name, std::span<const token *const> ops, instruction &ins)
  {
    uint32_t p;
    if (!operand_count(name, ops, 1, "1 operand (a primitive)") || !primitive_operand(*ops[0], p))
      return false;
    // primitive_operand lets through any number up to 65535, so this test must come before
    // primitive_table is indexed.
    if (p >= primitive_count) {
      error(*ops[0], "PRIM needs a primitive of the table (0 to " +
                         std::to_string(primitive_count - 1) +
                         ") to know its arity; write PRIM_CALL_1 .. PRIM_CALL_N");
      return false;
    }
    int arity = primitive_table[p].arity;
    // Any_arity is a marker and not a count, so it has to be sorted out before the arity is used
    // to choose an opcode.
    if (arity == Any_arity) {
      error(*ops[0], std::string(primitive_table[p].name) +
                         " takes any number of arguments; write PRIM_CALL_1 .. PRIM_CALL_N");
      return false;
    }
    if (arity <= Prim_call_direct_max) {
      // The direct call opcodes are taken to follow one another by arity: arity 1 gives
      // Prim_call_first itself, arity 2 the opcode after it. Reordering them in the instruction
      // set would break this sum.
      ins.opcode = (uint8_t)(Prim_call_first + arity - 1);
      ins.numbers[0] = p;
    } else {
      ins.opcode = PRIM_CALL_N;
      ins.numbers[0] = (uint32_t)arity;
      ins.numbers[1] = p;
    }
    return true;
  }

  bool instruction_statement()
  {
    const token &name = next();
    // Pointers into the token queue. They stay good while the loop reads on, because the deque
    // only grows at its back until the next statement.
    std::vector<const token *> ops;
    for (; peek().kind != token_kind::newline && peek().kind != token_kind::end; pos++) {
      const token &t = peek();
      // The literal was reported by the lexer, and an operand list with a hole in it would only
      // bring on a misleading count error.
      if (t.kind == token_kind::bad) return false;
      if (t.kind != token_kind::word && t.kind != token_kind::character) {
        error(t, "unexpected " + describe(t) + " among the operands of " +
                     diagnostics::quoted(name.text) + " (operands are separated by spaces)");
        return false;
      }
      ops.push_back(&t);
    }
    instruction ins{0, name.line};
    bool ok;
    // The two shorthand names come first. They set the opcode of a real instruction themselves, so
    // everything that later walks `prog.code` can look up its opcode in opcode_table.
    if (name.text == "CONST_INT") {
      ok = const_int(name, ops, ins);
    } else if (name.text == "PRIM") {
      ok = prim(name, ops, ins);
    } else if (auto op = find_opcode(name.text)) {
      ins.opcode = (uint8_t)*op;
      ok = operands(*op, name, ops, ins);
    } else {
      // A word token has at least one character, so looking at its first one is fine.
      error(name, (name.text[0] == '.' ? "unknown directive " : "unknown opcode ") +
                      diagnostics::quoted(name.text) + upper_case_hint(name.text));
      ok = false;
    }
    // Only a complete instruction is stored. After a failed one, a label in front of it names the
    // next instruction that succeeds.
    if (ok) prog.code.push_back(std::move(ins));
    return ok;
  }

  // What constant_head found: a whole constant (a leaf), or the head
  // "block TAG (" of a block whose fields follow.
  struct constant_start {
    bool opens_block;
    uint32_t node;  // a leaf
    uint8_t tag;    // a block
  };

  // One constant, blocks nested to any depth: an explicit stack of the
  // blocks still open, each with the place of its first field in `fields`.
  bool constant(uint32_t &out)
  {
    struct open_block {
      uint8_t tag;
      uint32_t line;
      size_t first;
    };
    std::vector<open_block> open;
    // One array shared by all open blocks: the fields of the innermost one are those from its
    // `first` to the end. For `block 3 (1, block 4 (2))` the inner block opens with `first` = 1,
    // after the field 1.
    std::vector<uint32_t> fields;
    for (;;) {
      const token &head = peek();
      constant_start start;
      if (!constant_head(start)) return false;
      if (start.opens_block) {
        open.push_back({start.tag, head.line, fields.size()});
        skip_newlines();
        // Tested here because constant_head, asked for a first field, would only say that it
        // expected a constant and not point to `atom`.
        if (peek().kind == token_kind::close) {
          error(peek(), "a block has at least one field; write atom " + std::to_string(start.tag));
          return false;
        }
        continue;
      }
      // A value is complete: close the blocks it ends, then go on.
      uint32_t node = start.node;
      // Each pass handles one finished value. A comma leaves this loop to read the next field; a
      // closing parenthesis turns the block into the value of the next pass, so `))` closes two
      // blocks in two passes.
      for (;;) {
        // With no block open the constant is complete. Returning before newlines are skipped
        // leaves the end of the line for end_of_statement to check.
        if (open.empty()) {
          out = node;
          return true;
        }
        fields.push_back(node);
        skip_newlines();
        const token &t = peek();
        if (t.kind == token_kind::comma) {
          pos++;
          skip_newlines();
          break;
        }
        if (t.kind != token_kind::close) {
          if (t.kind != token_kind::bad)
            error(t, "expected ',' or ')' in the block opened on line " +
                         std::to_string(open.back().line) + ", got " + describe(t));
          return false;
        }
        pos++;
        open_block b = open.back();
        open.pop_back();
        if (fields.size() - b.first > Constant_block_size_max) {
          error(t, "a block holds at most 4194303 fields");
          return false;
        }
        // The closed block takes its own fields, and the cut below removes them before the block
        // is added as a field of its parent. In `block 3 (1, block 4 (2))` the first `)` takes the
        // value 2 and shrinks `fields` to one entry; the inner block then becomes the second, and
        // the last `)` takes both.
        node = prog.table.pool.add_block(b.tag, std::span<const uint32_t>(fields).subspan(b.first));
        fields.resize(b.first);
      }
    }
  }

  // Reads only the start of a constant and never calls itself, which leaves the nesting to the
  // stack in constant(). For a block it consumes everything up to and including the `(`.
  bool constant_head(constant_start &out)
  {
    const token &t = peek();
    constant_pool &pool = prog.table.pool;
    out.opens_block = false;
    if (t.kind == token_kind::string) {
      if (t.text.size() > Constant_string_max) {
        error(t, "a string holds at most 16777211 bytes");
        return false;
      }
      pos++;
      out.node = pool.add_string(t.text);
      return true;
    }
    if (t.kind != token_kind::word && t.kind != token_kind::character) {
      if (t.kind != token_kind::bad) error(t, "expected a constant, got " + describe(t));
      return false;
    }
    pos++;
    int64_t n;
    if (t.kind == token_kind::word && t.text == "atom") {
      if (!number(peek(), 0, Byte_max, "an atom tag is 0 to 255", n)) return false;
      pos++;
      out.node = pool.add_atom((uint8_t)n);
      return true;
    }
    if (t.kind == token_kind::word && t.text == "block") {
      if (!number(peek(), 0, Constant_block_tag_max, "a block tag is 0 to 250", n)) return false;
      pos++;
      if (peek().kind != token_kind::open) {
        error(peek(), "expected '(' after block " + std::to_string(n) + ", got " + describe(peek()));
        return false;
      }
      pos++;
      out.opens_block = true;
      out.tag = (uint8_t)n;
      return true;
    }
    if (t.kind == token_kind::word && t.text == "float") return float_bits(out.node);
    // Decimal floats are tried before integers; a word that is not one comes back false without a
    // report, and goes on to the integer reading.
    if (float_literal(t, out.node)) return true;
    // Separates a word that is no number at all from one that is too large, which number() below
    // reports with the allowed range.
    if (read_number(t).status == number_reading::not_a_number) {
      error(t, "expected a constant, got " + describe(t));
      return false;
    }
    if (!number(t, Constant_int_min, Constant_int_max, "an integer is -1073741824 to 1073741823",
                n))
      return false;
    out.node = pool.add_integer((int32_t)n);
    return true;
  }

  // float 0xBITS: a double given by its 64 bits.
  bool float_bits(uint32_t &node)
  {
    const token &t = peek();
    std::string_view s = t.text;
    uint64_t bits = 0;
    if (t.kind != token_kind::word || s.size() < 3 || (s.substr(0, 2) != "0x" && s.substr(0, 2) != "0X") ||
        std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16).ptr != s.data() + s.size()) {
      error(t, "float takes the 64 bits of a double in hexadecimal (float 0x7FF8000000000001)");
      return false;
    }
    pos++;
    node = prog.table.pool.add_float(bits);
    return true;
  }

  // A decimal float (with a point or an exponent), inf, -inf, nan or -nan.
  bool float_literal(const token &t, uint32_t &node)
  {
    if (t.kind != token_kind::word) return false;
    std::string_view s = t.text;
    constant_pool &pool = prog.table.pool;
    if (s == "nan" || s == "+nan") {
      node = pool.add_float(Default_nan_bits);
      return true;
    }
    if (s == "-nan") {
      node = pool.add_float(Negative_nan_bits);
      return true;
    }
    double inf = std::numeric_limits<double>::infinity();
    if (s == "inf" || s == "+inf" || s == "-inf") {
      node = pool.add_float(std::bit_cast<uint64_t>(s[0] == '-' ? -inf : inf));
      return true;
    }
    // Hexadecimal integers may hold an e; from_chars reads no hexadecimal.
    if (s.find_first_of(".eE") == std::string_view::npos) return false;
    // from_chars accepts a leading minus but no plus, so the plus is dropped first.
    std::string_view digits = !s.empty() && s[0] == '+' ? s.substr(1) : s;
    double d;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), d);
    // `0x1e` gets this far because of its `e`, but the scan stops at the `x`; false sends it on to
    // be read as an integer.
    if (end != digits.data() + digits.size()) return false;
    if (ec == std::errc::result_out_of_range) {
      error(t, "constant out of range: " + describe(t) + " (beyond the range of a double)");
      // The error is reported, and a zero stands in for the value so that the rest of the
      // statement is still parsed and checked.
      node = pool.add_float(0);
      return true;
    }
    node = pool.add_float(std::bit_cast<uint64_t>(d));
    return true;
  }

  bool global_declaration_statement()
  {
    const token &directive = next();
    int64_t slot;
    if (!number(peek(), First_user_global, Constant_block_size_max - 1,
                "a global slot is 19 to 4194302: the run-time's start-up fills slots 0 to 18, "
                "whatever they were declared to hold",
                slot))
      return false;
    const token &slot_token = next();
    uint32_t node;
    // The constant is read before the slot is checked for a duplicate, so that pos is past the
    // whole statement in either case.
    if (!constant(node)) return false;
    auto [it, fresh] = global_lines.try_emplace((uint32_t)slot, directive.line);
    if (!fresh) {
      error(slot_token, "global slot " + std::to_string(slot) + " declared twice (first on line " +
                            std::to_string(it->second) + ")");
      // The statement is well formed, so true lets end_of_statement check what follows it. The
      // first declaration is kept and this one never reaches `globals`.
      return true;
    }
    globals.push_back({(uint32_t)slot, node, directive.line});
    return true;
  }

  // The count may come before or after the declarations it limits; they are compared with it only
  // in finish_table, once everything is read.
  bool globals_statement()
  {
    const token &directive = next();
    if (globals_line != 0) {
      error(directive, "duplicate .globals (first on line " + std::to_string(globals_line) + ")");
      return false;
    }
    int64_t count;
    if (!number(peek(), First_user_global, Constant_block_size_max,
                "the global table has 19 to 4194303 slots: the run-time's start-up fills "
                "slots 1 to 18",
                count))
      return false;
    pos++;
    // Set only after the count was accepted, so a faulty .globals does not make a later one a
    // duplicate. Lines count from 1, which leaves 0 free to mean none.
    globals_line = directive.line;
    prog.table.size = (uint32_t)count;
    return true;
  }

  // The statement ends with its line.
  void end_of_statement()
  {
    const token &t = peek();
    if (t.kind == token_kind::newline || t.kind == token_kind::end) {
      skip_line();
      return;
    }
    // `.global 19 5 6` ends up here with the 6, since the declaration stops after its one
    // constant.
    if (t.kind != token_kind::bad) error(t, "unexpected " + describe(t) + " after the statement");
    skip_line();
  }

  void line()
  {
    // The one place where tokens are dropped. No reference or pointer to a token may be kept from
    // one call to the next.
    toks.erase(toks.begin(), toks.begin() + (std::ptrdiff_t)pos);
    pos = 0;
    // The colon alone makes a word a label, so an opcode name can serve as one. Several labels may
    // stand in a row, with or without an instruction behind them on the line.
    while (peek().kind == token_kind::word && peek(1).kind == token_kind::colon) {
      define_label(peek());
      pos += 2;
    }
    const token &t = peek();
    if (t.kind == token_kind::newline) {
      pos++;
      return;
    }
    if (t.kind != token_kind::word) {
      if (t.kind != token_kind::bad) error(t, "expected an instruction, got " + describe(t));
      skip_line();
      return;
    }
    bool ok = t.text == ".global"    ? global_declaration_statement()
              : t.text == ".globals" ? globals_statement()
                                     : instruction_statement();
    if (ok)
      end_of_statement();
    else
      skip_line();
  }

  // Whether the program grows the global table at run time (realloc_global),
  // so that its instructions may name slots beyond the size it starts with.
  bool grows_table() const
  {
    auto grow = find_primitive("realloc_global");
    // One call anywhere is enough, whatever its place in the code, because the order of execution
    // is not known here. Calls written with PRIM are found too, as they were stored as real call
    // instructions.
    for (const instruction &ins : prog.code) {
      operand_kind kind = opcode_table[ins.opcode].operands;
      if ((kind == Opnd_PRIM && ins.numbers[0] == *grow) ||
          (kind == Opnd_U8_PRIM && ins.numbers[1] == *grow))
        return true;
    }
    return false;
  }

  // The size of the table and its declarations in slot order. Without
  // .globals the table holds every slot that a declaration or an instruction
  // names; with it, a slot beyond is an error (an instruction's too, unless
  // the program grows the table), since the run-time would read or write
  // past the table.
  void finish_table()
  {
    global_table &table = prog.table;
    // Duplicates never entered `globals`, so no two slots compare equal and the order is fully
    // determined.
    std::sort(globals.begin(), globals.end(),
              [](const global_declaration &a, const global_declaration &b) { return a.slot < b.slot; });
    std::string set_by = " slots set by .globals on line " + std::to_string(globals_line);
    for (const global_declaration &g : globals) {
      if (globals_line == 0) {
        // The size is one more than the highest slot: declarations of 19 and 25 need 26 slots, and
        // an instruction naming slot 30 raises that to 31 in the loop below.
        table.size = std::max(table.size, g.slot + 1);
      } else if (g.slot >= table.size) {
        diag.error(g.line, "global slot " + std::to_string(g.slot) + " lies outside the table of " +
                               std::to_string(table.size) + set_by);
      }
      table.slots.push_back({g.slot, g.node});
    }
    // This exempts instructions only. Declared slots are checked above regardless, because they
    // belong to the table as it is before the program runs.
    bool grows = globals_line != 0 && grows_table();
    for (const instruction &ins : prog.code) {
      // Slots named by instructions are exactly the Opnd_U16 operands, held in the first number.
      if (opcode_table[ins.opcode].operands != Opnd_U16) continue;
      uint32_t slot = ins.numbers[0];
      if (globals_line == 0)
        table.size = std::max(table.size, slot + 1);
      else if (slot >= table.size && !grows)
        diag.error(ins.line, std::string(opcode_table[ins.opcode].name) + " " +
                                 std::to_string(slot) + " names a slot outside the table of " +
                                 std::to_string(table.size) + set_by +
                                 " (realloc_global grows it at run time)");
    }
  }

  // After too many errors the rest is not read, and the checks of the whole
  // program would only report what the unread part defines.
  void run()
  {
    while (peek().kind != token_kind::end && !diag.too_many()) line();
    // Runs after the last line because both the size and the limit depend on statements that may
    // stand anywhere in the source.
    if (!diag.too_many()) finish_table();
  }
};

}  // namespace

// A program is returned even when errors were reported, holding the statements that parsed; the
// caller has to consult `diag` before using it.
program parse_program(std::string_view source, diagnostics &diag)
{
  parser p{lexer(source, diag), diag};
  p.run();
  // A member of a local object is not moved implicitly on return, so without std::move the whole
  // program would be copied.
  return std::move(p.prog);
}
