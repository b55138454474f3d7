// Complex kernels: constants to the bit, untouched memory for n = 1, work
// array contents, and the general pass's loop nestings.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<double> random_reals(size_t count, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(count);
  for (auto &x : v) x = u(gen);
  return v;
}

std::vector<double> ztable(int n) {
  std::vector<double> t(2 * n + 30);
  zffti_(&n, t.data());
  return t;
}

// A unit value at position 1 transforms to the powers of the root of unity
// the pass holds as constants: the values nearest the decimals, not the
// correctly rounded cos/sin.
TEST(ComplexKernels, RadixConstantsToTheBit) {
  struct Case {
    int n, k;
    double re, im;  // forward value k; backward is the conjugate
  };
  const Case cases[] = {
      {3, 1, -0.5, -0.866025403784439},
      {3, 2, -0.5, 0.866025403784439},
      {5, 1, 0.309016994374947, -0.951056516295154},
      {5, 2, -0.809016994374947, -0.587785252292473},
      {5, 3, -0.809016994374947, 0.587785252292473},
      {5, 4, 0.309016994374947, 0.951056516295154},
  };
  for (const auto &c : cases) {
    int n = c.n;
    auto t = ztable(n);
    std::vector<float> ts(2 * n + 30);
    cffti_(&n, ts.data());
    for (int dir : {-1, 1}) {
      std::vector<double> z(2 * n, 0.0), w(2 * n);
      std::vector<float> s(2 * n, 0.0f), ws(2 * n);
      z[2] = 1;
      s[2] = 1;
      if (dir < 0) {
        zfftf_(&n, z.data(), t.data(), w.data());
        cfftf_(&n, s.data(), ts.data(), ws.data());
      } else {
        zfftb_(&n, z.data(), t.data(), w.data());
        cfftb_(&n, s.data(), ts.data(), ws.data());
      }
      const double im = dir < 0 ? c.im : -c.im;
      EXPECT_EQ(z[2 * c.k], c.re) << "n=" << n << " k=" << c.k << " dir=" << dir;
      EXPECT_EQ(z[2 * c.k + 1], im) << "n=" << n << " k=" << c.k << " dir=" << dir;
      // Single precision holds the float nearest the same decimal.
      EXPECT_EQ(s[2 * c.k], static_cast<float>(c.re)) << "n=" << n << " k=" << c.k;
      EXPECT_EQ(s[2 * c.k + 1], static_cast<float>(im)) << "n=" << n << " k=" << c.k;
    }
  }
}

TEST(ComplexKernels, LengthOneTouchesNothing) {
  int n = 1;
  std::vector<float> c = {1.5f, -2.5f}, save(32, 7.0f), work(2, 3.0f);
  const auto c0 = c, s0 = save, w0 = work;
  cfftf_(&n, c.data(), save.data(), work.data());
  cfftb_(&n, c.data(), save.data(), work.data());
  EXPECT_EQ(c, c0);
  EXPECT_EQ(save, s0);
  EXPECT_EQ(work, w0);
  std::vector<double> z = {1.5, -2.5}, zs(32, 7.0), zw(2, 3.0);
  const auto z0 = z, zs0 = zs, zw0 = zw;
  zfftf_(&n, z.data(), zs.data(), zw.data());
  zfftb_(&n, z.data(), zs.data(), zw.data());
  EXPECT_EQ(z, z0);
  EXPECT_EQ(zs, zs0);
  EXPECT_EQ(zw, zw0);
}

// The work array is written before it is read: garbage in it (NaN or
// anything else) does not change a bit of the result.
TEST(ComplexKernels, WorkArrayContentsDoNotMatter) {
  for (int n : {2, 7, 8, 77, 360, 2310, 3136}) {
    auto t = ztable(n);
    const auto x = random_reals(2 * n, n);
    for (int dir : {-1, 1}) {
      std::vector<double> a = x, b = x, wa(2 * n, 0.0), wb(2 * n, NAN);
      auto run = dir < 0 ? zfftf_ : zfftb_;
      run(&n, a.data(), t.data(), wa.data());
      run(&n, b.data(), t.data(), wb.data());
      EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(double) * 2 * n), 0) << "n=" << n;
    }
  }
}

// Stage 4 of 3136 (factors 4, 4, 4, 7, 7) is a general pass with m = 7 and
// L = 64 > 2m, which nests its loops the other way round; each group k is
// an independent transform, so running the groups one at a time (L = 1,
// the first nesting) must give the same bits.
TEST(ComplexKernels, GeneralPassNestingsAgreeBitForBit) {
  int n = 3136;
  auto table = ztable(n);
  const int *f = reinterpret_cast<const int *>(table.data() + 2 * n);
  ASSERT_EQ(f[1], 5);
  ASSERT_EQ(f[5], 7);
  const long iw = 3 * 784 + 3 * 196 + 3 * 49;  // after the blocks of the three 4s
  int p = 7, m = 7, L = 64, mr = 2 * m, mrL = mr * L, one = 1, mr1 = mr;
  const double *w = table.data() + 2 * iw;
  ASSERT_EQ(n / (64 * 7), m);
  for (int dir : {-1, 1}) {
    auto pass = dir < 0 ? zpassf_ : zpassb_;
    std::vector<double> first = random_reals(2 * n, 5 + dir), second(2 * n);
    const auto input = first;
    int nac = -1;
    pass(&nac, &mr, &p, &L, &mrL, first.data(), first.data(), first.data(), second.data(),
         second.data(), w);
    ASSERT_EQ(nac, 0);
    for (int k = 0; k < L; ++k) {
      std::vector<double> g(input.begin() + 2 * m * p * k, input.begin() + 2 * m * p * (k + 1)),
          scratch(2 * m * p);
      int nac1 = -1;
      pass(&nac1, &mr1, &p, &one, &mr1, g.data(), g.data(), g.data(), scratch.data(), scratch.data(), w);
      ASSERT_EQ(nac1, 0);
      for (int j = 0; j < p; ++j)
        ASSERT_EQ(std::memcmp(&first[2 * (m * k + m * L * j)], &g[2 * m * j], sizeof(double) * 2 * m), 0)
            << "k=" << k << " j=" << j;
    }
  }
}

}  // namespace
