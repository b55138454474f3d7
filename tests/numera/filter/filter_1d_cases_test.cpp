// Edge cases of the 1-D FIR filter, correlation and all-pole filter, as
// tables run for each of the four data types.  Where the exact result
// depends on the precision (cancellation, fused products) the tables give
// the single and the double value.
#include "filter_1d_reference.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace filter_test;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

template <typename E> class Filter1dCases : public ::testing::Test {};
typedef ::testing::Types<float, double, numera_complex, numera_zomplex> AllTypes;
TYPED_TEST_SUITE(Filter1dCases, AllTypes);

template <typename E> std::vector<E> elems(const std::vector<double> &v) {
  std::vector<E> out;
  for (double d : v) out.push_back(Ops<E>::make(d));
  return out;
}
template <typename E> bool is_single() { return sizeof(typename Ops<E>::Real) == sizeof(float); }

template <typename E> void expect_values(Seq<E> &y, const std::vector<double> &want) {
  ASSERT_EQ(static_cast<size_t>(y.n), want.size());
  for (int k = 0; k < y.n; ++k) {
    const E got = y.at(y.org + k);
    if (std::isnan(want[k])) {
      EXPECT_TRUE(Ops<E>::isnan(got)) << "output " << y.org + k;
    } else {
      EXPECT_TRUE(same(got, Ops<E>::make(want[k])))
          << "output " << y.org + k << ": " << Ops<E>::re(got) << " + " << Ops<E>::im(got) << "i, want "
          << want[k];
    }
  }
}

// ---------------------------------------------------------------- FIR ----
struct FirCase {
  const char *what;
  std::vector<double> x;
  int ix0;
  std::vector<double> h;
  int ih0;
  int iy0;
  std::vector<double> y;  // before the call; NaN where y must not be read
  double alpha, beta;
  std::vector<double> single, dbl;  // expected; dbl empty: same as single
};

const double e11 = std::ldexp(1.0, -11), e12 = std::ldexp(1.0, -12), e24 = std::ldexp(1.0, -24);

const std::vector<FirCase> kFirCases = {
    {"basic", {1, 2, 3}, 0, {1, 1}, 0, 0, {kNaN, kNaN, kNaN, kNaN}, 1, 0, {1, 3, 5, 3}, {}},
    {"outputs without terms are zero",
     {1, 2, 3}, 0, {1, 1}, 0, -2, std::vector<double>(8, kNaN), 1, 0, {0, 0, 1, 3, 5, 3, 0, 0}, {}},
    {"coefficient origin shifts the output", {1, 2, 3}, 0, {1, 1}, 2, 2, {kNaN, kNaN, kNaN, kNaN}, 1, 0,
     {1, 3, 5, 3}, {}},
    {"alpha 2, beta 1", {1, 2, 3}, 0, {1, 1}, 0, 0, {1, 1, 1, 1}, 2, 1, {3, 7, 11, 7}, {}},
    {"no-term outputs scaled by beta, alpha not applied", {1, 2, 3}, 0, {1, 1}, 0, -1, {4, 1, 1, 1, 1, 4}, 2, 0.5,
     {2, 2.5, 6.5, 10.5, 6.5, 2}, {}},
    {"NaN alpha filters", {1, 2}, 0, {1}, 0, -1, {1, 1, 1, 1}, kNaN, 1, {1, kNaN, kNaN, 1}, {}},
    {"NaN beta scales", {1}, 0, {1}, 0, 0, {1, 1}, 0, kNaN, {kNaN, kNaN}, {}},
    {"cancellation in the order of additions", {1, 1, 1}, 0, {-1e8, 1e8, 1}, 0, 0, {kNaN, kNaN, kNaN}, 1, 0,
     {-1e8, 0, 0}, {-1e8, 0, 1}},
    {"each product rounded before it is added", {-(1 + e11), 1 + e12}, 0, {1 + e12, 1}, 0, 1, {kNaN}, 1, 0, {0},
     {e24}},
    {"long filter against short input", {1, -1}, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, -2, 0,
     std::vector<double>(12, kNaN), 1, 0, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, -9, 0}, {}},
};

