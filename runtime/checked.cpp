/* The checked mode's tests and its fault messages (see checked.h). */
#include "checked.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "interp.h"
#include "opcodes.h"
#include "startup.h"
#include "verify.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

uint64_t checked_step_budget;

const unsigned char *checked_trace[Checked_trace];
unsigned checked_trace_next;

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

/* The message of every fault: where, what, the detail, then the trace. */
[[noreturn]] static void fault(const struct checked_place *place, const char *what, const char *detail)
{
  char message[1536], where[160];
  int n;
  if (place->instruction >= place->code.start &&
      (size_t)(place->instruction - place->code.start) < place->code.size)
    describe_place(where, sizeof where, place->instruction);
  else
    snprintf(where, sizeof where, "code address 0x%08X", (uint32_t)(uintptr_t)place->instruction);
  n = snprintf(message, sizeof message, "Fatal error: checked mode: %s: %s%s.\n", where, what, detail);
  n += snprintf(message + n, sizeof message - (size_t)n, "The last instructions executed, oldest first:\n");
  for (unsigned i = 0; i < Checked_trace && n < (int)sizeof message - 200; i++) {
    const unsigned char *p = checked_trace[(checked_trace_next + i) % Checked_trace];
    if (p == nullptr) continue;
    n += snprintf(message + n, sizeof message - (size_t)n, "  ");
    n += describe_place(message + n, sizeof message - (size_t)n, p);
    n += snprintf(message + n, sizeof message - (size_t)n, "\n");
  }
  fatal_error(message);
}

void checked_fault(const struct checked_place *place, const char *what, value v)
{
  char detail[112] = "; the value: ";
  describe_value(detail + strlen(detail), sizeof detail - strlen(detail), v);
  fault(place, what, detail);
}

void checked_stack_fault(const struct checked_place *place, const char *what, uint32_t words)
{
  char detail[48];
  snprintf(detail, sizeof detail, " (%u word%s)", words, words == 1 ? "" : "s");
  fault(place, what, detail);
}

void checked_fetch_fault(const struct checked_place *place, const unsigned char *pc)
{
  if ((size_t)(pc - place->code.start) >= place->code.size)
    fault(place, "execution leaves the code it runs in", "");
  if (*pc >= Opcode_count) checked_fault(place, "the byte there is no opcode", Val_int(*pc));
  fault(place, "the instruction is cut short by the end of its code", "");
}

void checked_budget_exhausted(void)
{
  fatal_error("Fatal error: checked mode: the step budget is exhausted.\n");
}

void checked_enter(struct checked_place *place, const unsigned char *target, const char *what)
{
  if (!find_code(target, &place->code)) checked_fault(place, what, Val_ptr(target));
}

/* The channels that open_descriptor gave the program: the only way
 * bytecode gets one. A closed channel stays (its record does). */
static value *channels;
static size_t channel_count, channel_capacity;

static int is_channel(value v)
{
  for (size_t i = 0; i < channel_count; i++)
    if (channels[i] == v) return 1;
  return 0;
}

void checked_primitive_result(uint32_t p, value result)
{
  if (p != Prim_open_descriptor) return;
  if (is_channel(result)) return;
  if (channel_count == channel_capacity) {
    size_t capacity = channel_capacity == 0 ? 16 : 2 * channel_capacity;
    value *grown = (value *)realloc(channels, capacity * sizeof *channels);
    if (grown == nullptr) fatal_error("Fatal error: checked mode: out of memory.\n");
    channels = grown;
    channel_capacity = capacity;
  }
  channels[channel_count++] = result;
}

/* Argument kinds of the primitives that would crash on a wrong kind, one
 * letter per argument, the first being acc:
 *   i an integer, f a float, s a string, c a channel that open_descriptor gave, S a block of
 *   static_alloc given by its address, v anything.
 * The polymorphic primitives (compare, equal, hash, the marshallers'
 * values) take anything; the primitives check positions and lengths
 * themselves; L is a lexer buffer (get_next_char reads its fields 0, 1
 * and 4), G the record of gc_set, T the parse tables (a block of twelve
 * fields: the translation vector, ten 16-bit tables as strings and the
 * table size; the engine checks each index into a table), C a parser
 * context (its four stacks blocks of values, its counters integers), a an
 * atom, F a list of sys_open's modes (constant constructors of tags 0 to
 * Open_modes - 1; at most Open_modes_listed cells, so that a cyclic list is
 * refused). The natural numbers are checked by their layouts below; the
 * graphics read nothing. */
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
  KINDS(is_printable, "i") KINDS(sys_exit, "i") KINDS(sys_open, "sFi")                 \
  KINDS(sys_close, "i") KINDS(sys_remove, "s") KINDS(sys_rename, "ss")                 \
  KINDS(sys_chdir, "s") KINDS(sys_getenv, "s") KINDS(sys_system_command, "s")          \
  KINDS(sys_catch_break, "a") KINDS(get_next_char, "L") KINDS(gc_set, "G")               \
  KINDS(create_nat, "i") KINDS(parse_engine, "TCav")

