// The global table through the run-time's marshaller: the data section that
// veskasm writes, worked out by hand from the marshalled format, and what
// veskdis makes of images written by hand.
#include <gtest/gtest.h>

#include "assemble.h"
#include "marshalled_table.h"

namespace {

// A little-endian 32-bit image behind its big-endian stream header.
bytes image(const std::vector<uint32_t> &words)
{
  bytes b = {0x84, 0x95, 0xA6, 0xBA};
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back((uint8_t)(words.size() >> shift));
  for (uint32_t w : words)
    for (int shift = 0; shift < 32; shift += 8) b.push_back((uint8_t)(w >> shift));
  return b;
}

// Header word: size in bits 10-31, tag in bits 0-7 (colour 0).
constexpr uint32_t header(uint32_t size, uint32_t tag)
{
  return size << 10 | tag;
}

// A table of `size` slots, all the integer 0 (the word 1), as image words.
std::vector<uint32_t> table_words(uint32_t size)
{
  std::vector<uint32_t> w = {header(size, 0)};
  w.resize(1 + size, 1);
  return w;
}

uint32_t chars(char a, char b, char c, char d)
{
  return (uint8_t)a | (uint8_t)b << 8 | (uint8_t)c << 16 | (uint32_t)(uint8_t)d << 24;
}

bytes data_of(const std::string &source)
{
  bytes data;
  std::string error;
  EXPECT_TRUE(marshal_table(assemble_ok(source).table, data, error)) << error;
  return data;
}

TEST(Table, DataSectionOfAnEmptyTable)
{
  // 19 slots holding the integer 0: one block of 19 fields, 20 words.
  EXPECT_EQ(data_of("HALT"), image(table_words(19)));
}

TEST(Table, DataSectionOfNestedConstants)
{
  // Breadth first from the table: the table (21 words), the block (3), the
  // string (2). Offsets point at first fields: the block's at word 22
  // (byte 88), the string's at word 25 (byte 100).
  std::vector<uint32_t> w = table_words(20);
  w[20] = 88;
  w.insert(w.end(), {header(2, 0), 3, 100, header(1, 253), chars('a', 'b', 0, 1)});
  EXPECT_EQ(data_of(".global 19 block 0 (1, \"ab\")"), image(w));

  // An atom is written as its tag times 4, plus 2; a float as its 8 bytes.
  w = table_words(21);
  w[20] = 3 * 4 + 2;
  w[21] = 92;
  w.insert(w.end(), {header(2, 254), 0, 0x3FF80000});
  EXPECT_EQ(data_of(".global 19 atom 3\n.global 20 1.5"), image(w));
}

struct reading {
  global_table table;
  table_notes notes;
  std::string listing;
};

reading read_ok(const bytes &data)
{
  reading r;
  std::string error;
  EXPECT_TRUE(unmarshal_table(data, r.table, r.notes, error)) << error;
  for (const global_slot &g : r.table.slots)
    r.listing += std::to_string(g.slot) + " " + format_constant(r.table.pool, g.node) + "\n";
  return r;
}

TEST(Table, ReadsBackWhatItWrites)
{
  const char *source =
      ".globals 30\n"
      ".global 19 block 0 (1, \"a\\x00b\", -2.5, atom 3, block 2 (nan, -inf, block 1 (7)))\n"
      ".global 25 \"\"\n"
      ".global 29 -1073741824\n";
  reading r = read_ok(data_of(source));
  EXPECT_EQ(r.table.size, 30u);
  EXPECT_EQ(r.listing,
            "19 block 0 (1, \"a\\x00b\", -2.5, atom 3, block 2 (nan, -inf, block 1 (7)))\n"
            "25 \"\"\n"
            "29 -1073741824\n");
  EXPECT_FALSE(r.notes.shared);
  EXPECT_EQ(r.notes.cycles + r.notes.trailing_bytes, 0u);
}

TEST(Table, NotesWhatTheDeclarationsCannotSay)
{
  // Slots 19 and 20 hold the same string (first field at byte 92).
  std::vector<uint32_t> w = table_words(21);
  w[20] = w[21] = 92;
  w.insert(w.end(), {header(1, 253), chars('a', 'b', 0, 1)});
  reading shared = read_ok(image(w));
  EXPECT_TRUE(shared.notes.shared);
  EXPECT_EQ(shared.listing, "19 \"ab\"\n20 \"ab\"\n");

  // A list cell of tag 1 whose tail is itself (its first field at byte 88).
  w = table_words(20);
  w[20] = 88;
  w.insert(w.end(), {header(2, 1), 3, 88});
  reading cyclic = read_ok(image(w));
  EXPECT_EQ(cyclic.notes.cycles, 1u);
  EXPECT_EQ(cyclic.listing, "19 block 1 (1, 0)\n");

  // Bytes after the image.
  bytes data = image(table_words(19));
  data.insert(data.end(), {1, 2, 3});
  EXPECT_EQ(read_ok(data).notes.trailing_bytes, 3u);
}

TEST(Table, RefusesWhatIsNoTable)
{
  const struct {
    bytes data;
    const char *error;
  } cases[] = {
      {{}, "the data section is not a marshalled value: end of file"},
      {{1, 2, 3, 4, 0, 0, 0, 0}, "the data section is not a marshalled value: intern: bad object"},
      // The integer 5, written as a value without an image.
      {{0x84, 0x95, 0xA6, 0xBA, 0, 0, 0, 0, 0, 0, 0, 11},
       "the data section holds no global table (a block of tag 0)"},
      {image({header(1, 3), 1}), "the data section holds no global table (a block of tag 0)"},
      // A closure has no place in a marshalled value.
      {image({header(2, 251), 1, 1}),
       "the data section is not a marshalled value: intern: bad block header"},
  };
  for (const auto &c : cases) {
    global_table table;
    table_notes notes;
    std::string error;
    EXPECT_FALSE(unmarshal_table(c.data, table, notes, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
