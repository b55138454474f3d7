// Spectrum products: the complex product itself, the zero increment, the
// split form against the interleaved one, the unit-stride paths against
// the general ones (to the bit), counts below 1, and the 2-D and 3-D
// layouts against a reference that decodes each layout on its own.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using LComplex = std::complex<long double>;

template <typename R> std::vector<R> random_reals(std::size_t count, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<R> u(-1, 1);
  std::vector<R> v(count);
  for (auto &x : v) x = u(gen);
  return v;
}

template <typename R> bool same_bits(const std::vector<R> &x, const std::vector<R> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(R)) == 0;
}

// The routines of one precision, on real arrays (complex data as pairs).
template <typename R> struct Prod;
template <> struct Prod<float> {
  static constexpr long double tol = 1e-6L;
  static void c1(int n, float *a, int ia, const float *b, int ib) {
    cprod1d(n, reinterpret_cast<numera_complex *>(a), ia, reinterpret_cast<const numera_complex *>(b), ib);
  }
  static void c1f(int n, float *a, int ia, const float *b, int ib) {
    cprod1d_(&n, reinterpret_cast<numera_complex *>(a), &ia, reinterpret_cast<const numera_complex *>(b), &ib);
  }
  static void s1(int n, float *a, int ia, const float *b, int ib) { sprod1d(n, a, ia, b, ib); }
  static void s1u(int n, float *a, int ia, const float *b, int ib) { sprod1du(n, a, ia, b, ib); }
  static void cs1(int n, float *a, int oa, int ia, const float *b, int ob, int ib) {
    csprod1d(n, a, oa, ia, b, ob, ib);
  }
  static void c2(int nx, int ny, float *a, int lda, const float *b, int ldb) {
    cprod2d(nx, ny, reinterpret_cast<numera_complex *>(a), lda, reinterpret_cast<const numera_complex *>(b), ldb);
  }
  static void s2(int nx, int ny, float *a, int lda, const float *b, int ldb) { sprod2d(nx, ny, a, lda, b, ldb); }
  static void s2u(int nx, int ny, float *a, int lda, const float *b, int ldb) { sprod2du(nx, ny, a, lda, b, ldb); }
  static void c3(int nx, int ny, int nz, float *a, int l1a, int l2a, const float *b, int l1b, int l2b) {
    cprod3d(nx, ny, nz, reinterpret_cast<numera_complex *>(a), l1a, l2a, reinterpret_cast<const numera_complex *>(b),
            l1b, l2b);
  }
  static void s3(int nx, int ny, int nz, float *a, int l1a, int l2a, const float *b, int l1b, int l2b) {
    sprod3d(nx, ny, nz, a, l1a, l2a, b, l1b, l2b);
  }
  static void s3u(int nx, int ny, int nz, float *a, int l1a, int l2a, const float *b, int l1b, int l2b) {
    sprod3du(nx, ny, nz, a, l1a, l2a, b, l1b, l2b);
  }
};
template <> struct Prod<double> {
  static constexpr long double tol = 1e-15L;
  static void c1(int n, double *a, int ia, const double *b, int ib) {
    zprod1d(n, reinterpret_cast<numera_zomplex *>(a), ia, reinterpret_cast<const numera_zomplex *>(b), ib);
  }
  static void c1f(int n, double *a, int ia, const double *b, int ib) {
    zprod1d_(&n, reinterpret_cast<numera_zomplex *>(a), &ia, reinterpret_cast<const numera_zomplex *>(b), &ib);
  }
  static void s1(int n, double *a, int ia, const double *b, int ib) { dprod1d(n, a, ia, b, ib); }
  static void s1u(int n, double *a, int ia, const double *b, int ib) { dprod1du(n, a, ia, b, ib); }
  static void cs1(int n, double *a, int oa, int ia, const double *b, int ob, int ib) {
    zdprod1d(n, a, oa, ia, b, ob, ib);
  }
  static void c2(int nx, int ny, double *a, int lda, const double *b, int ldb) {
    zprod2d(nx, ny, reinterpret_cast<numera_zomplex *>(a), lda, reinterpret_cast<const numera_zomplex *>(b), ldb);
  }
  static void s2(int nx, int ny, double *a, int lda, const double *b, int ldb) { dprod2d(nx, ny, a, lda, b, ldb); }
  static void s2u(int nx, int ny, double *a, int lda, const double *b, int ldb) { dprod2du(nx, ny, a, lda, b, ldb); }
  static void c3(int nx, int ny, int nz, double *a, int l1a, int l2a, const double *b, int l1b, int l2b) {
    zprod3d(nx, ny, nz, reinterpret_cast<numera_zomplex *>(a), l1a, l2a, reinterpret_cast<const numera_zomplex *>(b),
            l1b, l2b);
  }
  static void s3(int nx, int ny, int nz, double *a, int l1a, int l2a, const double *b, int l1b, int l2b) {
    dprod3d(nx, ny, nz, a, l1a, l2a, b, l1b, l2b);
  }
  static void s3u(int nx, int ny, int nz, double *a, int l1a, int l2a, const double *b, int l1b, int l2b) {
    dprod3du(nx, ny, nz, a, l1a, l2a, b, l1b, l2b);
  }
};

