// Random cases of the 1-D FIR filter, correlation and all-pole filter against
// the naive references, to the bit: lengths -2 ... 40, origins -5 ... 5,
// increments -3, -1, 0, 1, 2, and scalars drawn among 0, -0, 1, NaN and
// ordinary values.  Also the in-place forms against the out-of-place ones,
// and the all-pole filter undoing the FIR filter.
#include "filter_1d_reference.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace filter_test;

template <typename E> class Filter1dRandom : public ::testing::Test {
 protected:
  typedef Ops<E> O;
  std::mt19937 rng{20240611u + sizeof(E)};

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  double value() {
    const double v = std::uniform_real_distribution<double>(-4, 4)(rng);
    switch (pick(0, 9)) {
      case 0: return std::round(v);
      case 1: return v * 1e6;
      default: return v;
    }
  }
  E element() { return O::make(value(), O::complex ? value() : 0); }
  double special_part() {
    switch (pick(0, 5)) {
      case 0: return 0;
      case 1: return -0.0;
      case 2: return 1;
      case 3: return std::numeric_limits<double>::quiet_NaN();
      default: return value();
    }
  }
  E scalar() { return O::make(special_part(), O::complex && pick(0, 1) ? special_part() : 0); }
  int increment() {
    static const int incs[5] = {-3, -1, 0, 1, 2};
    return incs[pick(0, 4)];
  }
  Seq<E> random_seq(int n, int inc, int org, bool nans = false) {
    Seq<E> s(n, inc, org);
    for (E &e : s.mem) e = nans && pick(0, 3) == 0 ? O::make(std::numeric_limits<double>::quiet_NaN()) : element();
    return s;
  }
  Seq<E> random_seq(bool nans = false) { return random_seq(pick(-2, 40), increment(), pick(-5, 5), nans); }

  static ::testing::AssertionResult same_memory(const Seq<E> &got, const Seq<E> &want) {
    for (size_t i = 0; i < got.mem.size(); ++i)
      if (!same(got.mem[i], want.mem[i]))
        return ::testing::AssertionFailure()
               << "element " << i << " of the buffer: " << O::re(got.mem[i]) << " + " << O::im(got.mem[i])
               << "i, want " << O::re(want.mem[i]) << " + " << O::im(want.mem[i]) << "i";
    return ::testing::AssertionSuccess();
  }
};

typedef ::testing::Types<float, double, numera_complex, numera_zomplex> AllTypes;
TYPED_TEST_SUITE(Filter1dRandom, AllTypes);

#define CASE_TRACE(x, h, y)                                                                                     \
  SCOPED_TRACE(::testing::Message() << "case " << c << ": x(n " << x.n << ", inc " << x.inc << ", org " << x.org \
                                    << ") h(n " << h.n << ", inc " << h.inc << ", org " << h.org << ") y(n "     \
                                    << y.n << ", inc " << y.inc << ", org " << y.org << ")")

TYPED_TEST(Filter1dRandom, FirMatchesReference) {
  typedef TypeParam E;
  for (int c = 0; c < 1200; ++c) {
    Seq<E> x = this->random_seq(), h = this->random_seq(), y = this->random_seq(true);
    const E alpha = this->scalar(), beta = this->scalar();
    CASE_TRACE(x, h, y);
    Seq<E> want = y;
    fir_reference(x, h, want, alpha, beta);
    fir(x, h, y, alpha, beta);
    ASSERT_TRUE(this->same_memory(y, want));
  }
}

// Long filters and long inputs reach the wide blocks of the real kernels.
TYPED_TEST(Filter1dRandom, LongFirMatchesReference) {
  typedef TypeParam E;
  for (int c = 0; c < 60; ++c) {
    const int nx = this->pick(1, 400), nh = this->pick(1, 300);
    Seq<E> x = this->random_seq(nx, this->pick(0, 2) ? 1 : this->increment(), this->pick(-5, 5));
    Seq<E> h = this->random_seq(nh, this->pick(0, 3) ? (this->pick(0, 1) ? 1 : -1) : this->increment(),
                                this->pick(-50, 5));
    Seq<E> y = this->random_seq(this->pick(1, nx + nh + 20), this->pick(0, 3) ? 1 : this->increment(),
                                this->pick(-60, 20), true);
    const E alpha = this->scalar(), beta = this->scalar();
    CASE_TRACE(x, h, y);
    Seq<E> want = y;
    fir_reference(x, h, want, alpha, beta);
    fir(x, h, y, alpha, beta);
    ASSERT_TRUE(this->same_memory(y, want));
  }
}

TYPED_TEST(Filter1dRandom, CorrelationMatchesReference) {
  typedef TypeParam E;
  for (int c = 0; c < 800; ++c) {
    Seq<E> x = this->random_seq(), h = this->random_seq(), y = this->random_seq(true);
    CASE_TRACE(x, h, y);
    Seq<E> want = y;
    cor_reference(x, h, want);
    cor(x, h, y);
    ASSERT_TRUE(this->same_memory(y, want));
  }
}

