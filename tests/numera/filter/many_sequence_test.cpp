// Many-sequence FIR, correlation and all-pole filters: every output sequence
// equals, bit for bit, what the 1-D routine makes of that sequence, for any
// layout and thread count; elements outside the output sequences are never
// touched; empty calls write nothing.
#include <gtest/gtest.h>
#include <omp.h>

#include <vector>

#include "multi_element_types.hpp"

namespace {

using namespace filter2d_test;

// m sequences of n elements, increment inc, ld apart, placed inside a
// buffer that holds exactly the elements they reach (plus a margin).
template <typename E> struct Family {
  std::vector<E> buf;
  long base = 0;
  Family(int inc, int ld, int n, int m, unsigned seed) {
    long lo = 0, hi = 0;
    const long span_inc = n > 0 ? long(n - 1) * inc : 0, span_ld = m > 0 ? long(m - 1) * ld : 0;
    lo = (span_inc < 0 ? span_inc : 0) + (span_ld < 0 ? span_ld : 0);
    hi = (span_inc > 0 ? span_inc : 0) + (span_ld > 0 ? span_ld : 0);
    buf = random_elements<E>(std::size_t(hi - lo + 1 + 4), seed);
    base = 2 - lo;
  }
  E *p() { return buf.data() + base; }
};

struct Layout {
  int incx, ldx, ix0, nx, m, inch, ih0, nh, incy, ldy, iy0, ny;
};

// Output sequences must be disjoint: |ldy| at least |incy| * ny.
const Layout kLayouts[] = {
    {1, 9, 0, 9, 5, 1, 0, 4, 1, 12, 0, 12},      // columns of matrices
    {1, 7, -2, 7, 6, 1, 1, 3, 1, 7, -3, 7},      // origins of any sign
    {2, 1, 0, 5, 3, -1, 0, 5, 3, -1, 0, 6},      // interleaved, negative ldy
    {-1, -6, 3, 6, 3, 2, -1, 6, -1, -10, 1, 10}, // everything backwards
    {1, 0, 0, 8, 7, 1, 0, 2, 1, 9, 0, 9},        // ldx = 0: one input seven times
    {1, 5, 0, 5, 1, 1, 0, 3, 1, 8, 0, 8},        // m = 1
    {1, 4, 0, 4, 9, 1, 0, 6, 1, 3, 5, 3},        // outputs far from the inputs' support
    {1, 6, 0, 0, 4, 1, 0, 3, 1, 5, 0, 5},        // nx = 0
    {1, 3, 0, 3, 17, 1, 0, 2, 1, 4, 0, 4},       // more sequences than threads
};

const int kThreads[] = {1, 2, 3, 8};

template <typename E> class ManySequences : public ::testing::Test {
 protected:
  void TearDown() override { omp_set_num_threads(1); }
};
typedef ::testing::Types<float, double, numera_complex, numera_zomplex> AllTypes;
TYPED_TEST_SUITE(ManySequences, AllTypes);

template <typename E> struct Call {
  const Layout &L;
  Family<E> x, h, y;
  explicit Call(const Layout &l, unsigned seed)
      : L(l), x(l.incx, l.ldx, l.nx, l.m, seed), h(l.inch, 0, l.nh, 1, seed + 1), y(l.incy, l.ldy, l.ny, l.m, seed + 2) {
    // Output sequences start from earlier contents, NaNs included.
    y.buf[y.buf.size() / 2] = quiet_nan<E>();
  }
  // The expected result: one 1-D call per sequence, into a copy of y.
  template <typename F> std::vector<E> per_sequence(F one) {
    Family<E> out = y;
    for (int i = 0; i < L.m; ++i) one(x.p() + long(i) * L.ldx, out.p() + long(i) * L.ldy);
    return out.buf;
  }
};

TYPED_TEST(ManySequences, FirEqualsOneFilterPerSequence) {
  typedef TypeParam E;
  typedef Routines<E> R;
  const double scalars[][4] = {{1, 0, 0, 0}, {1.5, 0, 0.5, 0}, {-0.5, 0.25, 2, -1}, {0, 0, 0, 0},
                               {0, 0, 1, 0}, {0, 0, 2, 0},     {0, 0, 0.5, 0.5},   {0, 1, 1, 0}};
  unsigned seed = 1;
  for (const Layout &L : kLayouts)
    for (const auto &s : scalars) {
      if (!El<E>::complex && (s[1] != 0 || s[3] != 0)) continue;
      const E alpha = El<E>::make(s[0], s[1]), beta = El<E>::make(s[2], s[3]);
      Call<E> c(L, seed += 3);
      const std::vector<E> want = c.per_sequence([&](const E *xi, E *yi) {
        R::fir1d(xi, &L.incx, &L.ix0, &L.nx, c.h.p(), &L.inch, &L.ih0, &L.nh, yi, &L.incy, &L.iy0, &L.ny, &alpha,
                 &beta);
      });
      for (int t : kThreads) {
        omp_set_num_threads(t);
        Family<E> y = c.y;
        R::firm1d(c.x.p(), &L.incx, &L.ldx, &L.ix0, &L.nx, &L.m, c.h.p(), &L.inch, &L.ih0, &L.nh, y.p(), &L.incy,
                  &L.ldy, &L.iy0, &L.ny, &alpha, &beta);
        EXPECT_TRUE(same_bits(y.buf, want)) << "layout m=" << L.m << " nx=" << L.nx << " alpha=(" << s[0] << ","
                                            << s[1] << ") beta=(" << s[2] << "," << s[3] << ") threads=" << t;
      }
    }
}

TYPED_TEST(ManySequences, CorrelationAndAllPoleEqualOneCallPerSequence) {
  typedef TypeParam E;
  typedef Routines<E> R;
  unsigned seed = 100;
  for (const Layout &L : kLayouts)
    for (bool zero_lead : {false, true}) {
      Call<E> c(L, seed += 3);
      // A stable all-pole filter: a small tail behind a leading 1 (or 0).
      for (auto &e : c.h.buf) e = El<E>::mul(e, El<E>::make(0.2));
      *c.h.p() = El<E>::make(zero_lead ? 0 : 1, 0);
      const std::vector<E> want_cor = c.per_sequence([&](const E *xi, E *yi) {
        R::cor1d(xi, &L.incx, &L.ix0, &L.nx, c.h.p(), &L.inch, &L.ih0, &L.nh, yi, &L.incy, &L.iy0, &L.ny);
      });
      const std::vector<E> want_iir = c.per_sequence([&](const E *xi, E *yi) {
        R::iir1d(xi, &L.incx, &L.ix0, &L.nx, c.h.p(), &L.inch, &L.ih0, &L.nh, yi, &L.incy, &L.iy0, &L.ny);
      });
      if (zero_lead) {
        EXPECT_TRUE(same_bits(want_iir, c.y.buf)) << "zero leading coefficient changes nothing";
      }
      for (int t : kThreads) {
        omp_set_num_threads(t);
        Family<E> y = c.y;
        R::corm1d(c.x.p(), &L.incx, &L.ldx, &L.ix0, &L.nx, &L.m, c.h.p(), &L.inch, &L.ih0, &L.nh, y.p(),
                  &L.incy, &L.ldy, &L.iy0, &L.ny);
        EXPECT_TRUE(same_bits(y.buf, want_cor)) << "correlation, m=" << L.m << " threads=" << t;
        y = c.y;
        R::iirm1d(c.x.p(), &L.incx, &L.ldx, &L.ix0, &L.nx, &L.m, c.h.p(), &L.inch, &L.ih0, &L.nh, y.p(),
                  &L.incy, &L.ldy, &L.iy0, &L.ny);
        EXPECT_TRUE(same_bits(y.buf, want_iir)) << "all-pole, m=" << L.m << " threads=" << t;
      }
    }
}

// m < 1 or ny < 1: nothing is read or written (the inputs are null).
TYPED_TEST(ManySequences, EmptyCallsWriteNothing) {
  typedef TypeParam E;
  typedef Routines<E> R;
  const E alpha = El<E>::make(1), beta = El<E>::make(0);
  const int one = 1, ld = 4, zero = 0, n = 4;
  const int cases[][2] = {{0, 4}, {-3, 4}, {4, 0}, {4, -1}};  // m, ny
  for (int t : {1, 8}) {
    omp_set_num_threads(t);
    for (const auto &c : cases) {
      std::vector<E> y = random_elements<E>(16, 7);
      y[3] = quiet_nan<E>();
      const std::vector<E> before = y;
      R::firm1d(nullptr, &one, &ld, &zero, &n, &c[0], nullptr, &one, &zero, &n, y.data(), &one, &ld, &zero, &c[1],
                &alpha, &beta);
      R::corm1d(nullptr, &one, &ld, &zero, &n, &c[0], nullptr, &one, &zero, &n, y.data(), &one, &ld, &zero, &c[1]);
      R::iirm1d(nullptr, &one, &ld, &zero, &n, &c[0], nullptr, &one, &zero, &n, y.data(), &one, &ld, &zero, &c[1]);
      EXPECT_TRUE(same_bits(y, before)) << "m=" << c[0] << " ny=" << c[1];
    }
  }
}

// na < 1: the coefficients are not read (null), every sequence's output is
// its shifted input, zero where the input does not reach.
TYPED_TEST(ManySequences, AllPoleWithoutCoefficientsCopiesEachShiftedInput) {
  typedef TypeParam E;
  typedef Routines<E> R;
  const int incx = 1, ldx = 3, ix0 = 0, nx = 3, m = 2, inca = 1, ia0 = 1, incy = 1, ldy = 4, iy0 = -1, ny = 4;
  std::vector<E> x = random_elements<E>(6, 11);
  for (int na : {0, -1})
    for (int t : {1, 8}) {
      omp_set_num_threads(t);
      std::vector<E> y(8, quiet_nan<E>());
      R::iirm1d(x.data(), &incx, &ldx, &ix0, &nx, &m, nullptr, &inca, &ia0, &na, y.data(), &incy, &ldy,
                &iy0, &ny);
      for (int s = 0; s < m; ++s) {
        const std::vector<E> want = {x[s * ldx + 0], x[s * ldx + 1], x[s * ldx + 2], El<E>::make(0)};
        const std::vector<E> got(y.begin() + s * ldy, y.begin() + s * ldy + ny);
        EXPECT_TRUE(same_bits(got, want)) << "sequence " << s << ", na " << na << ", threads " << t;
      }
    }
}

// alpha = 0 reads neither the inputs nor the filter: beta = 0 clears, beta = 1
// leaves y exactly as it was (NaNs included), beta = 2 doubles.
TYPED_TEST(ManySequences, FirWithZeroAlphaReadsNoInput) {
  typedef TypeParam E;
  typedef Routines<E> R;
  const int inc = 1, ld = 5, o = 0, nx = 3, m = 3, nh = 2, ny = 4;
  const E alpha = El<E>::make(0);
  for (int t : {1, 3}) {
    omp_set_num_threads(t);
    for (double b : {0.0, 1.0, 2.0}) {
      const E beta = El<E>::make(b);
      std::vector<E> y(15);
      for (int i = 0; i < 15; ++i) y[i] = El<E>::make(i + 1, -i);
      y[6] = quiet_nan<E>();
      const std::vector<E> before = y;
      R::firm1d(nullptr, &inc, &ld, &o, &nx, &m, nullptr, &inc, &o, &nh, y.data(), &inc, &ld, &o, &ny, &alpha,
                &beta);
      for (int i = 0; i < 15; ++i) {
        const bool in_output = i % ld < ny;
        E want = before[i];
        if (in_output && b == 0) want = El<E>::make(0);
        if (in_output && b == 2) want = El<E>::mul(beta, before[i]);
        if (i == 6 && b == 2) {
          EXPECT_FALSE(El<E>::finite(y[i]));
          continue;
        }
        EXPECT_TRUE(same_bits(y[i], want)) << "beta=" << b << " element " << i;
      }
    }
  }
}

}  // namespace