template <typename R> class Products : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Products, Precisions);

TYPED_TEST(Products, ComplexProductIsPlainAndLeavesBUnchanged) {
  using R = TypeParam;
  using P = Prod<R>;
  const std::vector<std::pair<std::string, std::function<void(R *, const R *)>>> forms = {
      {"C form", [](R *a, const R *b) { P::c1(1, a, 1, b, 1); }},
      {"Fortran form", [](R *a, const R *b) { P::c1f(1, a, 1, b, 1); }},
      {"split", [](R *a, const R *b) { P::cs1(1, a, 1, 2, b, 1, 2); }},
      {"unpacked n = 1", [](R *a, const R *b) { P::s1u(1, a, 1, b, 1); }},
  };
  for (const auto &f : forms) {
    SCOPED_TRACE(f.first);
    std::vector<R> a = {1, 2}, b = {3, 4};
    f.second(a.data(), b.data());
    EXPECT_EQ(a, (std::vector<R>{-5, 10}));
    EXPECT_EQ(b, (std::vector<R>{3, 4}));
  }
}

// inca = 0: a's first value is multiplied in turn by every value of b.
TYPED_TEST(Products, ZeroIncrementMultipliesTheFirstValueByEveryB) {
  using R = TypeParam;
  std::vector<R> a = {1, 1, 7, 7}, b = {1, 2, 0, 1, 2, -1, 3, 1, -1, 2};
  LComplex want(1, 1);
  for (int k = 0; k < 5; ++k) want *= LComplex(b[2 * k], b[2 * k + 1]);
  Prod<R>::c1(5, a.data(), 0, b.data(), 1);
  EXPECT_EQ(a, (std::vector<R>{R(want.real()), R(want.imag()), 7, 7}));
}

// a(1), (a(2), a(3)), ... : real terms at 0 and (even n) n-1, complex pairs
// between; unpacked spectra are all complex, zero frequency included.
TYPED_TEST(Products, RealLayoutsMultiplyRealAndComplexTermsAsSuch) {
  using R = TypeParam;
  const std::vector<R> b = {5, 3, 4, 7, -2, 6};
  const struct {
    int n;
    bool unpacked;
    std::vector<R> a, want;
  } cases[] = {
      {1, false, {2, 9}, {10, 9}},
      {2, false, {2, 3, 9}, {10, 9, 9}},
      {4, false, {2, 1, 2, 3, 9}, {10, 1 * 3 - 2 * 4, 1 * 4 + 2 * 3, 21, 9}},
      {5, false, {2, 1, 2, 3, 1}, {10, 1 * 3 - 2 * 4, 1 * 4 + 2 * 3, 3 * 7 - 1 * -2, 3 * -2 + 1 * 7}},
      {4, true, {2, 1, 2, 3, 1, -1, 9}, {2 * 5 - 1 * 3, 2 * 3 + 1 * 5, 2 * 4 - 3 * 7, 2 * 7 + 3 * 4, 1 * -2 + 1 * 6, 1 * 6 - 1 * -2, 9}},
      {5, true, {2, 1, 2, 3, 1, -1, 9}, {2 * 5 - 1 * 3, 2 * 3 + 1 * 5, 2 * 4 - 3 * 7, 2 * 7 + 3 * 4, 1 * -2 + 1 * 6, 1 * 6 - 1 * -2, 9}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "n = " << c.n << (c.unpacked ? " unpacked" : " packed"));
    auto a = c.a;
    (c.unpacked ? Prod<R>::s1u : Prod<R>::s1)(c.n, a.data(), 1, b.data(), 1);
    EXPECT_EQ(a, c.want);
  }
}

