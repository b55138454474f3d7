// Share-group processes as threads: sproc, sprocstop, sprocjoin, prctl.
#include "platform/arena/worker.hpp"

#include "platform/arena/semaphore.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <new>

namespace platform_arena {
namespace {

// Workers not yet joined, by id.  The map owns the records; a worker's
// thread uses its record only while it runs, and the record is freed after
// the join.
std::mutex registry_mutex;
std::map<pid_t, std::shared_ptr<Worker>> registry;
pid_t last_id = 0;

thread_local Worker *t_current = nullptr;

void *worker_main(void *p) {
  Worker *w = static_cast<Worker *>(p);
  t_current = w;
  w->entry(w->arg);
  return nullptr;
}

// Takes worker id out of the registry for the calling thread to join.
std::shared_ptr<Worker> take(pid_t id) {
  std::lock_guard<std::mutex> lock(registry_mutex);
  auto it = registry.find(id);
  if (it == registry.end()) {
    errno = ESRCH;
    return nullptr;
  }
  if (it->second.get() == t_current) {
    errno = EDEADLK;
    return nullptr;
  }
  std::shared_ptr<Worker> w = std::move(it->second);
  registry.erase(it);
  return w;
}

int join(const std::shared_ptr<Worker> &w) {
  int rc = pthread_join(w->thread, nullptr);
  close(w->wake_fd);
  if (rc != 0) {
    errno = rc;
    return -1;
  }
  return 0;
}

}  // namespace

Worker *current_worker() { return t_current; }

void end_worker() { pthread_exit(nullptr); }

}  // namespace platform_arena

using platform_arena::Worker;

extern "C" pid_t sproc(void (*entry)(void *), unsigned share_mask, void *arg) {
  (void)share_mask;  // a thread shares everything
  if (!entry) {
    errno = EINVAL;
    return -1;
  }
  std::shared_ptr<Worker> w(new (std::nothrow) Worker);
  if (!w) {
    errno = ENOMEM;
    return -1;
  }
  w->entry = entry;
  w->arg = arg;
  w->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (w->wake_fd < 0)
    return -1;
  std::lock_guard<std::mutex> lock(platform_arena::registry_mutex);
  // Ids are never reused while the process lives (wrapping after INT_MAX
  // skips the ids still registered).
  pid_t id = platform_arena::last_id;
  do {
    id = id == INT_MAX ? 1 : id + 1;
  } while (platform_arena::registry.count(id));
  w->id = id;
  int rc = pthread_create(&w->thread, nullptr, platform_arena::worker_main, w.get());
  if (rc != 0) {
    close(w->wake_fd);
    errno = rc;
    return -1;
  }
  platform_arena::last_id = id;
  platform_arena::registry.emplace(id, std::move(w));
  return id;
}

extern "C" int sprocstop(pid_t id) {
  std::shared_ptr<Worker> w = platform_arena::take(id);
  if (!w)
    return -1;
  w->stop.store(true);
  uint64_t one = 1;
  ssize_t n = write(w->wake_fd, &one, sizeof one);
  (void)n;  // a full counter is readable already
  {
    std::lock_guard<std::mutex> lock(w->m);
    if (w->waiting_on)
      platform_arena::wake_waiters(w->waiting_on);
  }
  return platform_arena::join(w);
}

extern "C" int sprocjoin(pid_t id) {
  std::shared_ptr<Worker> w = platform_arena::take(id);
  if (!w)
    return -1;
  return platform_arena::join(w);
}

extern "C" int prctl(int option, ...) noexcept {
  if (option == PR_TERMCHILD)
    return 0;
  errno = EINVAL;
  return -1;
}
