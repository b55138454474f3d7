// Internal to the arena layer: the semaphore record shared by the plain
// (semaphore.cpp) and the pollable (pollsema.cpp) kinds.
#ifndef PLATFORM_ARENA_SEMAPHORE_HPP
#define PLATFORM_ARENA_SEMAPHORE_HPP

#include "platform/arena/arena.hpp"

#include <condition_variable>
#include <mutex>

struct ussema {
  bool pollable = false;
  std::mutex m;
  int count = 0;
  // Plain: threads blocked in P, woken through cv.
  std::condition_variable cv;
  int waiters = 0;
  // Pollable: a P answered 0 and waits for a V; fd is the eventfd that such
  // a V makes readable (-1 once closed).
  bool wait_registered = false;
  int fd = -1;
  usarena_t *arena = nullptr;
};

namespace platform_arena {

// Wakes the threads blocked in P on `sema` so that a stopped worker among
// them sees its stop flag.
void wake_waiters(ussema_t *sema);

// P and V of a pollable semaphore (pollsema.cpp).
int poll_p(ussema_t *sema);
int poll_v(ussema_t *sema);

}  // namespace platform_arena

#endif
