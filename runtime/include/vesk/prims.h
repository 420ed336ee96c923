/* The primitive table: the one list of the run-time's numbered primitives.
 *
 * The numbering is part of the bytecode format (PRIM_CALL_k carries the
 * number), so the order never changes. PRIM(number, name, arity):
 *   arity 1..5   called with the arguments as parameters, the first being
 *                the interpreter's accumulator
 *   arity 6..9   called as name(value *argv, int argc), argv pointing at the
 *                first argument (the others follow it); argc is not read
 *   ANY          the graphics entry points: any number of arguments, none read
 * From this list come the declarations below, the tables cprim and
 * names_of_cprim (prims.c, outside libvesk.a so that a stand-alone
 * executable can bring its own), and the assembler's arity lookup. */
#ifndef VESK_PRIMS_H
#define VESK_PRIMS_H

#include "values.h"

#define PRIMITIVES(PRIM) \
  PRIM(  0, compare,                        2) \
  PRIM(  1, equal,                          2) \
  PRIM(  2, notequal,                       2) \
  PRIM(  3, lessthan,                       2) \
  PRIM(  4, lessequal,                      2) \
  PRIM(  5, greaterthan,                    2) \
  PRIM(  6, greaterequal,                   2) \
  PRIM(  7, extern_val,                     2) \
  PRIM(  8, extern_compact_val,             2) \
  PRIM(  9, format_float,                   2) \
  PRIM( 10, float_of_string,                1) \
  PRIM( 11, exp_float,                      1) \
  PRIM( 12, log_float,                      1) \
  PRIM( 13, sqrt_float,                     1) \
  PRIM( 14, power_float,                    2) \
  PRIM( 15, sin_float,                      1) \
  PRIM( 16, cos_float,                      1) \
  PRIM( 17, tan_float,                      1) \
  PRIM( 18, asin_float,                     1) \
  PRIM( 19, acos_float,                     1) \
  PRIM( 20, atan_float,                     1) \
  PRIM( 21, atan2_float,                    2) \
  PRIM( 22, gc_stat,                        1) \
  PRIM( 23, gc_get,                         1) \
  PRIM( 24, gc_set,                         1) \
  PRIM( 25, gc_minor,                       1) \
  PRIM( 26, gc_major,                       1) \
  PRIM( 27, gc_full_major,                  1) \
  PRIM( 28, hash_univ_param,                3) \
  PRIM( 29, intern_val,                     1) \
  PRIM( 30, int_of_string,                  1) \
  PRIM( 31, format_int,                     2) \
  PRIM( 32, open_descriptor,                1) \
  PRIM( 33, channel_descriptor,             1) \
  PRIM( 34, channel_size,                   1) \
  PRIM( 35, flush,                          1) \
  PRIM( 36, output_char,                    2) \
  PRIM( 37, output_int,                     2) \
  PRIM( 38, output,                         4) \
  PRIM( 39, seek_out,                       2) \
  PRIM( 40, pos_out,                        1) \
  PRIM( 41, close_out,                      1) \
  PRIM( 42, input_char,                     1) \
  PRIM( 43, input_int,                      1) \
  PRIM( 44, input,                          4) \
  PRIM( 45, seek_in,                        2) \
  PRIM( 46, pos_in,                         1) \
  PRIM( 47, close_in,                       1) \
  PRIM( 48, input_scan_line,                1) \
  PRIM( 49, get_next_char,                  1) \
  PRIM( 50, start_interp,                   2) \
  PRIM( 51, realloc_global,                 1) \
  PRIM( 52, static_alloc,                   1) \
  PRIM( 53, static_free,                    1) \
  PRIM( 54, static_resize,                  2) \
  PRIM( 55, obj_is_block,                   1) \
  PRIM( 56, obj_block,                      2) \
  PRIM( 57, available_primitives,           1) \
  PRIM( 58, parse_engine,                   4) \
  PRIM( 59, create_string,                  1) \
  PRIM( 60, compare_strings,                2) \
  PRIM( 61, blit_string,                    5) \
  PRIM( 62, fill_string,                    4) \
  PRIM( 63, is_printable,                   1) \
  PRIM( 64, sys_exit,                       1) \
  PRIM( 65, sys_open,                       3) \
  PRIM( 66, sys_close,                      1) \
  PRIM( 67, sys_remove,                     1) \
  PRIM( 68, sys_rename,                     2) \
  PRIM( 69, sys_chdir,                      1) \
  PRIM( 70, sys_getenv,                     1) \
  PRIM( 71, sys_system_command,             1) \
  PRIM( 72, sys_catch_break,                1) \
  PRIM( 73, gr_open_graph,                  ANY) \
  PRIM( 74, gr_close_graph,                 ANY) \
  PRIM( 75, gr_clear_graph,                 ANY) \
  PRIM( 76, gr_size_x,                      ANY) \
  PRIM( 77, gr_size_y,                      ANY) \
  PRIM( 78, gr_set_color,                   ANY) \
  PRIM( 79, gr_plot,                        ANY) \
  PRIM( 80, gr_point_color,                 ANY) \
  PRIM( 81, gr_moveto,                      ANY) \
  PRIM( 82, gr_current_point,               ANY) \
  PRIM( 83, gr_lineto,                      ANY) \
  PRIM( 84, gr_draw_arc,                    ANY) \
  PRIM( 85, gr_draw_char,                   ANY) \
  PRIM( 86, gr_draw_string,                 ANY) \
  PRIM( 87, gr_text_size,                   ANY) \
  PRIM( 88, gr_fill_rect,                   ANY) \
  PRIM( 89, gr_fill_arc,                    ANY) \
  PRIM( 90, gr_fill_poly,                   ANY) \
  PRIM( 91, gr_draw_image,                  ANY) \
  PRIM( 92, gr_create_image,                ANY) \
  PRIM( 93, gr_blit_image,                  ANY) \
  PRIM( 94, gr_make_image,                  ANY) \
  PRIM( 95, gr_dump_image,                  ANY) \
  PRIM( 96, gr_wait_event,                  ANY) \
  PRIM( 97, gr_sound,                       ANY) \
  PRIM( 98, create_nat,                     1) \
  PRIM( 99, set_to_zero_nat,                3) \
  PRIM(100, blit_nat,                       5) \
  PRIM(101, set_digit_nat,                  3) \
  PRIM(102, nth_digit_nat,                  2) \
  PRIM(103, num_digits_nat,                 3) \
  PRIM(104, num_leading_zero_bits_in_digit, 2) \
  PRIM(105, is_digit_int,                   2) \
  PRIM(106, is_digit_zero,                  2) \
  PRIM(107, is_digit_normalized,            2) \
  PRIM(108, is_digit_odd,                   2) \
  PRIM(109, incr_nat,                       4) \
  PRIM(110, add_nat,                        7) \
  PRIM(111, complement_nat,                 3) \
  PRIM(112, decr_nat,                       4) \
  PRIM(113, sub_nat,                        7) \
  PRIM(114, mult_digit_nat,                 8) \
  PRIM(115, mult_nat,                       9) \
  PRIM(116, shift_left_nat,                 6) \
  PRIM(117, div_digit_nat,                  9) \
  PRIM(118, div_nat,                        6) \
  PRIM(119, shift_right_nat,                6) \
  PRIM(120, compare_digits_nat,             4) \
  PRIM(121, compare_nat,                    6) \
  PRIM(122, land_digit_nat,                 4) \
  PRIM(123, lor_digit_nat,                  4) \
  PRIM(124, lxor_digit_nat,                 4)

