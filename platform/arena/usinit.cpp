// Arenas: usconfig, usinit.
#include "platform/arena/arena.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

struct usarena {
  std::string name;
  // The usconfig() options in force when the arena was made.
  std::map<int, ptrdiff_t> config;
};

namespace {

std::mutex arena_mutex;
std::map<int, ptrdiff_t> next_config;
// Every arena this process made, by file name; they live as long as the
// process, so a handle stays valid after its file was removed.
std::map<std::string, std::unique_ptr<usarena>> &arenas() {
  static auto *m = new std::map<std::string, std::unique_ptr<usarena>>;
  return *m;
}

}  // namespace

extern "C" ptrdiff_t usconfig(int option, ptrdiff_t value) {
  std::lock_guard<std::mutex> lock(arena_mutex);
  ptrdiff_t &slot = next_config[option];
  ptrdiff_t previous = slot;
  slot = value;
  return previous;
}

extern "C" usarena_t *usinit(const char *name) {
  if (!name || !*name) {
    errno = EINVAL;
    return nullptr;
  }
  try {
    std::lock_guard<std::mutex> lock(arena_mutex);
    auto &all = arenas();
    auto it = all.find(name);
    if (it != all.end())
      return it->second.get();
    // A file that exists already belongs to someone else: refused, so no
    // other user can hand this process an arena file.
    auto arena = std::make_unique<usarena>();
    arena->name = name;
    arena->config = next_config;
    std::string key = arena->name;
    int fd = open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
      return nullptr;
    close(fd);
    usarena *handle = arena.get();
    all.emplace(std::move(key), std::move(arena));
    return handle;
  } catch (const std::bad_alloc &) {
    errno = ENOMEM;
    return nullptr;
  }
}
