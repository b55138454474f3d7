// 2-D all-pole filter: the worked examples through every form, the single-
// thread form and the wavefront form each bit-equal to a naive filter in its
// order of summation, the wavefront independent of the thread count and
// close to the single-thread form, the choice by thread count, and a zero
// leading coefficient.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <vector>

#include "iir2d_reference.hpp"

namespace {

using namespace filter2d_test;

template <typename E> class Iir2d : public ::testing::Test {
 protected:
  void TearDown() override { omp_set_num_threads(1); }
};
typedef ::testing::Types<float, double, numera_complex, numera_zomplex> AllTypes;
TYPED_TEST_SUITE(Iir2d, AllTypes);

enum Form { kChosen, kSingle, kWavefront };

template <typename E> void run(Form f, const Array2<E> &x, const Array2<E> &a, Array2<E> &y) {
  typedef Routines<E> R;
  auto fn = f == kChosen ? R::iir2d : f == kSingle ? R::one_iir2d : R::para_iir2d;
  fn(x.p(), &x.inc, &x.ld, &x.i0, &x.n, &x.j0, &x.m, a.p(), &a.inc, &a.ld, &a.i0, &a.n, &a.j0, &a.m, y.p(), &y.inc,
     &y.ld, &y.i0, &y.n, &y.j0, &y.m);
}

// x: a single 1 at (ix0, 0); a: 2 x 2 stored (1, -0.5, -0.5, 0) with origin
// (ia0, 0).  y(i, j) = u + 0.5 y(i - 1, j) + 0.5 y(i, j - 1).
template <typename E> struct Example {
  Array2<E> x, a;
  Example(int ix0, int ia0) : x(1, 1, ix0, 1, 0, 1, 1), a(1, 2, ia0, 2, 0, 2, 2) {
    x.buf = {El<E>::make(1)};
    a.buf = {El<E>::make(1), El<E>::make(-0.5), El<E>::make(-0.5), El<E>::make(0)};
  }
};

std::vector<double> example_lines() { return {1, 0.5, 0.25, 0.5, 0.5, 0.375, 0.25, 0.375, 0.375}; }

TYPED_TEST(Iir2d, WorkedExamplesInEveryForm) {
  typedef TypeParam E;
  for (Form f : {kChosen, kSingle, kWavefront})
    for (int t : {1, 4}) {
      omp_set_num_threads(t);
      // The example itself, and shifted by one in the first index of x and a.
      for (int shift : {0, 1}) {
        Example<E> ex(shift, shift);
        Array2<E> y(1, 3, 0, 3, 0, 3, 5);
        run(f, ex.x, ex.a, y);
        const std::vector<double> want = example_lines();
        for (std::size_t e = 0; e < want.size(); ++e)
          EXPECT_TRUE(same_bits(y.buf[e], El<E>::make(want[e]))) << "form " << f << " shift " << shift << " at " << e;
      }
      // At rest from iy0 = 1: u is zero there, so is everything.
      Example<E> ex(0, 0);
      Array2<E> y(1, 2, 1, 2, 0, 3, 6);
      run(f, ex.x, ex.a, y);
      for (const E &e : y.buf) EXPECT_EQ(El<E>::re(e) == 0 && El<E>::im(e) == 0, true) << "form " << f;
      // A y range that starts before the input: leading rows and lines are
      // zero, the rest is the example.
      Array2<E> wide(1, 6, -2, 5, -1, 4, 7);
      run(f, ex.x, ex.a, wide);
      for (long j = -1; j <= 2; ++j)
        for (long i = -2; i <= 2; ++i) {
          const double w = (i < 0 || j < 0) ? 0 : example_lines()[std::size_t(3 * j + i)];
          EXPECT_EQ(El<E>::re(wide.at(i, j)), w) << "form " << f << " (" << i << "," << j << ")";
          EXPECT_EQ(El<E>::im(wide.at(i, j)), 0) << "form " << f << " (" << i << "," << j << ")";
        }
    }
}

// na = 0 leaves the shifted copy u (zeros where x does not reach); ny = 0 or
// my = 0 leaves y untouched; past the end of x the free response goes on.
TYPED_TEST(Iir2d, CopyOnlyEmptyAndFreeResponse) {
  typedef TypeParam E;
  for (Form f : {kChosen, kSingle, kWavefront})
    for (int t : {1, 3}) {
      omp_set_num_threads(t);
      const Array2<E> x(1, 4, 0, 4, 0, 3, 11);
      Array2<E> a(1, 2, 1, 0, -1, 2, 12);  // na = 0, origins (1, -1)
      Array2<E> y(2, 14, -1, 7, 0, 5, 13);
      Array2<E> want = y;
      shifted_input(x, a, want);
      run(f, x, a, y);
      EXPECT_TRUE(same_bits(y.buf, want.buf)) << "copy only, form " << f;
      for (int which = 0; which < 2; ++which) {
        Array2<E> e(1, 4, 0, 4, 0, 3, 14);
        const std::vector<E> before = e.buf;
        (which == 0 ? e.n : e.m) = 0;
        Example<E> ex(0, 0);
        run(f, ex.x, ex.a, e);
        EXPECT_TRUE(same_bits(e.buf, before)) << "empty y, form " << f;
      }
      Example<E> ex(0, 0);
      Array2<E> big(1, 6, 0, 6, 0, 6, 15);
      run(f, ex.x, ex.a, big);
      EXPECT_GT(El<E>::re(big.at(5, 5)), 0) << "free response, form " << f;
    }
}

struct Case {
  int x[6], a[6], y[6];  // inc, ld, i0, n, j0, m
};
// Lines of y disjoint; y's region begins inside, before or after x's shift.
const Case kCases[] = {
    {{1, 23, 0, 23, 0, 19}, {1, 3, 0, 3, 0, 3}, {1, 23, 0, 23, 0, 19}},
    {{1, 30, -3, 30, 2, 25}, {1, 5, 1, 4, -1, 2}, {-1, -33, -5, 33, 0, 29}},
    {{2, 2, 0, 17, 0, 13}, {-1, -3, 0, 2, 0, 5}, {1, 18, 3, 18, -2, 21}},
    {{1, 9, 0, 9, 0, 40}, {1, 5, 0, 5, 0, 1}, {1, 9, 0, 9, 0, 42}},
    {{1, 40, 0, 40, 0, 7}, {1, 1, 0, 1, 0, 4}, {1, 41, 0, 41, 0, 9}},
    {{1, 6, 0, 6, 0, 6}, {1, 2, 0, 2, 0, 2}, {1, 5, 2, 5, 3, 5}},
};

template <typename E> Array2<E> make(const int (&d)[6], unsigned seed) {
  return Array2<E>(d[0], d[1], d[2], d[3], d[4], d[5], seed);
}
// A stable filter: g(0, 0) near 1 (complex: with an imaginary part) and a
// tail small enough that outputs stay of the order of the inputs.
template <typename E> Array2<E> stable(const int (&d)[6], unsigned seed) {
  Array2<E> a = Array2<E>(d[0], d[1], d[2], d[3], d[4], d[5], seed, -0.6 / (d[3] * d[5]), 0.6 / (d[3] * d[5]));
  a.at(a.i0, a.j0) = El<E>::make(1.25, El<E>::complex ? -0.5 : 0);
  return a;
}

TYPED_TEST(Iir2d, FormsFollowTheirOrderAndTheWavefrontIgnoresThreads) {
  typedef TypeParam E;
  const double tol = sizeof(typename El<E>::Real) == 8 ? 1e-12 : 2e-4;
  unsigned seed = 40;
  for (const Case &c : kCases) {
    const Array2<E> x = make<E>(c.x, seed++), a = stable<E>(c.a, seed++);
    Array2<E> y0 = make<E>(c.y, seed++);
    for (auto &e : y0.buf) e = quiet_nan<E>();  // y is never read
    Array2<E> want_lines = y0, want_wave = y0;
    reference_iir2d_lines(x, a, want_lines);
    reference_iir2d_wavefront(x, a, want_wave);

    omp_set_num_threads(1);
    Array2<E> single = y0, one_thread = y0;
    run(kSingle, x, a, single);
    EXPECT_TRUE(same_bits(single.buf, want_lines.buf)) << "single-thread form, case " << (&c - kCases);
    run(kChosen, x, a, one_thread);
    EXPECT_TRUE(same_bits(one_thread.buf, want_lines.buf)) << "chosen form with one thread";

    for (int t : {1, 2, 3, 8, 15}) {
      omp_set_num_threads(t);
      Array2<E> wave = y0;
      run(kWavefront, x, a, wave);
      EXPECT_TRUE(same_bits(wave.buf, want_wave.buf)) << "wavefront, case " << (&c - kCases) << " threads " << t;
      if (t == 2 || t == 8) {
        Array2<E> chosen = y0;
        run(kChosen, x, a, chosen);
        EXPECT_TRUE(same_bits(chosen.buf, want_wave.buf)) << "chosen form with " << t << " threads";
      }
    }
    for (long j = single.j0; j <= single.je(); ++j)
      for (long i = single.i0; i <= single.ie(); ++i)
        ASSERT_LE(rel_diff(want_wave.at(i, j), single.at(i, j)), tol) << "(" << i << "," << j << ")";
  }
}

// Regions of many blocks, odd in both sizes, for the coefficient sizes the
// block kernel unrolls and their neighbours, through 1 ... 8 threads and
// the chosen form at 2 and 8: the wavefront order's bits every time.
TYPED_TEST(Iir2d, WavefrontOnManyBlocksForEveryThreadCount) {
  typedef TypeParam E;
  const int sizes[][2] = {{2, 2}, {3, 3}, {5, 5}, {2, 5}, {5, 3}, {4, 2}, {1, 4}, {6, 2}, {3, 6}};
  unsigned seed = 300;
  for (const auto &sz : sizes) {
    const int na = sz[0], ma = sz[1];
    const int xd[6] = {1, 41, 0, 41, 0, 35}, ad[6] = {1, na, 0, na, 0, ma}, yd[6] = {1, 43, -1, 43, 0, 37};
    const Array2<E> x = make<E>(xd, seed++), a = stable<E>(ad, seed++);
    Array2<E> y0 = make<E>(yd, seed++);
    for (auto &e : y0.buf) e = quiet_nan<E>();
    Array2<E> want = y0;
    reference_iir2d_wavefront(x, a, want);
    for (int t = 1; t <= 8; ++t) {
      omp_set_num_threads(t);
      Array2<E> wave = y0;
      run(kWavefront, x, a, wave);
      EXPECT_TRUE(same_bits(wave.buf, want.buf)) << "na " << na << " ma " << ma << " threads " << t;
      if (t == 2 || t == 8) {
        Array2<E> chosen = y0;
        run(kChosen, x, a, chosen);
        EXPECT_TRUE(same_bits(chosen.buf, want.buf)) << "chosen, na " << na << " ma " << ma << " threads " << t;
      }
    }
  }
}

// A zero g(0, 0): the entry point takes the single-thread form whatever the
// thread count, whose lines are left undivided and stay finite.
TYPED_TEST(Iir2d, ZeroLeadingCoefficientTakesTheSingleThreadForm) {
  typedef TypeParam E;
  const Case &c = kCases[0];
  const Array2<E> x = make<E>(c.x, 90);
  Array2<E> a = stable<E>(c.a, 91);
  a.at(a.i0, a.j0) = El<E>::make(0, 0);
  Array2<E> want = make<E>(c.y, 92);
  reference_iir2d_lines(x, a, want);
  for (int t : {1, 2, 8}) {
    omp_set_num_threads(t);
    Array2<E> y = make<E>(c.y, 93);
    run(kChosen, x, a, y);
    EXPECT_TRUE(same_bits(y.buf, want.buf)) << "threads " << t;
    for (const E &e : y.buf) ASSERT_TRUE(El<E>::finite(e));
  }
}

// With na = 0 or ma = 0 the coefficients are not read, so a may be null,
// whatever the thread count.
TYPED_TEST(Iir2d, EmptyCoefficientsAreNotRead) {
  typedef TypeParam E;
  const Array2<E> x(1, 5, 0, 5, 0, 4, 95);
  for (int t : {1, 8})
    for (int which = 0; which < 2; ++which) {
      omp_set_num_threads(t);
      const int inc = 1, ld = 1, o = 0, n = which == 0 ? 0 : 2, m = which == 0 ? 2 : 0;
      Array2<E> y(1, 5, 0, 5, 0, 4, 96);
      Routines<E>::iir2d(x.p(), &x.inc, &x.ld, &x.i0, &x.n, &x.j0, &x.m, nullptr, &inc, &ld, &o, &n, &o, &m, y.p(),
                         &y.inc, &y.ld, &y.i0, &y.n, &y.j0, &y.m);
      EXPECT_TRUE(same_bits(y.buf, x.buf));
    }
}

}  // namespace
