// The compact format: the codes extern_compact_val writes and the counts in
// its header, byte for byte, and the reader's answers to
// streams that are damaged or forged.
#include <gtest/gtest.h>

#include <string.h>

#include "marshal_fixture.h"

namespace {

// Kept big-endian like the rest of the stream, it opens each header built here, so that the
// reader's tests fail on the codes or counts under test and not on the magic.
const uint32_t compact_magic = 0x8495A6BD;

// The header: magic, then the number of blocks and the 32-bit and 64-bit
// sizes in words.
std::string compact_header(uint32_t objects, uint32_t words_32, uint32_t words_64)
{
  return word_be(compact_magic) + word_be(objects) + word_be(words_32) + word_be(words_64);
}

// The codes of the value, the header left out.
std::string codes_of(value v)
{
  // The header is four 32-bit words, so the codes start at byte 16.
  return marshalled(extern_compact_val, v).substr(16);
}

}  // namespace

// Each integer takes the shortest form that holds it. 0 to 63 fit in the code byte itself, 0x40 +
// n, so 63 is 7F. Beyond that, codes 00, 01 and 02 announce a signed big-endian number of 1, 2 or
// 4 bytes: 127 is still 00 7F, but 128 would read back as -128 from one byte and becomes 01 00 80.
// The table sits on both sides of these limits and ends with the extremes of a 31-bit integer.
TEST(ExternCompactVal, Integers)
{
  start_runtime();
  struct {
    int32_t n;
    const char *codes;
  } cases[] = {{0, "40"},          {63, "7F"},          {64, "00 40"},
               {-1, "00 FF"},      {-128, "00 80"},     {127, "00 7F"},
               {128, "01 00 80"},  {-32768, "01 80 00"}, {32768, "02 00 00 80 00"},
               {Max_int, "02 3F FF FF FF"}, {Min_int, "02 C0 00 00 00"}};
  for (auto c : cases) {
    std::string out = marshalled(extern_compact_val, Val_int(c.n));
    // An integer is immediate and takes no heap space, so all three counts are 0.
    EXPECT_EQ(hex(out.substr(0, 16)), hex(compact_header(0, 0, 0))) << c.n;
    EXPECT_EQ(hex(out.substr(16)), c.codes) << c.n;
    EXPECT_EQ(unmarshalled(out), Val_int(c.n));
  }
}

TEST(ExternCompactVal, ListsAtomsAndStrings)
{
  start_runtime();
  // A small block is the single byte 0x80 + 16 * size + tag, which gives 80 for size 0 and tag 0.
  // Tag 20 does not fit in the four tag bits, so the atom takes code 08 and its full header.
  EXPECT_EQ(hex(codes_of(Val_emptylist)), "80");
  EXPECT_EQ(hex(codes_of(Atom(20))), "08 00 00 00 14");
  // The comparison is of pointers: reading must give back the atom itself, not a fresh empty
  // block.
  EXPECT_EQ(unmarshalled(marshalled(extern_compact_val, Atom(20))), Atom(20));

  // Size 2 and tag 1 make 0x80 + 0x20 + 1 = A1. The 3 words are the header and two fields; the
  // atom that ends the list is not counted as a block.
  value list = block_of(1, {Val_int(1), Val_emptylist});
  EXPECT_EQ(hex(marshalled(extern_compact_val, list)), hex(compact_header(1, 3, 3) + bytes({0xA1, 0x41, 0x80})));

  // A short string is 0x20 + length, then its bytes. The sizes differ because the padding always
  // adds at least one byte: "hello" needs 2 words of 4 bytes but 1 word of 8, plus the header.
  value hello = copy_string("hello");
  EXPECT_EQ(hex(marshalled(extern_compact_val, hello)), hex(compact_header(1, 3, 2) + "\x25hello"));

  // 300 is 0x12C, too long for one byte, so code 0A carries a four-byte length. The text takes 300
  // / 4 + 1 = 76 words or 300 / 8 + 1 = 38, the extra one for the padding. A length of 40 does not
  // fit the five bits of the short form and takes code 09 with one byte.
  std::string long_text(300, 'x');
  std::string out = marshalled(extern_compact_val, copy_string(long_text.c_str()));
  EXPECT_EQ(hex(out.substr(0, 21)), hex(compact_header(1, 1 + 76, 1 + 38) + bytes({0x0A, 0, 0, 1, 0x2C})));
  out = marshalled(extern_compact_val, copy_string(long_text.substr(0, 40).c_str()));
  EXPECT_EQ(hex(out.substr(16, 2)), "09 28");
}

