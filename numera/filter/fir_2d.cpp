// 2-D FIR filter and correlation: ?fir2d_, ?cor2d_.
//
// Line by line through the 1-D FIR kernel.  First a parallel loop over all
// lines of y (simple schedule) scales them by beta (FIR) or clears them
// (correlation).  Then a parallel loop deals the output lines that receive
// terms to the threads one at a time (interleaved schedule, chunk 1); line j
// adds, with beta = 1,
//   FIR:         alpha * (x line j - k  *  h line k),  k increasing,
//   correlation:         x line j + k  *  reversed h line k, k decreasing,
// so in both each output line meets its input lines from the highest second
// index down.  The reversed h line k is (element (he, k), -inch,
// 1 - (ih0 + nh), nh), whose element l is h(-l, k).
#include "numera/filter/filter.h"
#include "numera/filter/filter_2d_array.hpp"
#include "numera/filter/output_scaling.hpp"

#include "platform/mp/mp.hpp"

namespace numera_filter {
namespace {

template <typename E> struct Fir1d {
  typedef void (*fn)(const E *, const int *, const int *, const int *, const E *, const int *, const int *,
                     const int *, E *, const int *, const int *, const int *, const E *, const E *);
};

template <typename E> struct Lines2d {
  const E *x;
  int incx, ldx, ix0, nx, jx0;
  index_t jxe;
  const E *h;
  int inch, ldh, ih0, nh, jh0;
  index_t jhe;
  E *y;
  int incy, ldy, iy0, ny, jy0;
  const E *alpha, *one;
  typename Fir1d<E>::fn fir;
  int rev_inch, rev_origin;  // the reversed h lines of the correlation
  std::ptrdiff_t rev_offset;  // element (he, k) from element (ih0, k)
};

template <typename E> void fir_lines(long first, long count, long, long, void *ctx) {
  const Lines2d<E> &c = *static_cast<const Lines2d<E> *>(ctx);
  for (long j = first; j < first + count; ++j) {
    E *yl = line_of(c.y, c.ldy, c.jy0, j);
    const index_t klo = imax(c.jh0, j - c.jxe), khi = imin(c.jhe, j - c.jx0);
    for (index_t k = klo; k <= khi; ++k)
      c.fir(line_of(c.x, c.ldx, c.jx0, j - k), &c.incx, &c.ix0, &c.nx, line_of(c.h, c.ldh, c.jh0, k), &c.inch,
            &c.ih0, &c.nh, yl, &c.incy, &c.iy0, &c.ny, c.alpha, c.one);
  }
}

template <typename E> void cor_lines(long first, long count, long, long, void *ctx) {
  const Lines2d<E> &c = *static_cast<const Lines2d<E> *>(ctx);
  for (long j = first; j < first + count; ++j) {
    E *yl = line_of(c.y, c.ldy, c.jy0, j);
    const index_t khi = imin(c.jhe, c.jxe - j);
    const index_t klo = imax(c.jh0, c.jx0 - j);
    for (index_t k = khi; k >= klo; --k)
      c.fir(line_of(c.x, c.ldx, c.jx0, j + k), &c.incx, &c.ix0, &c.nx,
            line_of(c.h, c.ldh, c.jh0, k) + c.rev_offset, &c.rev_inch, &c.rev_origin, &c.nh, yl, &c.incy,
            &c.iy0, &c.ny, c.one, c.one);
  }
}

// Element type E, scalar type T, S scalars per element.
template <typename E, typename T, int S> struct Scalars;
template <typename T> struct Scalars<T, T, 1> {
  static bool is_zero(const T *v) { return *v == 0; }
  static bool is_one(const T *v) { return *v == 1; }
  static void scale(T *y, int incy, int ldy, int ny, int my, const T *beta) {
    if (is_zero(beta)) {
      ClearLines<T, 1> c{y, incy, ldy, ny};
      __mp_simple_sched_(1, my, 1, clear_lines<T, 1>, &c);
    } else {
      RealScaleLines<T> c{y, incy, ldy, ny, *beta};
      __mp_simple_sched_(1, my, 1, real_scale_lines<T>, &c);
    }
  }
  static const T *one() {
    static const T v = 1;
    return &v;
  }
};
template <typename E, typename T> struct Scalars<E, T, 2> {
  static bool is_zero(const E *v) { return cis_zero(Cx<T>{v->re, v->im}); }
  static bool is_one(const E *v) { return cis_one(Cx<T>{v->re, v->im}); }
  static void scale(E *y, int incy, int ldy, int ny, int my, const E *beta) {
    const std::ptrdiff_t step = std::ptrdiff_t(incy) * 2, ld = std::ptrdiff_t(ldy) * 2;
    if (is_zero(beta)) {
      ClearLines<T, 2> c{&y->re, step, ld, ny};
      __mp_simple_sched_(1, my, 1, clear_lines<T, 2>, &c);
    } else {
      ComplexScaleLines<T> c{&y->re, step, ld, ny, Cx<T>{beta->re, beta->im}};
      __mp_simple_sched_(1, my, 1, complex_scale_lines<T>, &c);
    }
  }
  static const E *one() {
    static const E v = {1, 0};
    return &v;
  }
};

template <typename E, typename T, int S>
Lines2d<E> lines(const E *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
                 const int *mx, const E *h, const int *inch, const int *ldh, const int *ih0, const int *nh,
                 const int *jh0, const int *mh, E *y, const int *incy, const int *ldy, const int *iy0,
                 const int *ny, const int *jy0, typename Fir1d<E>::fn fir) {
  Lines2d<E> c{x,    *incx, *ldx, *ix0, *nx, *jx0, index_t(*jx0) + *mx - 1,
               h,    *inch, *ldh, *ih0, *nh, *jh0, index_t(*jh0) + *mh - 1,
               y,    *incy, *ldy, *iy0, *ny, *jy0, nullptr,
               Scalars<E, T, S>::one(), fir, 0,  0, 0};
  return c;
}

template <typename E, typename T, int S>
void fir2d(const E *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
           const int *mx, const E *h, const int *inch, const int *ldh, const int *ih0, const int *nh,
           const int *jh0, const int *mh, E *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
           const int *jy0, const int *my, const E *alpha, const E *beta, typename Fir1d<E>::fn fir) {
  typedef Scalars<E, T, S> Sc;
  if (*my >= 1 && *ny >= 1 && !Sc::is_one(beta)) Sc::scale(y, *incy, *ldy, *ny, *my, beta);
  if (Sc::is_zero(alpha)) return;
  Lines2d<E> c = lines<E, T, S>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy,
                                iy0, ny, jy0, fir);
  c.alpha = alpha;
  const index_t jye = index_t(*jy0) + *my - 1;
  const index_t jlo = imax(*jy0, index_t(*jx0) + *jh0), jhi = imin(jye, c.jxe + c.jhe);
  if (jhi < jlo) return;
  __mp_interleave_sched_(jlo, jhi - jlo + 1, 1, fir_lines<E>, 1, &c);
}

template <typename E, typename T, int S>
void cor2d(const E *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
           const int *mx, const E *h, const int *inch, const int *ldh, const int *ih0, const int *nh,
           const int *jh0, const int *mh, E *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
           const int *jy0, const int *my, typename Fir1d<E>::fn fir) {
  if (*my >= 1 && *ny >= 1) {
    ClearLines<T, S> z{reinterpret_cast<T *>(y), std::ptrdiff_t(*incy) * S, std::ptrdiff_t(*ldy) * S, *ny};
    __mp_simple_sched_(1, *my, 1, clear_lines<T, S>, &z);
  }
  Lines2d<E> c = lines<E, T, S>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy,
                                iy0, ny, jy0, fir);
  c.rev_inch = int(-index_t(*inch));
  c.rev_origin = int(1 - (index_t(*ih0) + *nh));
  c.rev_offset = *nh > 0 ? std::ptrdiff_t(*nh - 1) * *inch : 0;
  const index_t jye = index_t(*jy0) + *my - 1;
  const index_t jlo = imax(*jy0, *jx0 - c.jhe), jhi = imin(jye, c.jxe - *jh0);
  if (jhi < jlo) return;
  __mp_interleave_sched_(jlo, jhi - jlo + 1, 1, cor_lines<E>, 1, &c);
}

}  // namespace
}  // namespace numera_filter

