/* The graphics primitives. This run-time has no display: every graphics
 * operation is refused with the invalid-argument exception carrying the
 * operation's name (the primitive's name without its "gr_" prefix), so a
 * program that tries to draw fails at its first graphics call with an
 * exception it can catch. The primitives declare no parameters: whatever
 * the interpreter passes is never read. */
#include "vesk/fail.h"
#include "vesk/prims.h"

#define Refused(operation) \
  value gr_##operation(void) { invalid_argument(#operation); }

Refused(open_graph)
Refused(close_graph)
Refused(clear_graph)
Refused(size_x)
Refused(size_y)
Refused(set_color)
Refused(plot)
Refused(point_color)
Refused(moveto)
Refused(current_point)
Refused(lineto)
Refused(draw_arc)
Refused(draw_char)
Refused(draw_string)
Refused(text_size)
Refused(fill_rect)
Refused(fill_arc)
Refused(fill_poly)
Refused(draw_image)
Refused(create_image)
Refused(blit_image)
Refused(make_image)
Refused(dump_image)
Refused(wait_event)
Refused(sound)
