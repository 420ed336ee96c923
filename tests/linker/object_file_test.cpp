// Object files: what is written is read back whole, and every damaged or
// foreign file is refused with one message naming it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "object_file.h"

using namespace vesk;

namespace {

// A unit that uses every part of the format: each relocation kind, named,
// redefined and anonymous slots, constants of every kind with a shared
// nested block, exceptions, dependencies and positions.
ObjectUnit full_unit()
{
  ObjectUnit u;
  u.module = "geom";
  u.source_file = "lib/geom.ml";
  u.interface_digest = 0x0123456789ABCDEFull;
  // The zero bytes in the code sit where the relocations point: two at offsets 1, 6, 9 and 14, one
  // at 4 and 12. The damage cases quote the code's 17 bytes and the counts of 4 slots, 2
  // exceptions and 6 constants, so a change to this unit has to be carried into those messages.
  u.code = {2, 0, 0, 37, 0, 19, 0, 0, 2, 0, 0, 25, 0, 2, 0, 0, 61};
  u.relocations = {
      {1, RelocKind::global, "list", "map", 0},
      {4, RelocKind::exception_tag, "exc", "Failure", 0},
      {6, RelocKind::primitive, "", "compare", 0},
      {9, RelocKind::own_slot, "", "", 2},
      {12, RelocKind::own_exception, "", "", 1},
      {14, RelocKind::exception_names, "", "", 0},
  };
  constant_pool &p = u.constants;
  // This is -2^30, the least integer that fits in 31 bits, so the round trip covers the lower
  // bound; a damage case covers 2^30, one past the upper bound.
  uint32_t one = p.add_integer(-1073741824);
  uint32_t pi = p.add_float(0x400921FB54442D18ull);
  // The length is given because the text holds a zero byte: built from the bare literal, the
  // string would stop after the a.
  uint32_t text = p.add_string(std::string("a\0b\xff", 4));
  uint32_t nil = p.add_atom(0);
  uint32_t inner[] = {one, nil};
  uint32_t cell = p.add_block(1, inner);
  // The cell appears twice, so two fields reach the same constant. A field must name an earlier
  // constant, which is why the pool is filled from the leaves up: the cell is constant 4 and this
  // block constant 5.
  uint32_t outer[] = {cell, cell, pi, text};
  uint32_t top = p.add_block(250, outer);
  u.slots = {{"origin", std::nullopt}, {"origin", std::nullopt}, {"", top}, {"", text}};
  u.exceptions = {"Degenerate", "Overflow"};
  u.dependencies = {{"list", 7}, {"exc", 0}};
  // The last position is at offset 17, equal to the code size, and is accepted; 18 is the first
  // offset refused.
  u.positions = {{0, 1, 1}, {8, 3, 14}, {17, 4, 1}};
  return u;
}

ObjectFile two_units()
{
  ObjectFile f;
  f.library = true;
  f.units.push_back(full_unit());
  // Apart from its name this unit keeps its defaults, which exercises empty lists in the format.
  // The name has to be there, since a nameless unit is refused.
  ObjectUnit empty;
  empty.module = "nothing";
  f.units.push_back(empty);
  return f;
}

std::string decode_error(const std::vector<uint8_t> &bytes)
{
  ObjectFile back;
  std::string error;
  // An accepted file yields an empty string, which matches none of the expected messages, so
  // wrongly accepting damage fails the caller's comparison.
  if (decode_object(bytes, "bad.zo", back, error))
    return "";
  return error;
}

TEST(ObjectFile, RoundTripKeepsEveryField)
{
  ObjectFile f = two_units();
  std::vector<uint8_t> bytes = encode_object(f);
  ObjectFile back;
  std::string error;
  ASSERT_TRUE(decode_object(bytes, "geom.zo", back, error)) << error;
  EXPECT_EQ(encode_object(back), bytes);

  ASSERT_EQ(back.units.size(), 2u);
  EXPECT_TRUE(back.library);
  const ObjectUnit &u = back.units[0];
  EXPECT_EQ(u.module, "geom");
  EXPECT_EQ(u.source_file, "lib/geom.ml");
  EXPECT_EQ(u.interface_digest, 0x0123456789ABCDEFull);
  EXPECT_EQ(u.code, full_unit().code);
  ASSERT_EQ(u.relocations.size(), 6u);
  EXPECT_EQ(u.relocations[0].module, "list");
  EXPECT_EQ(u.relocations[0].name, "map");
  EXPECT_EQ(u.relocations[3].kind, RelocKind::own_slot);
  EXPECT_EQ(u.relocations[3].index, 2u);
  EXPECT_EQ(u.relocations[5].kind, RelocKind::exception_names);
  ASSERT_EQ(u.slots.size(), 4u);
  EXPECT_EQ(u.slots[1].name, "origin");
  EXPECT_FALSE(u.slots[1].value);
  ASSERT_TRUE(u.slots[2].value);
  const constant &top = u.constants.nodes[*u.slots[2].value];
  EXPECT_EQ(top.kind, constant_kind::block);
  EXPECT_EQ(top.tag, 250);
  // The shared cell is printed in full at both places, and the zero and 0xFF bytes come out as
  // escapes, so this one string checks nesting, field order and string length together.
  EXPECT_EQ(format_constant(u.constants, *u.slots[2].value),
            "block 250 (block 1 (-1073741824, atom 0), block 1 (-1073741824, atom 0), "
            "3.141592653589793, \"a\\x00b\\xFF\")");
  EXPECT_EQ(u.exceptions, (std::vector<std::string>{"Degenerate", "Overflow"}));
  ASSERT_EQ(u.dependencies.size(), 2u);
  EXPECT_EQ(u.dependencies[0].interface_digest, 7u);
  ASSERT_EQ(u.positions.size(), 3u);
  EXPECT_EQ(u.positions[1].line, 3u);
  EXPECT_EQ(u.positions[1].column, 14u);
  EXPECT_EQ(back.units[1].module, "nothing");
}

// Every proper prefix of a good file is refused, never read past its end.
TEST(ObjectFile, EveryTruncationIsRefused)
{
  std::vector<uint8_t> bytes = encode_object(two_units());
  // The bound leaves out the full length, which must decode. Below four bytes the decoder may also
  // say that this is no object file; from four on, only truncation is an acceptable reason.
  for (size_t n = 0; n < bytes.size(); n++) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
    std::string error = decode_error(cut);
    EXPECT_TRUE(error == "bad.zo: truncated object file" ||
                (n < 4 && error == "bad.zo: not an object file"))
        << "at " << n << ": " << error;
  }
}

