// The image format: what extern_val writes, byte for byte; what intern_val
// makes of images of each word size and byte order; the writer's refusals;
// and the reader's answers to images that are damaged or forged.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "extern.h"
#include "marshal_fixture.h"

namespace {

// The writer copies headers as they are in memory, colour included.
uint32_t header_of(value block)
{
  return Hd_val(block);
}

const uint32_t magic_32_big = 0x8495A6B9, magic_32_little = 0x8495A6BA;
const uint32_t magic_64_big = 0x8495A6BB, magic_64_little = 0x8495A6BC;


// A 32-bit image: magic, word count, the words in the given byte order.
std::string image_32(uint32_t magic, const std::vector<uint32_t> &words, bool big)
{
  std::string s = word_be(magic) + word_be((uint32_t)words.size());
  for (uint32_t w : words) s += big ? word_be(w) : word_le(w);
  return s;
}

std::string image_32_little(const std::vector<uint32_t> &words)
{
  return image_32(magic_32_little, words, false);
}

// A 64-bit image; each word in the given byte order.
std::string image_64(const std::vector<uint64_t> &words, bool big)
{
  std::string s = word_be(big ? magic_64_big : magic_64_little) + word_be((uint32_t)words.size());
  for (uint64_t w : words) {
    uint32_t high = (uint32_t)(w >> 32), low = (uint32_t)w;
    s += big ? word_be(high) + word_be(low) : word_le(low) + word_le(high);
  }
  return s;
}

// The 8 bytes of text as a little-endian 64-bit word.
uint64_t chars_64(const char (&text)[9])
{
  uint64_t w;
  memcpy(&w, text, 8);
  return w;
}

value pair(value a, value b)
{
  return block_of(0, {a, b});
}

}  // namespace

TEST(ExternVal, PairOfAnIntegerAndAString)
{
  start_runtime();
  value s = copy_string("ab");
  value p = pair(Val_int(1), s);
  std::string expected = image_32_little({header_of(p), Val_int(1), 16, header_of(s),
                                          'a' | 'b' << 8 | 1u << 24});
  EXPECT_EQ(hex(marshalled(extern_val, p)), hex(expected));
}

TEST(ExternVal, ImmediateValues)
{
  start_runtime();
  EXPECT_EQ(hex(marshalled(extern_val, Val_int(5))), "84 95 A6 BA 00 00 00 00 00 00 00 0B");
  EXPECT_EQ(hex(marshalled(extern_val, Val_emptylist)), "84 95 A6 BA 00 00 00 00 00 00 00 02");
  EXPECT_EQ(unmarshalled(marshalled(extern_val, Val_int(5))), Val_int(5));
  EXPECT_EQ(unmarshalled(marshalled(extern_val, Atom(200))), Atom(200));
}

TEST(ExternVal, CyclicCellPointsToItself)
{
  start_runtime();
  value cell = alloc(2, 1);
  Field(cell, 0) = Val_int(7);
  Field(cell, 1) = cell;
  EXPECT_EQ(hex(marshalled(extern_val, cell)), hex(image_32_little({header_of(cell), Val_int(7), 4})));
  value back = unmarshalled(marshalled(extern_val, cell));
  EXPECT_EQ(Field(back, 1), back);
  EXPECT_EQ(Field(back, 0), Val_int(7));
}

TEST(ExternVal, SharedBlockIsWrittenOnce)
{
  start_runtime();
  value s = copy_string("shared");
  value p = pair(s, s);
  std::string image = marshalled(extern_val, p);
  EXPECT_EQ(image.size(), 8u + 4 * (3 + 3));  // the pair, then the string once
  value back = unmarshalled(image);
  EXPECT_EQ(Field(back, 0), Field(back, 1));
  EXPECT_EQ(string_of(Field(back, 0)), "shared");
  EXPECT_EQ(heap_check(), 0);
}

