// Throughput of marshalling: a structure of about 10 MB of heap (a list of
// records, each with an integer, a short string, a float and a block they
// all share) written with extern_val and extern_compact_val to an in-memory
// file, and read back with intern_val. Rates count the structure's heap
// bytes, so the two formats compare on the same work.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include "runtime_fixture.h"
#include "vesk/io.h"
#include "vesk/prims.h"

namespace {

// Heap words of one record: its list cell (3), the record (5), the string
// (4) and the float (3).
const int words_per_record = 15;
const int records = 10 * 1024 * 1024 / (4 * words_per_record);

// The structure, rooted for the whole run by a record that stays
// outermost.
value structure = Val_unit;
struct vesk_root_record structure_root;

value make_structure()
{
  value shared = alloc_tuple(2), list = Val_emptylist, s = Val_unit, f = Val_unit;
  Field(shared, 0) = Val_int(1);
  Field(shared, 1) = Val_int(2);
  Begin_roots4(shared, list, s, f);
  for (int i = 0; i < records; i++) {
    s = copy_string("record name");
    f = copy_double(i * 0.5);
    value record = alloc_tuple(4);
    Field(record, 0) = Val_int(i);
    Field(record, 1) = s;
    Field(record, 2) = f;
    Field(record, 3) = shared;
    s = record;
    value cell = alloc(2, 1);
    Field(cell, 0) = s;
    Field(cell, 1) = list;
    list = cell;
  }
  End_roots();
  return list;
}

// A channel on a fresh in-memory file.
value memory_channel()
{
  return Val_channel(open_descr(memfd_create("marshal_bench", 0)));
}

void set_up()
{
  start_runtime();
  if (structure_root.count == 0) {
    structure_root.link = c_roots_head;
    structure_root.count = 1;
    structure_root.slots[0] = &structure;
    c_roots_head = &structure_root;
    structure = make_structure();
  }
}

void write_structure(benchmark::State &state, value (*writer)(value, value))
{
  set_up();
  value channel = memory_channel();
  for (auto _ : state) {
    seek_out(channel, Val_int(0));
    writer(channel, structure);
    flush(channel);
  }
  state.SetBytesProcessed((int64_t)state.iterations() * records * words_per_record * 4);
  state.counters["stream_bytes"] = Int_val(pos_out(channel));
  close_out(channel);
}

void read_structure(benchmark::State &state, value (*writer)(value, value))
{
  set_up();
  value channel = memory_channel();
  writer(channel, structure);
  flush(channel);
  for (auto _ : state) {
    seek_in(channel, Val_int(0));
    benchmark::DoNotOptimize(intern_val(channel));
    state.PauseTiming();
    gc_full_major(Val_unit);  // reclaims the copy just read
    state.ResumeTiming();
  }
  state.SetBytesProcessed((int64_t)state.iterations() * records * words_per_record * 4);
  close_in(channel);
}

void extern_image(benchmark::State &state) { write_structure(state, extern_val); }
void intern_image(benchmark::State &state) { read_structure(state, extern_val); }
void extern_compact(benchmark::State &state) { write_structure(state, extern_compact_val); }
void intern_compact(benchmark::State &state) { read_structure(state, extern_compact_val); }

BENCHMARK(extern_image)->Unit(benchmark::kMillisecond);
BENCHMARK(intern_image)->Unit(benchmark::kMillisecond);
BENCHMARK(extern_compact)->Unit(benchmark::kMillisecond);
BENCHMARK(intern_compact)->Unit(benchmark::kMillisecond);

}  // namespace
