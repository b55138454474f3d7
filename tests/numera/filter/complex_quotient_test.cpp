// The complex quotients of the all-pole filters: the unscaled formula to the
// bit where |q|^2 is finite and normal, an accurate quotient where it is not.
#include <numera/filter/filter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>

namespace {

template <typename R> struct Quotient;
template <> struct Quotient<float> {
  typedef numera_complex C;
  static C div(C p, C q) { return ciir1d_div_(&p, &q); }
};
template <> struct Quotient<double> {
  typedef numera_zomplex C;
  static C div(C p, C q) { return ziir1d_div_(&p, &q); }
};

template <typename R> class ComplexQuotient : public ::testing::Test {};
typedef ::testing::Types<float, double> RealTypes;
TYPED_TEST_SUITE(ComplexQuotient, RealTypes);

// Ordinary divisors: exactly ((pr*qr + pi*qi) / d, (pi*qr - pr*qi) / d).
TYPED_TEST(ComplexQuotient, OrdinaryDivisorsGiveTheFormulaBits) {
  typedef TypeParam R;
  typedef typename Quotient<R>::C C;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> mant(-1, 1);
  std::uniform_int_distribution<int> expo(-30, 30);
  for (int c = 0; c < 2000; ++c) {
    const C p{R(std::ldexp(mant(rng), expo(rng))), R(std::ldexp(mant(rng), expo(rng)))};
    const C q{R(std::ldexp(mant(rng), expo(rng))), R(c % 7 == 0 ? 0 : std::ldexp(mant(rng), expo(rng)))};
    const R d = q.re * q.re + q.im * q.im;
    const R re = (p.re * q.re + p.im * q.im) / d, im = (p.im * q.re - p.re * q.im) / d;
    const C got = Quotient<R>::div(p, q);
    ASSERT_EQ(got.re, re) << c;
    ASSERT_EQ(got.im, im) << c;
  }
}

// |q|^2 overflowing or underflowing: within a few ulps of the true quotient.
TYPED_TEST(ComplexQuotient, ExtremeDivisorsStayAccurate) {
  typedef TypeParam R;
  typedef typename Quotient<R>::C C;
  const bool single = sizeof(R) == sizeof(float);
  const long double big = single ? 1e20L : 1e200L, tiny = single ? 1e-20L : 1e-200L;
  struct Case { long double pr, pi, qr, qi; };
  const Case cases[] = {
      {1, 0, big, big}, {1, 0, big, 0}, {0, 1, -big, big / 3}, {2, -3, big / 7, -big},
      {1, 0, tiny, tiny}, {1e-3L, 1e-3L, 0, tiny}, {1, 2, -tiny, tiny / 5}, {1, 0, tiny, big / 1e10L},
  };
  const long double eps = std::numeric_limits<R>::epsilon();
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << "q = (" << double(c.qr) << ", " << double(c.qi) << ")");
    const C p{R(c.pr), R(c.pi)}, q{R(c.qr), R(c.qi)};
    const std::complex<long double> want =
        std::complex<long double>(p.re, p.im) / std::complex<long double>(q.re, q.im);
    const C got = Quotient<R>::div(p, q);
    const long double mag = std::abs(want);
    ASSERT_GT(mag, 0);
    EXPECT_LE(std::fabs(got.re - want.real()), 4 * eps * mag) << got.re << " vs " << double(want.real());
    EXPECT_LE(std::fabs(got.im - want.imag()), 4 * eps * mag) << got.im << " vs " << double(want.imag());
  }
}

TEST(ComplexQuotientSingle, HugeDivisorNear1e20) {
  const numera_complex one{1, 0}, q{1e20f, 1e20f};
  const numera_complex r = ciir1d_div_(&one, &q);
  // 1 / (1e20 (1 + i)) = (1 - i) / 2e20
  const double want = 1.0 / (2.0 * double(1e20f));
  EXPECT_NEAR(r.re, want, 4 * want * std::numeric_limits<float>::epsilon());
  EXPECT_NEAR(r.im, -want, 4 * want * std::numeric_limits<float>::epsilon());
}

}  // namespace
