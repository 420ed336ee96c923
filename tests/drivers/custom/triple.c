/* A user's primitive for a stand-alone run-time, compiled against the
 * installed headers. */
#include <vesk/values.h>

value triple(value n) { return Val_int(3 * Int_val(n)); }
