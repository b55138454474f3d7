// Pollable semaphores over eventfd: usnewpollsema, usopenpollsema,
// usclosepollsema, usfreepollsema (P and V through uspsema/usvsema).
//
// The descriptor is readable exactly while a V has granted the semaphore to
// a registered wait and the waiter has not yet called P again.  A V that
// meets no registered wait raises the count.
#include "platform/arena/semaphore.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

namespace platform_arena {

int poll_p(ussema_t *sema) {
  std::lock_guard<std::mutex> lock(sema->m);
  if (sema->fd >= 0) {
    uint64_t value;
    ssize_t n = read(sema->fd, &value, sizeof value);  // drain a grant
    (void)n;  // EAGAIN: nothing was granted
  }
  if (sema->count > 0) {
    --sema->count;
    return 1;
  }
  sema->wait_registered = true;
  return 0;
}

int poll_v(ussema_t *sema) {
  std::lock_guard<std::mutex> lock(sema->m);
  if (sema->wait_registered) {
    // The count goes to the waiter: its descriptor turns readable.
    sema->wait_registered = false;
    if (sema->fd >= 0) {
      uint64_t one = 1;
      if (write(sema->fd, &one, sizeof one) < 0)
        return -1;
    }
    return 0;
  }
  ++sema->count;
  return 0;
}

}  // namespace platform_arena

extern "C" ussema_t *usnewpollsema(usarena_t *arena, int count) {
  if (!arena || count < 0) {
    errno = EINVAL;
    return nullptr;
  }
  int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0)
    return nullptr;
  ussema_t *s = new (std::nothrow) ussema;
  if (!s) {
    close(fd);
    errno = ENOMEM;
    return nullptr;
  }
  s->pollable = true;
  s->count = count;
  s->fd = fd;
  s->arena = arena;
  return s;
}

extern "C" int usopenpollsema(ussema_t *sema, mode_t mode) {
  (void)mode;
  if (!sema || !sema->pollable) {
    errno = EINVAL;
    return -1;
  }
  std::lock_guard<std::mutex> lock(sema->m);
  if (sema->fd < 0) {
    errno = EBADF;
    return -1;
  }
  return sema->fd;
}

extern "C" int usclosepollsema(ussema_t *sema) {
  if (!sema || !sema->pollable) {
    errno = EINVAL;
    return -1;
  }
  std::lock_guard<std::mutex> lock(sema->m);
  if (sema->fd < 0) {
    errno = EBADF;
    return -1;
  }
  close(sema->fd);
  sema->fd = -1;
  return 0;
}

extern "C" void usfreepollsema(ussema_t *sema, usarena_t *arena) {
  usfreesema(sema, arena);
}
