/* The checked mode's tests and its fault messages (see checked.h). */
#include "checked.h"

#include <stdio.h>

#include "interp.h"
#include "opcodes.h"
#include "startup.h"
#include "verify.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

uint64_t checked_step_budget;

/* The last instructions fetched, oldest overwritten first. */
static const unsigned char *trace[Checked_trace];
static unsigned trace_next;

int checked_byte_span(value v, uint32_t *length)
{
  if (Is_string_value(v)) {
    *length = string_length(v);
    return 1;
  }
  struct code_span block;
  if (Is_block(v) && find_static_block(Bytes_val(v), &block) && block.start == Bytes_val(v)) {
    *length = block.size;
    return 1;
  }
  return 0;
}

/* Where an instruction lies: "code offset N of the program", of the
 * run-time's code sequences, or of a static block. */
static int describe_place(char *out, size_t room, const unsigned char *p)
{
  struct code_span code;
  if (!find_code(p, &code)) return snprintf(out, room, "code address 0x%08X (no loaded code)", (uint32_t)(uintptr_t)p);
  const char *whose = code.start == start_code ? "the program"
                      : code.start == callback_code ? "the run-time's code sequences"
                                                    : "a block of static_alloc";
  return snprintf(out, room, "code offset %u of %s (%s)", (uint32_t)(p - code.start), whose,
                  opcode_name(*p));
}

static void describe_value(char *out, size_t room, value v)
{
  if (Is_int(v))
    snprintf(out, room, "the integer %d", Int_val(v));
  else if (v == 0)
    snprintf(out, room, "a mark (the word 0)");
  else if (Is_atom(v))
    snprintf(out, room, "the atom of tag %u", (uint32_t)(v - Atom(0)) / 4);
  else if (Is_known_block(v))
    snprintf(out, room, "a block of tag %u and size %u at 0x%08X", Tag_val(v), Size_val(v), v);
  else
    snprintf(out, room, "the word 0x%08X, which is no block of the heaps", v);
}

void checked_fault(const struct checked_place *place, const char *what, value v)
{
  char message[1536], where[160], offending[96];
  int n;
  if (place->instruction >= place->code.start &&
      (size_t)(place->instruction - place->code.start) < place->code.size)
    describe_place(where, sizeof where, place->instruction);
  else
    snprintf(where, sizeof where, "code address 0x%08X", (uint32_t)(uintptr_t)place->instruction);
  describe_value(offending, sizeof offending, v);
  n = snprintf(message, sizeof message, "Fatal error: checked mode: %s: %s; the value: %s.\n", where,
               what, offending);
  n += snprintf(message + n, sizeof message - (size_t)n, "The last instructions executed, oldest first:\n");
  for (unsigned i = 0; i < Checked_trace && n < (int)sizeof message - 200; i++) {
    const unsigned char *p = trace[(trace_next + i) % Checked_trace];
    if (p == nullptr) continue;
    n += snprintf(message + n, sizeof message - (size_t)n, "  ");
    n += describe_place(message + n, sizeof message - (size_t)n, p);
    n += snprintf(message + n, sizeof message - (size_t)n, "\n");
  }
  fatal_error(message);
}

void checked_fetch(struct checked_place *place, const unsigned char *pc)
{
  const unsigned char *end = place->code.start + place->code.size;
  place->instruction = pc;
  if (pc < place->code.start || pc >= end)
    checked_fault(place, "execution leaves the code it runs in", Val_int(pc - place->code.start));
  unsigned op = *pc;
  if (op >= Opcode_count) checked_fault(place, "the byte there is no opcode", Val_int(op));
  enum operand_kind kind = opcode_operands(op);
  if (kind == Opnd_TABLE && pc + 1 >= end)
    checked_fault(place, "the instruction is cut short by the end of its code", Val_int(op));
  if (pc + 1 + operand_bytes(kind, kind == Opnd_TABLE ? pc[1] : 0) > end)
    checked_fault(place, "the instruction is cut short by the end of its code", Val_int(op));
  if (checked_step_budget != 0 && --checked_step_budget == 0)
    fatal_error("Fatal error: checked mode: the step budget is exhausted.\n");
  trace[trace_next] = pc;
  trace_next = (trace_next + 1) % Checked_trace;
}

void checked_enter(struct checked_place *place, const unsigned char *target, const char *what)
{
  if (!find_code(target, &place->code)) checked_fault(place, what, Val_ptr(target));
}