TEST(ObjectFile, DamagedFilesAreRefusedWithTheReason)
{
  struct Case {
    const char *what;
    // Applied to the first unit before encoding, so encode_object has to write invalid values as
    // they are and leave the refusal to the decoder.
    std::function<void(ObjectUnit &)> damage;
    const char *message;
  };
  // Several cases use the first bad value: a two-byte relocation at offset 16 would need byte 17
  // of a 17-byte code, and slot 4 is one past the last of 4. Offset 0xFFFFFFFF belongs to a
  // one-byte relocation, where adding the width in 32 bits would wrap to 0 and slip past a plain
  // end check.
  const Case cases[] = {
      {"a 16-bit relocation on the last code byte",
       [](ObjectUnit &u) { u.relocations[0].offset = uint32_t(u.code.size() - 1); },
       "unit geom: a relocation at offset 16 lies outside the code (17 bytes)"},
      {"a relocation far beyond the code",
       [](ObjectUnit &u) { u.relocations[1].offset = 0xFFFFFFFF; },
       "unit geom: a relocation at offset 4294967295 lies outside the code (17 bytes)"},
      {"a relocation of unknown kind",
       [](ObjectUnit &u) { u.relocations[5].kind = RelocKind(6); },
       "unit geom: relocation of unknown kind 6"},
      {"a relocation naming a slot the unit lacks",
       [](ObjectUnit &u) { u.relocations[3].index = 4; },
       "unit geom: a relocation names slot 4 of 4"},
      {"a relocation naming an exception the unit lacks",
       [](ObjectUnit &u) { u.relocations[4].index = 2; },
       "unit geom: a relocation names exception 2 of 2"},
      {"a global of no name", [](ObjectUnit &u) { u.relocations[0].name = ""; },
       "unit geom: a relocation names an empty module or name"},
      {"a slot whose value is no constant", [](ObjectUnit &u) { u.slots[3].value = 7; },
       "unit geom: a slot's value names constant 7 of 6"},
      {"an integer beyond 31 bits",
       [](ObjectUnit &u) { u.constants.nodes[0].integer = 1 << 30; },
       "unit geom: the integer constant 1073741824 does not fit in 31 bits"},
      {"a block whose field comes after it",
       [](ObjectUnit &u) { u.constants.fields[0] = 6; },
       "unit geom: constant 4 has a field that is not an earlier constant"},
      {"a block of a tag that holds no fields",
       [](ObjectUnit &u) { u.constants.nodes[5].tag = 251; },
       "unit geom: a block constant has tag 251 and 4 fields"},
      {"a position beyond the code", [](ObjectUnit &u) { u.positions[2].offset = 18; },
       "unit geom: a source position lies outside the code"},
      {"a unit of no name", [](ObjectUnit &u) { u.module = ""; }, "a unit has no module name"},
  };
  for (const Case &c : cases) {
    ObjectFile f = two_units();
    c.damage(f.units[0]);
    EXPECT_EQ(decode_error(encode_object(f)), std::string("bad.zo: corrupted object file: ") + c.message)
        << c.what;
  }

  std::vector<uint8_t> good = encode_object(two_units());
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_EQ(decode_error(longer), "bad.zo: corrupted object file: 1 bytes after the last unit");
  std::vector<uint8_t> foreign = good;
  foreign[0] = '#';
  EXPECT_EQ(decode_error(foreign), "bad.zo: not an object file");
  std::vector<uint8_t> newer = good;
  // Byte 4 is the low byte of the version, so this turns version 1 into version 2.
  newer[4] = 2;
  EXPECT_EQ(decode_error(newer), "bad.zo: object file of format version 2, this toolchain reads "
                                 "version 1 (compile it again)");
  std::vector<uint8_t> kind = good;
  kind[8] = 2;
  EXPECT_EQ(decode_error(kind), "bad.zo: corrupted object file: unknown file kind 2");
  // A count that the rest of the file cannot hold is refused before any
  // memory is reserved for it.
  std::vector<uint8_t> huge = good;
  huge[9] = huge[10] = huge[11] = huge[12] = 0xFF;
  EXPECT_EQ(decode_error(huge), "bad.zo: truncated object file");
}

TEST(ObjectFile, FilesAreWrittenAndReadByName)
{
  // mkdtemp overwrites the six X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/vesk-object-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string path = std::string(dir) + "/geom.zo";
  std::string error;
  ASSERT_TRUE(write_object_file(path, two_units(), error)) << error;
  ObjectFile back;
  ASSERT_TRUE(read_object_file(path, back, error)) << error;
  EXPECT_EQ(encode_object(back), encode_object(two_units()));
  EXPECT_FALSE(read_object_file(std::string(dir) + "/gone.zo", back, error));
  EXPECT_EQ(error, std::string(dir) + "/gone.zo: No such file or directory");
  EXPECT_FALSE(write_object_file(std::string(dir) + "/no/such/dir.zo", two_units(), error));
  EXPECT_NE(error.find("/no/such/dir.zo: "), std::string::npos) << error;
  ASSERT_EQ(std::system(("rm -rf '" + std::string(dir) + "'").c_str()), 0);
}

} // namespace