TYPED_TEST(Filter1dRandom, IirMatchesReference) {
  typedef TypeParam E;
  typedef Ops<E> O;
  for (int c = 0; c < 1200; ++c) {
    Seq<E> x = this->random_seq(), y = this->random_seq(true);
    const int long_filter = this->pick(0, 9) == 0;
    Seq<E> a = this->random_seq(long_filter ? this->pick(-2, 40) : this->pick(-2, 8), this->increment(),
                                this->pick(-5, 5));
    // Mostly stable filters with a dominant leading coefficient, sometimes 0.
    for (E &e : a.mem) e = O::make(O::re(e) / 8, O::im(e) / 8);
    if (a.n > 0) {
      const int lead = this->pick(0, 9);
      a.at(a.org) = lead == 0 ? O::make(this->pick(0, 1) ? 0.0 : -0.0)
                              : O::make(this->pick(0, 1) ? 1.5 : -1.25, O::complex ? this->value() / 8 : 0);
    }
    CASE_TRACE(x, a, y);
    Seq<E> want = y;
    iir_reference(x, a, want);
    iir(x, a, y);
    ASSERT_TRUE(this->same_memory(y, want));
  }
}

// y the same storage as x (same array, increment and origin) equals the
// out-of-place result where the filter is causal.
TYPED_TEST(Filter1dRandom, InPlaceEqualsOutOfPlace) {
  typedef TypeParam E;
  typedef Ops<E> O;
  for (int c = 0; c < 900; ++c) {
    Seq<E> x = this->random_seq(this->pick(1, 40), this->pick(0, 1) ? 1 : this->increment(), this->pick(-5, 5));
    if (x.inc == 0) x = this->random_seq(x.n, -1, x.org);
    const int kind = c % 3;
    Seq<E> h;
    if (kind == 0) h = this->random_seq(this->pick(1, 40), this->increment(), this->pick(0, 5));
    if (kind == 1) {
      const int nh = this->pick(1, 40);
      h = this->random_seq(nh, this->increment(), 1 - nh - this->pick(0, 5));
    }
    if (kind == 2) {
      h = this->random_seq(this->pick(1, 12), this->increment(), this->pick(0, 5));
      for (E &e : h.mem) e = O::make(O::re(e) / 8, O::im(e) / 8);
      h.at(h.org) = O::make(1.5);
    }
    CASE_TRACE(x, h, x);
    const E alpha = this->scalar(), beta = this->scalar();
    Seq<E> xin = x, out = x, inplace = x;
    E *p = inplace.ptr();
    if (kind == 0) {
      fir(xin, h, out, alpha, beta);
      O::fir(p, &x.inc, &x.org, &x.n, h.ptr(), &h.inc, &h.org, &h.n, p, &x.inc, &x.org, &x.n, &alpha, &beta);
    } else if (kind == 1) {
      cor(xin, h, out);
      O::cor(p, &x.inc, &x.org, &x.n, h.ptr(), &h.inc, &h.org, &h.n, p, &x.inc, &x.org, &x.n);
    } else {
      iir(xin, h, out);
      O::iir(p, &x.inc, &x.org, &x.n, h.ptr(), &h.inc, &h.org, &h.n, p, &x.inc, &x.org, &x.n);
    }
    ASSERT_TRUE(this->same_memory(inplace, out)) << "kind " << kind;
  }
}

TYPED_TEST(Filter1dRandom, IirUndoesFir) {
  typedef TypeParam E;
  typedef Ops<E> O;
  const bool single = sizeof(typename O::Real) == sizeof(float);
  const double tol = single ? 1e-4 : 1e-12;
  for (int na : {1, 2, 4, 9, 17}) {
    SCOPED_TRACE(::testing::Message() << "na " << na);
    const int nx = 1000;
    Seq<E> x = this->random_seq(nx, 1, 3), a = this->random_seq(na, 1, 0);
    std::uniform_real_distribution<double> small(-1.0 / (4 * na), 1.0 / (4 * na));
    for (E &e : a.mem) e = O::make(small(this->rng), O::complex ? small(this->rng) : 0);
    a.at(0) = O::make(1, O::complex ? 0.25 : 0);
    Seq<E> filtered(nx + na - 1, 1, 3), back(nx + na - 1, 2, 3);
    fir(x, a, filtered, O::make(1), O::make(0));
    iir(filtered, a, back);
    double scale = 0, worst = 0;
    for (int k = 3; k < 3 + nx; ++k) {
      scale = std::max({scale, std::fabs(O::re(x.at(k))), std::fabs(O::im(x.at(k)))});
      worst = std::max(worst, std::fabs(O::re(back.at(k)) - O::re(x.at(k))));
      worst = std::max(worst, std::fabs(O::im(back.at(k)) - O::im(x.at(k))));
    }
    for (int k = 3 + nx; k < 3 + nx + na - 1; ++k)
      worst = std::max({worst, std::fabs(O::re(back.at(k))), std::fabs(O::im(back.at(k)))});
    EXPECT_LT(worst / scale, tol);
  }
}

}  // namespace
