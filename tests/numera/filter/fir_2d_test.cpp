// 2-D FIR filter and correlation: the storage examples, bit equality with a
// naive filter in the defined order for many layouts and every thread count,
// the alpha and beta rules, and the order of the line additions.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <vector>

#include "fir2d_reference.hpp"

namespace {

using namespace filter2d_test;

template <typename E> class Filter2d : public ::testing::Test {
 protected:
  void TearDown() override { omp_set_num_threads(1); }
};
typedef ::testing::Types<float, double, numera_complex, numera_zomplex> AllTypes;
TYPED_TEST_SUITE(Filter2d, AllTypes);

template <typename E> void run_fir(const Array2<E> &x, const Array2<E> &h, Array2<E> &y, E alpha, E beta) {
  Routines<E>::fir2d(x.p(), &x.inc, &x.ld, &x.i0, &x.n, &x.j0, &x.m, h.p(), &h.inc, &h.ld, &h.i0, &h.n, &h.j0, &h.m,
                     y.p(), &y.inc, &y.ld, &y.i0, &y.n, &y.j0, &y.m, &alpha, &beta);
}
template <typename E> void run_cor(const Array2<E> &x, const Array2<E> &h, Array2<E> &y) {
  Routines<E>::cor2d(x.p(), &x.inc, &x.ld, &x.i0, &x.n, &x.j0, &x.m, h.p(), &h.inc, &h.ld, &h.i0, &h.n, &h.j0, &h.m,
                     y.p(), &y.inc, &y.ld, &y.i0, &y.n, &y.j0, &y.m);
}

template <typename E> std::vector<E> values(std::initializer_list<double> v) {
  std::vector<E> out;
  for (double d : v) out.push_back(El<E>::make(d));
  return out;
}

// x lines (1, 2) and (3, 4), h two lines of one 1: the FIR over y lines
// 0 ... 2 and the correlation over y lines -1 ... 1 both give the storage
// (1, 2, 4, 6, 3, 4).
TYPED_TEST(Filter2d, StorageExamples) {
  typedef TypeParam E;
  Array2<E> x(1, 2, 0, 2, 0, 2, 1), h(1, 1, 0, 1, 0, 2, 2);
  x.buf = values<E>({1, 2, 3, 4});
  h.buf = values<E>({1, 1});
  const std::vector<E> want = values<E>({1, 2, 4, 6, 3, 4});
  for (int t : {1, 3}) {
    omp_set_num_threads(t);
    Array2<E> y(1, 2, 0, 2, 0, 3, 3);
    run_fir(x, h, y, El<E>::make(1), El<E>::make(0));
    EXPECT_TRUE(same_bits(y.buf, want)) << "FIR, threads " << t;
    Array2<E> yc(1, 2, 0, 2, -1, 3, 4);
    run_cor(x, h, yc);
    EXPECT_TRUE(same_bits(yc.buf, want)) << "correlation, threads " << t;
  }
}

struct Layout2 {
  int x[6], h[6], y[6];  // inc, ld, i0, n, j0, m of x, h and y
};

// Lines of y stay disjoint: |ld| >= |inc| * n.
const Layout2 kLayouts[] = {
    {{1, 7, 0, 7, 0, 6}, {1, 3, 0, 3, 0, 3}, {1, 10, 0, 10, 0, 9}},      // full output
    {{1, 9, 0, 9, 0, 8}, {1, 5, 0, 5, 0, 4}, {1, 6, 2, 6, 1, 7}},        // output inside the support
    {{-1, -8, 2, 8, -3, 5}, {2, 7, -1, 3, 2, 2}, {-1, -14, -4, 14, -3, 10}},  // negative steps, any origins
    {{3, 1, 0, 5, 0, 3}, {1, -4, 1, 4, -1, 3}, {2, 30, 0, 12, -2, 8}},   // interleaved lines
    {{1, 4, 0, 4, 0, 4}, {1, 6, 0, 6, 0, 1}, {1, 11, -3, 11, 0, 4}},     // one coefficient line
    {{1, 2, 0, 2, 0, 2}, {1, 9, 0, 9, 0, 7}, {1, 12, 0, 12, 0, 9}},      // h larger than x
    {{1, 5, 0, 5, 0, 3}, {1, 2, 0, 2, 0, 2}, {1, 5, 0, 5, 10, 4}},       // y lines beyond the support
    {{1, 5, 0, 0, 0, 3}, {1, 2, 0, 2, 0, 2}, {1, 5, 0, 5, 0, 4}},        // nx = 0
};

template <typename E> Array2<E> make(const int (&d)[6], unsigned seed) {
  return Array2<E>(d[0], d[1], d[2], d[3], d[4], d[5], seed);
}

TYPED_TEST(Filter2d, FirEqualsTheDefinedOrderForAnyThreadCount) {
  typedef TypeParam E;
  const double scalars[][4] = {{1, 0, 0, 0}, {0.75, 0, 1, 0}, {-1.5, 0.5, 3, -2}, {0, 0, 2, 0}, {2, 0, 0.5, 0.25}};
  unsigned seed = 11;
  for (const Layout2 &L : kLayouts)
    for (const auto &s : scalars) {
      if (!El<E>::complex && (s[1] != 0 || s[3] != 0)) continue;
      const E alpha = El<E>::make(s[0], s[1]), beta = El<E>::make(s[2], s[3]);
      const Array2<E> x = make<E>(L.x, seed++), h = make<E>(L.h, seed++), y0 = make<E>(L.y, seed++);
      Array2<E> want = y0;
      reference_fir2d(x, h, want, alpha, beta);
      for (int t : {1, 2, 3, 8}) {
        omp_set_num_threads(t);
        Array2<E> y = y0;
        run_fir(x, h, y, alpha, beta);
        EXPECT_TRUE(same_bits(y.buf, want.buf))
            << "x " << L.x[3] << "x" << L.x[5] << " h " << L.h[3] << "x" << L.h[5] << " y origin (" << L.y[2] << ","
            << L.y[4] << ") alpha " << s[0] << " beta " << s[2] << " threads " << t;
      }
    }
}

TYPED_TEST(Filter2d, CorrelationEqualsTheDefinedOrderForAnyThreadCount) {
  typedef TypeParam E;
  unsigned seed = 500;
  for (const Layout2 &L : kLayouts) {
    const Array2<E> x = make<E>(L.x, seed++), h = make<E>(L.h, seed++);
    Array2<E> y0 = make<E>(L.y, seed++);
    y0.buf[0] = quiet_nan<E>();  // old contents do not matter
    // Shift the output so that it straddles the lags that have terms.
    y0.j0 = L.y[4] - L.h[5];
    y0.i0 = L.y[2] - L.h[3];
    Array2<E> want = y0;
    reference_cor2d(x, h, want);
    for (int t : {1, 2, 3, 8}) {
      omp_set_num_threads(t);
      Array2<E> y = y0;
      run_cor(x, h, y);
      EXPECT_TRUE(same_bits(y.buf, want.buf)) << "x " << L.x[3] << "x" << L.x[5] << " threads " << t;
    }
  }
}

// alpha = 0: beta = 1 leaves y exactly as it was and beta = 2 doubles it;
// neither x nor h is read (null here).
TYPED_TEST(Filter2d, FirWithZeroAlphaOnlyScales) {
  typedef TypeParam E;
  const int inc = 1, ld = 5, o = 0, n = 3, m = 2;
  Array2<E> y0(1, 5, 0, 4, 0, 3, 9);
  y0.buf[6] = quiet_nan<E>();
  for (double b : {1.0, 2.0}) {
    Array2<E> y = y0;
    const E alpha = El<E>::make(0), beta = El<E>::make(b);
    Routines<E>::fir2d(nullptr, &inc, &ld, &o, &n, &o, &m, nullptr, &inc, &ld, &o, &n, &o, &m, y.p(), &y.inc, &y.ld,
                       &y.i0, &y.n, &y.j0, &y.m, &alpha, &beta);
    for (std::size_t e = 0; e < y.buf.size(); ++e) {
      if (b == 1) {
        EXPECT_TRUE(same_bits(y.buf[e], y0.buf[e])) << e;
        continue;
      }
      if (e == 6) continue;
      const bool in_y = e % 5 < 4;
      EXPECT_TRUE(same_bits(y.buf[e], in_y ? El<E>::mul(beta, y0.buf[e]) : y0.buf[e])) << e;
    }
  }
}

// beta = 0 never reads y: NaNs vanish and the lines outside the support end
// as zero; beta = 3 with lines beyond the support only triples those lines.
TYPED_TEST(Filter2d, FirBetaRulesOutsideTheSupport) {
  typedef TypeParam E;
  const Array2<E> x(1, 3, 0, 3, 0, 2, 21), h(1, 2, 0, 2, 0, 2, 22);
  Array2<E> y0(1, 6, -1, 6, -2, 8, 23);  // lines -2 ... 5; terms only on lines 0 ... 2
  for (auto &e : y0.buf) e = quiet_nan<E>();
  Array2<E> y = y0;
  run_fir(x, h, y, El<E>::make(1), El<E>::make(0));
  for (long j = y.j0; j <= y.je(); ++j)
    for (long i = y.i0; i <= y.ie(); ++i) {
      EXPECT_TRUE(El<E>::finite(y.at(i, j))) << i << "," << j;
      if (j < 0 || j > 2) {
        EXPECT_TRUE(same_bits(y.at(i, j), El<E>::make(0))) << i << "," << j;
      }
    }
  Array2<E> y3(1, 6, -1, 6, -2, 8, 24);
  const Array2<E> before = y3;
  run_fir(x, h, y3, El<E>::make(1), El<E>::make(3));
  for (long j : {-2L, -1L, 3L, 4L, 5L})
    for (long i = y3.i0; i <= y3.ie(); ++i)
      EXPECT_TRUE(same_bits(y3.at(i, j), El<E>::mul(El<E>::make(3), before.at(i, j)))) << i << "," << j;
}

// Single precision: lines 0, 1, 2 of x hold 1e8, -1e8 and 1, h three lines
// of 1.  FIR line 2 adds x line 2, then 1, then 0 and ends as 0, not 1; the
// correlation's line 0 adds x lines 2, 1, 0 and ends as 0 too.
TEST(Filter2dOrder, LineAdditionsRunFromTheHighestInputLine) {
  Array2<float> x(1, 1, 0, 1, 0, 3, 1), h(1, 1, 0, 1, 0, 3, 2);
  x.buf = {1e8f, -1e8f, 1};
  h.buf = {1, 1, 1};
  for (int t : {1, 4}) {
    omp_set_num_threads(t);
    Array2<float> y(1, 1, 0, 1, 0, 5, 3);
    run_fir(x, h, y, 1.0f, 0.0f);
    EXPECT_EQ(y.at(0, 2), 0.0f);
    Array2<float> yc(1, 1, 0, 1, 0, 1, 4);
    run_cor(x, h, yc);
    EXPECT_EQ(yc.at(0, 0), 0.0f);
  }
  omp_set_num_threads(1);
}

// An x that meets no lag of h leaves the correlation all zero; an empty y
// (my = 0 or ny = 0) is not touched.
TYPED_TEST(Filter2d, EmptyAndDisjointOperands) {
  typedef TypeParam E;
  const Array2<E> x(1, 3, 0, 3, 0, 3, 31), h(1, 2, 0, 2, 0, 2, 32);
  Array2<E> far(1, 4, 0, 4, 10, 3, 33);
  run_cor(x, h, far);
  for (const E &e : far.buf) EXPECT_TRUE(same_bits(e, El<E>::make(0)));
  for (int which = 0; which < 2; ++which) {
    Array2<E> y(1, 4, 0, 4, 0, 3, 34);
    const std::vector<E> before = y.buf;
    (which == 0 ? y.m : y.n) = 0;
    run_fir(x, h, y, El<E>::make(1), El<E>::make(0));
    run_cor(x, h, y);
    EXPECT_TRUE(same_bits(y.buf, before)) << (which == 0 ? "my = 0" : "ny = 0");
  }
}

}  // namespace
