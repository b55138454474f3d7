// Block kernel of the 2-D all-pole filter: however the region is cut into
// blocks (4 x 4 with edge blocks, 1 x 1, odd shapes, one block for all), and
// in any order that respects the dependencies, every output has exactly the
// bits of the naive ordered formula, for na 1 ... 5 by ma 1 ... 3.  The
// region is allocated tight, so a read before its first row or line shows
// under AddressSanitizer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "iir2d_reference.hpp"

namespace {

using namespace filter2d_test;

template <typename E> class IirBlock : public ::testing::Test {};
typedef ::testing::Types<float, double, numera_complex, numera_zomplex> AllTypes;
TYPED_TEST_SUITE(IirBlock, AllTypes);

struct Tiling {
  int rows, lines;       // block size
  bool reverse_diagonal; // run each anti-diagonal's blocks with J decreasing
};

template <typename E>
void run_tiled(Array2<E> &y, const Array2<E> &a, const Tiling &t) {
  const int np = y.n, mq = y.m;
  const int nbi = (np + t.rows - 1) / t.rows, nbj = (mq + t.lines - 1) / t.lines;
  const int garbage = -77;  // nbi and nbj are not used by the kernel
  for (int d = 1; d <= nbi + nbj - 1; ++d) {
    const int jlo = std::max(1, d + 1 - nbi), jhi = std::min(d, nbj);
    for (int s = 0; s <= jhi - jlo; ++s) {
      const int J = t.reverse_diagonal ? jhi - s : jlo + s, I = d + 1 - J;
      const int ib = (I - 1) * t.rows + 1, jb = (J - 1) * t.lines + 1;
      const int nb = std::min(t.rows, np - ib + 1), mb = std::min(t.lines, mq - jb + 1);
      E *yb = y.p() + long(ib - 1) * y.inc + long(jb - 1) * y.ld;
      Routines<E>::iir2d_sub(y.p(), &y.inc, &y.ld, &garbage, &garbage, a.p(), &a.inc, &a.ld, &a.n, &a.m, yb, &ib,
                             &nb, &jb, &mb);
    }
  }
}

// The formula over u's region (u is its own input, origins 1) and every
// tiling's run of the block kernel over a copy of u: the same bits.
template <typename E, std::size_t N>
void expect_tilings_give_formula(const Array2<E> &u, const Array2<E> &a, const Tiling (&tilings)[N],
                                 const std::string &what) {
  Array2<E> want = u;
  reference_iir2d_wavefront(u, a, want);
  for (const Tiling &t : tilings) {
    Array2<E> y = u;
    run_tiled(y, a, t);
    EXPECT_TRUE(same_bits(y.buf, want.buf)) << what << " block " << t.rows << "x" << t.lines;
  }
}

TYPED_TEST(IirBlock, EveryTilingGivesTheFormulaBitForBit) {
  typedef TypeParam E;
  const Tiling tilings[] = {{4, 4, false}, {4, 4, true}, {1, 1, false}, {3, 2, true}, {5, 7, false}, {64, 64, false}};
  const int regions[][2] = {{11, 10}, {4, 4}, {2, 3}, {9, 1}, {1, 6}};
  // y layouts: increment and line distance of the region.
  const int strides[][2] = {{1, 0}, {2, 0}, {-1, 0}};
  unsigned seed = 1;
  for (int na = 1; na <= 5; ++na)
    for (int ma = 1; ma <= 3; ++ma)
      for (const auto &rg : regions)
        for (const auto &st : strides) {
          const int np = rg[0], mq = rg[1];
          const int inc = st[0], ld = (st[1] != 0 ? st[1] : (inc > 0 ? 1 : -1) * std::abs(inc) * np);
          // Coefficients: a leading 1 plus a small tail, held with lda = -na - 2.
          Array2<E> a(1, -(na + 2), 0, na, 0, ma, seed++, -0.2, 0.2);
          a.at(0, 0) = El<E>::make(1, El<E>::complex ? 0.25 : 0);
          Array2<E> u(inc, ld, 1, np, 1, mq, seed++);
          expect_tilings_give_formula(u, a, tilings,
                                      "na " + std::to_string(na) + " ma " + std::to_string(ma) + " region " +
                                          std::to_string(np) + "x" + std::to_string(mq) + " inc " + std::to_string(inc));
        }
}

// Regions wide and tall enough for many whole blocks away from the first
// rows and lines (the kernel's unrolled form for 2 ... 5 coefficient rows
// and lines), with 1 and 6 on either side of that range, odd edge blocks,
// strided and reversed y, and strided coefficients: the formula's bits.
TYPED_TEST(IirBlock, InteriorBlocksOfEveryCoefficientSize) {
  typedef TypeParam E;
  const Tiling tilings[] = {{4, 4, false}, {4, 4, true}};
  const int strides[] = {1, 3, -2};
  unsigned seed = 500;
  for (int na = 1; na <= 6; ++na)
    for (int ma = 1; ma <= 6; ++ma)
      for (int inc : strides)
        for (int ainc : {1, -2}) {
          const int np = 19 + na % 2, mq = 17 + ma % 3;
          const int ld = (inc > 0 ? 1 : -1) * std::abs(inc) * np;
          Array2<E> a(ainc, ainc > 0 ? -(na + 2) : 2 * na + 1, 0, na, 0, ma, seed++, -0.15, 0.15);
          a.at(0, 0) = El<E>::make(0.875, El<E>::complex ? -0.25 : 0);
          Array2<E> u(inc, ld, 1, np, 1, mq, seed++);
          expect_tilings_give_formula(u, a, tilings,
                                      "na " + std::to_string(na) + " ma " + std::to_string(ma) + " region " +
                                          std::to_string(np) + "x" + std::to_string(mq) + " inc " + std::to_string(inc) +
                                          " inca " + std::to_string(ainc));
        }
}

// A 1 x 1 block at (1, 1) is u * r; empty blocks touch nothing.
TYPED_TEST(IirBlock, SingleElementAndEmptyBlocks) {
  typedef TypeParam E;
  Array2<E> a(1, 2, 0, 2, 0, 2, 3);
  a.at(0, 0) = El<E>::make(4, El<E>::complex ? -2 : 0);
  Array2<E> y(1, 3, 1, 3, 1, 3, 4);
  const Array2<E> before = y;
  const int one = 1, zero = 0, unused = 0;
  Routines<E>::iir2d_sub(y.p(), &y.inc, &y.ld, &unused, &unused, a.p(), &a.inc, &a.ld, &a.n, &a.m, y.p(), &one,
                         &zero, &one, &one);
  Routines<E>::iir2d_sub(y.p(), &y.inc, &y.ld, &unused, &unused, a.p(), &a.inc, &a.ld, &a.n, &a.m, y.p(), &one,
                         &one, &one, &zero);
  EXPECT_TRUE(same_bits(y.buf, before.buf));
  Routines<E>::iir2d_sub(y.p(), &y.inc, &y.ld, &unused, &unused, a.p(), &a.inc, &a.ld, &a.n, &a.m, y.p(), &one,
                         &one, &one, &one);
  EXPECT_TRUE(same_bits(y.at(1, 1), El<E>::mul(before.at(1, 1), El<E>::recip(a.at(0, 0)))));
  for (std::size_t e = 1; e < y.buf.size(); ++e) EXPECT_TRUE(same_bits(y.buf[e], before.buf[e]));
}

}  // namespace
