// suite_test::run_on_stack: runs a function on a new thread whose stack is
// `bytes` long (twice that under AddressSanitizer, see kStackScale; with
// the system's guard page below it), and waits for it.
// A routine that needs more stack than that crashes the test program with
// SIGSEGV instead of passing by accident on the main thread's large stack.
#ifndef SUITE_TEST_SMALL_STACK_HPP
#define SUITE_TEST_SMALL_STACK_HPP

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <stdexcept>

namespace suite_test {

// Under AddressSanitizer every frame carries red zones around its locals
// and takes up to twice its size (the 2-D transforms' deepest chain, 40 KiB
// in the normal build, needs 56 KiB there at the AVX-512 level), so the
// thread gets twice the bytes asked: the limit the tests check is the
// code's own, which the normal build measures.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kStackScale = 2;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::size_t kStackScale = 2;
#else
constexpr std::size_t kStackScale = 1;
#endif
#else
constexpr std::size_t kStackScale = 1;
#endif

inline void run_on_stack(std::size_t bytes, const std::function<void()> &fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  if (pthread_attr_setstacksize(&attr, kStackScale * bytes) != 0) throw std::runtime_error("stack size refused");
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
