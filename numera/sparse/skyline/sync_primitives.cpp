// Semaphores, the lock table and the processor count of the skyline helper
// runtime (internal).
#include "numera/sparse/skyline/sync_primitives.hpp"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <vector>

namespace numera_skyline {

void Semaphore::p() {
  std::unique_lock<std::mutex> lock(m_);
  cv_.wait(lock, [this] { return count_ > 0; });
  --count_;
}

void Semaphore::v() {
  {
    std::lock_guard<std::mutex> lock(m_);
    ++count_;
  }
  cv_.notify_one();
}

void sched_yield_now() { sched_yield(); }

namespace {

// Sleeps while *addr == seen (at most a few milliseconds).
void futex_sleep(std::atomic<int> &word, int seen) {
  const timespec limit = {0, 4000000};
  syscall(SYS_futex, reinterpret_cast<int *>(&word), FUTEX_WAIT_PRIVATE, seen, &limit, nullptr, 0);
}

void futex_wake_all(std::atomic<int> &word) {
  syscall(SYS_futex, reinterpret_cast<int *>(&word), FUTEX_WAKE_PRIVATE, 0x7fffffff, nullptr,
          nullptr, 0);
}

template <class Done>
void word_wait(WaitWord &w, Done done) {
  // About a millisecond of pauses first: longer than the serial diagonal
  // block between two steps, so helpers are awake for the next one.
  for (unsigned rounds = 0; rounds < (1u << 15); ++rounds) {
    if (done(w.value.load(std::memory_order_acquire))) return;
    __builtin_ia32_pause();
  }
  for (;;) {
    w.sleepers.fetch_add(1, std::memory_order_seq_cst);
    const int seen = w.value.load(std::memory_order_seq_cst);
    if (done(seen)) {
      w.sleepers.fetch_sub(1, std::memory_order_relaxed);
      return;
    }
    futex_sleep(w.value, seen);
    w.sleepers.fetch_sub(1, std::memory_order_relaxed);
    if (done(w.value.load(std::memory_order_acquire))) return;
  }
}

}  // namespace

void word_store(WaitWord &w, int v) {
  w.value.store(v, std::memory_order_seq_cst);
  if (w.sleepers.load(std::memory_order_seq_cst) > 0) futex_wake_all(w.value);
}

void word_wait_while(WaitWord &w, int v) {
  word_wait(w, [v](int x) { return x != v; });
}

void word_wait_until(WaitWord &w, int v) {
  word_wait(w, [v](int x) { return x == v; });
}

int processor_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

// One lock of the table.  held is guarded by m; arena and live by the
// table's mutex.
struct LockSlot {
  std::mutex m;
  std::condition_variable cv;
  bool held = false;
  int arena = kMainArena;
  bool live = false;
};

// Slots live in chunks that never move, so handles stay valid while the
// table grows; the chunk pointers are published with release stores.
constexpr int kChunkBits = 12;
constexpr int kChunkSize = 1 << kChunkBits;
constexpr int kMaxChunks = 1 << 15;  // 134 million locks

struct LockTable {
  std::mutex m;
  std::atomic<LockSlot *> chunks[kMaxChunks] = {};
  int used = 0;                     // slots ever handed out
  std::vector<int> free_slots;      // freed slot indices, for reuse
  std::vector<int> arena_counts;    // live locks per extra arena
  int extra_arenas = 0;
};

LockTable &table() {
  static LockTable *t = new LockTable;  // lives for the process
  return *t;
}

LockSlot *slot_of(int handle) {
  if (handle < 1) return nullptr;
  const int index = handle - 1;
  if ((index >> kChunkBits) >= kMaxChunks) return nullptr;
  LockSlot *chunk = table().chunks[index >> kChunkBits].load(std::memory_order_acquire);
  return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

}  // namespace

void lock_set_extra_arenas(int count) {
  LockTable &t = table();
  std::lock_guard<std::mutex> lock(t.m);
  if (t.extra_arenas == 0 && count > 0) {
    t.extra_arenas = count;
    t.arena_counts.assign(static_cast<std::size_t>(count), 0);
  }
}

int lock_extra_arenas() {
  LockTable &t = table();
  std::lock_guard<std::mutex> lock(t.m);
  return t.extra_arenas;
}

int lock_allocate(int arena) {
  LockTable &t = table();
  std::lock_guard<std::mutex> lock(t.m);
  if (arena < kMainArena || arena > t.extra_arenas) {
    errno = EINVAL;
    return 0;
  }
  if (arena > kMainArena && t.arena_counts[arena - 1] >= kArenaLocks) {
    errno = ENOMEM;
    return 0;
  }
  int index;
  try {
    if (!t.free_slots.empty()) {
      index = t.free_slots.back();
      t.free_slots.pop_back();
    } else {
      if ((t.used >> kChunkBits) >= kMaxChunks) {
        errno = ENOMEM;
        return 0;
      }
      std::atomic<LockSlot *> &chunk = t.chunks[t.used >> kChunkBits];
      if (!chunk.load(std::memory_order_relaxed)) {
        LockSlot *c = new (std::nothrow) LockSlot[kChunkSize];
        if (!c) {
          errno = ENOMEM;
          return 0;
        }
        chunk.store(c, std::memory_order_release);
      }
      index = t.used++;
    }
  } catch (const std::bad_alloc &) {
    errno = ENOMEM;
    return 0;
  }
  LockSlot *s = &t.chunks[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSize - 1)];
  s->live = true;
  s->arena = arena;
  {
    std::lock_guard<std::mutex> held(s->m);
    s->held = false;
  }
  if (arena > kMainArena) ++t.arena_counts[arena - 1];
  return index + 1;
}

void lock_free(int handle) {
  LockSlot *s = slot_of(handle);
  if (!s) return;
  LockTable &t = table();
  std::lock_guard<std::mutex> lock(t.m);
  if (!s->live || handle > t.used) return;
  s->live = false;
  if (s->arena > kMainArena) --t.arena_counts[s->arena - 1];
  try {
    t.free_slots.push_back(handle - 1);
  } catch (const std::bad_alloc &) {
    // The slot is lost for reuse, nothing else.
  }
}

int lock_arena(int handle) {
  LockSlot *s = slot_of(handle);
  if (!s) return -1;
  LockTable &t = table();
  std::lock_guard<std::mutex> lock(t.m);
  return s->live && handle <= t.used ? s->arena : -1;
}

void lock_take(int handle) {
  LockSlot *s = slot_of(handle);
  if (!s) return;
  std::unique_lock<std::mutex> lock(s->m);
  s->cv.wait(lock, [s] { return !s->held; });
  s->held = true;
}

void lock_give(int handle) {
  LockSlot *s = slot_of(handle);
  if (!s) return;
  {
    std::lock_guard<std::mutex> lock(s->m);
    s->held = false;
  }
  s->cv.notify_one();
}

}  // namespace numera_skyline
