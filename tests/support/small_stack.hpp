// suite_test::run_on_stack: runs a function on a new thread whose stack is
// `bytes` long (with the system's guard page below it), and waits for it.
// A routine that needs more stack than that crashes the test program with
// SIGSEGV instead of passing by accident on the main thread's large stack.
#ifndef SUITE_TEST_SMALL_STACK_HPP
#define SUITE_TEST_SMALL_STACK_HPP

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace suite_test {

inline void run_on_stack(std::size_t bytes, const std::function<void()> &fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (pthread_attr_setstacksize(&attr, bytes) != 0) throw std::runtime_error("stack size refused");
  pthread_t t;
  auto body = [](void *p) -> void * {
    (*static_cast<const std::function<void()> *>(p))();
    return nullptr;
  };
  if (pthread_create(&t, &attr, body, const_cast<std::function<void()> *>(&fn)) != 0)
    throw std::runtime_error("pthread_create failed");
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace suite_test

#endif
