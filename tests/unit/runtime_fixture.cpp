/*
 * These helpers let tests drive the run-time from C++: start_runtime comes first, since the others
 * allocate in its heaps or read and set its globals, such as the raise point and the collector's
 * verbosity.
 */
#include "runtime_fixture.h"

#include <gtest/gtest.h>

#include "arena.h"
#include "gc_ctrl.h"
#include "minor_gc.h"
#include "raise_point.h"
#include "stacks.h"
#include "startup.h"
#include "vesk/prims.h"

void start_runtime(const runtime_settings &s)
{
  start_embedded_runtime(s.minor_words, s.increment_words, s.percent_free, s.verbose);
}

bool raises(const std::function<void()> &body, value *exn)
{
  struct longjmp_buffer point;
  struct longjmp_buffer *outer = external_raise;
  struct vesk_root_record *roots = c_roots_head;
  // A raise jumps back here past the lines after body, so this path must also put back the outer
  // raise point and the local roots; otherwise c_roots_head could point into frames that are gone.
  if (sigsetjmp(point.buf, 0)) {
    external_raise = outer;
    c_roots_head = roots;
    if (exn != nullptr) *exn = exn_bucket;
    return true;
  }
  external_raise = &point;
  body();
  external_raise = outer;
  return false;
}

std::string string_of(value s)
{
  return std::string(String_val(s), string_length(s));
}

std::string exn_message(value exn)
{
  return string_of(Field(exn, 0));
}

long gc_stat_field(int n)
{
  return Int_val(Field(gc_stat(Val_unit), n));
}

std::string collector_messages(const std::function<void()> &body)
{
  int verbose = verb_gc;
  verb_gc = 1;
  testing::internal::CaptureStderr();
  body();
  std::string text = testing::internal::GetCapturedStderr();
  verb_gc = verbose;
  return text;
}

void leave_free_young_words(size_t left)
{
  minor_collection();
  auto free_words = [] { return (size_t)(young_end - young_ptr) / 4; };
  while (free_words() - left > 257) alloc(128, String_tag);
  // Each alloc(128) takes 129 words with its header, so the loop ends with 129 to 257 words to use
  // up and this last block has 128 to 256 words plus its header.
  alloc((mlsize_t)(free_words() - left - 1), String_tag);
}
