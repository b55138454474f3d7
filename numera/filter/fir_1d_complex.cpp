// 1-D FIR filter, complex data: cfir1d_, zfir1d_.
//
// As the real filter: output k gets s(k) = sum of x(i) * h(k - i) in
// increasing order of i from a zero start, each complex product formed
// whole (four rounded real products, then the difference and the sum) and
// added part by part; then y(k) = alpha * s(k) (beta = 0) or
// beta * y(k) + alpha * s(k).  Outputs go from the top of y's range down.
//
// Pairs of outputs (k - 1, k) share the loads of x and h over the terms both
// have; the first term of the lower output and the last term of the upper one
// are added outside the shared loop, in their places.
#include "numera/filter/filter.h"
#include "numera/filter/filter_sequence.hpp"

namespace numera_filter {
namespace {

template <typename T> struct CFir {
  Sequence<const T, 2> x, h;
  Sequence<T, 2> y;
  index_t xe, he;
  Cx<T> alpha, beta;
  bool beta_zero;

  static void add(Cx<T> &s, Cx<T> p) {
    s.re = s.re + p.re;
    s.im = s.im + p.im;
  }
  void add_terms(Cx<T> &s, index_t k, index_t lo, index_t hi) const {
    const T *xp = x.at(lo), *hp = h.at(k - lo);
    for (index_t i = lo; i <= hi; ++i, xp += x.step, hp -= h.step) add(s, cmul(cload(xp), cload(hp)));
  }
  Cx<T> sum(index_t k) const {
    Cx<T> s{0, 0};
    add_terms(s, k, imax(x.origin, k - he), imin(xe, k - h.origin));
    return s;
  }

  void finish(index_t k, Cx<T> s) const {
    T *yp = y.at(k);
    Cx<T> v = cmul(alpha, s);
    if (!beta_zero) {
      const Cx<T> old = cmul(beta, cload(yp));
      v = Cx<T>{old.re + v.re, old.im + v.im};
    }
    cstore(yp, v);
  }
  void finish_without_terms(index_t k) const {
    T *yp = y.at(k);
    cstore(yp, beta_zero ? Cx<T>{0, 0} : cmul(beta, cload(yp)));
  }

  // Outputs b and b + 1.
  void pair(index_t b) const {
    const index_t lo0 = imax(x.origin, b - he), hi0 = imin(xe, b - h.origin);
    const index_t lo1 = imax(x.origin, b + 1 - he), hi1 = imin(xe, b + 1 - h.origin);
    Cx<T> s0{0, 0}, s1{0, 0};
    if (lo0 < lo1) add_terms(s0, b, lo0, lo0);
    const T *xp = x.at(lo1), *hp = h.at(b - lo1);
    const std::ptrdiff_t hs = h.step;
    for (index_t i = lo1; i <= hi0; ++i, xp += x.step, hp -= hs) {
      const Cx<T> xv = cload(xp);
      add(s0, cmul(xv, cload(hp)));
      add(s1, cmul(xv, cload(hp + hs)));
    }
    if (hi1 > hi0) add_terms(s1, b + 1, hi1, hi1);
    finish(b + 1, s1);
    finish(b, s0);
  }

  void run(index_t iy0, index_t ye) const {
    const index_t first = x.origin + h.origin, last = xe + he;
    index_t k = ye;
    for (; k >= iy0 && k > last; --k) finish_without_terms(k);
    const index_t kmin = imax(iy0, first);
    for (; k - 1 >= kmin; k -= 2) {
      // Both outputs share at least one term unless h has a single element
      // or the pair straddles an end of x.
      if (imin(xe, k - 1 - h.origin) >= imax(x.origin, k - he)) {
        pair(k - 1);
      } else {
        finish(k, sum(k));
        finish(k - 1, sum(k - 1));
      }
    }
    for (; k >= kmin; --k) finish(k, sum(k));
    for (; k >= iy0; --k) finish_without_terms(k);
  }
};

template <typename T> void cscale(T *y, int incy, int ny, Cx<T> beta) {
  if (cis_one(beta)) return;
  const std::ptrdiff_t s = std::ptrdiff_t(incy) * 2;
  T *p = y;
  if (cis_zero(beta)) {
    for (int j = 0; j < ny; ++j, p -= s) cstore(p, Cx<T>{0, 0});
  } else {
    for (int j = 0; j < ny; ++j, p -= s) cstore(p, cmul(beta, cload(p)));
  }
}

template <typename T>
void cfir(const T *x, int incx, int ix0, int nx, const T *h, int inch, int ih0, int nh, T *y, int incy,
          int iy0, int ny, const T *alpha, const T *beta) {
  if (ny <= 0) return;
  const Cx<T> a = cload(alpha), b = cload(beta);
  if (nx <= 0 || nh <= 0 || cis_zero(a)) {
    cscale(y + (std::ptrdiff_t(ny) - 1) * incy * 2, incy, ny, b);
    return;
  }
  CFir<T> f{Sequence<const T, 2>(x, incx, ix0), Sequence<const T, 2>(h, inch, ih0),
            Sequence<T, 2>(y, incy, iy0), index_t(ix0) + nx - 1, index_t(ih0) + nh - 1, a, b,
            cis_zero(b)};
  f.run(iy0, index_t(iy0) + ny - 1);
}

}  // namespace
}  // namespace numera_filter

extern "C" {

void cfir1d_(const numera_complex *x, const int *incx, const int *ix0, const int *nx, const numera_complex *h,
             const int *inch, const int *ih0, const int *nh, numera_complex *y, const int *incy, const int *iy0,
             const int *ny, const numera_complex *alpha, const numera_complex *beta) {
  if (*ny <= 0) return;
  numera_filter::cfir<float>(reinterpret_cast<const float *>(x), *incx, *ix0, *nx,
                             reinterpret_cast<const float *>(h), *inch, *ih0, *nh, reinterpret_cast<float *>(y),
                             *incy, *iy0, *ny, reinterpret_cast<const float *>(alpha),
                             reinterpret_cast<const float *>(beta));
}

void zfir1d_(const numera_zomplex *x, const int *incx, const int *ix0, const int *nx, const numera_zomplex *h,
             const int *inch, const int *ih0, const int *nh, numera_zomplex *y, const int *incy, const int *iy0,
             const int *ny, const numera_zomplex *alpha, const numera_zomplex *beta) {
  if (*ny <= 0) return;
  numera_filter::cfir<double>(reinterpret_cast<const double *>(x), *incx, *ix0, *nx,
                              reinterpret_cast<const double *>(h), *inch, *ih0, *nh, reinterpret_cast<double *>(y),
                              *incy, *iy0, *ny, reinterpret_cast<const double *>(alpha),
                              reinterpret_cast<const double *>(beta));
}

}  // extern "C"
