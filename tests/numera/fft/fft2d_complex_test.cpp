// Two-dimensional complex transforms: agreement with a naive 2-D DFT, the
// same bits under every budget and thread count as rows-then-columns of
// the 1-D transforms, signed leading dimensions, messages.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include "fft/fft2d_support.hpp"

#include <cstdlib>
#include <vector>

namespace {

using namespace fft2d_test;

template <typename R> struct Complex2d;
template <> struct Complex2d<float> {
  using C = numera_complex;
  static C *init(int nx, int ny, C *s) { return cfft2di(nx, ny, s); }
  static int run(int job, int nx, int ny, float *a, int lda, const C *s) {
    return cfft2d(job, nx, ny, reinterpret_cast<C *>(a), lda, s);
  }
  static C *init1(int n) { return cfft1di(n, nullptr); }
  static int run1(int job, int n, float *a, int inc, const C *s) {
    return cfft1d(job, n, reinterpret_cast<C *>(a), inc, s);
  }
  static constexpr long double tol = 2e-6L;
};
template <> struct Complex2d<double> {
  using C = numera_zomplex;
  static C *init(int nx, int ny, C *s) { return zfft2di(nx, ny, s); }
  static int run(int job, int nx, int ny, double *a, int lda, const C *s) {
    return zfft2d(job, nx, ny, reinterpret_cast<C *>(a), lda, s);
  }
  static C *init1(int n) { return zfft1di(n, nullptr); }
  static int run1(int job, int n, double *a, int inc, const C *s) {
    return zfft1d(job, n, reinterpret_cast<C *>(a), inc, s);
  }
  static constexpr long double tol = 1e-14L;
};

template <typename R> class Complex2dTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Complex2dTest, Precisions);

// Forward and backward against the definition; the padding of each row
// stays as it was.
TYPED_TEST(Complex2dTest, AgreesWithNaiveDft) {
  using R = TypeParam;
  using T = Complex2d<R>;
  struct Shape { int nx, ny; };
  const Shape shapes[] = {{1, 1}, {1, 6}, {5, 1}, {5, 7}, {8, 8}, {12, 10}, {16, 9}};
  for (const auto &s : shapes)
    for (int job : {-1, 1}) {
      const int lda = s.nx + 3;
      std::vector<R> a = random_values<R>(2 * static_cast<std::size_t>(lda) * s.ny, s.nx * 7 + s.ny);
      const std::vector<R> a0 = a;
      auto *save = T::init(s.nx, s.ny, nullptr);
      ASSERT_EQ(T::run(job, s.nx, s.ny, a.data(), lda, save), 0);
      std::free(save);
      const auto want = naive_dft2(s.nx, s.ny, job, [&](int x, int y) {
        const std::size_t k = 2 * (x + static_cast<std::size_t>(lda) * y);
        return cld(a0[k], a0[k + 1]);
      });
      long double scale = 1;
      for (const auto &w : want) scale = std::max(scale, std::abs(w));
      for (int y = 0; y < s.ny; ++y) {
        for (int x = 0; x < s.nx; ++x) {
          const std::size_t k = 2 * (x + static_cast<std::size_t>(lda) * y);
          const cld got(a[k], a[k + 1]);
          EXPECT_LE(std::abs(got - want[x + static_cast<std::size_t>(s.nx) * y]), T::tol * scale)
              << s.nx << "x" << s.ny << " job " << job << " at " << x << "," << y;
        }
        for (int x = 2 * s.nx; x < 2 * lda; ++x)
          EXPECT_EQ(a[x + 2 * static_cast<std::size_t>(lda) * y], a0[x + 2 * static_cast<std::size_t>(lda) * y]);
      }
    }
}

// Every budget (so every strategy) and thread count gives the bits of the
// rows transformed with the 1-D routine, then the columns.
TYPED_TEST(Complex2dTest, StrategiesAndThreadsGiveTheBitsOfRowsThenColumns) {
  using R = TypeParam;
  using T = Complex2d<R>;
  struct Shape { int nx, ny, lda; };
  // 48 x 48: square in place or minimal blocks; 40 x 24 and 33 x 50 reach
  // the transposed copy, column blocks of several widths and the minimal
  // blocks as the budget shrinks.
  const Shape shapes[] = {{48, 48, 50}, {40, 24, 40}, {33, 50, 37}};
  const char *budgets[] = {nullptr, "100000", "20000", "9000", "4000", "2600", "0", "-7", "junk"};
  for (const auto &s : shapes)
    for (int job : {-1, 1}) {
      const std::vector<R> input = random_values<R>(2 * static_cast<std::size_t>(s.lda) * s.ny, s.nx + s.ny);
      std::vector<R> want = input;
      auto *tx = T::init1(s.nx);
      auto *ty = T::init1(s.ny);
      for (int y = 0; y < s.ny; ++y) ASSERT_EQ(T::run1(job, s.nx, want.data() + 2 * y * s.lda, 1, tx), 0);
      for (int x = 0; x < s.nx; ++x) ASSERT_EQ(T::run1(job, s.ny, want.data() + 2 * x, s.lda, ty), 0);
      std::free(tx);
      std::free(ty);
      auto *save = T::init(s.nx, s.ny, nullptr);
      for (const char *budget : budgets)
        for (int threads : {1, 3, 4}) {
          Environment env(budget, threads);
          std::vector<R> a = input;
          ASSERT_EQ(T::run(job, s.nx, s.ny, a.data(), s.lda, save), 0);
          EXPECT_TRUE(same_bits(a, want)) << s.nx << "x" << s.ny << " job " << job << " budget "
                                          << (budget ? budget : "unset") << " threads " << threads;
        }
      std::free(save);
    }
}

