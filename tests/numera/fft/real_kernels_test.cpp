// Real kernels, packed and unpacked spectra: accuracy against a long-double
// DFT, the small-length formulas to the bit, inversion, the layouts and the
// memory the kernels may touch.
#include "real_test_support.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace real_test;

template <typename R> class RealKernels : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(RealKernels, Precisions);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TYPED_TEST(RealKernels, PackedForwardMatchesLongDoubleDft) {
  using R = TypeParam;
  for (int n : kernel_lengths()) {
    const auto s = table<R>(n);
    auto x = random_vector<R>(n, 100 + n);
    const auto ref = packed_dft(x);
    std::vector<R> work(n, static_cast<R>(kNaN));  // never read before written
    Real<R>::fwd(n, x.data(), s.data(), work.data());
    EXPECT_LT(rel_rms(x.data(), ref, n), tolerance<R>(n)) << "n=" << n;
  }
}

// The small lengths to the bit, as their one-pass formulas are written.
TYPED_TEST(RealKernels, SmallLengthsFollowTheirFormulasToTheBit) {
  using R = TypeParam;
  const R taur = R(-0.5);
  const R taui = std::is_same<R, float>::value ? R(0.866025403784439f) : R(0.866025403784439);
  const R x0 = R(0.3), x1 = R(-1.7), x2 = R(2.9), x3 = R(0.11);
  struct Case {
    int n;
    std::vector<R> in, fwd, bwd_of_in;
  };
  const Case cases[] = {
      {2, {x0, x1}, {x0 + x1, x0 - x1}, {x0 + x1, x0 - x1}},
      {3,
       {x0, x1, x2},
       {x0 + (x1 + x2), x0 + taur * (x1 + x2), taui * (x2 - x1)},
       {x0 + (x1 + x1), (x0 + taur * (x1 + x1)) - taui * (x2 + x2),
        (x0 + taur * (x1 + x1)) + taui * (x2 + x2)}},
      {4,
       {x0, x1, x2, x3},
       {(x1 + x3) + (x0 + x2), x0 - x2, x3 - x1, (x0 + x2) - (x1 + x3)},
       {(x0 + x3) + (x1 + x1), (x0 - x3) - (x2 + x2), (x0 + x3) - (x1 + x1),
        (x0 - x3) + (x2 + x2)}},
  };
  for (const auto &c : cases) {
    const auto s = table<R>(c.n);
    std::vector<R> a = c.in, w(c.n);
    Real<R>::fwd(c.n, a.data(), s.data(), w.data());
    for (int i = 0; i < c.n; ++i) EXPECT_TRUE(same_bits(a[i], c.fwd[i])) << "n=" << c.n << " i=" << i;
    a = c.in;
    Real<R>::bwd(c.n, a.data(), s.data(), w.data());
    for (int i = 0; i < c.n; ++i) EXPECT_TRUE(same_bits(a[i], c.bwd_of_in[i])) << "n=" << c.n << " i=" << i;
  }
  // Unpacked backward of 1, anything, 2, 3, 5, anything gives 10, -10, 2, 2.
  const auto s4 = table<R>(4);
  std::vector<R> u = {1, R(kNaN), 2, 3, 5, R(kNaN)}, w(6);
  Real<R>::bwdu(4, u.data(), s4.data(), w.data());
  EXPECT_EQ(u[0], R(10));
  EXPECT_EQ(u[1], R(-10));
  EXPECT_EQ(u[2], R(2));
  EXPECT_EQ(u[3], R(2));
}

// n = 1 touches nothing but the stored zero of the unpacked forward form;
// no table is read (a null table would crash).
TYPED_TEST(RealKernels, LengthOneReadsNoTable) {
  using R = TypeParam;
  R a[2] = {R(4.5), R(7)};
  Real<R>::fwd(1, a, nullptr, nullptr);
  Real<R>::bwd(1, a, nullptr, nullptr);
  Real<R>::bwdu(1, a, nullptr, nullptr);
  EXPECT_EQ(a[0], R(4.5));
  EXPECT_EQ(a[1], R(7));
  Real<R>::fwdu(1, a, nullptr, nullptr);
  EXPECT_EQ(a[0], R(4.5));
  EXPECT_TRUE(same_bits(a[1], R(0)));
}

