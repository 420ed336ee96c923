// Shared set-up for unit tests of the run-time: the arena, both heaps, the
// stacks and the atoms are created once per test program, with settings a
// test can choose before the first use.
#pragma once

#include <functional>
#include <string>

extern "C" {
#include "vesk/fail.h"
#include "vesk/memory.h"
#include "vesk/misc.h"
#include "vesk/values.h"
}

struct runtime_settings {
  int minor_words = 32768;
  unsigned increment_words = 63488;
  int percent_free = 30;
  int verbose = 0;
};

// Creates the run-time on first call (later calls do nothing).
void start_runtime(const runtime_settings &settings = runtime_settings());

// Runs body under a raise point. Returns true and stores the exception in
// *exn when body raised, false when it returned normally. body must not hold
// objects with destructors across a raise.
bool raises(const std::function<void()> &body, value *exn = nullptr);

// The text of a string value.
std::string string_of(value s);
// The message of a Failure / Invalid_argument / Sys_error exception block.
std::string exn_message(value exn);

// Field n of the statistics record of gc_stat, as a number.
long gc_stat_field(int n);

// What the collector writes on standard error while body runs with verbose
// messages on (the previous verbosity is restored afterwards).
std::string collector_messages(const std::function<void()> &body);

// Empties the minor heap, then fills it with unscanned blocks until exactly
// `left` words remain free (left is far below the heap's size).
void leave_free_young_words(size_t left);
