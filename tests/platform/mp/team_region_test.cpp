// The team region and its barrier: every worker once, worker 1 in the
// calling thread, no thread passes a barrier before all have reached it
// (also when some wait long enough to sleep), writes before a barrier are
// seen after it, and a short team runs no body.
#include "platform/mp/mp.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

struct Rounds {
  Rounds(int team, int rounds, bool slow) : seen(team + 1), arrived(team + 1), rounds(rounds), slow(slow) {
    for (auto &s : seen) s = 0;
    for (auto &a : arrived) a = 0;
  }
  std::vector<std::atomic<int>> seen, arrived;
  std::vector<long> plain = std::vector<long>(64, 0);  // written without atomics, read after barriers
  int rounds;
  bool slow;
  std::atomic<bool> early{false}, stale{false}, bad_team{false};
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<bool> worker1_is_caller{false};
};

void run_rounds(int worker, int team, mp_team *t, void *ctx) {
  auto &r = *static_cast<Rounds *>(ctx);
  if (static_cast<int>(r.seen.size()) != team + 1) r.bad_team = true;
  r.seen[worker]++;
  if (worker == 1) r.worker1_is_caller = std::this_thread::get_id() == r.caller;
  for (int n = 1; n <= r.rounds; ++n) {
    // A late worker makes the others spin out and sleep.
    if (r.slow && n % 4 == 0 && worker == 1 + n % team)
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    r.plain[std::size_t(worker)] = n;
    r.arrived[worker].store(n, std::memory_order_relaxed);
    mp_team_barrier_(t);
    for (int w = 1; w <= team; ++w) {
      if (r.arrived[w].load(std::memory_order_relaxed) < n) r.early = true;
      if (r.plain[std::size_t(w)] != n) r.stale = true;
    }
    mp_team_barrier_(t);  // nobody writes round n + 1 before all have read round n
  }
}

TEST(TeamRegion, BarrierHoldsEveryRound) {
  for (int team : {1, 2, 3, 8}) {
    for (bool slow : {false, true}) {
      Rounds r(team, slow ? 24 : 2000, slow);
      EXPECT_EQ(__mp_team_region_(team, run_rounds, &r), team);
      for (int w = 1; w <= team; ++w) EXPECT_EQ(r.seen[w].load(), 1) << team;
      EXPECT_TRUE(r.worker1_is_caller) << team;
      EXPECT_FALSE(r.bad_team) << team;
      EXPECT_FALSE(r.early) << "team " << team << " slow " << slow;
      EXPECT_FALSE(r.stale) << "team " << team << " slow " << slow;
    }
  }
}

TEST(TeamRegion, ShortTeamRunsNoBody) {
  const int saved = omp_get_max_active_levels();
  omp_set_max_active_levels(0);
  Rounds r(4, 3, false);
  EXPECT_LT(__mp_team_region_(4, run_rounds, &r), 4);
  omp_set_max_active_levels(saved);
  for (auto &s : r.seen) EXPECT_EQ(s.load(), 0);
}

}  // namespace
