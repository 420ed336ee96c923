/* Primitives for code loaded at run time: code memory, the global table,
 * raw blocks, the list of primitives, and running loaded code. */
#include "code_area.h"
#include "interp.h"
#include "verify.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

/* Runs a nested activation at code + offset. The code must lie in a block
 * of static_alloc, and what can run from the entry is verified first
 * (verify_entry: each time, since the block may have been rewritten); a
 * fault is fatal. */
value start_interp(value code, value offset)
{
  unsigned char *entry = (unsigned char *)(uintptr_t)code + Int_val(offset);
  struct code_span block;
  if (!find_static_block(entry, &block))
    fatal_error("Fatal error: start_interp: the code address does not lie in a block of "
                "static_alloc.\n");
  struct code_limits limits = {Size_val(global_data), prim_table_size};
  struct code_fault fault;
  if (!verify_entry(block.start, block.size, (uint32_t)(entry - block.start), &limits, &fault)) {
    fatal_error_arg("Fatal error: bad bytecode given to start_interp: %s.\n", fault.text);
  }
  return interprete(entry);
}

/* Makes global n exist: a table of the next multiple of 256 fields above n,
 * the old fields copied, the others 0, and field 0 the table itself. May
 * raise out of memory; never collects. */
value realloc_global(value n_value)
{
  mlsize_t n = (mlsize_t)Int_val(n_value);
  mlsize_t old_size = Size_val(global_data);
  if (n < old_size) return Val_unit;
  mlsize_t size = (n + 256) & ~(mlsize_t)255;
  value table = alloc_shr(size, 0);
  for (mlsize_t i = 0; i < old_size; i++) initialize(&Field(table, i), Field(global_data, i));
  for (mlsize_t i = old_size; i < size; i++) Field(table, i) = Val_int(0);
  modify(&Field(table, 0), table);
  global_data = table;
  return Val_unit;
}

/* Code memory: plain words the collector never follows. */
value static_alloc(value size)
{
  return Val_ptr(static_block_alloc((size_t)Int_val(size)));
}

value static_free(value address)
{
  static_block_free(Bytes_val(address));
  return Val_unit;
}

value static_resize(value address, value size)
{
  return Val_ptr(static_block_resize(Bytes_val(address), (size_t)Int_val(size)));
}

value obj_is_block(value v)
{
  return Val_bool(Is_block(v));
}

/* A block of the given tag and size with integer 0 fields (may collect).
 * A tag outside 0..255 or a size outside 0..Max_young_size (what alloc can
 * give) raises Invalid_argument "obj_block". */
value obj_block(value tag, value size)
{
  int32_t t = Int_val(tag), s = Int_val(size);
  if (t < 0 || t > 255 || s < 0 || s > Max_young_size) invalid_argument("obj_block");
  mlsize_t n = (mlsize_t)s;
  if (n == 0) return Atom(t);
  value block = alloc(n, (tag_t)Int_val(tag));
  for (mlsize_t i = 0; i < n; i++) Field(block, i) = Val_int(0);
  return block;
}

value available_primitives(value unit)
{
  return copy_string_array(names_of_cprim);
}
