/* The checked mode's tests, used by the checked build of the interpreter
 * loop (interp.cpp); in the normal build they are not compiled in.
 *
 * What "a block" means here: a pointer word, not the mark 0, that leads to
 * an atom or into one of the heaps. Integers, marks and foreign pointers
 * (code addresses, static memory, channels) are not blocks. A block whose
 * fields are values is one whose tag is below No_scan_tag; only those have
 * fields that bytecode may read or write.
 *
 * A violation ends the program through checked_fault: a fatal error that
 * names the code offset and the instruction, the offending value, and the
 * last instructions executed (a ring of the last Checked_trace entries,
 * kept by checked_fetch). */
#ifndef VESK_CHECKED_H
#define VESK_CHECKED_H

#include <stdint.h>

#include "code_area.h"
#include "opcodes.h"
#include "vesk/values.h"

/* The code the running instruction lies in, and the instruction itself. */
struct checked_place {
  struct code_span code;
  const unsigned char *instruction;
};

/* Instructions remembered for the message of a fault. */
enum { Checked_trace = 8 };

/* Instructions that may still run before the checked interpreter stops
 * with a fatal error; 0 means no limit (the default). Fuzzing sets it. */
extern uint64_t checked_step_budget;

static inline int Is_value_block(value v)
{
  return Is_block(v) && v != 0 && Is_known_block(v);
}
static inline int Has_value_fields(value v)
{
  return Is_value_block(v) && Tag_val(v) < No_scan_tag;
}
static inline int Has_field(value v, uint32_t i)
{
  return Has_value_fields(v) && i < Size_val(v);
}
static inline int Is_closure_value(value v)
{
  return Is_value_block(v) && Tag_val(v) == Closure_tag && Size_val(v) >= 2;
}
static inline int Is_float_value(value v)
{
  return Is_value_block(v) && Tag_val(v) == Double_tag && Size_val(v) >= Double_wosize;
}
/* A string whose padding byte is well formed, so that its length lies
 * inside the block. */
static inline int Is_string_value(value v)
{
  return Is_value_block(v) && Tag_val(v) == String_tag && Size_val(v) >= 1 &&
         Bytes_val(v)[Size_val(v) * 4 - 1] <= 3;
}

/* The bytes that STRING_GET and STRING_SET may reach in v: a string's
 * characters, or a whole block of static_alloc given by its address (the
 * way code is written at run time); 0 when v is neither. */
int checked_byte_span(value v, uint32_t *length);

/* Ends the program: "what" says what is wrong, v is the offending value. */
[[noreturn]] void checked_fault(const struct checked_place *place, const char *what, value v);
/* The same for a stack too small or too full for `words` words. */
[[noreturn]] void checked_stack_fault(const struct checked_place *place, const char *what,
                                      uint32_t words);

/* The ring of the last instructions fetched, the next to overwrite at
 * checked_trace_next % Checked_trace. */
extern const unsigned char *checked_trace[Checked_trace];
extern unsigned checked_trace_next;

[[noreturn]] void checked_fetch_fault(const struct checked_place *place, const unsigned char *pc);
[[noreturn]] void checked_budget_exhausted(void);

/* Before an instruction runs: it lies wholly inside its code, its opcode is
 * an instruction's, the step budget allows it; it joins the trace. */
static inline void checked_fetch(struct checked_place *place, const unsigned char *pc)
{
  place->instruction = pc;
  size_t offset = (size_t)(pc - place->code.start), size = place->code.size;
  if (__builtin_expect(offset >= size || *pc >= Opcode_count, 0)) checked_fetch_fault(place, pc);
  enum operand_kind kind = opcode_operands(*pc);
  size_t length = kind != Opnd_TABLE ? 1 + operand_bytes(kind)
                  : offset + 1 < size ? 2 + 2 * (size_t)pc[1] : 2;
  if (__builtin_expect(offset + length > size, 0)) checked_fetch_fault(place, pc);
  if (__builtin_expect(checked_step_budget != 0, 0) && --checked_step_budget == 0)
    checked_budget_exhausted();
  checked_trace[checked_trace_next++ % Checked_trace] = pc;
}

/* Before control goes to a code address (a closure's body, a return
 * address, a handler, a signal handler): it lies in loaded code, whose
 * bounds the place takes. */
void checked_enter(struct checked_place *place, const unsigned char *target, const char *what);

/* The call of primitive p with n arguments: acc, then args[0..n-2] (the
 * argument stack's top words), as parameters or (through_array, PRIM_CALL_N)
 * as an array. A primitive of the run-time's list must be called with its
 * own arity and convention; those that would crash on a value of the wrong
 * kind have their arguments checked: see checked.cpp for which. */
void checked_primitive(const struct checked_place *place, uint32_t p, value acc,
                       const value *args, uint32_t n, int through_array);
/* What primitive p returned: the channels of open_descriptor are recorded,
 * so that a channel argument can be told from any other word. */
void checked_primitive_result(uint32_t p, value result);

#endif