TYPED_TEST(Filter1dCases, FirTable) {
  typedef TypeParam E;
  for (const FirCase &c : kFirCases) {
    SCOPED_TRACE(c.what);
    Seq<E> x = Seq<E>::of(elems<E>(c.x), 1, c.ix0), h = Seq<E>::of(elems<E>(c.h), 1, c.ih0);
    Seq<E> y = Seq<E>::of(elems<E>(c.y), 1, c.iy0);
    fir(x, h, y, Ops<E>::make(c.alpha), Ops<E>::make(c.beta));
    expect_values(y, is_single<E>() || c.dbl.empty() ? c.single : c.dbl);
  }
}

// Without filtering (nx, nh < 1 or alpha = 0) x and h are never read: they
// are passed as null pointers here.
struct ScaleCase {
  const char *what;
  int nx, nh;
  double alpha, beta;
  std::vector<double> y, want;
};
const std::vector<ScaleCase> kScaleCases = {
    {"alpha 0, beta 1 leaves y, NaNs included", 3, 2, 0, 1, {kNaN, 1, -0.0}, {kNaN, 1, -0.0}},
    {"nx 0, beta 1 leaves y", 0, 2, 1, 1, {kNaN, 2}, {kNaN, 2}},
    {"nh 0, beta 0 clears y", 3, 0, 1, 0, {kNaN, 2, 3}, {0, 0, 0}},
    {"nx 0, beta 2 doubles y", -1, 2, 1, 2, {1, 2, 3, 4, 5}, {2, 4, 6, 8, 10}},
    {"alpha -0 counts as zero", 3, 2, -0.0, 0, {kNaN, kNaN}, {0, 0}},
};

TYPED_TEST(Filter1dCases, FirWithoutFiltering) {
  typedef TypeParam E;
  for (const ScaleCase &c : kScaleCases) {
    SCOPED_TRACE(c.what);
    Seq<E> y = Seq<E>::of(elems<E>(c.y), 1, 0);
    const int inc = 1, org = 0;
    const E alpha = Ops<E>::make(c.alpha), beta = Ops<E>::make(c.beta);
    Ops<E>::fir(nullptr, &inc, &org, &c.nx, nullptr, &inc, &org, &c.nh, y.ptr(), &y.inc, &y.org, &y.n, &alpha,
                &beta);
    expect_values(y, c.want);
  }
  // ny = 0 reads and writes nothing at all.
  const int zero = 0, one = 1, three = 3;
  Ops<E>::fir(nullptr, &one, &zero, &three, nullptr, &one, &zero, &three, nullptr, &one, &zero, &zero, nullptr,
              nullptr);
}

TYPED_TEST(Filter1dCases, FirInPlaceAndSharedOutput) {
  typedef TypeParam E;
  const E one = Ops<E>::make(1), zero = Ops<E>::make(0);
  {
    SCOPED_TRACE("in place, causal filter");
    Seq<E> x = Seq<E>::of(elems<E>({1, 2, 3})), h = Seq<E>::of(elems<E>({1, 1}));
    Ops<E>::fir(x.ptr(), &x.inc, &x.org, &x.n, h.ptr(), &h.inc, &h.org, &h.n, x.ptr(), &x.inc, &x.org, &x.n, &one,
                &zero);
    expect_values(x, {1, 3, 5});
  }
  {
    SCOPED_TRACE("increment 0: all outputs accumulate, from the top down");
    Seq<E> x = Seq<E>::of(elems<E>({1, 2, 3})), h = Seq<E>::of(elems<E>({1, 1}));
    std::vector<E> cell(1, zero);
    const int incy = 0, iy0 = 0, ny = 3;
    const E half = Ops<E>::make(0.5);
    Ops<E>::fir(x.ptr(), &x.inc, &x.org, &x.n, h.ptr(), &h.inc, &h.org, &h.n, cell.data(), &incy, &iy0, &ny, &one,
                &half);
    EXPECT_TRUE(same(cell[0], Ops<E>::make(3.75)));
  }
}