// Blocks come in breadth-first order: the root, its fields' blocks in field
// order, then theirs.
TEST(ExternVal, BreadthFirstOrder)
{
  start_runtime();
  value inner = pair(Val_int(3), Val_int(4));
  value left = pair(inner, Val_int(2));
  value root = pair(left, Atom(5));
  std::string expected = image_32_little({header_of(root), 16, Atom_code(5),       // root
                                          header_of(left), 28, Val_int(2),        // left
                                          header_of(inner), Val_int(3), Val_int(4)});  // inner
  EXPECT_EQ(hex(marshalled(extern_val, root)), hex(expected));
}

// Both writers refuse what cannot be read back in another process.
TEST(Writers, RefuseClosuresAndAbstractValues)
{
  start_runtime();
  value closure = block_of(Closure_tag, {0x1000, Atom(0)});
  value deep = pair(Val_int(1), pair(Val_int(2), pair(closure, Val_int(3))));
  value abstract = block_of(Abstract_tag, {12});
  value foreign = pair(Val_int(0), Val_channel(open_descr(-1)));  // a pointer outside the heaps
  struct {
    value (*writer)(value, value);
    value v;
    const char *message;
  } cases[] = {{extern_val, deep, "output_value: functional value"},
               {extern_val, abstract, "output_value: abstract value"},
               {extern_val, foreign, "output_value: abstract value"},
               {extern_compact_val, deep, "output_compact_value: functional value"},
               {extern_compact_val, abstract, "output_compact_value: abstract value"},
               {extern_compact_val, foreign, "output_compact_value: abstract value"}};
  for (auto c : cases) {
    value exn;
    EXPECT_TRUE(raises([&] { marshalled(c.writer, c.v); }, &exn));
    EXPECT_EQ(Tag_val(exn), (tag_t)Invalid_argument_exn);
    EXPECT_EQ(exn_message(exn), c.message);
  }
}

TEST(InternVal, BigEndianImage)
{
  start_runtime();
  double d = -1234.5e-7;
  uint64_t bits;
  memcpy(&bits, &d, 8);
  // A pair of a float and "ab": every word is reversed but the string's
  // bytes, and the float's 8 bytes are reversed as one unit.
  std::string image = word_be(magic_32_big) + word_be(8) + word_be(Make_header(2, 0, 0)) + word_be(16) +
                      word_be(28) + word_be(Make_header(2, 0, Double_tag)) + word_be((uint32_t)(bits >> 32)) +
                      word_be((uint32_t)bits) + word_be(Make_header(1, 0, String_tag)) + bytes({'a', 'b', 0, 1});
  value v = unmarshalled(image);
  EXPECT_EQ(Tag_val(Field(v, 0)), (tag_t)Double_tag);
  EXPECT_EQ(Double_val(Field(v, 0)), d);
  EXPECT_EQ(string_of(Field(v, 1)), "ab");
  EXPECT_EQ(heap_check(), 0);
}

TEST(InternVal, SixtyFourBitImages)
{
  start_runtime();
  for (bool big : {false, true}) {
    // A 7-character string is one 64-bit word of content; 32 bits need two.
    // Its bytes are in order in either byte order.
    uint64_t chars = chars_64("abcdefg\0");
    value s = unmarshalled(image_64({Make_header(1, 0, String_tag), big ? __builtin_bswap64(chars) : chars}, big));
    EXPECT_EQ(Size_val(s), 2u);
    EXPECT_EQ(string_of(s), "abcdefg");

    // A pair of -1 and a cell holding a float and an atom.
    double d = 2.5;
    uint64_t bits;
    memcpy(&bits, &d, 8);
    value v = unmarshalled(image_64({Make_header(2, 0, 0), ~0ull, 32, Make_header(2, 0, 1), 56, Atom_code(9),
                                     Make_header(1, 0, Double_tag), bits},
                                    big));
    EXPECT_EQ(Field(v, 0), Val_int(-1));
    value cell = Field(v, 1);
    EXPECT_EQ(Tag_val(cell), 1u);
    EXPECT_EQ(Double_val(Field(cell, 0)), d);
    EXPECT_EQ(Field(cell, 1), Atom(9));
    EXPECT_EQ(heap_check(), 0);

    EXPECT_EQ(intern_failure(image_64({Make_header(1, 0, 0), (2ull << 40) + 1}, big)),
              "intern: 64-bit component not representable");
  }
  EXPECT_EQ(intern_failure(image_64({0x100000000ull | Make_header(1, 0, 0), 1}, true)),
            "intern: 64-bit object too big");
}

