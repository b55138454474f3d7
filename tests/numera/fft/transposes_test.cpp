// Complex transposes: every element lands once with its exact bits, the
// padding around the matrices stays as it was, for every shape and thread
// count.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using idx = std::ptrdiff_t;

// Random bit patterns, NaN payloads included: a transpose that computes
// anything (or loads through the x87 unit) changes some of them.
template <typename R> std::vector<R> random_bits(std::size_t n, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::vector<R> v(n);
  for (auto &x : v) {
    const std::uint64_t bits = gen();
    std::memcpy(&x, &bits, sizeof x);
  }
  return v;
}

template <typename R> bool same_bits(const R *x, const R *y) { return std::memcmp(x, y, 2 * sizeof(R)) == 0; }

const std::vector<int> &sides() {
  static const std::vector<int> s = [] {
    std::vector<int> v;
    for (int i = 1; i <= 40; ++i) v.push_back(i);
    v.push_back(100);
    return v;
  }();
  return s;
}

const int kThreads[] = {1, 2, 3, 4, 8, 15};

using RectFn = void (*)(const int *, const int *, const float *, const int *, float *, const int *);
using ZRectFn = void (*)(const int *, const int *, const double *, const int *, double *, const int *);

// One rectangular transpose of an m x n matrix, leading dimensions in
// reals (lda2, ldb2, possibly odd or negative), checked against the
// definition; `run` calls the routine under test.  Returns false on the
// first wrong element.
template <typename R, typename Run>
bool check_rect(int m, int n, idx lda2, idx ldb2, unsigned seed, Run run) {
  const idx alen = (n - 1) * (lda2 < 0 ? -lda2 : lda2) + 2 * m + 8;
  const idx blen = (m - 1) * (ldb2 < 0 ? -ldb2 : ldb2) + 2 * n + 8;
  std::vector<R> a = random_bits<R>(alen, seed), b = random_bits<R>(blen, seed + 1);
  const std::vector<R> a0 = a, b0 = b;
  // Column 0 sits at the low end for a positive leading dimension and at
  // the high end for a negative one.
  const idx aorg = lda2 < 0 ? (n - 1) * -lda2 + 4 : 4;
  const idx borg = ldb2 < 0 ? (m - 1) * -ldb2 + 4 : 4;
  run(m, n, a.data() + aorg, b.data() + borg);
  if (std::memcmp(a.data(), a0.data(), a.size() * sizeof(R)) != 0) return false;
  std::vector<char> written(blen, 0);
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < m; ++i) {
      const idx src = aorg + 2 * i + j * lda2, dst = borg + 2 * j + i * ldb2;
      if (!same_bits(&b[dst], &a0[src])) return false;
      written[dst] = written[dst + 1] = 1;
    }
  for (idx k = 0; k < blen; ++k)
    if (!written[k] && std::memcmp(&b[k], &b0[k], sizeof(R)) != 0) return false;
  return true;
}

template <typename R, typename Run> bool check_square(int n, idx lda2, unsigned seed, Run run) {
  const idx len = (n - 1) * lda2 + 2 * n + 8;
  std::vector<R> a = random_bits<R>(len, seed);
  const std::vector<R> a0 = a;
  run(n, a.data() + 4);
  std::vector<char> written(len, 0);
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < n; ++i) {
      const idx dst = 4 + 2 * j + i * lda2, src = 4 + 2 * i + j * lda2;
      if (!same_bits(&a[dst], &a0[src])) return false;
      written[dst] = written[dst + 1] = 1;
    }
  for (idx k = 0; k < len; ++k)
    if (!written[k] && std::memcmp(&a[k], &a0[k], sizeof(R)) != 0) return false;
  return true;
}

template <typename R>
bool check_swap(void (*fn)(const int *, const int *, R *, const int *, R *, const int *)) {
  const int m1 = 3, m2 = 5, lda = 4, ldb = 6;
  std::vector<R> x = random_bits<R>(2 * lda * m2, 5), y = random_bits<R>(2 * ldb * m1, 6);
  const std::vector<R> x0 = x, y0 = y;
  fn(&m1, &m2, x.data(), &lda, y.data(), &ldb);
  for (int c = 0; c < m2; ++c) {
    for (int r = 0; r < m1; ++r)
      if (!same_bits(&x[2 * (r + c * lda)], &y0[2 * (c + r * ldb)]) ||
          !same_bits(&y[2 * (c + r * ldb)], &x0[2 * (r + c * lda)]))
        return false;
    if (!same_bits(&x[2 * (m1 + c * lda)], &x0[2 * (m1 + c * lda)])) return false;
  }
  for (int r = 0; r < m1; ++r)
    if (!same_bits(&y[2 * (m2 + r * ldb)], &y0[2 * (m2 + r * ldb)])) return false;
  return true;
}

class Transposes : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { omp_set_num_threads(GetParam()); }
  void TearDown() override { omp_set_num_threads(1); }
};

