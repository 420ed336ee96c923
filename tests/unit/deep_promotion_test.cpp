// Promotion of a young structure a million blocks deep through fields that
// are not the last (so the last-field iteration does not help), on a C stack
// held to 1 MB: a promotion that recursed per level would overflow it. The
// minor heap is made large enough to hold the whole chain at once.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "minor_gc.h"
#include "runtime_fixture.h"

namespace {

const int chain_depth = 1000000;

runtime_settings large_minor_heap()
{
  runtime_settings s;
  s.minor_words = 4 * 1024 * 1024;      // 16 MB: the chain takes 12 MB
  s.increment_words = 4 * 1024 * 1024;  // the copies go into one 16 MB chunk
  return s;
}

// Promotes the chain with the stack limited; exits 0 when every link
// arrived intact.
void promote_on_a_small_stack()
{
  value node = Val_int(0);
  Begin_roots1(node);
  for (int i = 1; i <= chain_depth; i++) {
    value next = alloc(2, 0);
    Field(next, 0) = node;  // the chain goes through field 0 ...
    Field(next, 1) = Val_int(i);  // ... and the last field holds no block
    node = next;
  }
  if (stat_minor_collections != 0) exit(3);  // the chain must be young as a whole
  struct rlimit limit = {1 << 20, 1 << 20};
  if (setrlimit(RLIMIT_STACK, &limit) != 0) exit(4);
  minor_collection();
  for (int i = chain_depth; i >= 1; i--, node = Field(node, 0))
    if (!Is_in_heap(node) || Field(node, 1) != Val_int(i)) exit(5);
  End_roots();
  exit(node == Val_int(0) ? 0 : 6);
}

}  // namespace

TEST(DeepPromotion, MillionDeepChainDoesNotDeepenTheCStack)
{
  start_runtime(large_minor_heap());
  ASSERT_EQ(minor_heap_size, 16u << 20);
  EXPECT_EXIT(promote_on_a_small_stack(), testing::ExitedWithCode(0), "");
}