#define Prim_count 125

/* The number of each primitive by its name: Prim_compare, Prim_flush, ... */
enum primitive_number {
#define Vesk_prim_number(number, name, arity) Prim_##name = number,
  PRIMITIVES(Vesk_prim_number)
#undef Vesk_prim_number
  Prim_number_end
};

#ifdef __cplusplus
extern "C" {
#endif

/* Unprototyped in C, so that one table holds every arity. */
typedef value (*c_primitive)();

#define Prim_params_ANY (void)
#define Prim_params_1 (value)
#define Prim_params_2 (value, value)
#define Prim_params_3 (value, value, value)
#define Prim_params_4 (value, value, value, value)
#define Prim_params_5 (value, value, value, value, value)
#define Prim_params_6 (value *, int)
#define Prim_params_7 (value *, int)
#define Prim_params_8 (value *, int)
#define Prim_params_9 (value *, int)
#define Vesk_declare_prim(number, name, arity) value name Prim_params_##arity;
PRIMITIVES(Vesk_declare_prim)
#undef Vesk_declare_prim

/* Prim_count entries then a null entry each (defined in prims.c, or in the
 * table a linker writes for a stand-alone executable). */
extern c_primitive cprim[];
extern const char *names_of_cprim[];

#ifdef __cplusplus
}
#endif

#endif
