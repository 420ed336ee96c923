// The graphics primitives: every one refuses its operation.
#include <gtest/gtest.h>

#include "runtime_fixture.h"
#include "vesk/prims.h"

// The position in the list fixes the primitive's number, so both tables are checked together: the
// name table must hold the operation with a gr_ prefix, while the exception carries it without.
TEST(Graph, EveryOperationRaisesInvalidArgumentWithItsName)
{
  start_runtime();
  // Primitives 73 to 97, in table order, and the names they raise.
  const char *operations[] = {
      "open_graph",  "close_graph", "clear_graph",  "size_x",      "size_y",
      "set_color",   "plot",        "point_color",  "moveto",      "current_point",
      "lineto",      "draw_arc",    "draw_char",    "draw_string", "text_size",
      "fill_rect",   "fill_arc",    "fill_poly",    "draw_image",  "create_image",
      "blit_image",  "make_image",  "dump_image",   "wait_event",  "sound"};
  int number = 73;
  for (const char *operation : operations) {
    EXPECT_EQ(std::string("gr_") + operation, names_of_cprim[number]);
    value exn = Val_int(0);
    // Entries are called without arguments through one common type, since each is expected only to
    // raise.
    auto primitive = (value (*)(void))cprim[number];
    ASSERT_TRUE(raises([&] { primitive(); }, &exn)) << operation;
    EXPECT_EQ(Tag_val(exn), (tag_t)Invalid_argument_exn) << operation;
    EXPECT_EQ(exn_message(exn), operation);
    number++;
  }
  // 73 + 25 names = 98, so a name dropped from the list shows up here.
  EXPECT_EQ(number, 98);
}