TYPED_TEST(Filter1dCases, NegativeIncrementsGiveTheSameValues) {
  typedef TypeParam E;
  const std::vector<E> xv = elems<E>({1, -2, 3, 0.5, 7}), hv = elems<E>({0.25, 3, -1});
  const E one = Ops<E>::make(1), zero = Ops<E>::make(0);
  Seq<E> x = Seq<E>::of(xv, 1, -1), h = Seq<E>::of(hv, 1, 1), y(9, 1, -1);
  fir(x, h, y, one, zero);
  for (int incx : {-1, 2, -3})
    for (int inch : {-1, 1, -2})
      for (int incy : {-1, 3}) {
        SCOPED_TRACE(::testing::Message() << "incx " << incx << " inch " << inch << " incy " << incy);
        Seq<E> x2 = Seq<E>::of(xv, incx, -1), h2 = Seq<E>::of(hv, inch, 1), y2(9, incy, -1);
        fir(x2, h2, y2, one, zero);
        for (int k = -1; k < 8; ++k) EXPECT_TRUE(same(y.at(k), y2.at(k))) << k;
      }
}

TYPED_TEST(Filter1dCases, ComplexAlphaAndBeta) {
  typedef TypeParam E;
  if (!Ops<E>::complex) GTEST_SKIP() << "complex scalars only";
  typedef Ops<E> O;
  Seq<E> x = Seq<E>::of(elems<E>({1, 2, 3})), h = Seq<E>::of(elems<E>({1, 1}));
  {
    SCOPED_TRACE("alpha (0, 1) is not zero");
    Seq<E> y = Seq<E>::of(elems<E>({1, 1, 1, 1}));
    fir(x, h, y, O::make(0, 1), O::make(1));
    const double s[4] = {1, 3, 5, 3};
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(same(y.at(k), O::make(1, s[k])));
  }
  {
    SCOPED_TRACE("beta (1, 1) with alpha 0 scales y");
    Seq<E> y = Seq<E>::of({O::make(1, 2), O::make(-3, 0)});
    Ops<E>::fir(nullptr, &x.inc, &x.org, &x.n, nullptr, &h.inc, &h.org, &h.n, y.ptr(), &y.inc, &y.org, &y.n,
                std::vector<E>{O::make(0)}.data(), std::vector<E>{O::make(1, 1)}.data());
    EXPECT_TRUE(same(y.at(0), O::make(-1, 3)));
    EXPECT_TRUE(same(y.at(1), O::make(-3, -3)));
  }
  {
    SCOPED_TRACE("beta (1, 0) with alpha 0 leaves y");
    Seq<E> y = Seq<E>::of({O::make(kNaN, 2), O::make(-3, 0)});
    fir(x, h, y, O::make(0), O::make(1, 0));
    EXPECT_TRUE(same(y.at(0), O::make(kNaN, 2)));
    EXPECT_TRUE(same(y.at(1), O::make(-3, 0)));
    Seq<E> y2 = Seq<E>::of({O::make(1, 2)});
    fir(x, h, y2, O::make(0), O::make(1, -0.5));
    EXPECT_TRUE(same(y2.at(0), O::make(2, 1.5)));
  }
}

// -------------------------------------------------------- correlation ----
struct CorCase {
  const char *what;
  std::vector<double> x;
  std::vector<double> h;
  int ih0, iy0, ny;
  std::vector<double> want;
};
const std::vector<CorCase> kCorCases = {
    {"lags", {1, 2, 3}, {1, 10}, 0, -2, 5, {0, 10, 21, 32, 3}},
    {"lags beyond both ends", {1, 2, 3}, {1, 10}, 1, -3, 7, {0, 10, 21, 32, 3, 0, 0}},
    {"empty x", {}, {1, 10}, 0, -1, 3, {0, 0, 0}},
    {"empty h", {1, 2}, {}, 0, -1, 3, {0, 0, 0}},
};

