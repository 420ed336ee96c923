// The constant pool and the source text of constants (see constant.h).
#include "constant.h"

#include <bit>
#include <charconv>
#include <cstdio>

uint32_t constant_pool::add_integer(int32_t n)
{
  nodes.push_back({.kind = constant_kind::integer, .integer = n});
  return (uint32_t)nodes.size() - 1;
}

uint32_t constant_pool::add_float(uint64_t bits)
{
  nodes.push_back({.kind = constant_kind::floating, .float_bits = bits});
  return (uint32_t)nodes.size() - 1;
}

uint32_t constant_pool::add_string(std::string text)
{
  // The text goes in first, so that its index is the last one when the node is built.
  texts.push_back(std::move(text));
  nodes.push_back({.kind = constant_kind::string, .text = (uint32_t)texts.size() - 1});
  return (uint32_t)nodes.size() - 1;
}

uint32_t constant_pool::add_atom(uint8_t tag)
{
  nodes.push_back({.kind = constant_kind::atom, .tag = tag});
  return (uint32_t)nodes.size() - 1;
}

// Copies the indices, not the nodes, so a node given to two blocks is shared by them.
// `block_fields` must not view this pool's own `fields`, which grows during the copy.
uint32_t constant_pool::add_block(uint8_t tag, std::span<const uint32_t> block_fields)
{
  // Taken before the insertion: with 5 indices already stored, a block of two fields gets first 5
  // and count 2.
  uint32_t first = (uint32_t)fields.size();
  fields.insert(fields.end(), block_fields.begin(), block_fields.end());
  nodes.push_back({.kind = constant_kind::block, .tag = tag, .first = first,
                   .count = (uint32_t)block_fields.size()});
  return (uint32_t)nodes.size() - 1;
}

std::string format_float(uint64_t bits)
{
  // The two named NaNs are recognised by their bits, because a NaN compares unequal even to
  // itself.
  if (bits == Default_nan_bits) return "nan";
  if (bits == Negative_nan_bits) return "-nan";
  double d = std::bit_cast<double>(bits);
  char text[40];
  // True only for the remaining NaNs, whose payload would be lost in any form but the raw bits.
  if (d != d) {
    std::snprintf(text, sizeof text, "float 0x%016llX", (unsigned long long)bits);
    return text;
  }
  // Shortest round-trip form; "inf" and "-inf" come out as they are.
  auto [end, ec] = std::to_chars(text, text + sizeof text, d);
  // to_chars writes no terminating zero, so the length comes from `end`.
  std::string s(text, end);
  // Keep a float from reading as an integer.
  if (s.find_first_of(".en") == std::string::npos) s += ".0";
  return s;
}

std::string quote_string(std::string_view text)
{
  std::string s = "\"";
  // Unsigned, so that a byte such as 0xE9 prints as \xE9; a negative char would be widened to
  // FFFFFFE9.
  for (unsigned char c : text) {
    switch (c) {
    case '\n': s += "\\n"; break;
    case '\t': s += "\\t"; break;
    case '\r': s += "\\r"; break;
    case '\\': s += "\\\\"; break;
    case '"': s += "\\\""; break;
    default:
      if (c >= 0x20 && c < 0x7F) {
        s += (char)c;
      } else {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        s += hex;
      }
    }
  }
  return s + "\"";
}

// Depth-first, with an explicit stack of the blocks being written and the
// next field of each.
std::string format_constant(const constant_pool &pool, uint32_t node)
{
  // The pointer into pool.nodes stays valid because the pool does not change during the walk.
  struct open_block {
    const constant *block;
    uint32_t next;
  };
  std::vector<open_block> open;
  std::string s;
  for (;;) {
    const constant &c = pool.nodes[node];
    switch (c.kind) {
    case constant_kind::integer: s += std::to_string(c.integer); break;
    case constant_kind::floating: s += format_float(c.float_bits); break;
    case constant_kind::string: s += quote_string(pool.texts[c.text]); break;
    case constant_kind::atom: s += "atom " + std::to_string(c.tag); break;
    case constant_kind::block:
      s += "block " + std::to_string(c.tag) + " (";
      open.push_back({&c, 0});
      break;
    }
    // Close the finished blocks, then go on with the next field.
    while (!open.empty() && open.back().next == open.back().block->count) {
      // One value may end several blocks: in block 0 (1, block 2 (3)), the 3 completes the inner
      // block and then the outer one, giving "))".
      s += ")";
      open.pop_back();
    }
    // No block is left open, either because the constant was a single value or because its
    // outermost block has just been closed.
    if (open.empty()) return s;
    open_block &b = open.back();
    if (b.next > 0) s += ", ";
    // `next` moves on before the field is written, so that the block resumes after it even when
    // the field is itself a block.
    node = pool.fields[b.block->first + b.next++];
  }
}
