// Round trips through both marshalled formats: for many random value
// graphs (sharing, cycles, strings of every length class, floats, integers
// at the limits of each code), writing then reading gives a graph of the
// same shape with exactly the same sharing, and a sound heap; the compact
// writer also on descriptors that cannot seek or that append.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "marshal_fixture.h"

namespace {

// Tells whether b is a copy of a: the same integers and atoms, blocks of the
// same tag, size and contents, and a one-to-one map between a's blocks and
// b's blocks (so sharing and cycles are the same). Allocates nothing.
::testing::AssertionResult same_graph(value a, value b)
{
  std::unordered_map<value, value> copy_of, original_of;
  std::vector<std::pair<value, value>> todo{{a, b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (Is_int(x) || Is_int(y) || Is_atom(x) || Is_atom(y)) {
      if (x != y) return ::testing::AssertionFailure() << "words " << x << " and " << y << " differ";
      continue;
    }
    auto seen = copy_of.find(x);
    if (seen != copy_of.end()) {
      if (seen->second != y) return ::testing::AssertionFailure() << "a shared block was copied twice";
      continue;
    }
    if (original_of.count(y)) return ::testing::AssertionFailure() << "two blocks were merged";
    copy_of[x] = y;
    original_of[y] = x;
    if (Tag_val(x) != Tag_val(y) || Size_val(x) != Size_val(y))
      return ::testing::AssertionFailure() << "tag or size differs: tag " << Tag_val(x) << ", size " << Size_val(x);
    if (Tag_val(x) == String_tag || Tag_val(x) == Double_tag) {
      if (memcmp(Ptr_val(x), Ptr_val(y), Size_val(x) * 4) != 0)
        return ::testing::AssertionFailure() << "contents differ, tag " << Tag_val(x);
      continue;
    }
    for (mlsize_t i = 0; i < Size_val(x); i++) todo.push_back({Field(x, i), Field(y, i)});
  }
  return ::testing::AssertionSuccess();
}

// Integers at the limits of the compact codes and of the 31-bit range.
const int32_t interesting_ints[] = {0,      63,     64,     -1,      127,     128,     -128,   -129,
                                    255,    256,    32767,  32768,   -32768,  -32769,  65535,  65536,
                                    Max_int, Min_int, Max_int - 1, Min_int + 1};
// Lengths at the limits of the compact codes and of the minor heap.
const uint32_t string_lengths[] = {0, 1, 3, 4, 5, 7, 8, 31, 32, 33, 255, 256, 1019, 1020, 1023, 1024, 5000};

struct graph_maker {
  std::mt19937 random;
  explicit graph_maker(unsigned seed) : random(seed) {}

  uint32_t below(uint32_t n) { return (uint32_t)(random() % n); }

  value make_int()
  {
    if (below(2)) return Val_int(interesting_ints[below(sizeof interesting_ints / sizeof(int32_t))]);
    return Val_int((int32_t)random() >> 1);
  }

  value make_string()
  {
    uint32_t len = string_lengths[below(sizeof string_lengths / sizeof(uint32_t))];
    value s = alloc_string(len);
    for (uint32_t i = 0; i < len; i++) Bytes_val(s)[i] = (unsigned char)random();
    return s;
  }

  value make_float()
  {
    uint64_t bits = ((uint64_t)random() << 32) | random();
    double d;
    memcpy(&d, &bits, 8);
    return copy_double(d);
  }

  // A structured block whose fields are filled later; young up to 256
  // fields, major beyond.
  value make_block()
  {
    mlsize_t size = below(10) == 0 ? 250 + below(100) : 1 + below(9);
    tag_t tag = below(3) == 0 ? below(251) : below(16);
    value b = size <= Max_young_size ? alloc(size, tag) : alloc_shr(size, tag);
    for (mlsize_t i = 0; i < size; i++) Field(b, i) = Val_int(0);
    return b;
  }

  // A graph of n nodes; node 0, the root, is a block. Fields point to any
  // node, so blocks are shared and cycles are common.
  value make(uint32_t n)
  {
    value nodes = alloc_shr(n, 0), root;
    for (uint32_t i = 0; i < n; i++) initialize(&Field(nodes, i), Val_int(0));
    Begin_roots1(nodes);
    for (uint32_t i = 0; i < n; i++) {
      uint32_t kind = i == 0 ? 0 : below(10);
      value v = kind < 4 ? make_block() : kind < 6 ? make_string() : kind < 7 ? make_float()
                : kind < 9 ? make_int() : Atom(below(256));
      modify(&Field(nodes, i), v);
    }
    for (uint32_t i = 0; i < n; i++) {
      value v = Field(nodes, i);
      if (Is_int(v) || Is_atom(v) || Tag_val(v) >= Closure_tag) continue;
      for (mlsize_t k = 0; k < Size_val(v); k++) modify(&Field(v, k), Field(nodes, below(n)));
    }
    root = Field(nodes, 0);
    End_roots();
    return root;
  }
};

struct format {
  const char *name;
  value (*writer)(value, value);
};
const format formats[] = {{"image", extern_val}, {"compact", extern_compact_val}};

}  // namespace

TEST(MarshalRoundTrip, RandomGraphsKeepTheirShapeAndSharing)
{
  start_runtime();
  graph_maker maker(20240601);
  for (int round = 0; round < 400; round++) {
    uint32_t n = 1 + maker.below(round < 200 ? 12 : 300);
    value root = maker.make(n);
    Begin_roots1(root);
    for (const format &f : formats) {
      value back = unmarshalled(marshalled(f.writer, root));
      EXPECT_TRUE(same_graph(root, back)) << f.name << ", round " << round << ", " << n << " nodes";
    }
    End_roots();
    if (round % 50 == 0) {
      gc_full_major(Val_unit);
      ASSERT_EQ(heap_check(), 0) << "round " << round;
    }
  }
  EXPECT_EQ(heap_check(), 0);
}

// A read value is an ordinary part of the heap: it survives collections
// while reachable and is freed when not.
TEST(MarshalRoundTrip, ReadValuesLiveThroughCollections)
{
  start_runtime();
  graph_maker maker(7);
  value root = maker.make(200), back = Val_unit;
  Begin_roots2(root, back);
  for (const format &f : formats) {
    back = unmarshalled(marshalled(f.writer, root));
    for (int i = 0; i < 3; i++) {
      for (int k = 0; k < 20000; k++) {  // minor collections and major slices
        value garbage = alloc_tuple(2);
        Field(garbage, 0) = Field(garbage, 1) = Val_int(k);
      }
      gc_full_major(Val_unit);
      EXPECT_EQ(heap_check(), 0) << f.name;
    }
    EXPECT_TRUE(same_graph(root, back)) << f.name;
  }
  End_roots();
}

// The compact writer builds its whole stream before sending it: it needs no
// seek, so it works on a pipe, on a descriptor already past earlier bytes and
// on an appending one, leaving every earlier byte as it was; a value that
// cannot be written (a closure inside) sends nothing at all.
TEST(MarshalRoundTrip, CompactStreamsNeedNoSeekAndFailWhole)
{
  start_runtime();
  const std::string before = "earlier";  // on the descriptor before the channel opens
  const std::string buffered = "|chan|";  // through the channel, not yet flushed
  enum destination { pipe_end, past_earlier_bytes, appending };
  graph_maker maker(424242);
  for (int round = 0; round < 90; round++) {
    value root = maker.make(1 + maker.below(round < 45 ? 12 : 300));
    bool must_fail = round % 4 == 3;
    Begin_roots1(root);
    if (must_fail) {
      value closure = alloc(2, Closure_tag);
      Field(closure, 0) = Field(closure, 1) = Val_int(0);
      modify(&Field(root, maker.below(Size_val(root))), closure);
    }
    destination where = (destination)(round % 3);
    int fd, read_end = -1;
    char path[] = "/tmp/vesk-compact-XXXXXX";
    std::string piped;
    std::thread drain;
    if (where == pipe_end) {
      int ends[2];
      ASSERT_EQ(pipe(ends), 0);
      read_end = ends[0];
      fd = ends[1];
      drain = std::thread([&] {
        char chunk[4096];
        for (ssize_t n; (n = read(read_end, chunk, sizeof chunk)) > 0;) piped.append(chunk, (size_t)n);
      });
    } else {
      int file = mkstemp(path);
      ASSERT_GE(file, 0);
      close(file);
      fd = open(path, where == appending ? O_WRONLY | O_APPEND : O_WRONLY);
      ASSERT_GE(fd, 0);
    }
    ASSERT_EQ(write(fd, before.data(), before.size()), (ssize_t)before.size());
    value channel = Val_channel(open_descr(fd));
    putblock(Channel_val(channel), buffered.data(), buffered.size());
    bool raised = raises([&] { extern_compact_val(channel, root); });
    close_out(channel);
    std::string got;
    if (where == pipe_end) {
      drain.join();
      close(read_end);
      got = piped;
    } else {
      int file = open(path, O_RDONLY);
      got = file_bytes(file);
      close(file);
      unlink(path);
    }
    SCOPED_TRACE("round " + std::to_string(round) + ", destination " + std::to_string(where));
    EXPECT_EQ(raised, must_fail);
    ASSERT_EQ(got.substr(0, before.size() + buffered.size()), before + buffered);
    std::string stream = got.substr(before.size() + buffered.size());
    if (must_fail)
      EXPECT_EQ(stream, "") << "a failed write sent part of a stream";
    else
      EXPECT_TRUE(same_graph(root, unmarshalled(stream)));
    End_roots();
  }
  EXPECT_EQ(heap_check(), 0);
}