TYPED_TEST(RealKernels, BackwardAfterForwardGivesNTimesTheInput) {
  using R = TypeParam;
  for (int n : kernel_lengths()) {
    const auto s = table<R>(n);
    const auto x = random_vector<R>(n, 7 * n);
    std::vector<R> a = x, w(n);
    Real<R>::fwd(n, a.data(), s.data(), w.data());
    Real<R>::bwd(n, a.data(), s.data(), w.data());
    std::vector<long double> nx(n);
    for (int j = 0; j < n; ++j) nx[j] = static_cast<long double>(n) * x[j];
    EXPECT_LT(rel_rms(a.data(), nx, n), 2 * tolerance<R>(n)) << "n=" << n;
  }
}

// Single harmonics: re 1 = 1 gives 2 cos(2 pi j/n), im 1 = 1 gives
// -2 sin(2 pi j/n); r0 = a gives a everywhere and, for even n, the
// Nyquist value b gives b (-1)^j.
TYPED_TEST(RealKernels, BackwardOfSingleHarmonics) {
  using R = TypeParam;
  const long double pi = 3.141592653589793238462643383279502884L;
  for (int n : kernel_lengths()) {
    const auto s = table<R>(n);
    std::vector<R> w(n);
    for (int which = 0; which < 4; ++which) {
      if ((which == 1 || which == 2) && n < 3) continue;
      if (which == 3 && n % 2) continue;
      std::vector<R> a(n, R(0));
      std::vector<long double> ref(n);
      const int pos = which == 0 ? 0 : which == 3 ? n - 1 : which;
      a[pos] = which == 0 ? R(0.75) : which == 3 ? R(-1.25) : R(1);
      for (int j = 0; j < n; ++j)
        ref[j] = which == 0   ? 0.75L
                 : which == 1 ? 2 * cosl(2 * pi * j / n)
                 : which == 2 ? -2 * sinl(2 * pi * j / n)
                              : (j % 2 ? 1.25L : -1.25L);
      Real<R>::bwd(n, a.data(), s.data(), w.data());
      EXPECT_LT(rel_rms(a.data(), ref, n), tolerance<R>(n)) << "n=" << n << " case " << which;
    }
  }
}

// The unpacked forward result is the packed one moved up from position 1,
// with +0.0 at position 1 and (even n) n + 1; the entry values of positions
// n ... 2(n/2)+1 do not matter and nothing beyond is written, in the data
// or in the work array.
TYPED_TEST(RealKernels, UnpackedForwardIsPackedMovedUp) {
  using R = TypeParam;
  constexpr int kCanaries = 4;
  const R canary = R(-12345.5);
  auto lengths = kernel_lengths();
  for (int n : {14, 15, 22, 49}) lengths.push_back(n);
  for (int n : lengths) {
    const auto s = table<R>(n);
    const int u = 2 * (n / 2 + 1);
    const auto x = random_vector<R>(n, 3 * n + 1);
    std::vector<R> packed = x, pw(n);
    Real<R>::fwd(n, packed.data(), s.data(), pw.data());

    std::vector<R> a(u + kCanaries, canary), w(u + kCanaries, canary);
    std::copy(x.begin(), x.end(), a.begin());
    for (int i = n; i < u; ++i) a[i] = R(kNaN);
    Real<R>::fwdu(n, a.data(), s.data(), w.data());
    ASSERT_TRUE(same_bits(a[0], packed[0])) << "n=" << n;
    for (int i = 1; i < n; ++i) ASSERT_TRUE(same_bits(a[i + 1], packed[i])) << "n=" << n << " i=" << i;
    EXPECT_TRUE(same_bits(a[1], R(0))) << "n=" << n;
    if (n % 2 == 0) {
      EXPECT_TRUE(same_bits(a[n + 1], R(0))) << "n=" << n;
    }
    for (int i = u; i < u + kCanaries; ++i) {
      EXPECT_EQ(a[i], canary) << "data, n=" << n << " i=" << i;
      EXPECT_EQ(w[i], canary) << "work, n=" << n << " i=" << i;
    }
  }
}

