/* Structural hashing: the primitive hash_univ_param and its walker hash_aux.
 *
 * The walk visits nodes depth first, the fields of a block from the last
 * down to the first, under two budgets: hash_univ_limit nodes may be visited
 * and hash_univ_count meaningful values (integers, atoms, strings, floats,
 * the tags of blocks) mixed into hash_accu, a 32-bit accumulator with
 * wrapping arithmetic. Once either budget is below zero nothing more is mixed
 * in, so the walk stops there; cyclic values hash in bounded time.
 *
 * The blocks whose fields are still to be visited wait on an explicit stack,
 * so that deep values do not deepen the C stack. A walk whose stack would
 * exceed Max_walk_depth frames stops as if its budget were spent; the point
 * where it stops depends only on the shape of the value, so equal values
 * still hash alike. Hashing never fails, allocates nothing and never
 * collects. */
#include "hash.h"
#include "vesk/prims.h"
#include "walk_stack.h"

static uint32_t hash_accu;
static int32_t hash_univ_count;
static int32_t hash_univ_limit;

namespace {

/* A block whose fields next - 1 down to 0 are still to be visited. */
struct pending_hash {
  value block;
  mlsize_t next;
};

typedef walk_stack<pending_hash> hash_stack;

/* The two mixing steps: by 65599 for integers and foreign pointers, by 19 for
 * tags and bytes. */
inline void mix_word(uint32_t w)
{
  hash_accu = hash_accu * 65599u + w;
}
inline void mix_bytes(const unsigned char *p, mlsize_t n)
{
  for (mlsize_t i = 0; i < n; i++) hash_accu = hash_accu * 19u + p[i];
}
inline void mix_tag(tag_t tag)
{
  hash_accu = hash_accu * 19u + tag;
}

/* Visits v: spends one node of the limit, mixes v in, and pushes its fields
 * when it is a scanned block. False when the walk must stop (a budget spent,
 * or the stack full). */
inline bool visit(value v, hash_stack &stack)
{
  hash_univ_limit--;
  if (hash_univ_count < 0 || hash_univ_limit < 0) return false;
  if (Is_int(v)) {
    hash_univ_count--;
    mix_word((uint32_t)Int_val(v));
  } else if (Is_atom(v)) {
    hash_univ_count--;
    mix_tag(Tag_val(v));
  } else if (Is_young(v) || Is_in_heap(v)) {
    tag_t tag = Tag_val(v);
    switch (tag) {
    case String_tag:
      hash_univ_count--;
      mix_bytes(Bytes_val(v), string_length(v));
      break;
    case Double_tag:
      hash_univ_count--;
      mix_bytes(Bytes_val(v), sizeof(double));
      break;
    case Abstract_tag:
    case Final_tag:
      break;
    default:
      hash_univ_count--;
      mix_tag(tag);
      return Size_val(v) == 0 || stack.push(pending_hash{v, Size_val(v)});
    }
  } else {
    mix_word(v);
  }
  return true;
}

}  // namespace

/* Hashes v into hash_accu within the budgets hash_univ_count and
 * hash_univ_limit, which it uses up. */
static void hash_aux(value v)
{
  hash_stack stack;
  stack.init();
  bool going = visit(v, stack);
  while (going && !stack.empty()) {
    pending_hash &top = stack.top();
    value field = Field(top.block, --top.next);
    if (top.next == 0) stack.pop();
    going = visit(field, stack);
  }
  stack.release();
}

/* A non-negative integer of 30 bits: the accumulator without its top two
 * bits. */
value hash_univ_param(value count, value limit, value v)
{
  /* The most frequent keys, an integer or a string of the heaps, are one
   * value mixed into the empty accumulator when the budgets let one in:
   * the walk's result without the walk. */
  if (Is_int(v)) return hash_of_int(count, limit, v);
  hash_accu = 0;
  if ((Is_young(v) || Is_in_heap(v)) && Tag_val(v) == String_tag) {
    if (hash_lets_one_value(count, limit)) mix_bytes(Bytes_val(v), string_length(v));
  } else {
    hash_univ_count = Int_val(count);
    hash_univ_limit = Int_val(limit);
    hash_aux(v);
  }
  return Val_int(hash_accu & 0x3FFFFFFFu);
}
