/* The public headers compile as strict ISO C99, as user primitives do; the
 * build fails otherwise. */
#include "vesk/callback.h"
#include "vesk/config.h"
#include "vesk/fail.h"
#include "vesk/io.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"
#include "vesk/values.h"

value public_headers_compile(value v)
{
  return Val_int(Int_val(v) + 1);
}
