// Fuzzes the compiler's front end with arbitrary text. Whatever the input,
// reading and typing it must end with a typed tree or with one diagnostic
// (thrown as CompileError), never a crash, a hang or a stack overflow:
// nesting is bounded by the parser's limit, and the type checker bounds the
// work of its type operations and pattern checks. Each input is read as an
// implementation and as an interface, so both phrase grammars are explored,
// and typed in an environment without a library (an #open of a module finds
// none and is an error like any other). Diagnostics go to standard error,
// which the runs keep closed.
//
// The work runs on the compiler's thread with a large stack
// (large_stack.h), so that the passes after the parser have the room that
// the nesting limit is measured against; recursion without bound still
// overflows it. The thread is made once and handed one input at a time (a
// thread per input would clear the sanitizer's shadow of its whole stack
// every time).
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "interface.h"
#include "large_stack.h"
#include "parser.h"
#include "typing.h"

namespace {

void compile_input(const uint8_t *data, size_t size)
{
  vesk::SourceFile file("fuzz.ml", std::string(reinterpret_cast<const char *>(data), size));
  for (bool interface : {false, true}) {
    vesk::Arena arena;
    try {
      vesk::Unit *unit = interface ? vesk::parse_interface(arena, file, "fuzz")
                                   : vesk::parse_implementation(arena, file, "fuzz");
      vesk::SearchPath nowhere;
      vesk::Env env(arena, nowhere, "fuzz", true);
      vesk::TypingOptions options;
      options.warn_unused = true;
      vesk::type_unit(env, *unit, options);
      if (!interface)
        vesk::check_no_weak_values(env);
      // The printed and the compiled interface walk every type kept.
      vesk::print_signature(env, env.own);
      vesk::encode_interface(env.own);
    } catch (const vesk::CompileError &) {
    } catch (const vesk::TypeTooLarge &) {
    }
  }
}

// The input being compiled, handed from the fuzzer's thread to the worker.
// It is never destroyed: the worker still waits on it when the process
// exits, and destroying a condition variable that a thread waits on blocks.
struct Handover {
  std::mutex mutex;
  std::condition_variable changed;
  const uint8_t *data = nullptr;
  size_t size = 0;
  bool pending = false; // set by the fuzzer, cleared by the worker when done
};
Handover &handover = *new Handover;

void worker()
{
  std::unique_lock<std::mutex> lock(handover.mutex);
  for (;;) {
    handover.changed.wait(lock, [] { return handover.pending; });
    compile_input(handover.data, handover.size);
    handover.pending = false;
    handover.changed.notify_all();
  }
}

void start_worker()
{
  pthread_t thread;
  if (!vesk::start_compiler_thread(worker, thread)) {
    std::fputs("front_end_fuzz: cannot start the compiling thread\n", stderr);
    std::abort();
  }
  pthread_detach(thread);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  static std::once_flag started;
  std::call_once(started, start_worker);
  std::unique_lock<std::mutex> lock(handover.mutex);
  handover.data = data;
  handover.size = size;
  handover.pending = true;
  handover.changed.notify_all();
  handover.changed.wait(lock, [] { return !handover.pending; });
  return 0;
}
