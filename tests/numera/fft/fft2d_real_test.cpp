// Two-dimensional real transforms, packed and unpacked: the layout of the
// spectrum against a naive 2-D DFT for every parity of nx and ny, the bits
// of the 1-D composition under every budget and thread count, signed
// leading dimensions, round trips, initialisers and messages.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include "fft/fft2d_support.hpp"

#include <cstdlib>
#include <vector>

namespace {

using namespace fft2d_test;

template <typename R> struct Real2d;
template <> struct Real2d<float> {
  static float *init(int nx, int ny, float *s) { return sfft2di(nx, ny, s); }
  static float *init_u(int nx, int ny, float *s) { return sfft2dui(nx, ny, s); }
  static int run(int job, int nx, int ny, float *a, int lda, const float *s) { return sfft2d(job, nx, ny, a, lda, s); }
  static int run_u(int job, int nx, int ny, float *a, int lda, const float *s) {
    return sfft2du(job, nx, ny, a, lda, s);
  }
  static float *init1(int n) { return sfft1di(n, nullptr); }
  static void real_table(const int *n, float *s) { sffti_(n, s); }
  static void complex_table(const int *n, float *s) { cffti_(n, s); }
  static int real1(int job, int n, float *a, int inc, float *s) { return sfft1d(job, n, a, inc, s); }
  static int real1u(int job, int n, float *a, int inc, float *s) { return sfft1du(job, n, a, inc, s); }
  static void *cinit1(int n) { return cfft1di(n, nullptr); }
  static int split1(int job, int n, float *a, int off, int inc, const void *s) {
    return csfft1d(job, n, a, off, inc, static_cast<const numera_complex *>(s));
  }
  static constexpr long double tol = 3e-6L;
  static constexpr const char *packed = "sfft2d";
  static constexpr const char *unpacked = "sfft2du";
  static constexpr const char *initname = "sfft2di";
};
template <> struct Real2d<double> {
  static double *init(int nx, int ny, double *s) { return dfft2di(nx, ny, s); }
  static double *init_u(int nx, int ny, double *s) { return dfft2dui(nx, ny, s); }
  static int run(int job, int nx, int ny, double *a, int lda, const double *s) {
    return dfft2d(job, nx, ny, a, lda, s);
  }
  static int run_u(int job, int nx, int ny, double *a, int lda, const double *s) {
    return dfft2du(job, nx, ny, a, lda, s);
  }
  static double *init1(int n) { return dfft1di(n, nullptr); }
  static void real_table(const int *n, double *s) { dffti_(n, s); }
  static void complex_table(const int *n, double *s) { zffti_(n, s); }
  static int real1(int job, int n, double *a, int inc, double *s) { return dfft1d(job, n, a, inc, s); }
  static int real1u(int job, int n, double *a, int inc, double *s) { return dfft1du(job, n, a, inc, s); }
  static void *cinit1(int n) { return zfft1di(n, nullptr); }
  static int split1(int job, int n, double *a, int off, int inc, const void *s) {
    return zdfft1d(job, n, a, off, inc, static_cast<const numera_zomplex *>(s));
  }
  static constexpr long double tol = 1e-14L;
  static constexpr const char *packed = "dfft2d";
  static constexpr const char *unpacked = "dfft2du";
  static constexpr const char *initname = "dfft2di";
};

// Writes the spectrum X (indexed kx + nx*ky) into the layout of the packed
// or unpacked form; unused places of a row are left alone.
template <typename R>
void to_layout(bool unpacked, int nx, int ny, const std::vector<cld> &X, std::vector<R> &a, int lda) {
  auto at = [&](int kx, int ky) { return X[kx + static_cast<std::size_t>(nx) * ky]; };
  auto put = [&](int pos, int y, long double v) { a[pos + static_cast<std::size_t>(lda) * y] = static_cast<R>(v); };
  if (unpacked) {
    for (int ky = 0; ky < ny; ++ky)
      for (int kx = 0; kx <= nx / 2; ++kx) {
        put(2 * kx, ky, at(kx, ky).real());
        put(2 * kx + 1, ky, at(kx, ky).imag());
      }
    return;
  }
  // A real column along y in the packed layout of length ny.
  auto real_column = [&](int col, int kx) {
    put(col, 0, at(kx, 0).real());
    for (int k = 1; k <= (ny - 1) / 2; ++k) {
      put(col, 2 * k - 1, at(kx, k).real());
      put(col, 2 * k, at(kx, k).imag());
    }
    if (ny % 2 == 0) put(col, ny - 1, at(kx, ny / 2).real());
  };
  real_column(0, 0);
  if (nx % 2 == 0 && nx > 1) real_column(nx - 1, nx / 2);
  for (int ky = 0; ky < ny; ++ky)
    for (int kx = 1; kx <= (nx - 1) / 2; ++kx) {
      put(2 * kx - 1, ky, at(kx, ky).real());
      put(2 * kx, ky, at(kx, ky).imag());
    }
}

template <typename R> class Real2dTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Real2dTest, Precisions);

