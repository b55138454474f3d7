// The parallel block layout as a pure function of N and the thread count.
#include "numera/lu/block_layout.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LuLayout, WidthsBlocksAndWorkers) {
  const struct {
    int n, p, nb, nbi, nblocks, workers;
  } cases[] = {
      {1000, 4, 12, 6, 84, 4},     // N <= 1000 keeps the narrow widths
      {5, 8, 12, 6, 1, 1},         // one block: no team
      {24, 8, 12, 6, 2, 2},
      {1001, 4, 60, 30, 17, 4},    // 1001/16 = 62 -> 60
      {2000, 4, 120, 30, 17, 4},   // 125 -> 120
      {5000, 4, 120, 30, 42, 4},   // clamped to 120
      {1500, 8, 42, 30, 36, 8},    // 46 -> 42
      {3000, 8, 90, 30, 34, 8},    // 93 -> 90
      {1200, 16, 24, 24, 50, 16},  // 18 raised to 24, NBI follows
      {1001, 64, 24, 24, 42, 42},  // 3 -> 0 raised to 24; workers capped by blocks
      {4000, 8, 120, 30, 34, 8},
      {8000, 1, 120, 30, 67, 1},
  };
  for (const auto &c : cases) {
    const numera_lu::BlockLayout l = numera_lu::parallel_layout(c.n, c.p);
    EXPECT_EQ(l.nb, c.nb) << c.n << " " << c.p;
    EXPECT_EQ(l.nbi, c.nbi) << c.n << " " << c.p;
    EXPECT_EQ(l.nblocks, c.nblocks) << c.n << " " << c.p;
    EXPECT_EQ(l.workers, c.workers) << c.n << " " << c.p;
    EXPECT_EQ(l.nb % 6, 0);
  }
}

}  // namespace
