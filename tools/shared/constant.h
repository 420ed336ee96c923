// Constants of the global table: the values a bytecode program finds in its
// data section, and their source text.
//
// A constant_pool holds the nodes of any number of constants. A block's
// fields are nodes created before the block (their indices are smaller), so
// building heap values, converting them back and printing all run as loops,
// whatever the nesting depth; a node may be a field of several blocks.
//
// Source syntax (what format_constant writes and the assembler reads):
//   integer   -1073741824 .. 1073741823, decimal or 0x hexadecimal
//   float     1.5  -0.0  6.02e23  inf  -inf  nan  -nan, or float 0xBITS
//             (the 64 IEEE 754 bits, for NaNs with other payloads)
//   string    "text" with \n \t \r \0 \\ \" \' and \xHH escapes
//   atom      atom TAG        the zero-size block of a tag (0..255)
//   block     block TAG (FIELD, FIELD, ...)   tag 0..250, at least one field
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class constant_kind : uint8_t { integer, floating, string, atom, block };

struct constant {
  constant_kind kind;
  uint8_t tag = 0;          // atom, block
  int32_t integer = 0;      // integer
  uint64_t float_bits = 0;  // floating: the IEEE 754 bits
  uint32_t text = 0;        // string: index into constant_pool::texts
  uint32_t first = 0;       // block: its fields are fields[first .. first + count)
  uint32_t count = 0;
};

struct constant_pool {
  std::vector<constant> nodes;
  std::vector<uint32_t> fields;    // node indices, in runs owned by blocks
  std::vector<std::string> texts;  // string contents, any bytes

  uint32_t add_integer(int32_t n);
  uint32_t add_float(uint64_t bits);
  uint32_t add_string(std::string text);
  uint32_t add_atom(uint8_t tag);
  // Every field must already be a node of this pool.
  uint32_t add_block(uint8_t tag, std::span<const uint32_t> block_fields);
};

// Limits of the value formats: 31-bit integers, the largest block tag with
// fields of values, the 22-bit block size and the longest string it allows.
constexpr int32_t Constant_int_min = -1073741824;
constexpr int32_t Constant_int_max = 1073741823;
constexpr unsigned Constant_block_tag_max = 250;
constexpr uint32_t Constant_block_size_max = 4194303;
constexpr uint32_t Constant_string_max = 16777211;

// The global table: its number of slots and the declared slots, in
// increasing slot order, each with its constant. Undeclared slots hold the
// integer 0. Slot 0 is replaced by the table itself when the program is
// loaded, and slots 1 to 18 are filled by the start-up of the run-time.
constexpr uint32_t First_user_global = 19;

struct global_slot {
  uint32_t slot;
  uint32_t node;
};

struct global_table {
  uint32_t size = First_user_global;
  std::vector<global_slot> slots;
  constant_pool pool;
};

// The source text of a constant.
std::string format_constant(const constant_pool &pool, uint32_t node);

// The source text of a float (shortest text that reads back to the same
// bits; "float 0x..." for a NaN other than nan and -nan).
std::string format_float(uint64_t bits);

// The bits of the NaNs written nan and -nan.
constexpr uint64_t Default_nan_bits = 0x7FF8000000000000u;
constexpr uint64_t Negative_nan_bits = 0xFFF8000000000000u;

// A string literal, quotes included.
std::string quote_string(std::string_view text);