// One 1-D product run on contiguous data and on the same values spread out
// with other increments (and offsets): the results agree to the bit.
template <typename R> struct Spread {
  std::string name;
  int values;                                            // complex values (or reals for packed) for count n
  std::function<long(long j, bool a, bool general)> at;  // memory index of logical real j
  std::function<void(int n, R *a, const R *b, bool general)> run;
};

template <typename R> std::vector<Spread<R>> spreads(int n) {
  using P = Prod<R>;
  const auto complex_at = [](long ia, long ib) {
    return [ia, ib](long j, bool a, bool general) { return general ? (j / 2) * 2 * (a ? ia : ib) + j % 2 : j; };
  };
  const auto real_at = [](long ia, long ib) {
    return [ia, ib](long j, bool a, bool general) { return general ? j * (a ? ia : ib) : j; };
  };
  return {
      {"complex", 2 * n, complex_at(3, 2),
       [](int n, R *a, const R *b, bool g) { P::c1(n, a, g ? 3 : 1, b, g ? 2 : 1); }},
      {"packed", n, real_at(3, 2), [](int n, R *a, const R *b, bool g) { P::s1(n, a, g ? 3 : 1, b, g ? 2 : 1); }},
      {"unpacked", 2 * (n / 2 + 1), real_at(3, 2),
       [](int n, R *a, const R *b, bool g) { P::s1u(n, a, g ? 3 : 1, b, g ? 2 : 1); }},
      {"split", 2 * n,
       [](long j, bool a, bool g) {
         if (!g) return j;
         return a ? (j / 2) * 7 + (j % 2) * 3 : (j / 2) * 4 + (j % 2) * 1;
       },
       [](int n, R *a, const R *b, bool g) {
         if (g)
           P::cs1(n, a, 3, 7, b, 1, 4);
         else
           P::cs1(n, a, 1, 2, b, 1, 2);
       }},
  };
}

TYPED_TEST(Products, UnitStridePathsAgreeWithTheGeneralPathToTheBit) {
  using R = TypeParam;
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 31}) {
    for (const auto &s : spreads<R>(n)) {
      SCOPED_TRACE(s.name + " n = " + std::to_string(n));
      const auto a0 = random_reals<R>(s.values, 10 + n), b0 = random_reals<R>(s.values, 20 + n);
      auto fast_a = a0, fast_b = b0;
      s.run(n, fast_a.data(), fast_b.data(), false);
      std::vector<R> wide_a(8 * s.values + 8), wide_b(8 * s.values + 8);
      for (int j = 0; j < s.values; ++j) wide_a[s.at(j, true, true)] = a0[j], wide_b[s.at(j, false, true)] = b0[j];
      s.run(n, wide_a.data(), wide_b.data(), true);
      std::vector<R> general(s.values);
      for (int j = 0; j < s.values; ++j) general[j] = wide_a[s.at(j, true, true)];
      EXPECT_TRUE(same_bits(fast_a, general));
      EXPECT_TRUE(same_bits(fast_b, b0));
    }
  }
}

TYPED_TEST(Products, ComplexValuesMatchALongDoubleReference) {
  using R = TypeParam;
  const int n = 37;
  const auto a0 = random_reals<R>(2 * n, 3), b0 = random_reals<R>(2 * n, 4);
  auto a = a0;
  Prod<R>::c1(n, a.data(), 1, b0.data(), 1);
  for (int k = 0; k < n; ++k) {
    const LComplex want = LComplex(a0[2 * k], a0[2 * k + 1]) * LComplex(b0[2 * k], b0[2 * k + 1]);
    EXPECT_NEAR(a[2 * k], want.real(), 4 * Prod<R>::tol) << k;
    EXPECT_NEAR(a[2 * k + 1], want.imag(), 4 * Prod<R>::tol) << k;
  }
}