// Forward: the spectrum lands where the layout says.  Backward: the naive
// spectrum in the layout comes back as nx*ny times the data.  Every parity
// of nx and ny, nx = 1 and 2 included.
TYPED_TEST(Real2dTest, LayoutsAgreeWithNaiveDft) {
  using R = TypeParam;
  using T = Real2d<R>;
  for (int unpacked = 0; unpacked < 2; ++unpacked)
    for (int nx = 1; nx <= 9; ++nx)
      for (int ny : {1, 2, 3, 4, 5, 6, 9}) {
        const int row = unpacked ? 2 * (nx / 2 + 1) : nx;
        const int lda = row + 2;
        const std::vector<R> data = random_values<R>(static_cast<std::size_t>(lda) * ny, nx * 10 + ny);
        const auto X = naive_dft2(nx, ny, -1, [&](int x, int y) { return cld(data[x + lda * y], 0); });
        std::vector<R> want = data;
        to_layout(unpacked, nx, ny, X, want, lda);
        long double scale = 1;
        for (const auto &v : X) scale = std::max(scale, std::abs(v));
        R *save = unpacked ? T::init_u(nx, ny, nullptr) : T::init(nx, ny, nullptr);
        ASSERT_NE(save, nullptr);
        auto run = unpacked ? T::run_u : T::run;

        std::vector<R> a = data;
        ASSERT_EQ(run(-1, nx, ny, a.data(), lda, save), 0);
        for (std::size_t i = 0; i < a.size(); ++i)
          ASSERT_LE(std::abs(static_cast<long double>(a[i]) - want[i]), T::tol * scale)
              << (unpacked ? "unpacked " : "packed ") << nx << "x" << ny << " at " << i % lda << "," << i / lda;

        ASSERT_EQ(run(1, nx, ny, want.data(), lda, save), 0);
        for (int y = 0; y < ny; ++y) {
          for (int x = 0; x < nx; ++x)
            ASSERT_LE(std::abs(static_cast<long double>(want[x + lda * y]) - static_cast<long double>(nx) * ny *
                                                                                     data[x + lda * y]),
                      T::tol * scale * 4)
                << "backward " << (unpacked ? "unpacked " : "packed ") << nx << "x" << ny;
          // The row padding beyond the spectrum is never written.
          for (int x = row; x < lda; ++x) ASSERT_EQ(a[x + lda * y], data[x + lda * y]);
        }
        std::free(save);
      }
}

// The 1-D composition: rows with sfft1d/sfft1du; for the packed form the
// zero-frequency and Nyquist columns with sfft1d (inc lda) and the complex
// columns with csfft1d (off 1, inc lda); for the unpacked form all columns
// with csfft1d.  Forward runs x then y, backward y then x.
template <typename R>
std::vector<R> composition(bool unpacked, int job, int nx, int ny, const std::vector<R> &in, int lda) {
  using T = Real2d<R>;
  std::vector<R> a = in;
  R *tx = T::init1(nx), *ty = T::init1(ny);
  void *tc = T::cinit1(ny);
  auto rows = [&] {
    for (int y = 0; y < ny; ++y)
      EXPECT_EQ((unpacked ? T::real1u : T::real1)(job, nx, a.data() + static_cast<std::size_t>(lda) * y, 1, tx), 0);
  };
  auto columns = [&] {
    if (unpacked) {
      for (int kx = 0; kx <= nx / 2; ++kx) EXPECT_EQ(T::split1(job, ny, a.data() + 2 * kx, 1, lda, tc), 0);
      return;
    }
    EXPECT_EQ(T::real1(job, ny, a.data(), lda, ty), 0);
    for (int kx = 1; kx <= (nx - 1) / 2; ++kx) EXPECT_EQ(T::split1(job, ny, a.data() + 2 * kx - 1, 1, lda, tc), 0);
    if (nx % 2 == 0) {
      EXPECT_EQ(T::real1(job, ny, a.data() + nx - 1, lda, ty), 0);
    }
  };
  if (job == -1) {
    rows();
    columns();
  } else {
    columns();
    rows();
  }
  std::free(tx);
  std::free(ty);
  std::free(tc);
  return a;
}

