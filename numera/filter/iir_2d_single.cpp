// 2-D all-pole filter, single-thread form: one_siir2d_, one_diir2d_,
// one_ciir2d_, one_ziir2d_.
//
// y first receives the shifted input u (zero outside x).  Then each line j
// from j1 on is finished in place with the 1-D kernels: for the earlier lines
// q = max(j1, j - ma + 1) ... j - 1 (coefficient line k = j - q from the
// farthest down to 1) the FIR kernel adds -1 * (line q conv g(., k)) to
// line j, and the all-pole kernel then solves line j along the first index
// with coefficient line 0, input and output the same line.  Lines before j1
// are zero and stay out of the sums.
#include "numera/filter/filter.h"
#include "numera/filter/filter_2d_array.hpp"

namespace numera_filter {
namespace {

template <typename E> struct Kernels1d {
  void (*fir)(const E *, const int *, const int *, const int *, const E *, const int *, const int *, const int *,
              E *, const int *, const int *, const int *, const E *, const E *);
  void (*iir)(const E *, const int *, const int *, const int *, const E *, const int *, const int *, const int *,
              E *, const int *, const int *, const int *);
  E minus_one, one;
};

template <typename E, typename T, int S>
void one_iir2d(const E *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
               const int *mx, const E *a, const int *inca, const int *lda, const int *ia0, const int *na,
               const int *ja0, const int *ma, E *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
               const int *jy0, const int *my, const Kernels1d<E> &k1) {
  if (*ny < 1 || *my < 1) return;
  const Iir2dBounds b(*ix0, *nx, *jx0, *mx, *ia0, *ja0, *iy0, *ny, *jy0, *my);
  const ShiftedCopy<T, S> copy = shifted_copy<T, S>(reinterpret_cast<const T *>(x), *incx, *ldx, *ix0, *jx0, *ia0,
                                                    *ja0, reinterpret_cast<T *>(y), *incy, *ldy, *iy0, *jy0, b);
  for (index_t j = *jy0; j <= b.jye; ++j) copy.line(j);
  if (*na < 1 || *ma < 1) return;
  const int zero_origin = 0;
  for (index_t j = b.j1; j <= b.jye; ++j) {
    E *yj = line_of(y, *ldy, *jy0, j);
    for (index_t q = imax(b.j1, j - *ma + 1); q < j; ++q)
      k1.fir(line_of(y, *ldy, *jy0, q), incy, iy0, ny, line_of(a, *lda, 0, j - q), inca, &zero_origin, na, yj,
             incy, iy0, ny, &k1.minus_one, &k1.one);
    k1.iir(yj, incy, iy0, ny, a, inca, &zero_origin, na, yj, incy, iy0, ny);
  }
}

}  // namespace
}  // namespace numera_filter

using numera_filter::Kernels1d;
using numera_filter::one_iir2d;

extern "C" {

void one_siir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
                 const int *mx, const float *a, const int *inca, const int *lda, const int *ia0, const int *na,
                 const int *ja0, const int *ma, float *y, const int *incy, const int *ldy, const int *iy0,
                 const int *ny, const int *jy0, const int *my) {
  static const Kernels1d<float> k1{sfir1d_, siir1d_, -1.0f, 1.0f};
  one_iir2d<float, float, 1>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy, iy0,
                             ny, jy0, my, k1);
}

void one_diir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                 const int *jx0, const int *mx, const double *a, const int *inca, const int *lda, const int *ia0,
                 const int *na, const int *ja0, const int *ma, double *y, const int *incy, const int *ldy,
                 const int *iy0, const int *ny, const int *jy0, const int *my) {
  static const Kernels1d<double> k1{dfir1d_, diir1d_, -1.0, 1.0};
  one_iir2d<double, double, 1>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy,
                               iy0, ny, jy0, my, k1);
}

void one_ciir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                 const int *jx0, const int *mx, const numera_complex *a, const int *inca, const int *lda,
                 const int *ia0, const int *na, const int *ja0, const int *ma, numera_complex *y,
                 const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  static const Kernels1d<numera_complex> k1{cfir1d_, ciir1d_, {-1.0f, 0.0f}, {1.0f, 0.0f}};
  one_iir2d<numera_complex, float, 2>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy,
                                      ldy, iy0, ny, jy0, my, k1);
}

void one_ziir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                 const int *jx0, const int *mx, const numera_zomplex *a, const int *inca, const int *lda,
                 const int *ia0, const int *na, const int *ja0, const int *ma, numera_zomplex *y,
                 const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  static const Kernels1d<numera_zomplex> k1{zfir1d_, ziir1d_, {-1.0, 0.0}, {1.0, 0.0}};
  one_iir2d<numera_zomplex, double, 2>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy,
                                       ldy, iy0, ny, jy0, my, k1);
}

}  // extern "C"
