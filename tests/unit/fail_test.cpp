// Raising from C: the predefined exceptions and their arguments.
#include <gtest/gtest.h>

#include "minor_gc.h"
#include "runtime_fixture.h"

TEST(Raise, PredefinedExceptions)
{
  start_runtime();
  struct {
    void (*raise)();
    tag_t tag;
    const char *message;  // null for an atom
  } cases[] = {
    {[] { failwith("boom"); }, Failure_exn, "boom"},
    {[] { invalid_argument("int_of_string"); }, Invalid_argument_exn, "int_of_string"},
    {[] { raise_with_string(Sys_error_exn, ""); }, Sys_error_exn, ""},
    {[] { raise_out_of_memory(); }, Out_of_memory_exn, nullptr},
    {[] { mlraise(Atom(Not_found_exn)); }, Not_found_exn, nullptr},
  };
  for (auto c : cases) {
    value exn = 0;
    ASSERT_TRUE(raises(c.raise, &exn));
    if (c.message == nullptr) {
      EXPECT_EQ(exn, Atom(c.tag));
    } else {
      ASSERT_TRUE(Is_block(exn) && Is_young(exn));
      EXPECT_EQ(Tag_val(exn), c.tag);
      EXPECT_EQ(Size_val(exn), 1u);
      EXPECT_EQ(Tag_val(Field(exn, 0)), (tag_t)String_tag);
      EXPECT_EQ(exn_message(exn), c.message);
    }
  }
}

// The block for the argument may take a collection, which moves a young
// argument: the exception must hold the moved one.
TEST(Raise, ArgumentSurvivesTheCollectionMadeForItsBlock)
{
  start_runtime();
  leave_free_young_words(3);
  value text = copy_string("kept");  // 2 words: one is left, too few for the block
  size_t collections = stat_minor_collections;
  value exn = 0;
  ASSERT_TRUE(raises([&] { raise_with_arg(Failure_exn, text); }, &exn));
  EXPECT_EQ(stat_minor_collections, collections + 1);
  EXPECT_TRUE(Is_in_heap(Field(exn, 0)));
  EXPECT_EQ(exn_message(exn), "kept");
}