TYPED_TEST(Real2dTest, BudgetsAndThreadsGiveTheBitsOfTheComposition) {
  using R = TypeParam;
  using T = Real2d<R>;
  struct Shape { int nx, ny, lda; };
  const Shape shapes[] = {{40, 24, 43}, {33, 18, 35}, {2, 30, 3}, {1, 12, 1}};
  // From the one buffer down to blocks of a few columns and the minimum.
  const char *budgets[] = {nullptr, "1000000", "6000", "3000", "1500", "0", "x"};
  for (int unpacked = 0; unpacked < 2; ++unpacked)
    for (const auto &s0 : shapes)
      for (int job : {-1, 1}) {
        Shape s = s0;
        if (unpacked) s.lda = std::max(s.lda, 2 * (s.nx / 2 + 1));
        const std::vector<R> in = random_values<R>(static_cast<std::size_t>(s.lda) * s.ny, s.nx + 3 * s.ny);
        const std::vector<R> want = composition(unpacked, job, s.nx, s.ny, in, s.lda);
        R *save = unpacked ? T::init_u(s.nx, s.ny, nullptr) : T::init(s.nx, s.ny, nullptr);
        for (const char *budget : budgets)
          for (int threads : {1, 3, 4}) {
            Environment env(budget, threads);
            std::vector<R> a = in;
            ASSERT_EQ((unpacked ? T::run_u : T::run)(job, s.nx, s.ny, a.data(), s.lda, save), 0);
            EXPECT_TRUE(same_bits(a, want)) << (unpacked ? "unpacked " : "packed ") << s.nx << "x" << s.ny
                                            << " job " << job << " budget " << (budget ? budget : "unset")
                                            << " threads " << threads;
          }
        std::free(save);
      }
}

// A negative lda: the same logical array with its rows stored in the
// opposite order gives the same bits, the real columns of the packed form
// included.
TYPED_TEST(Real2dTest, NegativeLeadingDimension) {
  using R = TypeParam;
  using T = Real2d<R>;
  for (int unpacked = 0; unpacked < 2; ++unpacked)
    for (int nx : {16, 15})
      for (const char *budget : {static_cast<const char *>(nullptr), "0"})
        for (int job : {-1, 1}) {
          const int ny = 10, lda = 19;
          Environment env(budget, 4);
          R *save = unpacked ? T::init_u(nx, ny, nullptr) : T::init(nx, ny, nullptr);
          std::vector<R> up = random_values<R>(lda * ny, nx), down(up.size());
          for (int y = 0; y < ny; ++y) std::memcpy(&down[(ny - 1 - y) * lda], &up[y * lda], lda * sizeof(R));
          auto run = unpacked ? T::run_u : T::run;
          ASSERT_EQ(run(job, nx, ny, up.data(), lda, save), 0);
          ASSERT_EQ(run(job, nx, ny, down.data() + (ny - 1) * lda, -lda, save), 0);
          for (int y = 0; y < ny; ++y)
            EXPECT_EQ(std::memcmp(&down[(ny - 1 - y) * lda], &up[y * lda], lda * sizeof(R)), 0)
                << (unpacked ? "unpacked " : "packed ") << nx << " row " << y << " job " << job;
          std::free(save);
        }
}

TYPED_TEST(Real2dTest, RoundTripMultipliesByThePointCount) {
  using R = TypeParam;
  using T = Real2d<R>;
  Environment env("2000", 3);
  for (int unpacked = 0; unpacked < 2; ++unpacked)
    for (int nx : {27, 28}) {
      const int ny = 21, lda = 30;
      R *save = unpacked ? T::init_u(nx, ny, nullptr) : T::init(nx, ny, nullptr);
      const std::vector<R> a0 = random_values<R>(lda * ny, 4);
      std::vector<R> a = a0;
      auto run = unpacked ? T::run_u : T::run;
      ASSERT_EQ(run(-1, nx, ny, a.data(), lda, save), 0);
      ASSERT_EQ(run(1, nx, ny, a.data(), lda, save), 0);
      for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x)
          EXPECT_NEAR(a[x + lda * y], nx * ny * a0[x + lda * y], 100 * T::tol * nx * ny);
      std::free(save);
    }
}