TEST(InternVal, DamagedInput)
{
  start_runtime();
  struct {
    const char *what;
    std::string bytes;
    const char *message;
  } cases[] = {
      {"unknown magic", word_be(0x8495A6BE) + word_be(0), "intern: bad object"},
      {"cut short", image_32_little({Make_header(3, 0, 0), 1, 1, 1}).substr(0, 20), "intern : truncated object"},
      {"more than the largest block", word_be(magic_32_little) + word_be(4194305), "intern: structure too big"},
      {"64-bit, more than the largest block", word_be(magic_64_little) + word_be(4194305),
       "intern: structure too big"},
      {"64-bit, header size too big", image_64({0x100000000ull | Make_header(1, 0, 0), 1}, false),
       "intern: structure too big"},
  };
  for (const auto &c : cases) EXPECT_EQ(intern_failure(c.bytes), c.message) << c.what;
  // Cut short inside the first header: the big block's own header is never lost.
  std::string image = image_32_little({Make_header(1, 0, 0), 1});
  EXPECT_EQ(intern_failure(image.substr(0, 10)), "intern : truncated object");
  value exn;
  EXPECT_TRUE(raises([&] { unmarshalled(word_be(magic_32_little) + bytes({0, 0})); }, &exn));
  EXPECT_EQ(exn, Atom(End_of_file_exn));
}

// Images that no writer produces: every one is refused with a message and
// leaves a walkable heap.
TEST(InternVal, ForgedImages)
{
  start_runtime();
  auto cell = [](uint32_t field) { return std::vector<uint32_t>{Make_header(1, 0, 0), field}; };
  auto both = [](std::vector<uint32_t> a, const std::vector<uint32_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct {
    const char *what;
    std::vector<uint32_t> words;
    const char *message;
  } cases[] = {
      {"a lone header", {Make_header(0, 0, 0)}, "intern: bad block header"},
      {"block beyond the image", {Make_header(5, 0, 0), 1, 1}, "intern: block overruns the announced size"},
      {"size-0 block", both(cell(1), {Make_header(0, 0, 0)}), "intern: bad block header"},
      {"closure", {Make_header(2, 0, Closure_tag), 0x1000, Atom_code(0)}, "intern: bad block header"},
      {"abstract", {Make_header(1, 0, Abstract_tag), 0}, "intern: bad block header"},
      {"finalised", {Make_header(2, 0, Final_tag), 0, 0}, "intern: bad block header"},
      {"float of one word", {Make_header(1, 0, Double_tag), 0}, "intern: bad block header"},
      {"string longer than its block", {Make_header(1, 0, String_tag), 0x04000004}, "intern: bad block header"},
      {"offset of a header", both(cell(8), cell(1)), "intern: bad pointer"},
      {"offset of a second field", both({Make_header(2, 0, 0), 1, 8}, {}), "intern: bad pointer"},
      {"offset 0", cell(0), "intern: bad pointer"},
      {"offset past the end", cell(400), "intern: bad pointer"},
      {"offset far away", cell(0xFFFFFFF0), "intern: bad pointer"},
      {"atom of no tag", cell(Atom_code(256)), "intern: bad atom"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(intern_failure(image_32_little(c.words)), c.message) << c.what;
    EXPECT_EQ(intern_failure(image_32(magic_32_big, c.words, true)), c.message) << c.what << ", big-endian";
  }
  EXPECT_EQ(intern_failure(word_be(magic_32_little) + word_be(0) + word_be(Atom_code(256))), "intern: bad atom");
  EXPECT_EQ(intern_failure(image_64({Make_header(1, 0, 0), 12}, false)), "intern: bad pointer");
  EXPECT_EQ(intern_failure(image_64({Make_header(1, 0, String_tag), 0xFF00000000000000ull}, false)),
            "intern: bad block header");
}
