// numbank_dgemm0_ and numbank_dtrsm0_ against plain loops that subtract
// each element's products in increasing order of the inner index, rounding
// each step as the chosen kernel variant does (fused or not): the results
// must agree to the bit for every tile edge.
#include <numera/lu/lu.h>

#include "numera/lu/update_kernels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

bool fused() { return numera_lu_fma::kernel_level() != platform_isa::Level::sse2; }

double step(double c, double a, double b) { return fused() ? std::fma(-a, b, c) : c - a * b; }

std::vector<double> random_vec(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> v(n);
  for (double &x : v) x = u(g);
  return v;
}

bool same(const std::vector<double> &x, const std::vector<double> &y) {
  return std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

TEST(LuKernels, MultiplySubtractsInIncreasingOrder) {
  const int ms[] = {0, 1, 5, 7, 8, 12, 13, 23, 24, 25, 49, 100};
  // Large enough shapes take the packed path; 70 columns and 130 terms
  // cross its column and depth passes.
  const int ns[] = {0, 1, 2, 3, 7, 8, 9, 16, 17, 70};
  const int ks[] = {0, 1, 2, 6, 7, 8, 13, 16, 120, 130};
  for (int m : ms)
    for (int n : ns)
      for (int k : ks) {
        const int lda = m + 3, ldb = k + 2, ldc = m + 5;
        const auto a = random_vec(static_cast<std::size_t>(lda) * std::max(k, 1), 1);
        const auto b = random_vec(static_cast<std::size_t>(ldb) * std::max(n, 1), 2);
        auto c = random_vec(static_cast<std::size_t>(ldc) * std::max(n, 1), 3);
        auto want = c;
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < m; ++i)
            for (int l = 0; l < k; ++l)
              want[i + j * ldc] = step(want[i + j * ldc], a[i + l * lda], b[l + j * ldb]);
        numbank_dgemm0_(&m, &n, &k, a.data(), &lda, b.data(), &ldb, c.data(), &ldc);
        ASSERT_TRUE(same(c, want)) << m << " " << n << " " << k;
      }
}

TEST(LuKernels, TriangularSolveSubtractsInIncreasingOrder) {
  for (int m : {0, 1, 5, 6, 7, 12, 23, 24, 25, 30, 61, 120})
    for (int n : {0, 1, 2, 3, 9, 120}) {
      const int ldl = m + 1, ldb = m + 4;
      auto l = random_vec(static_cast<std::size_t>(ldl) * std::max(m, 1), 4);
      // Diagonal and upper part are never read: poison them.
      for (int j = 0; j < m; ++j)
        for (int i = 0; i <= j; ++i) l[i + j * ldl] = NAN;
      auto b = random_vec(static_cast<std::size_t>(ldb) * std::max(n, 1), 5);
      auto want = b;
      for (int j = 0; j < n; ++j)
        for (int r = 0; r < m; ++r)
          for (int t = 0; t < r; ++t)
            want[r + j * ldb] = step(want[r + j * ldb], l[r + t * ldl], want[t + j * ldb]);
      numbank_dtrsm0_(&m, &n, l.data(), &ldl, b.data(), &ldb);
      ASSERT_TRUE(same(b, want)) << m << " " << n;
    }
}

}  // namespace
