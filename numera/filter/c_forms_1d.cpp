// C forms of the one-sequence filters: ?fir1d, ?cor1d, ?iir1d.
//
// Integers and real scalars come by value and go on as addresses of this
// frame's own copies, so nothing the callee does through them reaches the
// caller; arrays and the complex alpha and beta go on as they came.  Each
// form is one call of the routine of the same name with an underscore, with
// the same arguments in the same order.
#include "numera/filter/filter.h"

extern "C" {

void sfir1d(const float *x, int incx, int ix0, int nx, const float *h, int inch, int ih0, int nh, float *y,
            int incy, int iy0, int ny, float alpha, float beta) {
  sfir1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny, &alpha, &beta);
}
void dfir1d(const double *x, int incx, int ix0, int nx, const double *h, int inch, int ih0, int nh, double *y,
            int incy, int iy0, int ny, double alpha, double beta) {
  dfir1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny, &alpha, &beta);
}
void cfir1d(const numera_complex *x, int incx, int ix0, int nx, const numera_complex *h, int inch, int ih0, int nh,
            numera_complex *y, int incy, int iy0, int ny, const numera_complex *alpha, const numera_complex *beta) {
  cfir1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny, alpha, beta);
}
void zfir1d(const numera_zomplex *x, int incx, int ix0, int nx, const numera_zomplex *h, int inch, int ih0, int nh,
            numera_zomplex *y, int incy, int iy0, int ny, const numera_zomplex *alpha, const numera_zomplex *beta) {
  zfir1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny, alpha, beta);
}
void scor1d(const float *x, int incx, int ix0, int nx, const float *h, int inch, int ih0, int nh, float *y,
            int incy, int iy0, int ny) {
  scor1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny);
}
void dcor1d(const double *x, int incx, int ix0, int nx, const double *h, int inch, int ih0, int nh, double *y,
            int incy, int iy0, int ny) {
  dcor1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny);
}
void ccor1d(const numera_complex *x, int incx, int ix0, int nx, const numera_complex *h, int inch, int ih0, int nh,
            numera_complex *y, int incy, int iy0, int ny) {
  ccor1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny);
}
void zcor1d(const numera_zomplex *x, int incx, int ix0, int nx, const numera_zomplex *h, int inch, int ih0, int nh,
            numera_zomplex *y, int incy, int iy0, int ny) {
  zcor1d_(x, &incx, &ix0, &nx, h, &inch, &ih0, &nh, y, &incy, &iy0, &ny);
}
void siir1d(const float *x, int incx, int ix0, int nx, const float *a, int inca, int ia0, int na, float *y,
            int incy, int iy0, int ny) {
  siir1d_(x, &incx, &ix0, &nx, a, &inca, &ia0, &na, y, &incy, &iy0, &ny);
}
void diir1d(const double *x, int incx, int ix0, int nx, const double *a, int inca, int ia0, int na, double *y,
            int incy, int iy0, int ny) {
  diir1d_(x, &incx, &ix0, &nx, a, &inca, &ia0, &na, y, &incy, &iy0, &ny);
}
void ciir1d(const numera_complex *x, int incx, int ix0, int nx, const numera_complex *a, int inca, int ia0, int na,
            numera_complex *y, int incy, int iy0, int ny) {
  ciir1d_(x, &incx, &ix0, &nx, a, &inca, &ia0, &na, y, &incy, &iy0, &ny);
}
void ziir1d(const numera_zomplex *x, int incx, int ix0, int nx, const numera_zomplex *a, int inca, int ia0, int na,
            numera_zomplex *y, int incy, int iy0, int ny) {
  ziir1d_(x, &incx, &ix0, &nx, a, &inca, &ia0, &na, y, &incy, &iy0, &ny);
}

}  // extern "C"