// The split product with offset 1 and increment 2 is cprod1d on the same
// memory; with offset lda and increment 2*lda it multiplies, at one x
// position, values whose real parts lie in rows 1, 3, 5 ... and imaginary
// parts in rows 2, 4, 6 ...
TYPED_TEST(Products, SplitProductMatchesTheInterleavedOne) {
  using R = TypeParam;
  for (int n : {1, 4, 7, 16}) {
    SCOPED_TRACE(n);
    const auto a0 = random_reals<R>(2 * n, 5), b0 = random_reals<R>(2 * n, 6);
    auto split = a0, interleaved = a0;
    Prod<R>::cs1(n, split.data(), 1, 2, b0.data(), 1, 2);
    Prod<R>::c1(n, interleaved.data(), 1, b0.data(), 1);
    EXPECT_TRUE(same_bits(split, interleaved));

    const int lda = 5, x = 3;
    auto ga = random_reals<R>(lda * 2 * n, 7), gb = random_reals<R>(lda * 2 * n, 8);
    for (int k = 0; k < n; ++k)
      for (int p = 0; p < 2; ++p) ga[x + (2 * k + p) * lda] = a0[2 * k + p], gb[x + (2 * k + p) * lda] = b0[2 * k + p];
    auto want = ga;
    for (int k = 0; k < n; ++k)
      for (int p = 0; p < 2; ++p) want[x + (2 * k + p) * lda] = interleaved[2 * k + p];
    Prod<R>::cs1(n, ga.data() + x, lda, 2 * lda, gb.data() + x, lda, 2 * lda);
    EXPECT_TRUE(same_bits(ga, want));
  }
}

// A count below 1 touches nothing, not even the position before the array.
TYPED_TEST(Products, CountsBelowOneTouchNothing) {
  using R = TypeParam;
  using P = Prod<R>;
  const std::vector<std::pair<std::string, std::function<void(int, R *, const R *)>>> calls = {
      {"complex", [](int n, R *a, const R *b) { P::c1(n, a, 1, b, 1); }},
      {"packed", [](int n, R *a, const R *b) { P::s1(n, a, 1, b, 1); }},
      {"packed inc 3", [](int n, R *a, const R *b) { P::s1(n, a, 3, b, 3); }},
      {"unpacked", [](int n, R *a, const R *b) { P::s1u(n, a, 1, b, 1); }},
      {"split", [](int n, R *a, const R *b) { P::cs1(n, a, 1, 2, b, 1, 2); }},
      {"complex 2-D nx", [](int n, R *a, const R *b) { P::c2(n, 3, a, 4, b, 4); }},
      {"complex 2-D ny", [](int n, R *a, const R *b) { P::c2(3, n, a, 4, b, 4); }},
      {"packed 2-D nx", [](int n, R *a, const R *b) { P::s2(n, 3, a, 4, b, 4); }},
      {"packed 2-D ny", [](int n, R *a, const R *b) { P::s2(4, n, a, 4, b, 4); }},
      {"unpacked 2-D nx", [](int n, R *a, const R *b) { P::s2u(n, 3, a, 4, b, 4); }},
      {"unpacked 2-D ny", [](int n, R *a, const R *b) { P::s2u(2, n, a, 4, b, 4); }},
      {"complex 3-D nz", [](int n, R *a, const R *b) { P::c3(2, 2, n, a, 2, 2, b, 2, 2); }},
      {"packed 3-D nx", [](int n, R *a, const R *b) { P::s3(n, 2, 2, a, 2, 2, b, 2, 2); }},
      {"packed 3-D ny", [](int n, R *a, const R *b) { P::s3(2, n, 2, a, 2, 2, b, 2, 2); }},
      {"packed 3-D nz", [](int n, R *a, const R *b) { P::s3(2, 2, n, a, 2, 2, b, 2, 2); }},
      {"unpacked 3-D nx", [](int n, R *a, const R *b) { P::s3u(n, 2, 2, a, 2, 2, b, 2, 2); }},
      {"unpacked 3-D ny", [](int n, R *a, const R *b) { P::s3u(2, n, 2, a, 4, 2, b, 4, 2); }},
  };
  for (int n : {0, -1, -3}) {
    for (const auto &c : calls) {
      SCOPED_TRACE(c.first + " count " + std::to_string(n));
      const auto a0 = random_reals<R>(64, 9), b0 = random_reals<R>(64, 10);
      auto a = a0, b = b0;
      c.second(n, a.data() + 32, b.data() + 32);
      EXPECT_TRUE(same_bits(a, a0));
      EXPECT_TRUE(same_bits(b, b0));
    }
  }
}