using numera_filter::cor2d;
using numera_filter::fir2d;

extern "C" {

void sfir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
             const int *mx, const float *h, const int *inch, const int *ldh, const int *ih0, const int *nh,
             const int *jh0, const int *mh, float *y, const int *incy, const int *ldy, const int *iy0,
             const int *ny, const int *jy0, const int *my, const float *alpha, const float *beta) {
  fir2d<float, float, 1>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy, iy0, ny,
                         jy0, my, alpha, beta, sfir1d_);
}

void dfir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
             const int *mx, const double *h, const int *inch, const int *ldh, const int *ih0, const int *nh,
             const int *jh0, const int *mh, double *y, const int *incy, const int *ldy, const int *iy0,
             const int *ny, const int *jy0, const int *my, const double *alpha, const double *beta) {
  fir2d<double, double, 1>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy, iy0,
                           ny, jy0, my, alpha, beta, dfir1d_);
}

void cfir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
             const int *jx0, const int *mx, const numera_complex *h, const int *inch, const int *ldh,
             const int *ih0, const int *nh, const int *jh0, const int *mh, numera_complex *y, const int *incy,
             const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my,
             const numera_complex *alpha, const numera_complex *beta) {
  fir2d<numera_complex, float, 2>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy,
                                  iy0, ny, jy0, my, alpha, beta, cfir1d_);
}