TEST_P(Transposes, RectangularEveryShape) {
  for (int m : sides())
    for (int n : sides()) {
      const unsigned seed = static_cast<unsigned>(m * 1000 + n);
      // Leading dimensions in complex values, padded by 0 and by 3.
      const int lda = m + (n % 2) * 3, ldb = n + (m % 2) * 3;
      ASSERT_TRUE((check_rect<float>(m, n, 2 * lda, 2 * ldb, seed, [&](int mm, int nn, float *a, float *b) {
        crectrans_(&mm, &nn, a, &lda, b, &ldb);
      }))) << "crectrans_ m=" << m << " n=" << n;
      ASSERT_TRUE((check_rect<double>(m, n, 2 * lda, 2 * ldb, seed, [&](int mm, int nn, double *a, double *b) {
        zrectrans_(&mm, &nn, a, &lda, b, &ldb);
      }))) << "zrectrans_ m=" << m << " n=" << n;
      // Leading dimensions in reals, odd ones included (complex values at
      // odd real offsets, as in real 2-D arrays).
      const int lda2 = 2 * m + (n % 3), ldb2 = 2 * n + (m % 3);
      ASSERT_TRUE((check_rect<float>(m, n, lda2, ldb2, seed, [&](int mm, int nn, float *a, float *b) {
        csrectrans_(&mm, &nn, a, &lda2, b, &ldb2);
      }))) << "csrectrans_ m=" << m << " n=" << n;
      ASSERT_TRUE((check_rect<double>(m, n, lda2, ldb2, seed, [&](int mm, int nn, double *a, double *b) {
        zdrectrans_(&mm, &nn, a, &lda2, b, &ldb2);
      }))) << "zdrectrans_ m=" << m << " n=" << n;
    }
}

TEST_P(Transposes, SquareEveryShape) {
  for (int n : sides()) {
    for (int pad : {0, 5}) {
      const int lda = n + pad;
      ASSERT_TRUE((check_square<float>(n, 2 * lda, n, [&](int nn, float *a) { csqrtrans_(&nn, a, &lda); })))
          << "csqrtrans_ n=" << n << " lda=" << lda;
      ASSERT_TRUE((check_square<double>(n, 2 * lda, n, [&](int nn, double *a) { zsqrtrans_(&nn, a, &lda); })))
          << "zsqrtrans_ n=" << n << " lda=" << lda;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, Transposes, ::testing::ValuesIn(kThreads));

// Leading dimensions are used with their sign: column j of a lies j*lda
// from column 0, also below it.
TEST(TransposesSigned, NegativeLeadingDimensions) {
  omp_set_num_threads(4);
  struct Case { int m, n, lda2, ldb2; };
  const Case cases[] = {{37, 21, -80, 42}, {16, 33, 32, -70}, {40, 40, -81, -83}};
  for (const auto &c : cases) {
    EXPECT_TRUE((check_rect<float>(c.m, c.n, c.lda2, c.ldb2, 7, [&](int m, int n, float *a, float *b) {
      csrectrans_(&m, &n, a, &c.lda2, b, &c.ldb2);
    }))) << c.m << "x" << c.n;
    EXPECT_TRUE((check_rect<double>(c.m, c.n, c.lda2, c.ldb2, 7, [&](int m, int n, double *a, double *b) {
      zdrectrans_(&m, &n, a, &c.lda2, b, &c.ldb2);
    }))) << c.m << "x" << c.n;
  }
  omp_set_num_threads(1);
}

// Counts below 1 touch nothing; the serial kernels move exactly their
// block.
TEST(TransposeKernels, EmptyCountsAndSerialKernels) {
  std::vector<float> a = random_bits<float>(64, 3), b = random_bits<float>(64, 4);
  const std::vector<float> a0 = a, b0 = b;
  const int one = 1, zero = 0, neg = -2, ld = 4;
  crectrans_(&zero, &one, a.data(), &ld, b.data(), &ld);
  crectrans_(&one, &zero, a.data(), &ld, b.data(), &ld);
  csrectrans_(&neg, &one, a.data(), &ld, b.data(), &ld);
  csqrtrans_(&zero, a.data(), &ld);
  csqrtrans_(&neg, a.data(), &ld);
  csqrtrans_(&one, a.data(), &ld);
  cswapmm_(&zero, &one, a.data(), &ld, b.data(), &ld);
  cmytrans_(&one, &zero, a.data(), &ld, b.data(), &ld);
  EXPECT_EQ(std::memcmp(a.data(), a0.data(), 64 * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(b.data(), b0.data(), 64 * sizeof(float)), 0);

  // cmytrans_/zmytrans_ with every width 1..9 (groups of 4 or 2 plus the
  // leftover columns) and leading dimensions in reals.
  for (int m = 1; m <= 9; ++m)
    for (int n = 1; n <= 9; ++n) {
      const int lda2 = 2 * m + 1, ldb2 = 2 * n + 2;
      EXPECT_TRUE((check_rect<float>(m, n, lda2, ldb2, 11, [&](int mm, int nn, float *x, float *y) {
        cmytrans_(&mm, &nn, x, &lda2, y, &ldb2);
      })));
      EXPECT_TRUE((check_rect<double>(m, n, lda2, ldb2, 11, [&](int mm, int nn, double *x, double *y) {
        zmytrans_(&mm, &nn, x, &lda2, y, &ldb2);
      })));
    }

  // cswapmm_/zswapmm_: the 3 x 5 block a trades places with the
  // transposed 5 x 3 block b; rows outside the blocks stay.
  EXPECT_TRUE(check_swap<float>(cswapmm_));
  EXPECT_TRUE(check_swap<double>(zswapmm_));
  for (int n = 1; n <= 18; ++n) {
    const int lda = n + 2;
    EXPECT_TRUE((check_square<float>(n, 2 * lda, n, [&](int nn, float *x) { csqrsqr_(&nn, x, &lda); })));
    EXPECT_TRUE((check_square<double>(n, 2 * lda, n, [&](int nn, double *x) { zsqrsqr_(&nn, x, &lda); })));
  }
}

}  // namespace
