// Shared by the convolution-theorem tests: the transforms, products and
// scalings of one precision behind one name, the storage layouts of the
// data, and the check itself against a direct circular convolution in long
// double.
#ifndef NUMERA_TESTS_FFT_SPECTRUM_CONVOLUTION_HPP
#define NUMERA_TESTS_FFT_SPECTRUM_CONVOLUTION_HPP

#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace spectrum_convolution {

using LComplex = std::complex<long double>;

template <typename R> struct Api;
template <> struct Api<float> {
  using C = numera_complex;
  static constexpr long double tol = 2e-6L;
  static C *ci1(int n) { return cfft1di(n, nullptr); }
  static int c1(int job, int n, float *a, int inc, const C *s) { return cfft1d(job, n, reinterpret_cast<C *>(a), inc, s); }
  static int cs1(int job, int n, float *a, int off, int inc, const C *s) { return csfft1d(job, n, a, off, inc, s); }
  static void cp1(int n, float *a, int inc, const float *b) {
    cprod1d(n, reinterpret_cast<C *>(a), inc, reinterpret_cast<const C *>(b), inc);
  }
  static void csp1(int n, float *a, int off, const float *b) { csprod1d(n, a, off, 1, b, off, 1); }
  static void cscal1(int n, float f, float *a, int inc) { cscal1d(n, f, reinterpret_cast<C *>(a), inc); }
  static float *si1(int n) { return sfft1di(n, nullptr); }
  static int s1(int job, int n, float *a, float *s) { return sfft1d(job, n, a, 1, s); }
  static int s1u(int job, int n, float *a, float *s) { return sfft1du(job, n, a, 1, s); }
  static void sp1(int n, float *a, const float *b) { sprod1d(n, a, 1, b, 1); }
  static void sp1u(int n, float *a, const float *b) { sprod1du(n, a, 1, b, 1); }
  static void sscal1(int n, float f, float *a) { sscal1d(n, f, a, 1); }

  static C *ci2(int nx, int ny) { return cfft2di(nx, ny, nullptr); }
  static int c2(int job, int nx, int ny, float *a, int lda, const C *s) {
    return cfft2d(job, nx, ny, reinterpret_cast<C *>(a), lda, s);
  }
  static void cp2(int nx, int ny, float *a, int lda, const float *b) {
    cprod2d(nx, ny, reinterpret_cast<C *>(a), lda, reinterpret_cast<const C *>(b), lda);
  }
  static void cscal2(int nx, int ny, float f, float *a, int lda) { cscal2d(nx, ny, f, reinterpret_cast<C *>(a), lda); }
  static float *si2(int nx, int ny) { return sfft2di(nx, ny, nullptr); }
  static float *si2u(int nx, int ny) { return sfft2dui(nx, ny, nullptr); }
  static int s2(int job, int nx, int ny, float *a, int lda, const float *s) { return sfft2d(job, nx, ny, a, lda, s); }
  static int s2u(int job, int nx, int ny, float *a, int lda, const float *s) { return sfft2du(job, nx, ny, a, lda, s); }
  static void sp2(int nx, int ny, float *a, int lda, const float *b) { sprod2d(nx, ny, a, lda, b, lda); }
  static void sp2u(int nx, int ny, float *a, int lda, const float *b) { sprod2du(nx, ny, a, lda, b, lda); }
  static void sscal2(int nx, int ny, float f, float *a, int lda) { sscal2d(nx, ny, f, a, lda); }
};
template <> struct Api<double> {
  using C = numera_zomplex;
  static constexpr long double tol = 5e-15L;
  static C *ci1(int n) { return zfft1di(n, nullptr); }
  static int c1(int job, int n, double *a, int inc, const C *s) { return zfft1d(job, n, reinterpret_cast<C *>(a), inc, s); }
  static int cs1(int job, int n, double *a, int off, int inc, const C *s) { return zdfft1d(job, n, a, off, inc, s); }
  static void cp1(int n, double *a, int inc, const double *b) {
    zprod1d(n, reinterpret_cast<C *>(a), inc, reinterpret_cast<const C *>(b), inc);
  }
  static void csp1(int n, double *a, int off, const double *b) { zdprod1d(n, a, off, 1, b, off, 1); }
  static void cscal1(int n, double f, double *a, int inc) { zscal1d(n, f, reinterpret_cast<C *>(a), inc); }
  static double *si1(int n) { return dfft1di(n, nullptr); }
  static int s1(int job, int n, double *a, double *s) { return dfft1d(job, n, a, 1, s); }
  static int s1u(int job, int n, double *a, double *s) { return dfft1du(job, n, a, 1, s); }
  static void sp1(int n, double *a, const double *b) { dprod1d(n, a, 1, b, 1); }
  static void sp1u(int n, double *a, const double *b) { dprod1du(n, a, 1, b, 1); }
  static void sscal1(int n, double f, double *a) { dscal1d(n, f, a, 1); }

  static C *ci2(int nx, int ny) { return zfft2di(nx, ny, nullptr); }
  static int c2(int job, int nx, int ny, double *a, int lda, const C *s) {
    return zfft2d(job, nx, ny, reinterpret_cast<C *>(a), lda, s);
  }
  static void cp2(int nx, int ny, double *a, int lda, const double *b) {
    zprod2d(nx, ny, reinterpret_cast<C *>(a), lda, reinterpret_cast<const C *>(b), lda);
  }
  static void cscal2(int nx, int ny, double f, double *a, int lda) { zscal2d(nx, ny, f, reinterpret_cast<C *>(a), lda); }
  static double *si2(int nx, int ny) { return dfft2di(nx, ny, nullptr); }
  static double *si2u(int nx, int ny) { return dfft2dui(nx, ny, nullptr); }
  static int s2(int job, int nx, int ny, double *a, int lda, const double *s) { return dfft2d(job, nx, ny, a, lda, s); }
  static int s2u(int job, int nx, int ny, double *a, int lda, const double *s) { return dfft2du(job, nx, ny, a, lda, s); }
  static void sp2(int nx, int ny, double *a, int lda, const double *b) { dprod2d(nx, ny, a, lda, b, lda); }
  static void sp2u(int nx, int ny, double *a, int lda, const double *b) { dprod2du(nx, ny, a, lda, b, lda); }
  static void sscal2(int nx, int ny, double f, double *a, int lda) { dscal2d(nx, ny, f, a, lda); }
};