void zfir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
             const int *jx0, const int *mx, const numera_zomplex *h, const int *inch, const int *ldh,
             const int *ih0, const int *nh, const int *jh0, const int *mh, numera_zomplex *y, const int *incy,
             const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my,
             const numera_zomplex *alpha, const numera_zomplex *beta) {
  fir2d<numera_zomplex, double, 2>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy,
                                   ldy, iy0, ny, jy0, my, alpha, beta, zfir1d_);
}

void scor2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
             const int *mx, const float *h, const int *inch, const int *ldh, const int *ih0, const int *nh,
             const int *jh0, const int *mh, float *y, const int *incy, const int *ldy, const int *iy0,
             const int *ny, const int *jy0, const int *my) {
  cor2d<float, float, 1>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy, iy0, ny,
                         jy0, my, sfir1d_);
}

void dcor2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
             const int *mx, const double *h, const int *inch, const int *ldh, const int *ih0, const int *nh,
             const int *jh0, const int *mh, double *y, const int *incy, const int *ldy, const int *iy0,
             const int *ny, const int *jy0, const int *my) {
  cor2d<double, double, 1>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy, iy0,
                           ny, jy0, my, dfir1d_);
}

void ccor2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
             const int *jx0, const int *mx, const numera_complex *h, const int *inch, const int *ldh,
             const int *ih0, const int *nh, const int *jh0, const int *mh, numera_complex *y, const int *incy,
             const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  cor2d<numera_complex, float, 2>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy, ldy,
                                  iy0, ny, jy0, my, cfir1d_);
}

void zcor2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
             const int *jx0, const int *mx, const numera_zomplex *h, const int *inch, const int *ldh,
             const int *ih0, const int *nh, const int *jh0, const int *mh, numera_zomplex *y, const int *incy,
             const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  cor2d<numera_zomplex, double, 2>(x, incx, ldx, ix0, nx, jx0, mx, h, inch, ldh, ih0, nh, jh0, mh, y, incy,
                                   ldy, iy0, ny, jy0, my, zfir1d_);
}

}  // extern "C"