/* The natural-number primitives: S a slice (a nat, an offset, a length), P
 * a place (a nat and an offset: one digit, or for blit_nat the length that
 * follows), i an integer. A nat is a block of tag Abstract_tag (its atom
 * for no digits). */
#define NAT_LAYOUTS(LAYOUT)                                                           \
  LAYOUT(set_to_zero_nat, "S") LAYOUT(blit_nat, "PPi") LAYOUT(set_digit_nat, "Pi")      \
  LAYOUT(nth_digit_nat, "P") LAYOUT(num_digits_nat, "S")                              \
  LAYOUT(num_leading_zero_bits_in_digit, "P") LAYOUT(is_digit_int, "P")               \
  LAYOUT(is_digit_zero, "P") LAYOUT(is_digit_normalized, "P") LAYOUT(is_digit_odd, "P") \
  LAYOUT(incr_nat, "Si") LAYOUT(add_nat, "SSi") LAYOUT(complement_nat, "S")            \
  LAYOUT(decr_nat, "Si") LAYOUT(sub_nat, "SSi") LAYOUT(mult_digit_nat, "SSP")          \
  LAYOUT(mult_nat, "SSS") LAYOUT(shift_left_nat, "SPi") LAYOUT(div_digit_nat, "PPSP")   \
  LAYOUT(div_nat, "SS") LAYOUT(shift_right_nat, "SPi") LAYOUT(compare_digits_nat, "PP") \
  LAYOUT(compare_nat, "SS") LAYOUT(land_digit_nat, "PP") LAYOUT(lor_digit_nat, "PP")   \
  LAYOUT(lxor_digit_nat, "PP")

static const char *kinds_of(uint32_t p)
{
  switch (p) {
#define Vesk_kinds_case(name, kinds) \
  case Prim_##name:          \
    return kinds;
    CHECKED_PRIMITIVES(Vesk_kinds_case)
#undef Vesk_kinds_case
  default:
    return nullptr;
  }
}

static const char *layout_of(uint32_t p)
{
  switch (p) {
#define Vesk_layout_case(name, layout) \
  case Prim_##name:                    \
    return layout;
    NAT_LAYOUTS(Vesk_layout_case)
#undef Vesk_layout_case
  default:
    return nullptr;
  }
}

/* The open modes of sys_open (read-only ... text), and the longest list of
 * them taken. */
enum { Open_modes = 9, Open_modes_listed = 64 };

static int is_mode_list(value v)
{
  for (int cells = 0; cells <= Open_modes_listed; cells++) {
    if (Is_int(v) || (Is_value_block(v) && Tag_val(v) != 1)) return 1;  /* the end */
    if (!Has_field(v, 1) || !Is_value_block(Field(v, 0)) || Tag_val(Field(v, 0)) >= Open_modes) return 0;
    v = Field(v, 1);
  }
  return 0;
}

static int has_kind(char kind, value v)
{
  struct code_span block;
  switch (kind) {
  case 'L':
    return Has_field(v, 4) && Is_string_value(Field(v, 1)) && Is_int(Field(v, 4));
  case 'T':
    if (!Has_field(v, 11) || !Has_value_fields(Field(v, 1)) || !Is_int(Field(v, 9))) return 0;
    for (int i = 2; i <= 11; i++)
      if (i != 9 && !Is_string_value(Field(v, i))) return 0;
    return 1;
  case 'C':
    if (!Has_field(v, 13)) return 0;
    for (int i = 0; i < 4; i++)
      if (!Has_value_fields(Field(v, i))) return 0;
    return Is_int(Field(v, 4)) && Is_int(Field(v, 10)) && Is_int(Field(v, 12)) && Is_int(Field(v, 13));
  case 'a':
    return Is_atom(v);
  case 'F':
    return is_mode_list(v);
  case 'G':
    return Has_field(v, 3) && Is_int(Field(v, 0)) && Is_int(Field(v, 1)) && Is_int(Field(v, 2)) &&
           Is_value_block(Field(v, 3));
  case 'i': return Is_int(v);
  case 'f': return Is_float_value(v);
  case 's': return Is_string_value(v);
  case 'c': return is_channel(v);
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
  case 'L': return "a lexer buffer";
  case 'T': return "a record of parse tables";
  case 'C': return "a parser context";
  case 'a': return "an atom";
  case 'F': return "a list of open modes";
  case 'G': return "a record of the collector's settings";
  default: return "a value";
  }
}