// A negative lda walks the rows downwards in memory: the same logical
// array stored with rows in the opposite order gives the same bits.
TYPED_TEST(Complex2dTest, NegativeLeadingDimension) {
  using R = TypeParam;
  using T = Complex2d<R>;
  const int nx = 20, ny = 20, lda = 23;
  auto *save = T::init(nx, ny, nullptr);
  for (const char *budget : {static_cast<const char *>(nullptr), "0"})
    for (int job : {-1, 1}) {
      Environment env(budget, 4);
      std::vector<R> up = random_values<R>(2 * lda * ny, 5), down(up.size());
      for (int y = 0; y < ny; ++y)
        std::memcpy(&down[2 * (ny - 1 - y) * lda], &up[2 * y * lda], 2 * lda * sizeof(R));
      ASSERT_EQ(T::run(job, nx, ny, up.data(), lda, save), 0);
      ASSERT_EQ(T::run(job, nx, ny, down.data() + 2 * (ny - 1) * lda, -lda, save), 0);
      for (int y = 0; y < ny; ++y)
        EXPECT_EQ(std::memcmp(&down[2 * (ny - 1 - y) * lda], &up[2 * y * lda], 2 * lda * sizeof(R)), 0);
    }
  std::free(save);
}

TYPED_TEST(Complex2dTest, RoundTripMultipliesByThePointCount) {
  using R = TypeParam;
  using T = Complex2d<R>;
  const int nx = 30, ny = 14;
  auto *save = T::init(nx, ny, nullptr);
  Environment env("3000", 3);
  const std::vector<R> a0 = random_values<R>(2 * nx * ny, 2);
  std::vector<R> a = a0;
  ASSERT_EQ(T::run(-1, nx, ny, a.data(), nx, save), 0);
  ASSERT_EQ(T::run(1, nx, ny, a.data(), nx, save), 0);
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], nx * ny * a0[i], 50 * T::tol * nx * ny);
  std::free(save);
}

TEST(Complex2dChecks, MessagesAndResults) {
  std::vector<float> a(2 * 64, 1.0f);
  const std::vector<float> a0 = a;
  numera_complex *save = cfft2di(8, 8, nullptr);
  auto *c = reinterpret_cast<numera_complex *>(a.data());

  testing::internal::CaptureStderr();
  EXPECT_EQ(cfft2d(0, 0, 8, c, 8, save), -2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in \"NAME2D\" \n\"job\" should be +1 or -1\n"
            "Error in \"NAME2DI\" \n\"nx\" and \"ny\" should be strictly positive\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(zfft2d(2, 8, 8, reinterpret_cast<numera_zomplex *>(a.data()), 8, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in \"NAME2D\" \n\"job\" should be +1 or -1\n");
  // The warning comes also when a check fails, and is not counted.
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfft2d(-1, 8, -1, c, 5, save), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in \"NAME2DI\" \n\"nx\" and \"ny\" should be strictly positive\n"
            "Warning in \"NAME2D\" ABS(LDA=5) should be larger than (NX=8)\n");
  EXPECT_EQ(a, a0);

  // A 1024-wide array with lda 1000: the rows overlap, the call goes on.
  std::vector<float> big(2 * 1024 * 4 + 64, 0.0f);
  numera_complex *wide = cfft2di(1024, 2, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfft2d(-1, 1024, 2, reinterpret_cast<numera_complex *>(big.data()), 1000, wide), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning in \"NAME2D\" ABS(LDA=1000) should be larger than (NX=1024)\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfft2d(-1, 1024, 2, reinterpret_cast<numera_complex *>(big.data() + 2 * 1024), -1024, wide), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::free(wide);
  std::free(save);
}

TEST(Complex2dChecks, Initialisers) {
  // ny = nx: the second table is a byte copy of the first.
  numera_complex *t = cfft2di(12, 12, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::memcmp(t, t + 27, 27 * sizeof(numera_complex)), 0);
  // ny != nx: each half is the 1-D table of its length (twiddles and
  // factor list; the table's spare words are not part of it).
  numera_zomplex *z = zfft2di(12, 20, nullptr);
  numera_zomplex *z12 = zfft1di(12, nullptr), *z20 = zfft1di(20, nullptr);
  auto used = [](int n, const numera_zomplex *tab) {
    return n * sizeof(numera_zomplex) + (2 + reinterpret_cast<const int *>(tab + n)[1]) * sizeof(int);
  };
  EXPECT_EQ(std::memcmp(z, z12, used(12, z12)), 0);
  EXPECT_EQ(std::memcmp(z + 27, z20, used(20, z20)), 0);
  std::free(z12);
  std::free(z20);
  std::free(z);
  std::free(t);

  std::vector<numera_complex> mine(40, numera_complex{3.0f, 4.0f});
  for (int ny : {0, -2}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cfft2di(5, ny, mine.data()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in \"NAME2DI\" \n\"nx\" and \"ny\" should be strictly positive\n");
  }
  for (const auto &v : mine) EXPECT_TRUE(v.re == 3.0f && v.im == 4.0f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(zfft2di(0, 5, nullptr), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in \"NAME2DI\" \n\"nx\" and \"ny\" should be strictly positive\n");
}

}  // namespace
