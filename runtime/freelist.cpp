/* Next-fit allocation from the address-ordered free list (see freelist.h). */
#include "freelist.h"

#include "major_gc.h"
#include "vesk/memory.h"
#include "vesk/misc.h"

static value *sentinel;  /* four words in the arena */
value fl_head, fl_prev, fl_last, fl_merge;

void init_free_list(void)
{
  sentinel = (value *)stat_alloc(4 * sizeof(value));
  sentinel[0] = 0;
  sentinel[1] = Make_header(0, Color_blue, 0);
  sentinel[2] = 0;
  sentinel[3] = 0;
  fl_head = Val_ptr(&sentinel[2]);
  fl_prev = fl_head;
  fl_last = 0;
  fl_merge = fl_head;
}

/* Takes size+1 words from block cur, which follows prev on the list. */
static value *take_from(value prev, value cur, mlsize_t size)
{
  struct fl_carver c = fl_carver_on(cur);
  value *hp = fl_carve(&c, size);
  if (hp != nullptr) {
    fl_carver_end(&c);
  } else {
    /* cur has size or size + 1 fields: unlink it. With size + 1 its header
     * word stays behind as a one-word fragment (white, size 0). */
    mlsize_t s = Size_val(cur);
    Next_free(prev) = Next_free(cur);
    if (fl_merge == cur) fl_merge = prev;
    Hd_val(cur) = 0;
    hp = (s == size) ? Hp_val(cur) : Ptr_val(cur);
  }
  fl_prev = prev;
  return hp;
}

value *fl_allocate(mlsize_t size)
{
  value prev = fl_prev;
  for (value cur = Next_free(prev); cur != 0; prev = cur, cur = Next_free(cur))
    if (Size_val(cur) >= size) return take_from(prev, cur, size);
  fl_last = prev;
  for (prev = fl_head; prev != fl_prev;) {
    value cur = Next_free(prev);
    if (Size_val(cur) >= size) return take_from(prev, cur, size);
    prev = cur;
  }
  return nullptr;
}

/* The new block goes after the last block below it: fl_last when b lies
 * beyond it (fl_last was found by the failed search that led here, so it is
 * the end of the list; fl_head when the list is empty), else found by a walk.
 * While sweeping, a block that lands at or before the sweep pointer must
 * become the insertion point if it follows fl_merge, in either case:
 * otherwise the blocks freed later in this sweep would be linked in front of
 * it, out of address order. */
void fl_add_block(value b)
{
  vesk_assert(Color_val(b) == Color_blue);
  value prev;
  if (fl_last == fl_head || b > fl_last) {
    prev = fl_last;
  } else {
    prev = fl_head;
    while (Next_free(prev) != 0 && Next_free(prev) < b) prev = Next_free(prev);
  }
  Next_free(b) = Next_free(prev);
  Next_free(prev) = b;
  if (prev == fl_merge && Hp_val(b) <= gc_sweep_hp) fl_merge = b;
}

void fl_init_merge(void)
{
  fl_merge = fl_head;
}
