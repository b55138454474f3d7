// Save-table builders: factor order, twiddle values, untouched memory.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

std::vector<int> factors_of(const int *list) { return std::vector<int>(list + 2, list + 2 + list[1]); }

std::vector<int> real_factors(int n) {
  std::vector<double> t(n + 15);
  dffti_(&n, t.data());
  return factors_of(reinterpret_cast<int *>(t.data() + n));
}
std::vector<int> complex_factors(int n) {
  std::vector<double> t(2 * n + 30);
  zffti_(&n, t.data());
  return factors_of(reinterpret_cast<int *>(t.data() + 2 * n));
}

struct FactorCase {
  int n;
  std::vector<int> real, complex;
};

TEST(SaveTables, FactorOrder) {
  const FactorCase cases[] = {
      {12, {4, 3}, {3, 4}},          {36, {4, 3, 3}, {3, 3, 4}},   {24, {2, 4, 3}, {2, 3, 4}},
      {8, {2, 4}, {2, 4}},           {14, {2, 7}, {2, 7}},         {1024, {4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}},
      {3136, {4, 4, 4, 7, 7}, {4, 4, 4, 7, 7}}, {7, {7}, {7}},     {2310, {2, 3, 5, 7, 11}, {2, 3, 5, 7, 11}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(real_factors(c.n), c.real) << "n=" << c.n;
    EXPECT_EQ(complex_factors(c.n), c.complex) << "n=" << c.n;
    // Single-precision builders give the same lists.
    int n = c.n;
    std::vector<float> s(n + 15), cs(2 * n + 30);
    sffti_(&n, s.data());
    cffti_(&n, cs.data());
    EXPECT_EQ(factors_of(reinterpret_cast<int *>(s.data() + n)), c.real);
    EXPECT_EQ(factors_of(reinterpret_cast<int *>(cs.data() + 2 * n)), c.complex);
    EXPECT_EQ(reinterpret_cast<int *>(s.data() + n)[0], n);
  }
}

// n = 1 and n < 1 leave the table exactly as found, so do lengths whose
// factor list would overflow a single-precision real table.
TEST(SaveTables, WritesNothingWhenNoTableIsNeededOrFits) {
  for (int n : {1, 0, -5}) {
    std::vector<float> t(64, 12345.0f), before = t;
    sffti_(&n, t.data());
    cffti_(&n, t.data());
    EXPECT_EQ(std::memcmp(t.data(), before.data(), t.size() * sizeof(float)), 0);
    std::vector<double> d(64, 777.0), dbefore = d;
    dffti_(&n, d.data());
    zffti_(&n, d.data());
    EXPECT_EQ(std::memcmp(d.data(), dbefore.data(), d.size() * sizeof(double)), 0);
  }
  int n = 3188646;  // 2 * 3^13: 14 factors
  std::vector<float> t(n + 15, -3.0f);
  sffti_(&n, t.data());
  for (float v : t) ASSERT_EQ(v, -3.0f);
  std::vector<double> d(n + 15);
  dffti_(&n, d.data());
  EXPECT_EQ(reinterpret_cast<int *>(d.data() + n)[1], 14);
}

// Complex twiddles against their definition, with the table's own
// arithmetic rebuilt in the test (through single precision, as the
// formula is stated for lengths up to 2^24).
TEST(SaveTables, ComplexTwiddlesOfTwelve) {
  int n = 12;
  std::vector<float> t(2 * n + 30, NAN);
  cffti_(&n, t.data());
  const float argh = 6.2831855f / 12.0f;
  auto expect = [&](int pos, int ld, int k) {
    float argld = static_cast<float>(ld) * argh;
    float arg = static_cast<float>(k) * argld;
    EXPECT_EQ(t[2 * pos], k == 0 ? 1.0f : cosf(arg)) << pos;
    EXPECT_EQ(t[2 * pos + 1], k == 0 ? 0.0f : sinf(arg)) << pos;
  };
  for (int k = 0; k < 4; ++k) expect(k, 1, k);      // stage 1 (p = 3), w1
  for (int k = 0; k < 4; ++k) expect(4 + k, 2, k);  // w2
  for (int j = 0; j < 3; ++j) expect(8 + j, 3 * (j + 1), 0);  // stage 2: (1, 0)
  expect(11, 9, 1);  // by-product of the build: e^(3i pi/2)
}

TEST(SaveTables, PrimeRootsOfUnity) {
  int n = 7;
  std::vector<double> t(2 * n + 30);
  zffti_(&n, t.data());
  const double argh = 6.28318530717959 / 7.0;
  for (int j = 1; j <= 6; ++j) {
    double arg = 1.0 * (static_cast<double>(j) * argh);
    EXPECT_EQ(t[2 * (j - 1)], cos(arg));
    EXPECT_EQ(t[2 * (j - 1) + 1], sin(arg));
  }
  EXPECT_EQ(t[12], t[10]);
  EXPECT_EQ(t[13], t[11]);
  std::vector<double> r(n + 15, -1.0);
  dffti_(&n, r.data());
  for (int i = 0; i < n; ++i) EXPECT_EQ(r[i], -1.0);  // one factor: no real twiddles
}

// Real twiddles of 12 (factors 4, 3): three sub-blocks of 3 reals, one
// (cos, sin) pair each, the third real of each and reals 9..11 unwritten.
TEST(SaveTables, RealTwiddlesOfTwelve) {
  int n = 12;
  std::vector<float> t(n + 15, -9.0f);
  sffti_(&n, t.data());
  const float argh = 6.2831855f / 12.0f;
  for (int j = 1; j <= 3; ++j) {
    float arg = 1.0f * (static_cast<float>(j) * argh);
    EXPECT_EQ(t[3 * (j - 1)], cosf(arg));
    EXPECT_EQ(t[3 * (j - 1) + 1], sinf(arg));
    EXPECT_EQ(t[3 * (j - 1) + 2], -9.0f);
  }
  for (int i = 9; i < 12; ++i) EXPECT_EQ(t[i], -9.0f);
}

// Up to 2^24 the double builder equals the formula taken through single
// precision; beyond it every twiddle stays accurate to double precision.
TEST(SaveTables, LongLengthsKeepDoubleAccuracy) {
  for (int n : {(1 << 24) - 3 * 5 * 7 * 11 * 13 - 1, (1 << 24) + 1}) {
    std::vector<double> t(2L * n + 30);
    zffti_(&n, t.data());
    const int *f = reinterpret_cast<int *>(t.data() + 2L * n);
    const int p = f[2], L = 1;
    const long m = n / p;
    const double argh_legacy = 6.28318530717959 / static_cast<double>(static_cast<float>(n));
    double worst = 0;
    for (long k = 1; k < m; k += m / 997 + 1) {
      long double exact = 6.28318530717959L * static_cast<long double>(k * L) / n;
      worst = std::max(worst, static_cast<double>(std::fabs(cosl(exact) - t[2 * k])));
      if (n < (1 << 24)) {
        double arg = static_cast<double>(k) * (static_cast<double>(static_cast<float>(1)) * argh_legacy);
        EXPECT_EQ(t[2 * k], cos(arg));
      }
    }
    EXPECT_LT(worst, 1e-12) << "n=" << n;
  }
}

// A single-precision complex table longer than 2^25 with a first stage of
// p = 2 has a sub-block of more than 2^24 entries: their angles keep
// growing past 2^24 steps (a count held in single precision would stop
// there and repeat the last angle) and stay accurate to single precision.
TEST(SaveTables, LongSinglePrecisionSubBlocksKeepAdvancing) {
  int n = 2 * ((1 << 24) + 3);
  std::vector<float> t(2L * n + 30);
  cffti_(&n, t.data());
  const int *f = reinterpret_cast<int *>(t.data() + 2L * n);
  ASSERT_EQ(f[2], 2);
  const long m = n / 2, last = (1L << 24) + 2;
  EXPECT_NE(t[2 * last + 1], t[2 * (1L << 24) + 1]);
  double worst = 0;
  for (long k = 1; k < m; k += 40009) {
    long double exact = 6.28318530717959L * static_cast<long double>(k) / n;
    worst = std::max(worst, static_cast<double>(std::fabs(cosl(exact) - t[2 * k])));
    worst = std::max(worst, static_cast<double>(std::fabs(sinl(exact) - t[2 * k + 1])));
  }
  EXPECT_LT(worst, 2e-6);
}

}  // namespace
