// The 36 C forms: each gives, bit for bit, what the Fortran-callable form of
// the same name gives for the same arguments, origins keep their meaning
// (0 is index 0), and the complex scalars are read through their addresses.
#include <gtest/gtest.h>

#include <vector>

#include "fir2d_reference.hpp"

namespace {

using namespace filter2d_test;

template <typename E> struct CForms;
#define FILTER2D_TEST_CFORMS(E, p)                 \
  template <> struct CForms<E> {                   \
    static constexpr auto fir1d = p##fir1d;        \
    static constexpr auto cor1d = p##cor1d;        \
    static constexpr auto iir1d = p##iir1d;        \
    static constexpr auto firm1d = p##firm1d;      \
    static constexpr auto corm1d = p##corm1d;      \
    static constexpr auto iirm1d = p##iirm1d;      \
    static constexpr auto fir2d = p##fir2d;        \
    static constexpr auto cor2d = p##cor2d;        \
    static constexpr auto iir2d = p##iir2d;        \
  };
FILTER2D_TEST_CFORMS(float, s)
FILTER2D_TEST_CFORMS(double, d)
FILTER2D_TEST_CFORMS(numera_complex, c)
FILTER2D_TEST_CFORMS(numera_zomplex, z)
#undef FILTER2D_TEST_CFORMS

// alpha and beta as the C forms take them: by value for s and d, by address
// for c and z.
template <typename E> auto scalar(const E &v) {
  if constexpr (El<E>::complex)
    return &v;
  else
    return v;
}

template <typename E> class CFormsTest : public ::testing::Test {};
typedef ::testing::Types<float, double, numera_complex, numera_zomplex> AllTypes;
TYPED_TEST_SUITE(CFormsTest, AllTypes);

// Arguments of the 1-D and many-sequence calls: negative increments and
// origins of both signs, so that a shifted origin would show.
struct Seq {
  int incx = -1, ldx = 9, ix0 = -2, nx = 9, m = 3, inch = 2, ih0 = 1, nh = 4, incy = 1, ldy = 12, iy0 = -4, ny = 12;
};

TYPED_TEST(CFormsTest, OneAndManySequenceForms) {
  typedef TypeParam E;
  typedef Routines<E> F;
  typedef CForms<E> C;
  const Seq s;
  const std::vector<E> x = random_elements<E>(30, 1), h0 = random_elements<E>(10, 2), y0 = random_elements<E>(40, 3);
  std::vector<E> h = h0;
  h[0] = El<E>::make(1.5, 0.5);  // the all-pole filter's leading coefficient
  const E *xp = x.data() + 8 * 1;  // incx = -1 walks back from here
  const E alpha = El<E>::make(0.75, -0.25), beta = El<E>::make(-2, 0.5);
  std::vector<E> yf = y0, yc = y0;
  auto check = [&](const char *what) {
    EXPECT_TRUE(same_bits(yf, yc)) << what;
    yf = y0;
    yc = y0;
  };
  F::fir1d(xp, &s.incx, &s.ix0, &s.nx, h.data(), &s.inch, &s.ih0, &s.nh, yf.data(), &s.incy, &s.iy0, &s.ny, &alpha,
           &beta);
  C::fir1d(xp, s.incx, s.ix0, s.nx, h.data(), s.inch, s.ih0, s.nh, yc.data(), s.incy, s.iy0, s.ny, scalar(alpha),
           scalar(beta));
  check("fir1d");
  F::cor1d(xp, &s.incx, &s.ix0, &s.nx, h.data(), &s.inch, &s.ih0, &s.nh, yf.data(), &s.incy, &s.iy0, &s.ny);
  C::cor1d(xp, s.incx, s.ix0, s.nx, h.data(), s.inch, s.ih0, s.nh, yc.data(), s.incy, s.iy0, s.ny);
  check("cor1d");
  F::iir1d(xp, &s.incx, &s.ix0, &s.nx, h.data(), &s.inch, &s.ih0, &s.nh, yf.data(), &s.incy, &s.iy0, &s.ny);
  C::iir1d(xp, s.incx, s.ix0, s.nx, h.data(), s.inch, s.ih0, s.nh, yc.data(), s.incy, s.iy0, s.ny);
  check("iir1d");
  const E *xm = x.data();
  const int incx = 1;
  F::firm1d(xm, &incx, &s.ldx, &s.ix0, &s.nx, &s.m, h.data(), &s.inch, &s.ih0, &s.nh, yf.data(), &s.incy, &s.ldy,
            &s.iy0, &s.ny, &alpha, &beta);
  C::firm1d(xm, incx, s.ldx, s.ix0, s.nx, s.m, h.data(), s.inch, s.ih0, s.nh, yc.data(), s.incy, s.ldy, s.iy0, s.ny,
            scalar(alpha), scalar(beta));
  check("firm1d");
  F::corm1d(xm, &incx, &s.ldx, &s.ix0, &s.nx, &s.m, h.data(), &s.inch, &s.ih0, &s.nh, yf.data(), &s.incy, &s.ldy,
            &s.iy0, &s.ny);
  C::corm1d(xm, incx, s.ldx, s.ix0, s.nx, s.m, h.data(), s.inch, s.ih0, s.nh, yc.data(), s.incy, s.ldy, s.iy0, s.ny);
  check("corm1d");
  F::iirm1d(xm, &incx, &s.ldx, &s.ix0, &s.nx, &s.m, h.data(), &s.inch, &s.ih0, &s.nh, yf.data(), &s.incy, &s.ldy,
            &s.iy0, &s.ny);
  C::iirm1d(xm, incx, s.ldx, s.ix0, s.nx, s.m, h.data(), s.inch, s.ih0, s.nh, yc.data(), s.incy, s.ldy, s.iy0, s.ny);
  check("iirm1d");
}

TYPED_TEST(CFormsTest, TwoDimensionalForms) {
  typedef TypeParam E;
  typedef Routines<E> F;
  typedef CForms<E> C;
  const Array2<E> x(1, 8, -1, 8, 2, 7, 11);
  Array2<E> h(-1, -4, 1, 3, -1, 3, 12, -0.3, 0.3);
  h.at(1, -1) = El<E>::make(1.25, 0.5);
  const Array2<E> y0(2, 24, -3, 12, 0, 10, 13);
  const E alpha = El<E>::make(-1.5, 2), beta = El<E>::make(0.5, 0.25);
  Array2<E> yf = y0, yc = y0;
  F::fir2d(x.p(), &x.inc, &x.ld, &x.i0, &x.n, &x.j0, &x.m, h.p(), &h.inc, &h.ld, &h.i0, &h.n, &h.j0, &h.m, yf.p(),
           &yf.inc, &yf.ld, &yf.i0, &yf.n, &yf.j0, &yf.m, &alpha, &beta);
  C::fir2d(x.p(), x.inc, x.ld, x.i0, x.n, x.j0, x.m, h.p(), h.inc, h.ld, h.i0, h.n, h.j0, h.m, yc.p(), yc.inc, yc.ld,
           yc.i0, yc.n, yc.j0, yc.m, scalar(alpha), scalar(beta));
  EXPECT_TRUE(same_bits(yf.buf, yc.buf)) << "fir2d";
  yf = y0;
  yc = y0;
  F::cor2d(x.p(), &x.inc, &x.ld, &x.i0, &x.n, &x.j0, &x.m, h.p(), &h.inc, &h.ld, &h.i0, &h.n, &h.j0, &h.m, yf.p(),
           &yf.inc, &yf.ld, &yf.i0, &yf.n, &yf.j0, &yf.m);
  C::cor2d(x.p(), x.inc, x.ld, x.i0, x.n, x.j0, x.m, h.p(), h.inc, h.ld, h.i0, h.n, h.j0, h.m, yc.p(), yc.inc, yc.ld,
           yc.i0, yc.n, yc.j0, yc.m);
  EXPECT_TRUE(same_bits(yf.buf, yc.buf)) << "cor2d";
  yf = y0;
  yc = y0;
  F::iir2d(x.p(), &x.inc, &x.ld, &x.i0, &x.n, &x.j0, &x.m, h.p(), &h.inc, &h.ld, &h.i0, &h.n, &h.j0, &h.m, yf.p(),
           &yf.inc, &yf.ld, &yf.i0, &yf.n, &yf.j0, &yf.m);
  C::iir2d(x.p(), x.inc, x.ld, x.i0, x.n, x.j0, x.m, h.p(), h.inc, h.ld, h.i0, h.n, h.j0, h.m, yc.p(), yc.inc, yc.ld,
           yc.i0, yc.n, yc.j0, yc.m);
  EXPECT_TRUE(same_bits(yf.buf, yc.buf)) << "iir2d";
}

// Origin 0 means index 0: x = (1, 2, 3), h = (1, 1), y over [0, 3] gives
// (1, 3, 5, 3); y over [-2, 5] gives zeros around it.
TEST(CFormsOrigins, ZeroIsIndexZero) {
  const double x[3] = {1, 2, 3}, h[2] = {1, 1};
  double y[4] = {9, 9, 9, 9};
  dfir1d(x, 1, 0, 3, h, 1, 0, 2, y, 1, 0, 4, 1.0, 0.0);
  EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{1, 3, 5, 3}));
  double w[8];
  dfir1d(x, 1, 0, 3, h, 1, 0, 2, w, 1, -2, 8, 1.0, 0.0);
  EXPECT_EQ(std::vector<double>(w, w + 8), (std::vector<double>{0, 0, 1, 3, 5, 3, 0, 0}));
}

// zfir1d with alpha pointing at (0, 0) and beta at (1, 0) leaves y exactly as
// it was, NaNs included; pointing beta at (2, 0) doubles it.
TEST(CFormsOrigins, ComplexScalarsAreReadThroughTheirAddresses) {
  const numera_zomplex x[2] = {{1, 1}, {2, 2}}, h[1] = {{1, 0}};
  numera_zomplex y[3] = {{1, -1}, {quiet_nan<double>(), 0}, {3, 4}};
  const numera_zomplex before[3] = {y[0], y[1], y[2]};
  const numera_zomplex zero = {0, 0}, one = {1, 0}, two = {2, 0};
  zfir1d(x, 1, 0, 2, h, 1, 0, 1, y, 1, 0, 3, &zero, &one);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(same_bits(y[i], before[i])) << i;
  zfir1d(x, 1, 0, 2, h, 1, 0, 1, y, 1, 0, 3, &zero, &two);
  EXPECT_EQ(y[0].re, 2);
  EXPECT_EQ(y[0].im, -2);
  EXPECT_EQ(y[2].re, 6);
  EXPECT_EQ(y[2].im, 8);
}

}  // namespace