TYPED_TEST(Filter1dCases, CorrelationTable) {
  typedef TypeParam E;
  for (const CorCase &c : kCorCases)
    for (int inch : {1, -1, 2}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", inch " << inch);
      Seq<E> x = Seq<E>::of(elems<E>(c.x)), h = Seq<E>::of(elems<E>(c.h), inch, c.ih0);
      Seq<E> y = Seq<E>::of(elems<E>(std::vector<double>(c.ny, kNaN)), 1, c.iy0);
      cor(x, h, y);
      expect_values(y, c.want);
    }
}

TYPED_TEST(Filter1dCases, CorrelationWithoutConjugation) {
  typedef TypeParam E;
  if (!Ops<E>::complex) GTEST_SKIP() << "complex data only";
  typedef Ops<E> O;
  Seq<E> x = Seq<E>::of({O::make(0, 1), O::make(2)}), h = Seq<E>::of({O::make(0, 1)}), y(2, 1, 0);
  cor(x, h, y);
  EXPECT_TRUE(same(y.at(0), O::make(-1)));
  EXPECT_TRUE(same(y.at(1), O::make(0, 2)));
}

TYPED_TEST(Filter1dCases, CorrelationInPlace) {
  typedef TypeParam E;
  // All of h at indices 0 and below: output k needs inputs up to k.
  const std::vector<E> xv = elems<E>({1, -2, 3, 0.5, 7});
  Seq<E> h = Seq<E>::of(elems<E>({2, -1, 0.5}), 1, -2);
  Seq<E> x = Seq<E>::of(xv), y(5, 1, 0);
  cor(x, h, y);
  Seq<E> z = Seq<E>::of(xv);
  Ops<E>::cor(z.ptr(), &z.inc, &z.org, &z.n, h.ptr(), &h.inc, &h.org, &h.n, z.ptr(), &z.inc, &z.org, &z.n);
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(same(y.at(k), z.at(k))) << k;
}

// -------------------------------------------------------- all-pole IIR ----
struct IirCase {
  const char *what;
  std::vector<double> x;
  int ix0;
  std::vector<double> a;
  int ia0;
  int iy0;
  std::vector<double> y;  // before the call
  std::vector<double> want;
};
const std::vector<IirCase> kIirCases = {
    {"impulse response", {1, 0, 0, 0}, 0, {1, -0.5}, 0, 0, {kNaN, kNaN, kNaN, kNaN}, {1, 0.5, 0.25, 0.125}},
    {"restarts at rest at iy0", {1, 0, 0, 0}, 0, {1, -0.5}, 0, 2, {kNaN, kNaN}, {0, 0}},
    {"free response past the input", {1}, 0, {1, -0.5}, 0, 0, std::vector<double>(6, kNaN),
     {1, 0.5, 0.25, 0.125, 0.0625, 0.03125}},
    {"na 1 scales by the reciprocal", {1, 2, -3}, 0, {4}, 0, 0, {kNaN, kNaN, kNaN}, {0.25, 0.5, -0.75}},
    {"leading origin 2 shifts the input", {1, 2, 3, 5}, 0, {2}, 2, -3, std::vector<double>(6, kNaN),
     {0, 0.5, 1, 1.5, 2.5, 0}},
    {"leading outputs before the input are zero", {1, 1}, 3, {1, -1}, 0, 0, std::vector<double>(6, kNaN),
     {0, 0, 0, 1, 2, 2}},
    {"zero leading coefficient writes nothing", {1, 2}, 0, {0, 1}, 0, 0, {kNaN, 3}, {kNaN, 3}},
    {"-0 leading coefficient writes nothing", {1, 2}, 0, {-0.0, 1}, 0, 0, {kNaN, 3}, {kNaN, 3}},
    {"empty input gives zeros", {}, 0, {2, 1}, 0, 0, {kNaN, kNaN}, {0, 0}},
};

TYPED_TEST(Filter1dCases, IirTable) {
  typedef TypeParam E;
  for (const IirCase &c : kIirCases)
    for (int inca : {1, -1, 3}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", inca " << inca);
      Seq<E> x = Seq<E>::of(elems<E>(c.x), -2, c.ix0), a = Seq<E>::of(elems<E>(c.a), inca, c.ia0);
      Seq<E> y = Seq<E>::of(elems<E>(c.y), -1, c.iy0);
      iir(x, a, y);
      expect_values(y, c.want);
    }
}