/* The digits a slice or place may reach: `digits` digits from `offset` of
 * the nat, all of them inside it. */
static int nat_span(value nat, value offset, int64_t digits)
{
  if (!Is_value_block(nat) || Tag_val(nat) != Abstract_tag || !Is_int(offset)) return 0;
  int64_t from = Int_val(offset);
  return from >= 0 && digits >= 0 && from + digits <= Size_val(nat);
}

/* The slices and places of a natural-number primitive, and what its kernel
 * assumes of their lengths (a sum fits its destination, a product its
 * own, a quotient leaves a digit). */
static void check_nat_arguments(const struct checked_place *place, uint32_t p, const char *layout,
                                const value *a, uint32_t n)
{
  int64_t lengths[3] = {0, 0, 0};
  unsigned slices = 0;
  uint32_t k = 0;
  int ok = 1;
  for (const char *c = layout; *c != 0 && ok; c++) {
    if (*c == 'i') {
      ok = k < n && Is_int(a[k]);
      k += 1;
    } else if (*c == 'S') {
      ok = k + 2 < n && Is_int(a[k + 2]) && nat_span(a[k], a[k + 1], Int_val(a[k + 2]));
      if (ok) lengths[slices++] = Int_val(a[k + 2]);
      k += 3;
    } else {
      int64_t digits = 1;
      if (p == Prim_blit_nat) digits = n > 4 && Is_int(a[4]) ? Int_val(a[4]) : -1;
      if (p == Prim_div_digit_nat && k == 0) digits = n > 6 && Is_int(a[6]) ? Int_val(a[6]) - 1 : -1;
      ok = k + 1 < n && nat_span(a[k], a[k + 1], digits);
      k += 2;
    }
  }
  if (ok) {
    switch (p) {
    case Prim_add_nat: case Prim_sub_nat: ok = lengths[0] >= lengths[1]; break;
    case Prim_mult_digit_nat: ok = lengths[0] >= lengths[1] + 1; break;
    case Prim_mult_nat: ok = lengths[0] >= lengths[1] + lengths[2]; break;
    case Prim_div_nat: ok = lengths[0] > lengths[1]; break;
    default: break;
    }
  }
  if (!ok) {
    char what[160];
    snprintf(what, sizeof what,
             "the natural numbers, offsets or lengths given to primitive %s do not fit one another",
             names_of_cprim[p]);
    checked_fault(place, what, a[0]);
  }
}

/* The arity of primitive p of the run-time's list (0 for the graphics,
 * which take any number), or -1 beyond the list (a custom run-time's). The
 * numbers of the list are the bytecode format's, whatever table a run-time
 * brings, so the checks below go by number. */
static int arity_of(uint32_t p)
{
#define Vesk_arity_ANY 0
#define Vesk_arity_1 1
#define Vesk_arity_2 2
#define Vesk_arity_3 3
#define Vesk_arity_4 4
#define Vesk_arity_5 5
#define Vesk_arity_6 6
#define Vesk_arity_7 7
#define Vesk_arity_8 8
#define Vesk_arity_9 9
  switch (p) {
#define Vesk_arity_case(number, name, arity) \
  case number:                               \
    return Vesk_arity_##arity;
    PRIMITIVES(Vesk_arity_case)
#undef Vesk_arity_case
  default:
    return -1;
  }
}

void checked_primitive(const struct checked_place *place, uint32_t p, value acc,
                       const value *args, uint32_t n, int through_array)
{
  int arity = arity_of(p);
  if (arity > 0 && ((uint32_t)arity != n || through_array != (arity > 5))) {
    char what[160];
    if (arity > 5)
      snprintf(what, sizeof what, "primitive %s takes %d arguments through PRIM_CALL_N %d", names_of_cprim[p],
               arity, arity);
    else
      snprintf(what, sizeof what, "primitive %s takes %d argument%s through PRIM_CALL_%d", names_of_cprim[p],
               arity, arity == 1 ? "" : "s", arity);
    checked_fault(place, what, acc);
  }
  const char *layout = layout_of(p);
  if (layout != nullptr) {
    value a[9];
    for (uint32_t i = 0; i < n && i < 9; i++) a[i] = i == 0 ? acc : args[i - 1];
    check_nat_arguments(place, p, layout, a, n < 9 ? n : 9);
    return;
  }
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
  /* A token (command 1) is translated by its tag. */
  if (p == Prim_parse_engine && n == 4 && args[1] == Atom(1) &&
      !(Is_value_block(args[2]) && Tag_val(args[2]) < Size_val(Field(acc, 1))))
    checked_fault(place, "the token given to parse_engine is no constructor of the tables' tokens", args[2]);
}
