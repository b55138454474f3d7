// Shared helpers of the dense LU tests: random matrices and an independent
// residual check of P*A = L*U.
#ifndef TESTS_NUMERA_LU_LU_SUPPORT_HPP
#define TESTS_NUMERA_LU_LU_SUPPORT_HPP

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace lu_test {

struct Matrix {
  int m = 0, n = 0, lda = 0;
  std::vector<double> a;
  double &operator()(int i, int j) { return a[i + static_cast<std::size_t>(j) * lda]; }
  double operator()(int i, int j) const { return a[i + static_cast<std::size_t>(j) * lda]; }
};

inline Matrix random_matrix(int m, int n, std::uint64_t seed, int pad = 3) {
  Matrix r;
  r.m = m;
  r.n = n;
  r.lda = std::max(1, m + pad);
  r.a.resize(static_cast<std::size_t>(r.lda) * std::max(n, 1));
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (double &x : r.a) x = u(gen);
  return r;
}

inline bool same_bits(const std::vector<double> &x, const std::vector<double> &y) {
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0;
}

// max |P*A - L*U| relative to ||A|| * max(m, n) * eps (eps = 2^-53), in the
// infinity norm.  Small problems form the whole difference; larger ones
// apply both sides to random vectors (a lower bound of the same ratio that
// any misplaced swap, update or multiplier still shows at full size).
inline double residual(const Matrix &a0, const Matrix &lu, const std::vector<int> &ipiv) {
  const int m = a0.m, n = a0.n, mn = std::min(m, n);
  if (mn == 0) return 0;
  const double eps = std::ldexp(1.0, -53);
  auto l_at = [&](int i, int j) -> long double {
    return i == j ? 1.0L : (i > j ? lu(i, j) : 0.0L);
  };
  auto u_at = [&](int i, int j) -> long double { return i <= j ? lu(i, j) : 0.0L; };
  // Row permutation: perm[i] = row of A that ends up in row i of P*A.
  std::vector<int> perm(m);
  for (int i = 0; i < m; ++i) perm[i] = i;
  for (int i = 0; i < mn; ++i) std::swap(perm[i], perm[ipiv[i] - 1]);
  long double anorm = 0;
  for (int i = 0; i < m; ++i) {
    long double s = 0;
    for (int j = 0; j < n; ++j) s += std::fabs(a0(i, j));
    anorm = std::max(anorm, s);
  }
  long double worst = 0;
  const double full_cost = static_cast<double>(m) * n * mn;
  if (full_cost <= 3e7) {
    for (int i = 0; i < m; ++i) {
      long double row = 0;
      for (int j = 0; j < n; ++j) {
        long double s = 0;
        for (int k = 0; k <= std::min(i, std::min(j, mn - 1)); ++k) s += l_at(i, k) * u_at(k, j);
        row += std::fabs(a0(perm[i], j) - s);
      }
      worst = std::max(worst, row);
    }
  } else {
    std::mt19937_64 gen(99);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int probe = 0; probe < 2; ++probe) {
      std::vector<long double> x(n), ax(m, 0), ux(mn, 0), lux(m, 0);
      long double xmax = 0;
      for (auto &v : x) {
        v = u(gen);
        xmax = std::max(xmax, std::fabs(v));
      }
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) ax[i] += a0(i, j) * x[j];
      for (int j = 0; j < n; ++j)
        for (int i = 0; i <= std::min(j, mn - 1); ++i) ux[i] += lu(i, j) * x[j];
      for (int j = 0; j < mn; ++j)
        for (int i = j; i < m; ++i) lux[i] += (i == j ? 1.0L : lu(i, j)) * ux[j];
      for (int i = 0; i < m; ++i)
        worst = std::max(worst, std::fabs(ax[perm[i]] - lux[i]) / xmax);
    }
  }
  return static_cast<double>(worst / (anorm * std::max(m, n) * eps));
}

}  // namespace lu_test

#endif