/* Argument kinds of the primitives that would crash on a wrong kind, one
 * letter per argument, the first being acc:
 *   i an integer, f a float, s a string, c a channel (a word that is neither an integer nor a
 *   block of the heaps: channels live outside them), S a block of
 *   static_alloc given by its address, v anything.
 * The polymorphic primitives (compare, equal, hash, the marshallers'
 * values) take anything; the primitives check positions and lengths
 * themselves; the parse engine, the lexer support, gc_set, the
 * natural numbers and the graphics are not checked. */
#define CHECKED_PRIMITIVES(KINDS)                                                    \
  KINDS(extern_val, "cv") KINDS(extern_compact_val, "cv") KINDS(format_float, "sf")   \
  KINDS(float_of_string, "s") KINDS(exp_float, "f") KINDS(log_float, "f")              \
  KINDS(sqrt_float, "f") KINDS(power_float, "ff") KINDS(sin_float, "f")                \
  KINDS(cos_float, "f") KINDS(tan_float, "f") KINDS(asin_float, "f")                   \
  KINDS(acos_float, "f") KINDS(atan_float, "f") KINDS(atan2_float, "ff")               \
  KINDS(hash_univ_param, "iiv") KINDS(intern_val, "c") KINDS(int_of_string, "s")       \
  KINDS(format_int, "si") KINDS(open_descriptor, "i") KINDS(channel_descriptor, "c")   \
  KINDS(channel_size, "c") KINDS(flush, "c") KINDS(output_char, "ci")                  \
  KINDS(output_int, "ci") KINDS(output, "csii") KINDS(seek_out, "ci")                  \
  KINDS(pos_out, "c") KINDS(close_out, "c") KINDS(input_char, "c")                     \
  KINDS(input_int, "c") KINDS(input, "csii") KINDS(seek_in, "ci") KINDS(pos_in, "c")   \
  KINDS(close_in, "c") KINDS(input_scan_line, "c") KINDS(start_interp, "vi")           \
  KINDS(realloc_global, "i") KINDS(static_alloc, "i") KINDS(static_free, "S")          \
  KINDS(static_resize, "Si") KINDS(obj_block, "ii") KINDS(create_string, "i")          \
  KINDS(compare_strings, "ss") KINDS(blit_string, "sisii") KINDS(fill_string, "siii")  \
  KINDS(is_printable, "i") KINDS(sys_exit, "i") KINDS(sys_open, "svi")                 \
  KINDS(sys_close, "i") KINDS(sys_remove, "s") KINDS(sys_rename, "ss")                 \
  KINDS(sys_chdir, "s") KINDS(sys_getenv, "s") KINDS(sys_system_command, "s")          \
  KINDS(sys_catch_break, "v")

static const char *kinds_of(uint32_t p)
{
  switch (p) {
#define Vesk_kinds_case(name, kinds) \
  case Prim_##name:          \
    return cprim[p] == (c_primitive)(void (*)(void))name ? kinds : nullptr;
    CHECKED_PRIMITIVES(Vesk_kinds_case)
#undef Vesk_kinds_case
  default:
    return nullptr;
  }
}

static int has_kind(char kind, value v)
{
  struct code_span block;
  switch (kind) {
  case 'i': return Is_int(v);
  case 'f': return Is_float_value(v);
  case 's': return Is_string_value(v);
  case 'c': return Is_block(v) && v != 0 && !Is_known_block(v);
  case 'S': return Is_block(v) && find_static_block(Bytes_val(v), &block) && block.start == Bytes_val(v);
  default: return 1;
  }
}

static const char *kind_name(char kind)
{
  switch (kind) {
  case 'i': return "an integer";
  case 'f': return "a float";
  case 's': return "a string";
  case 'c': return "a channel";
  case 'S': return "a block of static_alloc";
  default: return "a value";
  }
}

void checked_primitive(const struct checked_place *place, uint32_t p, value acc,
                       const value *args, uint32_t n)
{
  const char *kinds = kinds_of(p);
  if (kinds == nullptr) return;
  char what[160];
  for (uint32_t i = 0; kinds[i] != 0 && i < n; i++) {
    value v = i == 0 ? acc : args[i - 1];
    if (!has_kind(kinds[i], v)) {
      snprintf(what, sizeof what, "argument %u of primitive %s is not %s", i + 1, names_of_cprim[p],
               kind_name(kinds[i]));
      checked_fault(place, what, v);
    }
  }
}
