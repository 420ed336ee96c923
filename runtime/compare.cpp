/* Structural comparison (see compare.h) and the seven comparison primitives.
 *
 * The walk compares one pair of values at a time (compare_pair). Two
 * structured blocks of the same tag and size are equal when their fields are,
 * taken in order; the first field is compared at once and the others wait on
 * an explicit stack as a frame (the two blocks, the index of the next field).
 * A frame is popped when its last field is taken, so walking two lists keeps
 * one frame whatever their length, and a structure nested through its other
 * fields grows the explicit stack instead of the C stack. The order of the
 * walk, and so which difference or refusal comes first, is that of a
 * recursive walk over fields 0, 1, ... */
#include "compare.h"

#include "str.h"
#include "vesk/fail.h"
#include "vesk/prims.h"
#include "walk_stack.h"

namespace {

/* Two blocks of the same tag and size whose fields from next on are still to
 * be compared. */
struct pending_fields {
  value a, b;
  mlsize_t next;
};

typedef walk_stack<pending_fields> compare_stack;

/* Pointers outside every heap (code addresses, memory of primitives), by
 * address as signed 32-bit numbers. Their difference can exceed 32 bits; it
 * is saturated, which keeps its sign and so the order. */
inline int32_t address_difference(value a, value b)
{
  int64_t d = (int64_t)(int32_t)a - (int64_t)(int32_t)b;
  if (d > INT32_MAX) return INT32_MAX;
  if (d < INT32_MIN) return INT32_MIN;
  return (int32_t)d;
}

/* Unsigned bytes up to the shorter length: the difference of the first pair
 * that differs, else the difference of the lengths. */
inline int32_t string_difference(value a, value b)
{
  mlsize_t la = string_length(a), lb = string_length(b);
  mlsize_t shorter = la < lb ? la : lb;
  mlsize_t i = common_prefix_length(a, b, shorter);
  if (i < shorter) return (int32_t)Bytes_val(a)[i] - (int32_t)Bytes_val(b)[i];
  return (int32_t)la - (int32_t)lb;
}

/* -1, 0 or 1; a NaN on either side makes the result 1. */
inline int32_t float_difference(value a, value b)
{
  double x = Double_val(a), y = Double_val(b);
  if (x == y) return 0;
  return x < y ? -1 : 1;
}

/* What compare_pair found out about a pair. */
enum pair_outcome {
  Pair_decided,     /* the result is known */
  Pair_fields,      /* structured blocks of the same tag and size: the fields decide */
  Pair_functional,  /* two distinct closures */
  Pair_abstract,    /* two distinct abstract or finalised blocks */
};

/* Compares a and b without looking at their fields. Pair_decided sets
 * *result; Pair_fields sets *fields to the common size. Allocates nothing.
 * Equality: only whether *result is zero matters, not its sign or size. */
template <bool Equality>
inline pair_outcome compare_pair(value a, value b, int32_t *result, mlsize_t *fields)
{
  if (a == b) {
    *result = 0;
    return Pair_decided;
  }
  if (Is_int(a) || Is_int(b)) {
    *result = half_difference(a, b);
    return Pair_decided;
  }
  if (!Is_known_block(a) || !Is_known_block(b)) {
    *result = address_difference(a, b);
    return Pair_decided;
  }
  tag_t ta = Tag_val(a), tb = Tag_val(b);
  mlsize_t sa = Size_val(a), sb = Size_val(b);
  if (ta != tb) {
    *result = (int32_t)ta - (int32_t)tb;
  } else if (sa == 0 || sb == 0) {
    /* An atom has no content to read, whatever its tag (a zero-size block
     * read from marshalled data becomes one): it comes before every block
     * of its tag, as the sizes say. */
    *result = (int32_t)sa - (int32_t)sb;
  } else if (ta == String_tag) { /* the most frequent flat block, before the others */
    *result = Equality ? string_inequality(a, b) : string_difference(a, b);
  } else {
    switch (ta) {
    case Double_tag:
      *result = float_difference(a, b);
      break;
    case Closure_tag:
      return Pair_functional;
    case Abstract_tag:
    case Final_tag:
      return Pair_abstract;
    default:
      if (sa == sb) {
        *fields = sa;
        return Pair_fields;
      }
      *result = (int32_t)sa - (int32_t)sb;
    }
  }
  return Pair_decided;
}

[[noreturn]] void refuse(pair_outcome outcome)
{
  invalid_argument(outcome == Pair_functional ? "equal: functional value"
                                              : "equal: abstract value");
}

/* Compares the fields of a and b, two structured blocks of size fields, and
 * whatever they lead to; the walk of the header comment. */
template <bool Equality>
[[gnu::noinline]] int32_t compare_fields(value a, value b, mlsize_t fields)
{
  compare_stack stack;
  stack.init();
  for (;;) {
    if (fields > 1 && !stack.push(pending_fields{a, b, 1})) {
      stack.release();
      raise_out_of_memory();
    }
    a = Field(a, 0);
    b = Field(b, 0);
    for (;;) {
      int32_t r;
      pair_outcome outcome = compare_pair<Equality>(a, b, &r, &fields);
      if (outcome == Pair_fields) break;
      if (outcome != Pair_decided) {
        stack.release();
        refuse(outcome);
      }
      if (r != 0 || stack.empty()) {
        stack.release();
        return r;
      }
      pending_fields &top = stack.top();
      a = Field(top.a, top.next);
      b = Field(top.b, top.next);
      if (++top.next == Size_val(top.a)) stack.pop();
    }
  }
}

/* Flat values are decided here, with no walk to set up. */
template <bool Equality>
int32_t compare_walk(value a, value b)
{
  int32_t r;
  mlsize_t fields;
  pair_outcome outcome = compare_pair<Equality>(a, b, &r, &fields);
  if (outcome == Pair_decided) return r;
  if (outcome == Pair_fields) return compare_fields<Equality>(a, b, fields);
  refuse(outcome);
}

}  // namespace

int32_t compare_val(value a, value b)
{
  return compare_walk<false>(a, b);
}

/* compare returns the difference as an integer. One outside the 31-bit range
 * (two integers far apart, two foreign pointers) is saturated, so that the
 * result keeps its sign. */
value compare(value a, value b)
{
  return compare_result(compare_val(a, b));
}

/* The boolean comparisons decide on the sign of the difference itself;
 * equal and notequal on whether there is one, which the walk in equality
 * mode finds sooner (the same pairs visited in the same order, so the same
 * refusals). */
#define Comparison_primitive(name, equality, test) \
  value name(value a, value b) { return Val_bool(compare_walk<equality>(a, b) test 0); }
Comparison_primitive(equal, true, ==)
Comparison_primitive(notequal, true, !=)
Comparison_primitive(lessthan, false, <)
Comparison_primitive(lessequal, false, <=)
Comparison_primitive(greaterthan, false, >)
Comparison_primitive(greaterequal, false, >=)
#undef Comparison_primitive
