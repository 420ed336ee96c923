// The global table through the run-time's own marshaller (see
// marshalled_table.h).
//
// The run-time is C-style code that raises by a non-local jump. Every call
// into it that can raise runs inside `protect`, and the frames it may
// abandon (the job functions below and the run-time's own) hold no object
// with a destructor; containers are made before and read after.
#include "marshalled_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <unordered_map>

#include "arena.h"
#include "gc_ctrl.h"
#include "raise_point.h"
#include "stacks.h"
#include "startup.h"
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/prims.h"

namespace {

// The arena, the atoms, both heaps and the stacks, once per process.
void start_runtime()
{
  start_embedded_runtime(Default_minor_words, Default_increment_words, Default_percent_free,
                         Default_verbose);
}

// The text of an exception raised by the run-time.
std::string exception_text(value exn)
{
  if (exn == Atom(Out_of_memory_exn)) return "out of memory";
  if (exn == Atom(End_of_file_exn)) return "end of file";
  if (Is_block(exn) && !Is_atom(exn) && Size_val(exn) >= 1) {
    value arg = Field(exn, 0);
    if (Is_block(arg) && !Is_atom(arg) && Tag_val(arg) == String_tag)
      return std::string(String_val(arg), string_length(arg));
  }
  return "exception of tag " + std::to_string(Is_block(exn) ? Tag_val(exn) : 0);
}

// Runs job(arg) under a raise point of its own; false, with the text of
// the exception, when the run-time raised.
bool protect(void (*job)(void *), void *arg, std::string &error)
{
  struct longjmp_buffer point;
  struct longjmp_buffer *outer = external_raise;
  if (sigsetjmp(point.buf, 0)) {
    external_raise = outer;
    error = exception_text(exn_bucket);
    return false;
  }
  external_raise = &point;
  job(arg);
  external_raise = outer;
  return true;
}

// A file in memory, for the channels.
int memory_file(std::string &error)
{
  int fd = memfd_create("vesk-data", MFD_CLOEXEC);
  if (fd < 0) error = std::string("cannot make a memory file: ") + std::strerror(errno);
  return fd;
}

value string_block(const std::string &text)
{
  mlsize_t size = (mlsize_t)text.size() / 4 + 1;
  value s = alloc_shr(size, String_tag);
  Field(s, size - 1) = 0;
  Bytes_val(s)[size * 4 - 1] = (unsigned char)(size * 4 - 1 - text.size());
  memcpy(Bytes_val(s), text.data(), text.size());
  return s;
}

void clear_color(value v)
{
  if (Is_block(v) && !Is_atom(v)) Hd_val(v) = With_color_hd(Hd_val(v), Color_white);
}

struct marshal_job {
  const global_table *table;
  value *built;  // one per node of the pool
  int fd;        // handed to the channel, which closes it
};

// Builds every node in pool order (a block's fields come before it), then
// the table, and writes it. Only alloc_shr allocates, and it never
// collects, so the blocks need no roots on the way.
void marshal_body(void *arg)
{
  marshal_job &job = *(marshal_job *)arg;
  const constant_pool &pool = job.table->pool;
  for (size_t i = 0; i < pool.nodes.size(); i++) {
    const constant &c = pool.nodes[i];
    value v = Val_int(0);
    switch (c.kind) {
    case constant_kind::integer: v = Val_int(c.integer); break;
    case constant_kind::floating:
      v = alloc_shr(Double_wosize, Double_tag);
      memcpy(Ptr_val(v), &c.float_bits, sizeof c.float_bits);
      break;
    case constant_kind::string: v = string_block(pool.texts[c.text]); break;
    case constant_kind::atom: v = Atom(c.tag); break;
    case constant_kind::block:
      v = alloc_shr(c.count, c.tag);
      for (uint32_t f = 0; f < c.count; f++)
        initialize(&Field(v, f), job.built[pool.fields[c.first + f]]);
      break;
    }
    clear_color(v);
    job.built[i] = v;
  }
  value table = alloc_shr(job.table->size, 0);
  for (uint32_t f = 0; f < job.table->size; f++) initialize(&Field(table, f), Val_int(0));
  for (const global_slot &g : job.table->slots) initialize(&Field(table, g.slot), job.built[g.node]);
  clear_color(table);
  value channel = open_descriptor(Val_int(job.fd));
  extern_val(channel, table);
  close_out(channel);
}

bool read_memory_file(int fd, bytes &out, std::string &error)
{
  off_t size = lseek(fd, 0, SEEK_END);
  out.resize(size < 0 ? 0 : (size_t)size);
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = pread(fd, out.data() + got, out.size() - got, (off_t)got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("cannot read back the data section: ") + std::strerror(errno);
      return false;
    }
    got += (size_t)n;
  }
  return size >= 0;
}

bool write_memory_file(int fd, const bytes &data, std::string &error)
{
  size_t put = 0;
  while (put < data.size()) {
    ssize_t n = write(fd, data.data() + put, data.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = std::string("cannot hold the data section: ") + std::strerror(errno);
      return false;
    }
    put += (size_t)n;
  }
  return lseek(fd, 0, SEEK_SET) == 0;
}

struct unmarshal_job {
  int fd;
  value table;
  uint32_t consumed;  // bytes of the data section that the image took
};

void unmarshal_body(void *arg)
{
  unmarshal_job &job = *(unmarshal_job *)arg;
  value channel = open_descriptor(Val_int(job.fd));
  job.table = intern_val(channel);
  job.consumed = (uint32_t)Int_val(pos_in(channel));
  close_in(channel);
}