TEST(ExternCompactVal, SharingAndCycles)
{
  start_runtime();
  value s = copy_string("ab");
  value p = block_of(0, {s, s});
  // Code 04 counts back over the blocks already met: the pair is block 0 and the string block 1,
  // so at the second field distance 1 means the string. The header counts the string once: 3 words
  // for the pair and 2 for the string.
  EXPECT_EQ(hex(marshalled(extern_compact_val, p)), hex(compact_header(2, 5, 5) + bytes({0xA0, 0x22, 'a', 'b', 0x04, 0x01})));
  value back = unmarshalled(marshalled(extern_compact_val, p));
  EXPECT_EQ(Field(back, 0), Field(back, 1));
  EXPECT_EQ(string_of(Field(back, 0)), "ab");

  value cell = block_of(1, {Val_int(5), Val_unit});
  modify(&Field(cell, 1), cell);
  // The cell is numbered before its fields are written, so its second field can refer to it at
  // distance 1.
  EXPECT_EQ(hex(codes_of(cell)), "A1 45 04 01");
  back = unmarshalled(marshalled(extern_compact_val, cell));
  EXPECT_EQ(Field(back, 1), back);
  EXPECT_EQ(heap_check(), 0);
}

TEST(ExternCompactVal, FloatsAndWideBlocks)
{
  start_runtime();
  value f = copy_double(1.0);
  EXPECT_EQ(hex(marshalled(extern_compact_val, f)),
            hex(compact_header(1, 3, 2) + bytes({0x0B, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(Double_val(unmarshalled(marshalled(extern_compact_val, f))), 1.0);

  // Tag 16, or 8 fields, need the full header.
  value tagged = block_of(16, {Val_int(1)});
  // The one-byte form has four bits for the tag and three for the size. Tag 16 would spill into
  // the size, and size 8 would give 0x80 + 0x80, more than a byte holds.
  EXPECT_EQ(hex(codes_of(tagged)), hex(bytes({0x08}) + word_be(Hd_val(tagged)) + bytes({0x41})));
  value wide = block_of(0, {Val_int(0), Val_int(1), Val_int(2), Val_int(3), Val_int(4), Val_int(5),
                            Val_int(6), Val_int(7)});
  EXPECT_EQ(hex(codes_of(wide)), hex(bytes({0x08}) + word_be(Hd_val(wide)) + "\x40\x41\x42\x43\x44\x45\x46\x47"));
}

// The counts in each header are chosen so that the check named by the message is the one that
// fires. For instance, distance 0 names a block not yet read, and distance 2 after a single block
// points before the first. In the full headers the size starts at bit 10 and the tag is the low
// byte, so 0x04FD is one field with tag 0xFD.
TEST(InternCompactVal, DamagedAndForgedStreams)
{
  start_runtime();
  struct {
    const char *what;
    std::string bytes;
    const char *message;
  } cases[] = {
      {"integer of more than 32 bits", compact_header(0, 0, 0) + bytes({0x03}), "input_value: integer too large"},
      {"size beyond the largest block", compact_header(1, 4194305, 0), "intern: structure too big"},
      {"string cut short", compact_header(1, 3, 2) + "\x25hel", "intern : truncated object"},
      {"float cut short", compact_header(1, 3, 2) + bytes({0x0B, 1, 2}), "intern : truncated object"},
      {"code 07", compact_header(0, 0, 0) + bytes({0x07}), "intern: undefined code"},
      {"code 0C", compact_header(0, 0, 0) + bytes({0x0C}), "intern: undefined code"},
      {"code 1F", compact_header(1, 3, 3) + bytes({0xA1, 0x1F}), "intern: undefined code"},
      {"distance 0", compact_header(1, 3, 3) + bytes({0xA1, 0x41, 0x04, 0x00}), "intern: bad shared reference"},
      {"distance beyond the first block", compact_header(1, 3, 3) + bytes({0xA1, 0x41, 0x04, 0x02}),
       "intern: bad shared reference"},
      {"shared root", compact_header(0, 0, 0) + bytes({0x04, 0x01}), "intern: bad shared reference"},
      {"block with no size announced", compact_header(1, 0, 0) + bytes({0xA1, 0x41, 0x80}),
       "intern: block overruns the announced size"},
      {"block beyond the announced size", compact_header(1, 2, 2) + bytes({0xA1, 0x41, 0x80}),
       "intern: block overruns the announced size"},
      {"huge string", compact_header(1, 3, 2) + bytes({0x0A, 0xFF, 0xFF, 0xFF, 0xFF}),
       "intern: block overruns the announced size"},
      {"more blocks than announced", compact_header(1, 6, 6) + bytes({0xA1, 0xA1, 0x41, 0x80, 0x80}),
       "intern: more blocks than announced"},
      {"value smaller than announced", compact_header(1, 4, 4) + bytes({0xA1, 0x41, 0x80}),
       "intern: value does not fill the announced size"},
      {"integer where a block was announced", compact_header(0, 3, 3) + bytes({0x41}),
       "intern: value does not fill the announced size"},
      {"size of a lone header", compact_header(0, 1, 1) + bytes({0x41}),
       "intern: value does not fill the announced size"},
      {"string tag in a full header", compact_header(1, 2, 2) + bytes({0x08, 0, 0, 0x04, 0xFD, 0x41}),
       "intern: bad block header"},
      {"closure tag in a full header", compact_header(1, 3, 3) + bytes({0x08, 0, 0, 0x08, 0xFB, 0x41, 0x41}),
       "intern: bad block header"},
  };
  for (const auto &c : cases) EXPECT_EQ(intern_failure(c.bytes), c.message) << c.what;

  // The stream ends inside a code or a number: the channel's end of file.
  for (const std::string &cut : {compact_header(1, 3, 3) + bytes({0xA1, 0x41}), compact_header(0, 0, 0) + bytes({0x01, 0x7F}),
                                 compact_header(1, 3, 3).substr(0, 10)}) {
    // A cut inside a string or a float is a truncated object, as above, but here the reader runs
    // out while fetching a code, a number or a header word. That raises the constant End_of_file
    // exception, an atom with no message.
    value exn = Val_unit;
    EXPECT_EQ(intern_failure(cut, &exn), "(not a failure)") << hex(cut);
    EXPECT_EQ(exn, Atom(End_of_file_exn)) << hex(cut);
  }
}

// Nesting through first fields goes as deep as memory allows: neither the
// writer nor the reader recurses on the C stack.
TEST(InternCompactVal, DeepNestingThroughFirstFields)
{
  start_runtime();
  const int depth = 500000;  // deeper than a recursive walk could go on an 8 MB stack
  value v = Val_int(0);
  // The allocation in the loop may run a collection that moves the chain, so v must be a root. The
  // new cell needs none, since it is filled and stored in v before the next allocation.
  Begin_roots1(v);
  for (int i = 0; i < depth; i++) {
    value cell = alloc(2, 0);
    Field(cell, 0) = v;
    Field(cell, 1) = Val_int(i);
    v = cell;
  }
  value back = unmarshalled(marshalled(extern_compact_val, v));
  int seen = 0;
  // The outermost cell was built last and holds depth - 1, so the numbers fall by one per step
  // until the innermost field, an integer, ends the walk.
  for (; Is_block(back); back = Field(back, 0), seen++) ASSERT_EQ(Field(back, 1), Val_int(depth - 1 - seen));
  EXPECT_EQ(seen, depth);
  End_roots();
  EXPECT_EQ(heap_check(), 0);
}