// na < 1: a is not read (null here), and y's range receives the shifted
// input x(j + ia0), unscaled, zero where that index is outside x.
TYPED_TEST(Filter1dCases, IirWithoutCoefficientsCopiesTheShiftedInput) {
  typedef TypeParam E;
  struct Case {
    int ia0, iy0, incy;
    std::vector<double> want;
  };
  const Case cases[] = {
      {0, 0, 1, {1, 2, 3}},                    // y over x's own range
      {1, -1, 1, {1, 2, 3, 0, 0}},            // shifted left by ia0 = 1, then past x's end
      {-2, 0, -1, {0, 0, 1, 2, 3}},           // shifted right: outputs before x are zero
      {0, -2, 2, {0, 0, 1, 2, 3, 0, 0}},      // y wider than x on both sides
  };
  for (const Case &c : cases)
    for (int na : {0, -1}) {
      SCOPED_TRACE(::testing::Message() << "na " << na << ", ia0 " << c.ia0 << ", iy0 " << c.iy0);
      Seq<E> x = Seq<E>::of(elems<E>({1, 2, 3}), 1, 0);
      Seq<E> y = Seq<E>::of(elems<E>(std::vector<double>(c.want.size(), kNaN)), c.incy, c.iy0);
      const int inc = 1;
      Ops<E>::iir(x.ptr(), &x.inc, &x.org, &x.n, nullptr, &inc, &c.ia0, &na, y.ptr(), &y.inc, &y.org,
                  &y.n);
      expect_values(y, c.want);
    }
}

TYPED_TEST(Filter1dCases, IirInPlace) {
  typedef TypeParam E;
  Seq<E> x = Seq<E>::of(elems<E>({1, 0, 0, 0})), a = Seq<E>::of(elems<E>({2, -1}));
  Ops<E>::iir(x.ptr(), &x.inc, &x.org, &x.n, a.ptr(), &a.inc, &a.org, &a.n, x.ptr(), &x.inc, &x.org, &x.n);
  expect_values(x, {0.5, 0.25, 0.125, 0.0625});
}

TYPED_TEST(Filter1dCases, IirComplexLeadingCoefficient) {
  typedef TypeParam E;
  if (!Ops<E>::complex) GTEST_SKIP() << "complex data only";
  typedef Ops<E> O;
  {
    SCOPED_TRACE("zero real part, non-zero imaginary part filters");
    Seq<E> x = Seq<E>::of({O::make(1), O::make(0)}), a = Seq<E>::of({O::make(0, 2), O::make(1)}), y(2, 1, 0);
    iir(x, a, y);
    EXPECT_TRUE(same(y.at(0), O::make(0, -0.5)));
    EXPECT_TRUE(same(y.at(1), O::make(0.25, 0)));
  }
  {
    // |a0|^2 overflows (single: 1e40; double: 1e400), yet 1/a0 is fine.
    SCOPED_TRACE("huge leading coefficient");
    const double big = is_single<E>() ? 1e20 : 1e200;
    Seq<E> x = Seq<E>::of({O::make(1), O::make(2)}), a = Seq<E>::of({O::make(big)}), y(2, 1, 0);
    iir(x, a, y);
    EXPECT_NEAR(O::re(y.at(0)) * big, 1, 1e-6);
    EXPECT_NEAR(O::re(y.at(1)) * big, 2, 1e-6);
    EXPECT_EQ(O::im(y.at(1)), 0);
  }
  {
    SCOPED_TRACE("tiny leading coefficient");
    const double tiny = is_single<E>() ? 1e-25 : 1e-170;
    Seq<E> x = Seq<E>::of({O::make(1e-3)}), a = Seq<E>::of({O::make(0, tiny)}), y(1, 1, 0);
    iir(x, a, y);
    EXPECT_EQ(O::re(y.at(0)), 0);
    EXPECT_NEAR(O::im(y.at(0)) * tiny, -1e-3, 1e-9);
  }
}

}  // namespace