// ---- 2-D and 3-D layouts ----

// A term of a spectrum: a real value at re (im < 0) or a complex one.
struct Term {
  long re, im;
};

// The terms of the packed 3-D spectrum (nz = 1: the packed 2-D one),
// decoded from its layout: complex x positions 2k-1, 2k along every row;
// at x = 0 and (even nx) x = nx-1 complex values along y at rows 2l-1, 2l,
// and at rows 0 and (even ny) ny-1 packed real lines along z.
std::vector<Term> packed_terms(int nx, int ny, int nz, long ld1, long ld2) {
  std::vector<Term> t;
  const long plane = ld1 * ld2;
  for (long z = 0; z < nz; ++z)
    for (long y = 0; y < ny; ++y)
      for (long x = 1; x + 1 < nx || (x + 1 == nx && nx % 2); x += 2)
        t.push_back({x + y * ld1 + z * plane, x + 1 + y * ld1 + z * plane});
  std::vector<long> columns = {0};
  if (nx % 2 == 0 && nx > 1) columns.push_back(nx - 1);
  for (long c : columns) {
    for (long z = 0; z < nz; ++z)
      for (long y = 1; y + 1 < ny || (y + 1 == ny && ny % 2); y += 2)
        t.push_back({c + y * ld1 + z * plane, c + (y + 1) * ld1 + z * plane});
    std::vector<long> lines = {0};
    if (ny % 2 == 0 && ny > 1) lines.push_back(ny - 1);
    for (long y : lines) {
      const long at = c + y * ld1;
      t.push_back({at, -1});
      for (long z = 1; z + 1 < nz || (z + 1 == nz && nz % 2); z += 2) t.push_back({at + z * plane, at + (z + 1) * plane});
      if (nz % 2 == 0 && nz > 1) t.push_back({at + (nz - 1) * plane, -1});
    }
  }
  return t;
}

// Complex values stored as pairs: `values` per row, rows ld1 reals apart.
std::vector<Term> pair_terms(long values, int ny, int nz, long ld1, long ld2) {
  std::vector<Term> t;
  for (long z = 0; z < nz; ++z)
    for (long y = 0; y < ny; ++y)
      for (long k = 0; k < values; ++k) t.push_back({2 * k + y * ld1 + z * ld1 * ld2, 2 * k + 1 + y * ld1 + z * ld1 * ld2});
  return t;
}

// a after the product: every term multiplied, every other real untouched.
template <typename R>
void expect_terms_multiplied(const std::vector<Term> &terms, const std::vector<R> &a0, const std::vector<R> &b,
                             const std::vector<R> &a) {
  std::vector<bool> seen(a0.size(), false);
  for (const Term &t : terms) {
    ASSERT_FALSE(seen[t.re]) << "real " << t.re << " in two terms";
    seen[t.re] = true;
    if (t.im < 0) {
      EXPECT_NEAR(a[t.re], static_cast<long double>(a0[t.re]) * b[t.re], 2 * Prod<R>::tol) << t.re;
      continue;
    }
    ASSERT_FALSE(seen[t.im]);
    seen[t.im] = true;
    const LComplex want = LComplex(a0[t.re], a0[t.im]) * LComplex(b[t.re], b[t.im]);
    EXPECT_NEAR(a[t.re], want.real(), 4 * Prod<R>::tol) << t.re;
    EXPECT_NEAR(a[t.im], want.imag(), 4 * Prod<R>::tol) << t.im;
  }
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!seen[i]) {
      ASSERT_EQ(std::memcmp(&a[i], &a0[i], sizeof(R)), 0) << "real " << i << " changed";
    }
}

