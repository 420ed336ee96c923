/* Primitives whose implementation has not landed yet. Each one is in the
 * table from the start, so that the numbering never shifts, and raises the
 * invalid-argument exception with its own name until it is built; building
 * one means deleting its line here. */
#include "vesk/fail.h"
#include "vesk/prims.h"

#define Pending(name, arity) \
  value name Prim_params_##arity { invalid_argument(#name); }
#define PENDING_PRIMITIVES(Pending) \
  Pending(parse_engine, 4) \
  Pending(gr_open_graph, ANY) \
  Pending(gr_close_graph, ANY) \
  Pending(gr_clear_graph, ANY) \
  Pending(gr_size_x, ANY) \
  Pending(gr_size_y, ANY) \
  Pending(gr_set_color, ANY) \
  Pending(gr_plot, ANY) \
  Pending(gr_point_color, ANY) \
  Pending(gr_moveto, ANY) \
  Pending(gr_current_point, ANY) \
  Pending(gr_lineto, ANY) \
  Pending(gr_draw_arc, ANY) \
  Pending(gr_draw_char, ANY) \
  Pending(gr_draw_string, ANY) \
  Pending(gr_text_size, ANY) \
  Pending(gr_fill_rect, ANY) \
  Pending(gr_fill_arc, ANY) \
  Pending(gr_fill_poly, ANY) \
  Pending(gr_draw_image, ANY) \
  Pending(gr_create_image, ANY) \
  Pending(gr_blit_image, ANY) \
  Pending(gr_make_image, ANY) \
  Pending(gr_dump_image, ANY) \
  Pending(gr_wait_event, ANY) \
  Pending(gr_sound, ANY) \
  Pending(create_nat, 1) \
  Pending(set_to_zero_nat, 3) \
  Pending(blit_nat, 5) \
  Pending(set_digit_nat, 3) \
  Pending(nth_digit_nat, 2) \
  Pending(num_digits_nat, 3) \
  Pending(num_leading_zero_bits_in_digit, 2) \
  Pending(is_digit_int, 2) \
  Pending(is_digit_zero, 2) \
  Pending(is_digit_normalized, 2) \
  Pending(is_digit_odd, 2) \
  Pending(incr_nat, 4) \
  Pending(add_nat, 7) \
  Pending(complement_nat, 3) \
  Pending(decr_nat, 4) \
  Pending(sub_nat, 7) \
  Pending(mult_digit_nat, 8) \
  Pending(mult_nat, 9) \
  Pending(shift_left_nat, 6) \
  Pending(div_digit_nat, 9) \
  Pending(div_nat, 6) \
  Pending(shift_right_nat, 6) \
  Pending(compare_digits_nat, 4) \
  Pending(compare_nat, 6) \
  Pending(land_digit_nat, 4) \
  Pending(lor_digit_nat, 4) \
  Pending(lxor_digit_nat, 4)

PENDING_PRIMITIVES(Pending)