// Turns the blocks of a read table into constants, depth first with an
// explicit stack. Every block is looked at once: a block met again is
// shared (its node is used again), or, while it is still open, a cycle.
struct table_reader {
  global_table &table;
  table_notes &notes;
  std::string &error;
  static constexpr uint32_t Open = UINT32_MAX;
  std::unordered_map<value, uint32_t> seen{};  // block -> its node, or Open

  struct open_block {
    value block;
    uint32_t next;  // the next field to convert
    size_t first;   // where its converted fields start in `fields`
  };
  std::vector<open_block> open{};
  std::vector<uint32_t> fields{};

  // The node of a value that needs no walk, or Open for a block whose fields
  // must be converted first. intern_val has checked the image: every
  // pointer leads to a block of the image, and every block is a structured
  // block with fields, a string or a float.
  bool leaf(value v, uint32_t &node)
  {
    constant_pool &pool = table.pool;
    if (Is_int(v)) {
      node = pool.add_integer(Int_val(v));
      return true;
    }
    if (Is_atom(v)) {
      node = pool.add_atom((uint8_t)Tag_val(v));
      return true;
    }
    auto [it, fresh] = seen.try_emplace(v, Open);
    if (!fresh) {
      if (it->second != Open) {
        notes.shared = true;
        node = it->second;
      } else {
        notes.cycles++;
        node = pool.add_integer(0);
      }
      return true;
    }
    tag_t tag = Tag_val(v);
    if (tag <= Constant_block_tag_max) {
      open.push_back({v, 0, fields.size()});
      node = Open;
      return true;
    }
    if (tag == String_tag) {
      node = pool.add_string(std::string(String_val(v), string_length(v)));
    } else if (tag == Double_tag) {
      uint64_t bits;
      memcpy(&bits, Ptr_val(v), sizeof bits);
      node = pool.add_float(bits);
    } else {
      error = "the global table holds a block of tag " + std::to_string(tag);
      return false;
    }
    it->second = node;
    return true;
  }

  bool convert(value v, uint32_t &out)
  {
    uint32_t node;
    if (!leaf(v, node)) return false;
    while (node == Open || !open.empty()) {
      if (node != Open) fields.push_back(node);
      open_block &b = open.back();
      if (b.next < Size_val(b.block)) {
        if (!leaf(Field(b.block, b.next++), node)) return false;
        continue;
      }
      node = table.pool.add_block((uint8_t)Tag_val(b.block),
                                  std::span<const uint32_t>(fields).subspan(b.first));
      fields.resize(b.first);
      seen[b.block] = node;
      open.pop_back();
      if (open.empty()) break;
    }
    out = node;
    return true;
  }

  bool run(value root)
  {
    if (Is_int(root) || Is_atom(root) || Tag_val(root) != 0) {
      error = "the data section holds no global table (a block of tag 0)";
      return false;
    }
    table.size = Size_val(root);
    seen[root] = Open;
    for (uint32_t slot = 0; slot < table.size; slot++) {
      value v = Field(root, slot);
      if (v == Val_int(0)) continue;
      uint32_t node;
      if (!convert(v, node)) return false;
      table.slots.push_back({slot, node});
    }
    return !notes.shared || printable_when_unshared();
  }

  // Writing a shared block at each of its places repeats it, and blocks that
  // share in layers double at each layer: refuse what would not fit.
  static constexpr uint64_t Printed_constants_max = uint64_t(1) << 24;

  bool printable_when_unshared()
  {
    const constant_pool &pool = table.pool;
    std::vector<uint64_t> printed(pool.nodes.size());
    for (size_t i = 0; i < pool.nodes.size(); i++) {
      const constant &c = pool.nodes[i];
      uint64_t n = 1;
      if (c.kind == constant_kind::block)
        for (uint32_t f = 0; f < c.count; f++)
          n = std::min(n + printed[pool.fields[c.first + f]], Printed_constants_max + 1);
      printed[i] = n;
    }
    uint64_t total = 0;
    for (const global_slot &g : table.slots) total = std::min(total + printed[g.node], Printed_constants_max + 1);
    if (total <= Printed_constants_max) return true;
    error = "the global table shares its blocks so much that writing each place out would take "
            "more than " + std::to_string(Printed_constants_max) + " constants";
    return false;
  }
};

}  // namespace

bool marshal_table(const global_table &table, bytes &data, std::string &error)
{
  start_runtime();
  int fd = memory_file(error);
  if (fd < 0) return false;
  std::vector<value> built(table.pool.nodes.size());
  marshal_job job{&table, built.data(), dup(fd)};
  bool ok = protect(marshal_body, &job, error) && read_memory_file(fd, data, error);
  close(fd);
  return ok;
}

bool unmarshal_table(const bytes &data, global_table &table, table_notes &notes, std::string &error)
{
  start_runtime();
  int fd = memory_file(error);
  if (fd < 0) return false;
  if (!write_memory_file(fd, data, error)) {
    close(fd);
    return false;
  }
  unmarshal_job job{fd, Val_int(0), 0};
  if (!protect(unmarshal_body, &job, error)) {
    error = "the data section is not a marshalled value: " + error;
    close(fd);
    return false;
  }
  notes.trailing_bytes = data.size() - job.consumed;
  table = global_table{};
  table_reader reader{table, notes, error};
  return reader.run(job.table);
}
