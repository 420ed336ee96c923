// A thread for the compiler's passes. They walk syntax trees and types
// recursively, to the depth that the parser's nesting limit allows; the
// sanitizers and the coverage counters make frames several times larger
// than in the compiler's own builds, so the usual 8 MB of the main thread
// would overflow at depths that a release build takes in its stride. The
// stack is reserved whole and committed only as it is used.
#ifndef VESK_COMPILER_LARGE_STACK_H
#define VESK_COMPILER_LARGE_STACK_H

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace vesk {

constexpr size_t compiler_stack_size = size_t(256) << 20;

// Starts `work` on a joinable thread with a stack of compiler_stack_size
// bytes. Returns false, having started nothing, when the thread cannot be
// made (the address space is too small for the stack).
bool start_compiler_thread(std::function<void()> work, pthread_t &thread);

} // namespace vesk

#endif
