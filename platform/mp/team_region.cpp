// Team region with a barrier of its own, for callers that run a long
// sequence of short parallel loops in one team and must end each loop on
// all threads before the next starts.
//
// The barrier is a counter and a generation word shared by the team: the
// last thread to arrive resets the counter and advances the generation.
// The others wait on the generation in three stages: they spin for a while
// (most loops end within that); then they yield the processor between
// looks for a few milliseconds, which lets a descheduled member of the team
// run on a busy machine without the wake-up delay of a sleeping waiter;
// then they sleep on it with a futex, so a long wait burns no processor.
#include "platform/mp/mp.hpp"

#include <omp.h>

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>

struct mp_team {
  alignas(64) std::atomic<int> arrived;
  alignas(64) std::atomic<unsigned> generation;
  std::atomic<int> sleepers;
  int size;
};

namespace {

// Spins before a waiting thread sleeps; one spin is a pause instruction
// and a load of the generation word, some 100 to 150 microseconds in all on
// current x86 cores.
constexpr int kSpins = 4000;

// How long a waiter keeps yielding before it sleeps.
constexpr std::chrono::microseconds kYieldFor(5000);

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

void futex_wait(std::atomic<unsigned> *word, unsigned value) {
  syscall(SYS_futex, reinterpret_cast<unsigned *>(word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void futex_wake_all(std::atomic<unsigned> *word) {
  syscall(SYS_futex, reinterpret_cast<unsigned *>(word), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

struct RegionCtx {
  mp_team *team;
  mp_team_body body;
  void *ctx;
};

void run_member(int worker, int team, void *ctx) {
  const RegionCtx &c = *static_cast<const RegionCtx *>(ctx);
  c.body(worker, team, c.team, c.ctx);
}

}  // namespace

extern "C" {

int __mp_team_region_(int team, mp_team_body body, void *ctx) {
  mp_team t;
  t.arrived.store(0, std::memory_order_relaxed);
  t.generation.store(0, std::memory_order_relaxed);
  t.sleepers.store(0, std::memory_order_relaxed);
  t.size = team < 1 ? 1 : team;
  RegionCtx c{&t, body, ctx};
  return __mp_parallel_region_(team, run_member, &c);
}

void mp_team_barrier_(mp_team *t) {
  if (t->size <= 1) return;
  const unsigned gen = t->generation.load(std::memory_order_acquire);
  // acq_rel: the last arriver sees every member's writes before the
  // barrier and publishes them with the generation.
  if (t->arrived.fetch_add(1, std::memory_order_acq_rel) == t->size - 1) {
    t->arrived.store(0, std::memory_order_relaxed);
    t->generation.fetch_add(1, std::memory_order_seq_cst);
    if (t->sleepers.load(std::memory_order_seq_cst) > 0) futex_wake_all(&t->generation);
    return;
  }
  for (int i = 0; i < kSpins; ++i) {
    if (t->generation.load(std::memory_order_acquire) != gen) return;
    cpu_relax();
  }
  const auto yield_until = std::chrono::steady_clock::now() + kYieldFor;
  do {
    sched_yield();
    if (t->generation.load(std::memory_order_acquire) != gen) return;
  } while (std::chrono::steady_clock::now() < yield_until);
  // Announce the sleep before the last look at the generation: either the
  // last arriver sees the sleeper and wakes it, or this thread sees the new
  // generation (the futex also refuses to sleep on a changed word).
  t->sleepers.fetch_add(1, std::memory_order_seq_cst);
  while (t->generation.load(std::memory_order_seq_cst) == gen) futex_wait(&t->generation, gen);
  t->sleepers.fetch_sub(1, std::memory_order_relaxed);
}

}  // extern "C"