TYPED_TEST(Real2dTest, MessagesAndResults) {
  using R = TypeParam;
  using T = Real2d<R>;
  const std::string p = T::packed, u = T::unpacked;
  std::vector<R> a(64, R(1));
  const std::vector<R> a0 = a;
  testing::internal::CaptureStderr();
  EXPECT_EQ(T::run(0, 4, 0, a.data(), 4, nullptr), -2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in \"" + p + "\" \n\"job\" should be +1 or -1\n" + "Error in \"" + p +
                "\" \n\"nx\" and \"ny\" should be strictly positive\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(T::run_u(0, 4, 4, a.data(), 6, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error in \"" + u + "\" \n\"job\" should be +1 or -1\n");
  EXPECT_EQ(a, a0);

  // Leading-dimension warnings are printed and not counted.
  R *save = T::init(4, 4, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(T::run(-1, 4, 4, a.data(), 3, save), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning in \"" + p + "\" ABS(LDA=3) should be larger than (NX=4)\n");
  std::free(save);
  save = T::init_u(4, 4, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(T::run_u(-1, 4, 4, a.data(), 4, save), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning in \"" + u + "\" : For size 4, LDA=4 should be larger than (6)\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(T::run_u(-1, 4, 4, a.data() + 18, -6, save), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::free(save);
}

TYPED_TEST(Real2dTest, Initialisers) {
  using R = TypeParam;
  using T = Real2d<R>;
  const std::string name = T::initname;
  // The packed table for nx = ny holds the real table twice, and the
  // complex table behind them; tables built in zeroed memory.
  for (int n : {12, 7}) {
    std::vector<R> t(4 * n + 45, R(0)), real(n + 15, R(0)), cplx(2 * n + 15, R(0));
    ASSERT_EQ(T::init(n, n, t.data()), t.data());
    T::real_table(&n, real.data());
    T::complex_table(&n, cplx.data());
    EXPECT_EQ(std::memcmp(t.data(), real.data(), (n + 15) * sizeof(R)), 0);
    EXPECT_EQ(std::memcmp(t.data() + n + 15, real.data(), (n + 15) * sizeof(R)), 0);
    EXPECT_EQ(std::memcmp(t.data() + 2 * n + 30, cplx.data(), (2 * n + 15) * sizeof(R)), 0);
    std::vector<R> u(3 * n + 30, R(0));
    ASSERT_EQ(T::init_u(n, n, u.data()), u.data());
    EXPECT_EQ(std::memcmp(u.data(), real.data(), (n + 15) * sizeof(R)), 0);
    EXPECT_EQ(std::memcmp(u.data() + n + 15, cplx.data(), (2 * n + 15) * sizeof(R)), 0);
  }
  std::vector<R> mine(100, R(9));
  for (auto init : {T::init, T::init_u}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(init(0, 3, mine.data()), nullptr);
    EXPECT_EQ(init(3, -1, mine.data()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in \"" + name + "\" \n\"nx\" and \"ny\" should be strictly positive\n" + "Error in \"" + name +
                  "\" \n\"nx\" and \"ny\" should be strictly positive\n");
  }
  EXPECT_EQ(mine, std::vector<R>(100, R(9)));
}

// 2 * 3^13 has 14 factors: more than the 15-integer room of the single
// precision y tables holds.  The initialisers refuse it before touching
// anything (and allocate nothing); double tables have room.
TEST(Real2dChecks, TooManyFactorsForSinglePrecisionTables) {
  const int many = 2 * 1594323;
  std::vector<float> mine(64, 2.0f);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sfft2di(4, many, mine.data()), nullptr);
  EXPECT_EQ(sfft2dui(4, many, mine.data()), nullptr);
  EXPECT_EQ(sfft2di(many, 4, mine.data()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error in \"sfft2di\" \n\"ny\" should have at most 13 factors\n"
            "Error in \"sfft2di\" \n\"ny\" should have at most 13 factors\n"
            "Error in \"sfft2di\" \n\"nx\" should have at most 13 factors\n");
  EXPECT_EQ(mine, std::vector<float>(64, 2.0f));
  // 3^13 has 13 factors and fits.
  float *fits = sfft2dui(2, 1594323, nullptr);
  ASSERT_NE(fits, nullptr);
  const int *list = reinterpret_cast<const int *>(fits + 2 + 15 + 2 * 1594323);
  EXPECT_EQ(list[0], 1594323);
  EXPECT_EQ(list[1], 13);
  std::free(fits);
}

}  // namespace
