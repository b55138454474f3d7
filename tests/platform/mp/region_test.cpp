// The parallel region, barrier and global lock: every worker number once
// and all at the same time, the barrier holds, the lock excludes, a short
// team runs no body, and nesting is reported.
#include "platform/mp/mp.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace {

struct Meeting {
  explicit Meeting(int team) : seen(team + 1), phase(team + 1) {
    for (auto &s : seen) s = 0;
    for (auto &p : phase) p = 0;
  }
  std::vector<std::atomic<int>> seen, phase;
  std::atomic<int> arrived{0};
  std::atomic<bool> all_met{true}, barrier_ok{true}, bad_team{false}, nested_seen{true};
  long counter = 0;  // only touched under the global lock
};

void meet(int worker, int team, void *ctx) {
  auto *m = static_cast<Meeting *>(ctx);
  if (static_cast<int>(m->seen.size()) != team + 1) m->bad_team = true;
  m->seen[worker]++;
  if (!mp_in_doacross_loop_()) m->nested_seen = false;
  // Every worker must be running at once: wait (bounded) for all to arrive.
  m->arrived++;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (m->arrived.load() < team)
    if (std::chrono::steady_clock::now() > deadline) {
      m->all_met = false;
      break;
    }
  m->phase[worker] = 1;
  mp_barrier_();
  for (int w = 1; w <= team; ++w)
    if (m->phase[w].load() != 1) m->barrier_ok = false;
  for (int i = 0; i < 20000; ++i) {
    mp_setlock_();
    m->counter++;
    mp_unsetlock_();
  }
}

TEST(Region, TeamRunsEveryWorkerOnceConcurrently) {
  for (int team : {1, 2, 3, 8}) {
    Meeting m(team);
    EXPECT_FALSE(mp_in_doacross_loop_());
    EXPECT_EQ(__mp_parallel_region_(team, meet, &m), team);
    for (int w = 1; w <= team; ++w) EXPECT_EQ(m.seen[w].load(), 1) << team;
    EXPECT_TRUE(m.all_met);
    EXPECT_TRUE(m.barrier_ok);
    EXPECT_FALSE(m.bad_team);
    EXPECT_EQ(m.counter, 20000L * team);
    if (team > 1) {
      EXPECT_TRUE(m.nested_seen);
    }
  }
}

TEST(Region, ShortTeamRunsNoBody) {
  const int saved = omp_get_max_active_levels();
  omp_set_max_active_levels(0);
  Meeting m(4);
  EXPECT_LT(__mp_parallel_region_(4, meet, &m), 4);
  omp_set_max_active_levels(saved);
  for (auto &s : m.seen) EXPECT_EQ(s.load(), 0);
  EXPECT_EQ(m.counter, 0);
}

void probe(long, long, long, long, void *ctx) {
  if (!mp_in_doacross_loop_()) static_cast<std::atomic<bool> *>(ctx)->store(false);
}

TEST(Region, InsideALoopIsReported) {
  omp_set_num_threads(4);
  std::atomic<bool> inside{true};
  __mp_simple_sched_(1, 4, 1, probe, &inside);
  EXPECT_TRUE(inside);
  omp_set_num_threads(1);
}

}  // namespace
