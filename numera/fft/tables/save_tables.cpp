// Save tables: factor lists and twiddle factors for one transform length.
//
// Layout of a table for length n (n + 15 elements of the transform's type):
// the twiddle area, then the factor list (n, nf, f1 ... fnf) as 32-bit ints
// starting at element n (real tables) or complex element n (complex tables).
//
// The angle of each twiddle is ft * ((j*L) * (2pi/n)), computed one
// operation at a time in the table's precision with 2pi held as the nearest
// value to 6.2831855f (single) or 6.28318530717959 (double).  The integers
// n, j*L and the running count ft are converted straight to the table's
// precision; up to 2^24 that is exactly what going through single
// precision gives, and above it keeps every angle distinct and accurate.
#include "numera/fft/fft.h"
#include "numera/fft/tables/save_tables.hpp"

#include <cmath>

namespace numera_fft {

int factorize(int n, bool complex_order, int f[kMaxFactors]) {
  static const int real_trials[4] = {4, 2, 3, 5};
  static const int complex_trials[4] = {3, 4, 2, 5};
  const int *first = complex_order ? complex_trials : real_trials;
  long remaining = n;
  int nf = 0;
  long d = 0;
  for (int trial = 0; remaining > 1; ++trial) {
    d = trial < 4 ? first[trial] : d + 2;
    while (remaining % d == 0) {
      f[nf++] = static_cast<int>(d);
      remaining /= d;
      if (d == 2 && nf > 1) {
        for (int i = nf - 1; i > 0; --i) f[i] = f[i - 1];
        f[0] = 2;
      }
      if (remaining == 1) break;
    }
  }
  return nf;
}

namespace {

template <typename Real> struct Trig;
template <> struct Trig<float> {
  static constexpr float two_pi = 6.2831855f;
  static float c(float x) { return cosf(x); }
  static float s(float x) { return sinf(x); }
};
template <> struct Trig<double> {
  static constexpr double two_pi = 6.28318530717959;
  static double c(double x) { return cos(x); }
  static double s(double x) { return sin(x); }
};

template <typename Real>
void write_factors(int n, int nf, const int *f, int *factors) {
  factors[0] = n;
  factors[1] = nf;
  for (int i = 0; i < nf; ++i) factors[2 + i] = f[i];
}

template <typename Real>
void complex_table(int n, Real *tw, int *factors) {
  int f[kMaxFactors];
  const int nf = factorize(n, true, f);
  write_factors<Real>(n, nf, f, factors);
  const Real argh = Trig<Real>::two_pi / static_cast<Real>(n);
  long pos = 0;  // in complex values
  long L = 1;
  for (int s = 0; s < nf; ++s) {
    const int p = f[s];
    const long m = n / (L * p);
    for (int j = 1; j < p; ++j) {
      const long start = pos;
      tw[2 * pos] = 1;
      tw[2 * pos + 1] = 0;
      const Real argld = static_cast<Real>(j * L) * argh;
      for (long t = 1; t <= m; ++t) {
        ++pos;
        const Real arg = static_cast<Real>(t) * argld;
        tw[2 * pos] = Trig<Real>::c(arg);
        tw[2 * pos + 1] = Trig<Real>::s(arg);
      }
      if (p > 5) {
        tw[2 * start] = tw[2 * pos];
        tw[2 * start + 1] = tw[2 * pos + 1];
      }
    }
    L *= p;
  }
}

template <typename Real>
void real_table(int n, Real *tw, int *factors, int max_factors) {
  int f[kMaxFactors];
  const int nf = factorize(n, false, f);
  if (nf > max_factors) return;  // would not fit: leave the table unwritten
  write_factors<Real>(n, nf, f, factors);
  if (nf == 1) return;
  const Real argh = Trig<Real>::two_pi / static_cast<Real>(n);
  long b = 0;
  long L = 1;
  for (int s = 0; s < nf - 1; ++s) {
    const int p = f[s];
    const long m = n / (L * p);
    for (int j = 1; j < p; ++j) {
      const Real argld = static_cast<Real>(j * L) * argh;
      for (long t = 1; t <= (m - 1) / 2; ++t) {
        const Real arg = static_cast<Real>(t) * argld;
        tw[b + 2 * t - 2] = Trig<Real>::c(arg);
        tw[b + 2 * t - 1] = Trig<Real>::s(arg);
      }
      b += m;
    }
    L *= p;
  }
}

}  // namespace
}  // namespace numera_fft

using namespace numera_fft;

extern "C" {

void sffti1_(const int *n, float *twiddles, int *factors) {
  if (*n >= 1) real_table<float>(*n, twiddles, factors, kMaxRealSingleFactors);
}
void dffti1_(const int *n, double *twiddles, int *factors) {
  if (*n >= 1) real_table<double>(*n, twiddles, factors, kMaxFactors);
}
void cffti1_(const int *n, float *twiddles, int *factors) {
  if (*n >= 1) complex_table<float>(*n, twiddles, factors);
}
void zffti1_(const int *n, double *twiddles, int *factors) {
  if (*n >= 1) complex_table<double>(*n, twiddles, factors);
}

// n = 1 needs no table (every kernel returns at once); n < 1 is refused.
void sffti_(const int *n, float *save) {
  if (*n > 1) sffti1_(n, save, reinterpret_cast<int *>(save + *n));
}
void dffti_(const int *n, double *save) {
  if (*n > 1) dffti1_(n, save, reinterpret_cast<int *>(save + *n));
}
void cffti_(const int *n, float *save) {
  if (*n > 1) cffti1_(n, save, reinterpret_cast<int *>(save + 2L * *n));
}
void zffti_(const int *n, double *save) {
  if (*n > 1) zffti1_(n, save, reinterpret_cast<int *>(save + 2L * *n));
}

}  // extern "C"