struct Shape {
  int nx, ny, nz, pad1, pad2;
};
const Shape kShapes[] = {{4, 5, 6, 1, 2}, {5, 4, 3, 2, 1}, {2, 2, 4, 0, 0}, {1, 3, 2, 1, 1},
                         {6, 6, 6, 3, 0}, {3, 1, 1, 0, 2}, {7, 2, 5, 1, 3}, {8, 7, 1, 2, 2}};

TYPED_TEST(Products, TwoAndThreeDimensionalLayoutsMultiplyEveryTermOnce) {
  using R = TypeParam;
  using P = Prod<R>;
  for (int threads : {1, 3}) {
    omp_set_num_threads(threads);
    for (const Shape &s : kShapes) {
      SCOPED_TRACE(::testing::Message() << s.nx << "x" << s.ny << "x" << s.nz << ", " << threads << " threads");
      const int u = s.nx / 2 + 1;
      const int ld1 = s.nx + s.pad1, ld1u = 2 * u + s.pad1, ld1c = s.nx + s.pad1, ld2 = s.ny + s.pad2;
      const struct {
        const char *layout;
        long ld1;  // in reals
        std::vector<Term> terms;
        std::function<void(R *, const R *)> run;
      } layouts[] = {
          {"complex 3-D", 2L * ld1c, pair_terms(s.nx, s.ny, s.nz, 2L * ld1c, ld2),
           [&](R *a, const R *b) { P::c3(s.nx, s.ny, s.nz, a, ld1c, ld2, b, ld1c, ld2); }},
          {"packed 3-D", ld1, packed_terms(s.nx, s.ny, s.nz, ld1, ld2),
           [&](R *a, const R *b) { P::s3(s.nx, s.ny, s.nz, a, ld1, ld2, b, ld1, ld2); }},
          {"unpacked 3-D", ld1u, pair_terms(u, s.ny, s.nz, ld1u, ld2),
           [&](R *a, const R *b) { P::s3u(s.nx, s.ny, s.nz, a, ld1u, ld2, b, ld1u, ld2); }},
          {"complex 2-D", 2L * ld1c, pair_terms(s.nx, s.ny, 1, 2L * ld1c, ld2),
           [&](R *a, const R *b) { P::c2(s.nx, s.ny, a, ld1c, b, ld1c); }},
          {"packed 2-D", ld1, packed_terms(s.nx, s.ny, 1, ld1, ld2),
           [&](R *a, const R *b) { P::s2(s.nx, s.ny, a, ld1, b, ld1); }},
          {"unpacked 2-D", ld1u, pair_terms(u, s.ny, 1, ld1u, ld2),
           [&](R *a, const R *b) { P::s2u(s.nx, s.ny, a, ld1u, b, ld1u); }},
      };
      for (const auto &l : layouts) {
        SCOPED_TRACE(l.layout);
        const std::size_t size = l.ld1 * ld2 * (s.nz + 1);
        const auto a0 = random_reals<R>(size, 11), b0 = random_reals<R>(size, 12);
        auto a = a0, b = b0;
        l.run(a.data(), b.data());
        expect_terms_multiplied(l.terms, a0, b0, a);
        EXPECT_TRUE(same_bits(b, b0));
      }
    }
  }
  omp_set_num_threads(1);
}

// Every real of a packed spectrum belongs to exactly one term.
TEST(ProductLayouts, PackedTermsCoverEveryPosition) {
  for (const Shape &s : kShapes) {
    long count = 0;
    for (const Term &t : packed_terms(s.nx, s.ny, s.nz, s.nx, s.ny)) count += t.im < 0 ? 1 : 2;
    EXPECT_EQ(count, static_cast<long>(s.nx) * s.ny * s.nz) << s.nx << "x" << s.ny << "x" << s.nz;
  }
}

}  // namespace
