// 1-D correlation: scor1d_, dcor1d_, ccor1d_, zcor1d_.
//
// y(k) = sum of x(i) * h(i - k), without conjugation, is the FIR filter of x
// with h reversed: h'(j) = h(-j), whose array argument is the element h(he)
// (he = ih0 + nh - 1), increment -inch and origin -he.  Nothing is copied:
// the filter walks h backwards.  alpha = 1, beta = 0, so y is only written.
#include "numera/filter/filter.h"

namespace {

// Reversed coefficient sequence as the filter takes it.
template <typename T> struct Reversed {
  const T *array;
  int inc, origin;
  Reversed(const T *h, int inch, int ih0, int nh)
      : array(nh > 0 ? h + (static_cast<long>(nh) - 1) * inch : h),
        inc(static_cast<int>(-static_cast<long>(inch))),
        origin(static_cast<int>(1 - (static_cast<long>(ih0) + nh))) {}
};

const float kOneS = 1, kZeroS = 0;
const double kOneD = 1, kZeroD = 0;
const numera_complex kOneC = {1, 0}, kZeroC = {0, 0};
const numera_zomplex kOneZ = {1, 0}, kZeroZ = {0, 0};

}  // namespace

extern "C" {

void scor1d_(const float *x, const int *incx, const int *ix0, const int *nx, const float *h, const int *inch,
             const int *ih0, const int *nh, float *y, const int *incy, const int *iy0, const int *ny) {
  const Reversed<float> r(h, *inch, *ih0, *nh);
  sfir1d_(x, incx, ix0, nx, r.array, &r.inc, &r.origin, nh, y, incy, iy0, ny, &kOneS, &kZeroS);
}

void dcor1d_(const double *x, const int *incx, const int *ix0, const int *nx, const double *h,
             const int *inch, const int *ih0, const int *nh, double *y, const int *incy, const int *iy0,
             const int *ny) {
  const Reversed<double> r(h, *inch, *ih0, *nh);
  dfir1d_(x, incx, ix0, nx, r.array, &r.inc, &r.origin, nh, y, incy, iy0, ny, &kOneD, &kZeroD);
}

void ccor1d_(const numera_complex *x, const int *incx, const int *ix0, const int *nx, const numera_complex *h,
             const int *inch, const int *ih0, const int *nh, numera_complex *y, const int *incy, const int *iy0,
             const int *ny) {
  const Reversed<numera_complex> r(h, *inch, *ih0, *nh);
  cfir1d_(x, incx, ix0, nx, r.array, &r.inc, &r.origin, nh, y, incy, iy0, ny, &kOneC, &kZeroC);
}

void zcor1d_(const numera_zomplex *x, const int *incx, const int *ix0, const int *nx, const numera_zomplex *h,
             const int *inch, const int *ih0, const int *nh, numera_zomplex *y, const int *incy, const int *iy0,
             const int *ny) {
  const Reversed<numera_zomplex> r(h, *inch, *ih0, *nh);
  zfir1d_(x, incx, ix0, nx, r.array, &r.inc, &r.origin, nh, y, incy, iy0, ny, &kOneZ, &kZeroZ);
}

}  // extern "C"
