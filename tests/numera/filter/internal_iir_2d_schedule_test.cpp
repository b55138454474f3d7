// The wavefront form's loops as they run, seen through its observer: one
// copy loop, then one block loop per anti-diagonal with its blocks listed by
// increasing J, block sizes clipped at the region's last row and line, and
// no loop for an empty anti-diagonal.
#include "numera/filter/iir_2d_wavefront.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Block {
  long d, b, I, J;
  int ib, nb, jb, mb;
  bool operator<(const Block &o) const { return d != o.d ? d < o.d : b < o.b; }
};

class Recorder : public numera_filter::WavefrontObserver {
 public:
  std::vector<long> copies;
  std::vector<std::pair<long, long>> loops;  // (d, blocks)
  std::vector<Block> blocks;
  int max_thread = -1;

  void copy_loop(long lines) override { copies.push_back(lines); }
  void block_loop(long d, long count) override { loops.emplace_back(d, count); }
  void block(long d, long b, long I, long J, int ib, int nb, int jb, int mb, int thread) override {
    std::lock_guard<std::mutex> g(lock_);
    blocks.push_back(Block{d, b, I, J, ib, nb, jb, mb});
    max_thread = std::max(max_thread, thread);
  }
  // Blocks of loop d as (I, J), in iteration order.
  std::vector<std::pair<long, long>> loop(long d) const {
    std::vector<Block> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::pair<long, long>> out;
    for (const Block &b : sorted)
      if (b.d == d) out.emplace_back(b.I, b.J);
    return out;
  }

 private:
  std::mutex lock_;
};

// Runs the double wavefront on a y of ny x my elements with x covering it
// (the region is all of y) and a 2 x 2 filter, under the observer.
void observe(Recorder &r, int ny, int my, int na = 2, int threads = 4) {
  omp_set_num_threads(threads);
  std::vector<double> x(std::size_t(ny > 0 && my > 0 ? ny * my : 1), 1.0), y(x.size(), 0.0);
  const double a[4] = {1, -0.25, -0.25, 0.0625};
  numera_filter::para_iir2d_observed(x.data(), 1, ny, 0, ny, 0, my, a, 1, 2, 0, na, 0, 2, y.data(), 1, ny, 0, ny, 0,
                                     my, &r);
  omp_set_num_threads(1);
}

typedef std::vector<std::pair<long, long>> Blocks;

TEST(WavefrontSchedule, FiveByNine) {
  Recorder r;
  observe(r, 5, 9);
  EXPECT_EQ(r.copies, std::vector<long>{9});
  const std::vector<std::pair<long, long>> loops = {{1, 1}, {2, 2}, {3, 2}, {4, 1}};
  EXPECT_EQ(r.loops, loops);
  EXPECT_EQ(r.loop(1), (Blocks{{1, 1}}));
  EXPECT_EQ(r.loop(2), (Blocks{{2, 1}, {1, 2}}));
  EXPECT_EQ(r.loop(3), (Blocks{{2, 2}, {1, 3}}));
  EXPECT_EQ(r.loop(4), (Blocks{{2, 3}}));
  for (const Block &b : r.blocks) {
    EXPECT_EQ(b.ib, 4 * (b.I - 1) + 1);
    EXPECT_EQ(b.jb, 4 * (b.J - 1) + 1);
    EXPECT_EQ(b.nb, b.I == 2 ? 1 : 4) << "second block row has one row";
    EXPECT_EQ(b.mb, b.J == 3 ? 1 : 4) << "third block line has one line";
  }
  EXPECT_LT(r.max_thread, 4);
}

TEST(WavefrontSchedule, TallWideAndSquareRegions) {
  Recorder tall;
  observe(tall, 12, 4);  // growing, then the plateau with nbi > nbj
  EXPECT_EQ(tall.loops, (std::vector<std::pair<long, long>>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(tall.loop(2), (Blocks{{2, 1}}));
  EXPECT_EQ(tall.loop(3), (Blocks{{3, 1}}));
  Recorder wide;
  observe(wide, 4, 12);  // the plateau with nbj > nbi
  EXPECT_EQ(wide.loop(2), (Blocks{{1, 2}}));
  EXPECT_EQ(wide.loop(3), (Blocks{{1, 3}}));
  Recorder one;
  observe(one, 4, 4);
  EXPECT_EQ(one.loops, (std::vector<std::pair<long, long>>{{1, 1}}));
}

// A larger grid: anti-diagonal d holds exactly the blocks with I + J = d + 1,
// listed with J increasing, and every block runs once, for any team size.
TEST(WavefrontSchedule, EveryBlockOnceOnItsAntiDiagonal) {
  for (int threads : {1, 3, 8}) {
    Recorder r;
    observe(r, 37, 22, 2, threads);  // nbi = 10, nbj = 6
    ASSERT_EQ(r.loops.size(), 15u);
    EXPECT_EQ(r.blocks.size(), 60u);
    for (long d = 1; d <= 15; ++d) {
      Blocks want;
      for (long J = std::max(1L, d + 1 - 10); J <= std::min(d, 6L); ++J) want.emplace_back(d + 1 - J, J);
      EXPECT_EQ(r.loop(d), want) << "d " << d;
      EXPECT_EQ(r.loops[std::size_t(d - 1)], std::make_pair(d, long(want.size())));
    }
    EXPECT_LT(r.max_thread, threads);
  }
}

// na = 0: the copy loop only.  ny = 0: no loop at all.  An x that starts
// after y's range leaves an empty region: no block loop.
TEST(WavefrontSchedule, LoopsThatAreNotStarted) {
  Recorder copy_only;
  observe(copy_only, 8, 8, 0);
  EXPECT_EQ(copy_only.copies, std::vector<long>{8});
  EXPECT_TRUE(copy_only.loops.empty());
  Recorder nothing;
  observe(nothing, 0, 8);
  EXPECT_TRUE(nothing.copies.empty());
  EXPECT_TRUE(nothing.loops.empty());

  Recorder past;
  const double x[1] = {1}, a[1] = {1};
  double y[16] = {};
  numera_filter::para_iir2d_observed(x, 1, 1, 10, 1, 0, 1, a, 1, 1, 0, 1, 0, 1, y, 1, 4, 0, 4, 0, 4, &past);
  EXPECT_EQ(past.copies, std::vector<long>{4});
  EXPECT_TRUE(past.loops.empty());
  for (double v : y) EXPECT_EQ(v, 0.0);
}

}  // namespace