// The unpacked backward result equals the packed backward result to the
// bit; the imaginary slots of X(0) and X(n/2) are never read (NaN or Inf
// there changes nothing), positions n ... 2(n/2)+1 keep their entry values
// and the work array is not written past position n - 1.
TYPED_TEST(RealKernels, UnpackedBackwardEqualsPackedBackward) {
  using R = TypeParam;
  constexpr int kCanaries = 4;
  const R canary = R(-777.25);
  const R junk[] = {R(kNaN), std::numeric_limits<R>::infinity(), -std::numeric_limits<R>::infinity()};
  auto lengths = kernel_lengths();
  for (int n : {14, 15, 22, 49}) lengths.push_back(n);
  for (int n : lengths) {
    const auto s = table<R>(n);
    const int u = 2 * (n / 2 + 1);
    const auto spec = random_vector<R>(n, 5 * n + 2);  // a packed spectrum
    std::vector<R> packed = spec, pw(n);
    Real<R>::bwd(n, packed.data(), s.data(), pw.data());
    for (const R bad : junk) {
      std::vector<R> a(u + kCanaries, canary), w(n + kCanaries, canary);
      a[0] = spec[0];
      for (int i = 1; i < n; ++i) a[i + 1] = spec[i];
      a[1] = bad;
      if (n % 2 == 0) a[n + 1] = bad;
      const std::vector<R> entry = a;
      Real<R>::bwdu(n, a.data(), s.data(), w.data());
      for (int j = 0; j < n; ++j) ASSERT_TRUE(same_bits(a[j], packed[j])) << "n=" << n << " j=" << j;
      for (int i = n; i < u + kCanaries; ++i)
        EXPECT_TRUE(same_bits(a[i], entry[i])) << "data, n=" << n << " i=" << i;
      for (int i = n; i < n + kCanaries; ++i) EXPECT_EQ(w[i], canary) << "work, n=" << n << " i=" << i;
    }
  }
}

// The exported drivers and entries agree, and a single general stage with
// the exported pass reproduces the kernel for a prime length.
TYPED_TEST(RealKernels, DriversAndPassesAreTheKernelsBuildingBlocks) {
  using R = TypeParam;
  for (int n : {7, 60, 77, 128}) {
    const auto s = table<R>(n);
    const int *factors = reinterpret_cast<const int *>(s.data() + n);
    const auto x = random_vector<R>(n, n);
    std::vector<R> a = x, b = x, w(n + 2), a2(n + 2), b2(n + 2);
    Real<R>::fwd(n, a.data(), s.data(), w.data());
    std::copy(x.begin(), x.end(), a2.begin());
    if (std::is_same<R, float>::value) {
      sfftf1_(&n, reinterpret_cast<float *>(b.data()), reinterpret_cast<float *>(w.data()),
              reinterpret_cast<const float *>(s.data()), factors);
      sfftfu1_(&n, reinterpret_cast<float *>(a2.data()), reinterpret_cast<float *>(w.data()),
               reinterpret_cast<const float *>(s.data()), factors);
    } else {
      dfftf1_(&n, reinterpret_cast<double *>(b.data()), reinterpret_cast<double *>(w.data()),
              reinterpret_cast<const double *>(s.data()), factors);
      dfftfu1_(&n, reinterpret_cast<double *>(a2.data()), reinterpret_cast<double *>(w.data()),
               reinterpret_cast<const double *>(s.data()), factors);
    }
    for (int i = 0; i < n; ++i) ASSERT_TRUE(same_bits(a[i], b[i])) << "n=" << n;
    for (int i = 1; i < n; ++i) ASSERT_TRUE(same_bits(a[i], a2[i + 1])) << "n=" << n;
  }
  // n = 7: one general pass with m = 1 reads second and writes first.
  int m = 1, p = 7, L = 1, mL = 1;
  const auto x = random_vector<double>(7, 99);
  std::vector<double> first(7), second = x, ref = x, w(7);
  dradfg_(&m, &p, &L, &mL, first.data(), first.data(), first.data(), second.data(), second.data(), nullptr);
  const auto s7 = table<double>(7);
  dfftf_(&p, ref.data(), s7.data(), w.data());
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(same_bits(first[i], ref[i])) << i;
}

}  // namespace
