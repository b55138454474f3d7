// Memory pinning over mlock: mpin, munpin.
#include "platform/arena/arena.hpp"

#include <sys/mman.h>

#include <cerrno>

extern "C" int mpin(void *addr, size_t len) {
  if (mlock(addr, len) == 0)
    return 0;
  // Pinning is a wish, not a need: a process over its memory-lock limit
  // (or without the right to lock) goes on with the memory unpinned.
  if (errno == ENOMEM || errno == EPERM)
    return 0;
  return -1;
}

extern "C" int munpin(void *addr, size_t len) { return munlock(addr, len) == 0 ? 0 : -1; }
