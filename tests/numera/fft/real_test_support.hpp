// Shared helpers of the real-transform tests: the kernels of one precision
// behind one name, a long-double reference DFT and bit comparisons.
#ifndef NUMERA_TESTS_FFT_REAL_TEST_SUPPORT_HPP
#define NUMERA_TESTS_FFT_REAL_TEST_SUPPORT_HPP

#include <numera/fft/fft.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <type_traits>
#include <vector>

namespace real_test {

template <typename R> struct Real;
template <> struct Real<float> {
  static constexpr double tol = 1e-5;
  static void init(int n, float *s) { sffti_(&n, s); }
  static void fwd(int n, float *r, const float *s, float *w) { sfftf_(&n, r, s, w); }
  static void bwd(int n, float *r, const float *s, float *w) { sfftb_(&n, r, s, w); }
  static void fwdu(int n, float *r, const float *s, float *w) { sfftfu_(&n, r, s, w); }
  static void bwdu(int n, float *r, const float *s, float *w) { sfftbu_(&n, r, s, w); }
  static float *init1d(int n, float *s) { return sfft1di(n, s); }
  static int t1d(int job, int n, float *a, int inc, float *s) { return sfft1d(job, n, a, inc, s); }
  static int t1du(int job, int n, float *a, int inc, float *s) { return sfft1du(job, n, a, inc, s); }
};
template <> struct Real<double> {
  static constexpr double tol = 1e-13;
  static void init(int n, double *s) { dffti_(&n, s); }
  static void fwd(int n, double *r, const double *s, double *w) { dfftf_(&n, r, s, w); }
  static void bwd(int n, double *r, const double *s, double *w) { dfftb_(&n, r, s, w); }
  static void fwdu(int n, double *r, const double *s, double *w) { dfftfu_(&n, r, s, w); }
  static void bwdu(int n, double *r, const double *s, double *w) { dfftbu_(&n, r, s, w); }
  static double *init1d(int n, double *s) { return dfft1di(n, s); }
  static int t1d(int job, int n, double *a, int inc, double *s) { return dfft1d(job, n, a, inc, s); }
  static int t1du(int job, int n, double *a, int inc, double *s) { return dfft1du(job, n, a, inc, s); }
};

// Largest factor of n above 5 (the general passes' radix), or 1.
inline int largest_general_factor(int n) {
  int big = 1;
  for (int d : {2, 3, 5})
    while (n % d == 0) n /= d;
  for (int d = 7; n > 1 && d <= n; d += 2)
    while (n % d == 0) n /= d, big = d;
  return big;
}

// Relative RMS error allowed for one transform of length n.  A general
// pass of radix p makes its angles by recurrence from cos and sin of 2pi/p,
// so the angle error grows like p^2 times the rounding unit; in single
// precision that passes 1e-5 above p of about 40 (p = 97 reaches 5e-5).
template <typename R> double tolerance(int n) {
  const double p = largest_general_factor(n);
  const double grow = std::is_same<R, float>::value && p > 40 ? (p / 40) * (p / 40) : 1.0;
  return Real<R>::tol * grow;
}

template <typename R> std::vector<R> table(int n) {
  std::vector<R> s(n + 15);
  Real<R>::init(n, s.data());
  return s;
}

template <typename R> std::vector<R> random_vector(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<R> v(n);
  for (auto &x : v) x = static_cast<R>(dist(gen));
  return v;
}

// Forward DFT in long double, in the packed real layout.
template <typename R> std::vector<long double> packed_dft(const std::vector<R> &x) {
  const int n = static_cast<int>(x.size());
  std::vector<long double> c(n), s(n), out(n);
  const long double pi = 3.141592653589793238462643383279502884L;
  for (int t = 0; t < n; ++t) {
    c[t] = cosl(2 * pi * t / n);
    s[t] = sinl(2 * pi * t / n);
  }
  auto X = [&](int k, long double &re, long double &im) {
    re = im = 0;
    for (int j = 0; j < n; ++j) {
      const int t = static_cast<int>((static_cast<long>(j) * k) % n);
      re += x[j] * c[t];
      im -= x[j] * s[t];
    }
  };
  long double re, im;
  X(0, re, im);
  out[0] = re;
  for (int k = 1; k <= (n - 1) / 2; ++k) {
    X(k, re, im);
    out[2 * k - 1] = re;
    out[2 * k] = im;
  }
  if (n % 2 == 0) {
    X(n / 2, re, im);
    out[n - 1] = re;
  }
  return out;
}

template <typename R, typename Ref> double rel_rms(const R *got, const Ref &ref, int n) {
  long double num = 0, den = 0;
  for (int i = 0; i < n; ++i) {
    const long double d = static_cast<long double>(got[i]) - ref[i];
    num += d * d;
    den += static_cast<long double>(ref[i]) * ref[i];
  }
  return den == 0 ? std::sqrt(static_cast<double>(num)) : std::sqrt(static_cast<double>(num / den));
}

template <typename R> bool same_bits(R a, R b) { return std::memcmp(&a, &b, sizeof(R)) == 0; }

// Lengths with every factor kind: small ones, general factors first and
// last, repeated general factors, large powers.
inline std::vector<int> kernel_lengths() {
  std::vector<int> v;
  for (int n = 1; n <= 64; ++n) v.push_back(n);
  for (int n : {63, 77, 90, 97, 360, 720, 1000, 1024, 2187, 3136}) v.push_back(n);
  return v;
}

}  // namespace real_test

#endif
