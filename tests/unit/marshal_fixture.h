// Helpers for tests of marshalled values: building blocks, writing a value
// to bytes, reading bytes back, and the failure a reader reports.
#pragma once

#include <initializer_list>
#include <string>

#include "channel_fixture.h"
#include "heap_check.h"
#include "runtime_fixture.h"

// A block in the major heap. alloc_shr never collects, so the fields (which
// may be young) are still where they were when the list was made; the
// block does not move, and stays while the test holds it (no test runs a
// whole collection cycle while it holds an unrooted block).
inline value block_of(tag_t tag, std::initializer_list<value> fields)
{
  value b = alloc_shr((mlsize_t)fields.size(), tag);
  mlsize_t i = 0;
  for (value f : fields) initialize(&Field(b, i++), f);
  return b;
}

// What a writer (extern_val or extern_compact_val) puts on a channel for v.
inline std::string marshalled(value (*writer)(value, value), value v)
{
  value channel = channel_on();
  writer(channel, v);
  flush(channel);
  std::string out = file_bytes_of(channel);
  close_out(channel);
  return out;
}

// The value intern_val reads from bytes.
inline value unmarshalled(const std::string &bytes)
{
  value channel = channel_on(bytes);
  value v = intern_val(channel);
  close_in(channel);
  return v;
}

// The message of the Failure that reading bytes raises ("" when it reads,
// "(not a failure)" for another exception, stored in *exn_out when asked).
// The heap must be sound afterwards either way.
inline std::string intern_failure(const std::string &bytes, value *exn_out = nullptr)
{
  value exn = Val_unit;
  std::string message;
  if (raises([&] { unmarshalled(bytes); }, &exn)) {
    message = Is_block(exn) && Tag_val(exn) == Failure_exn ? exn_message(exn) : "(not a failure)";
    if (exn_out != nullptr) *exn_out = exn;
  }
  EXPECT_EQ(heap_check(), 0) << hex(bytes);
  return message;
}
