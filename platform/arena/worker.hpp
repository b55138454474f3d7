// Internal to the arena layer: the record of a worker started by sproc()
// and what the layer's waits need of it.
#ifndef PLATFORM_ARENA_WORKER_HPP
#define PLATFORM_ARENA_WORKER_HPP

#include "platform/arena/arena.hpp"

#include <pthread.h>

#include <atomic>
#include <mutex>

namespace platform_arena {

struct Worker {
  pid_t id = 0;
  pthread_t thread{};
  void (*entry)(void *) = nullptr;
  void *arg = nullptr;
  // Set by sprocstop(); the waits of the layer end the thread when they see it.
  std::atomic<bool> stop{false};
  // eventfd made readable by sprocstop(); the descriptor waits poll it.
  int wake_fd = -1;
  // Guards waiting_on, the plain semaphore the worker blocks in (if any),
  // so that sprocstop() can wake it there.
  std::mutex m;
  ussema_t *waiting_on = nullptr;
};

// The worker record of the calling thread, or null for a thread that
// sproc() did not start.
Worker *current_worker();

// Ends the calling worker's thread (its stop was asked for).
[[noreturn]] void end_worker();

}  // namespace platform_arena

#endif
