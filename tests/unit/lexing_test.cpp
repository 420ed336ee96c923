// get_next_char: bytes in order, refills through the callback, a lexer
// buffer moved by a collection during the refill, and a refill that leaves
// nothing to read. The callback is a test double: the "closure" is the
// integer count of refills it may still make, each replacing the text.
#include <gtest/gtest.h>

#include "minor_gc.h"
#include "runtime_fixture.h"
#include "vesk/callback.h"
#include "vesk/prims.h"

namespace {

int refills;
const char *next_text;

}  // namespace

// Stands in for the interpreter's callback: sets lex_text to next_text and
// read_position to 0, then runs a minor collection so that the lexer buffer
// moves while get_next_char waits.
extern "C" value callback(value closure, value lexbuf)
{
  refills++;
  Begin_roots1(lexbuf);
  value text = copy_string(next_text);
  modify(&Field(lexbuf, 1), text);
  Field(lexbuf, 4) = Val_int(0);
  minor_collection();
  End_roots();
  return Val_unit;
}

namespace {

// A young lexer buffer of five fields over text, at position.
value lexer_buffer(const char *text, int32_t position)
{
  value s = copy_string(text);
  value lexbuf;
  Begin_roots1(s);
  lexbuf = alloc(5, 0);
  Field(lexbuf, 0) = Val_int(0);
  Field(lexbuf, 1) = s;
  Field(lexbuf, 2) = Field(lexbuf, 3) = Val_int(0);
  Field(lexbuf, 4) = Val_int(position);
  End_roots();
  return lexbuf;
}

}  // namespace

TEST(GetNextChar, HandsOutBytesThenRefills)
{
  start_runtime();
  refills = 0;
  next_text = "\xE9z";
  value lexbuf = lexer_buffer("ab", 0);
  Begin_roots1(lexbuf);
  EXPECT_EQ(get_next_char(lexbuf), Val_int('a'));
  EXPECT_EQ(get_next_char(lexbuf), Val_int('b'));
  EXPECT_EQ(refills, 0);
  EXPECT_EQ(get_next_char(lexbuf), Val_int(0xE9));  // refilled; bytes are unsigned
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(get_next_char(lexbuf), Val_int('z'));
  EXPECT_EQ(Field(lexbuf, 4), Val_int(2));
  End_roots();
}

TEST(GetNextChar, RefillThatLeavesNothingIsRefused)
{
  start_runtime();
  next_text = "";
  value lexbuf = lexer_buffer("ab", 7);
  value exn;
  EXPECT_TRUE(raises([&] { get_next_char(lexbuf); }, &exn));
  EXPECT_EQ(Tag_val(exn), (tag_t)Invalid_argument_exn);
  EXPECT_EQ(exn_message(exn), "get_next_char");
}
