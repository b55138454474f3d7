// Claimed ranges (the rows, column sub-blocks, planes and z rows of the 2-D
// and 3-D passes): every item is claimed exactly once however many members
// claim, with more members than ranges, with members that start late or
// never, and with fewer items than ranges.
#include "numera/fft/plane/claimed_ranges.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Case {
  long items, members, running;  // running: members that actually claim
};

class ClaimedRanges : public ::testing::TestWithParam<Case> {};

TEST_P(ClaimedRanges, EveryItemOnce) {
  const Case c = GetParam();
  numera_fft::Ranges r;
  r.reset(c.items, c.members);
  std::vector<std::atomic<int>> seen(static_cast<std::size_t>(c.items));
  for (auto &s : seen) s.store(0);
  std::vector<std::thread> threads;
  for (long me = 0; me < c.running; ++me)
    threads.emplace_back([&, me] {
      r.run(me, [&](long it) {
        ASSERT_GE(it, 0);
        ASSERT_LT(it, c.items);
        seen[static_cast<std::size_t>(it)].fetch_add(1);
      });
    });
  for (auto &t : threads) t.join();
  for (long i = 0; i < c.items; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)].load(), 1) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClaimedRanges,
                         ::testing::Values(Case{0, 4, 4}, Case{1, 8, 8}, Case{5, 8, 8}, Case{1000, 7, 7},
                                           Case{1000, 7, 1}, Case{1000, 7, 3}, Case{4097, 100, 100},
                                           Case{63, 100, 12}, Case{12, 1, 1}),
                         [](const ::testing::TestParamInfo<Case> &i) {
                           return std::to_string(i.param.items) + "_items_" + std::to_string(i.param.members) +
                                  "_members_" + std::to_string(i.param.running) + "_running";
                         });

}  // namespace
