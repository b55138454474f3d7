// 2-D all-pole filter entry points: siir2d_, diir2d_, ciir2d_, ziir2d_.
//
// With fewer than two threads the single-thread form runs, otherwise the
// wavefront form; the thread count is asked anew on each call.
//
// A zero leading coefficient g(0, 0) always takes the single-thread form:
// the wavefront would multiply every output by an infinite reciprocal,
// while the single-thread form leaves its lines undivided and returns finite
// values, so the result would otherwise depend on the number of threads.
// g(0, 0) is read only when the call would filter at all (ny, my, na and ma
// all at least 1), so calls that read nothing of a still read nothing.
#include "numera/filter/filter.h"

#include "platform/mp/mp.hpp"

namespace {

bool filters(const int *ny, const int *my, const int *na, const int *ma) {
  return *ny >= 1 && *my >= 1 && *na >= 1 && *ma >= 1;
}
bool zero_lead(const float *a) { return *a == 0; }
bool zero_lead(const double *a) { return *a == 0; }
bool zero_lead(const numera_complex *a) { return a->re == 0 && a->im == 0; }
bool zero_lead(const numera_zomplex *a) { return a->re == 0 && a->im == 0; }

template <typename E>
bool single_thread(const E *a, const int *na, const int *ma, const int *ny, const int *my) {
  if (filters(ny, my, na, ma) && zero_lead(a)) return true;
  return mp_numthreads_() < 2;
}

}  // namespace

extern "C" {

void siir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
             const int *mx, const float *a, const int *inca, const int *lda, const int *ia0, const int *na,
             const int *ja0, const int *ma, float *y, const int *incy, const int *ldy, const int *iy0,
             const int *ny, const int *jy0, const int *my) {
  (single_thread(a, na, ma, ny, my) ? one_siir2d_ : para_siir2d_)(
      x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy, iy0, ny, jy0, my);
}

void diir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
             const int *mx, const double *a, const int *inca, const int *lda, const int *ia0, const int *na,
             const int *ja0, const int *ma, double *y, const int *incy, const int *ldy, const int *iy0,
             const int *ny, const int *jy0, const int *my) {
  (single_thread(a, na, ma, ny, my) ? one_diir2d_ : para_diir2d_)(
      x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy, iy0, ny, jy0, my);
}

void ciir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
             const int *jx0, const int *mx, const numera_complex *a, const int *inca, const int *lda,
             const int *ia0, const int *na, const int *ja0, const int *ma, numera_complex *y, const int *incy,
             const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  (single_thread(a, na, ma, ny, my) ? one_ciir2d_ : para_ciir2d_)(
      x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy, iy0, ny, jy0, my);
}

void ziir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
             const int *jx0, const int *mx, const numera_zomplex *a, const int *inca, const int *lda,
             const int *ia0, const int *na, const int *ja0, const int *ma, numera_zomplex *y, const int *incy,
             const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  (single_thread(a, na, ma, ny, my) ? one_ziir2d_ : para_ziir2d_)(
      x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy, iy0, ny, jy0, my);
}

}  // extern "C"
