// Throughput of the minor heap: words allocated per second through alloc,
// minor collections included, when nothing survives and when part of what
// is allocated survives each collection and is promoted.
#include <benchmark/benchmark.h>

#include "runtime_fixture.h"

namespace {

// Blocks of `size` fields that die young: the bump and compare of alloc and
// collections that find nothing alive.
void short_lived_blocks(benchmark::State &state)
{
  start_runtime();
  mlsize_t size = (mlsize_t)state.range(0);
  const int per_iteration = 1000;
  for (auto _ : state) {
    for (int i = 0; i < per_iteration; i++) {
      value b = alloc(size, 0);
      for (mlsize_t f = 0; f < size; f++) Field(b, f) = Val_int(i);
    }
  }
  state.counters["words"] = benchmark::Counter(
      (double)state.iterations() * per_iteration * (size + 1), benchmark::Counter::kIsRate);
}
BENCHMARK(short_lived_blocks)->Arg(1)->Arg(2)->Arg(8)->Arg(64)->Arg(256);

// Lists of `length` cells, each dropped once built: a collection promotes
// the list under construction, and the major heap recycles the old ones.
void lists_partly_promoted(benchmark::State &state)
{
  start_runtime();
  const int length = (int)state.range(0);
  value list = Val_emptylist;
  Begin_roots1(list);
  for (auto _ : state) {
    list = Val_emptylist;
    for (int i = 0; i < length; i++) {
      value cell = alloc(2, 1);
      Field(cell, 0) = Val_int(i);
      Field(cell, 1) = list;
      list = cell;
    }
  }
  End_roots();
  state.counters["words"] = benchmark::Counter(
      (double)state.iterations() * length * 3, benchmark::Counter::kIsRate);
}
BENCHMARK(lists_partly_promoted)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
