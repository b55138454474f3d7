// Plain counting semaphores, and the P and V of both kinds: usnewsema,
// usfreesema, uspsema, usvsema.
#include "platform/arena/semaphore.hpp"

#include "platform/arena/worker.hpp"

#include <unistd.h>

#include <cerrno>
#include <new>

namespace platform_arena {

void wake_waiters(ussema_t *sema) {
  std::lock_guard<std::mutex> lock(sema->m);
  sema->cv.notify_all();
}

}  // namespace platform_arena

using platform_arena::Worker;

extern "C" ussema_t *usnewsema(usarena_t *arena, int count) {
  if (!arena || count < 0) {
    errno = EINVAL;
    return nullptr;
  }
  ussema_t *s = new (std::nothrow) ussema;
  if (!s) {
    errno = ENOMEM;
    return nullptr;
  }
  s->count = count;
  s->arena = arena;
  return s;
}

extern "C" void usfreesema(ussema_t *sema, usarena_t *arena) {
  (void)arena;
  if (!sema)
    return;
  if (sema->fd >= 0)
    close(sema->fd);
  delete sema;
}

extern "C" int uspsema(ussema_t *sema) {
  if (!sema) {
    errno = EINVAL;
    return -1;
  }
  if (sema->pollable)
    return platform_arena::poll_p(sema);

  Worker *self = platform_arena::current_worker();
  if (self) {
    std::lock_guard<std::mutex> lock(self->m);
    self->waiting_on = sema;
  }
  bool took = false;
  {
    std::unique_lock<std::mutex> lock(sema->m);
    for (;;) {
      if (self && self->stop.load()) {
        // Pass on a wake-up this thread may have consumed.
        if (sema->count > 0 && sema->waiters > 0)
          sema->cv.notify_one();
        break;
      }
      if (sema->count > 0) {
        --sema->count;
        took = true;
        break;
      }
      ++sema->waiters;
      sema->cv.wait(lock);
      --sema->waiters;
    }
  }
  if (self) {
    std::lock_guard<std::mutex> lock(self->m);
    self->waiting_on = nullptr;
  }
  if (!took)
    platform_arena::end_worker();
  return 1;
}

extern "C" int usvsema(ussema_t *sema) {
  if (!sema) {
    errno = EINVAL;
    return -1;
  }
  if (sema->pollable)
    return platform_arena::poll_v(sema);
  std::lock_guard<std::mutex> lock(sema->m);
  ++sema->count;
  if (sema->waiters > 0)
    sema->cv.notify_one();
  return 0;
}