struct FreeTable {
  void operator()(void *p) const { std::free(p); }
};

// One way of storing nx x ny x nz points: where point (x, y, z) lives in the real
// buffer (its imaginary part `im` further on, complex data only), and the
// steps of the theorem.  Every step returns its transform's result.
template <typename R> struct Layout {
  std::string name;
  bool complex;
  int nx, ny, nz;
  std::size_t size;
  std::function<long(long x, long y, long z)> at;
  long im;
  std::function<int(int job, R *)> transform;
  std::function<void(R *a, const R *b)> product;
  std::function<void(R factor, R *)> scale;  // the spectrum, by the count its layout occupies
  std::shared_ptr<void> table;
};

template <typename R> void check_theorem(const Layout<R> &l, unsigned seed) {
  SCOPED_TRACE(l.name + " " + std::to_string(l.nx) + "x" + std::to_string(l.ny) + "x" + std::to_string(l.nz));
  ASSERT_NE(l.table, nullptr);
  const long nx = l.nx, ny = l.ny, nz = l.nz, points = nx * ny * nz;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<R> u(-1, 1);
  std::vector<LComplex> x(points), h(points);
  std::vector<R> a(l.size), b(l.size);
  for (long p = 0; p < points; ++p) {
    const long at = l.at(p % nx, p / nx % ny, p / (nx * ny));
    const R xr = u(gen), xi = l.complex ? u(gen) : R(0), hr = u(gen), hi = l.complex ? u(gen) : R(0);
    x[p] = LComplex(xr, xi), h[p] = LComplex(hr, hi);
    a[at] = xr, b[at] = hr;
    if (l.complex) a[at + l.im] = xi, b[at + l.im] = hi;
  }
  ASSERT_EQ(l.transform(-1, a.data()), 0);
  ASSERT_EQ(l.transform(-1, b.data()), 0);
  l.product(a.data(), b.data());
  l.scale(R(1) / R(points), a.data());
  ASSERT_EQ(l.transform(+1, a.data()), 0);

  long double worst = 0, largest = 0;
  for (long p = 0; p < points; ++p) {
    const long px = p % nx, py = p / nx % ny, pz = p / (nx * ny);
    LComplex want = 0;
    for (long q = 0; q < points; ++q) {
      const long rx = (px - q % nx + nx) % nx, ry = (py - q / nx % ny + ny) % ny, rz = (pz - q / (nx * ny) + nz) % nz;
      want += x[q] * h[rx + (ry + rz * ny) * nx];
    }
    const long at = l.at(px, py, pz);
    const LComplex got(a[at], l.complex ? a[at + l.im] : R(0));
    worst = std::max(worst, std::abs(got - want));
    largest = std::max(largest, std::abs(want));
  }
  EXPECT_LE(worst, Api<R>::tol * points * std::max<long double>(largest, 1));
}

}  // namespace spectrum_convolution

#endif
