// Adding a shared library to the running process: qeldladd.
#include "platform/arena/arena.hpp"

#include <dlfcn.h>

extern "C" void *qeldladd(const char *name, int mode) {
  if (name == nullptr || *name == '\0')
    return nullptr;
  const int binding = mode == 1 ? RTLD_LAZY : RTLD_NOW;
  return dlopen(name, binding | RTLD_GLOBAL);
}
