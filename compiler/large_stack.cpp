/*
 * Runs a piece of work on a pthread with a large stack, handing it over as a heap copy through the
 * thread's void pointer.
 */
#include "large_stack.h"

namespace vesk {

namespace {

void *run(void *argument)
{
  auto *work = static_cast<std::function<void()> *>(argument);
  (*work)();
  delete work;
  return nullptr;
}

} // namespace

bool start_compiler_thread(std::function<void()> work, pthread_t &thread)
{
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0)
    return false;
  auto *argument = new std::function<void()>(std::move(work));
  bool started = pthread_attr_setstacksize(&attributes, compiler_stack_size) == 0 &&
                 pthread_create(&thread, &attributes, run, argument) == 0;
  pthread_attr_destroy(&attributes);
  // Once started, the thread owns the copy and `run` deletes it; otherwise it is still ours.
  if (!started)
    delete argument;
  return started;
}

} // namespace vesk
