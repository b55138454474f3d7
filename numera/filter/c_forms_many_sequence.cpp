// C forms of the many-sequence filters: ?firm1d, ?corm1d, ?iirm1d.
//
// Integers and real scalars come by value and go on as addresses of this
// frame's own copies, so nothing the callee does through them reaches the
// caller; arrays and the complex alpha and beta go on as they came.  Each
// form is one call of the routine of the same name with an underscore, with
// the same arguments in the same order.
#include "numera/filter/filter.h"

extern "C" {

void sfirm1d(const float *x, int incx, int ldx, int ix0, int nx, int m, const float *h, int inch, int ih0, int nh,
             float *y, int incy, int ldy, int iy0, int ny, float alpha, float beta) {
  sfirm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny, &alpha, &beta);
}
void dfirm1d(const double *x, int incx, int ldx, int ix0, int nx, int m, const double *h, int inch, int ih0, int nh,
             double *y, int incy, int ldy, int iy0, int ny, double alpha, double beta) {
  dfirm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny, &alpha, &beta);
}
void cfirm1d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int m, const numera_complex *h, int inch,
             int ih0, int nh, numera_complex *y, int incy, int ldy, int iy0, int ny, const numera_complex *alpha,
             const numera_complex *beta) {
  cfirm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny, alpha, beta);
}
void zfirm1d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int m, const numera_zomplex *h, int inch,
             int ih0, int nh, numera_zomplex *y, int incy, int ldy, int iy0, int ny, const numera_zomplex *alpha,
             const numera_zomplex *beta) {
  zfirm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny, alpha, beta);
}
void scorm1d(const float *x, int incx, int ldx, int ix0, int nx, int m, const float *h, int inch, int ih0, int nh,
             float *y, int incy, int ldy, int iy0, int ny) {
  scorm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny);
}
void dcorm1d(const double *x, int incx, int ldx, int ix0, int nx, int m, const double *h, int inch, int ih0, int nh,
             double *y, int incy, int ldy, int iy0, int ny) {
  dcorm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny);
}
void ccorm1d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int m, const numera_complex *h, int inch,
             int ih0, int nh, numera_complex *y, int incy, int ldy, int iy0, int ny) {
  ccorm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny);
}
void zcorm1d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int m, const numera_zomplex *h, int inch,
             int ih0, int nh, numera_zomplex *y, int incy, int ldy, int iy0, int ny) {
  zcorm1d_(x, &incx, &ldx, &ix0, &nx, &m, h, &inch, &ih0, &nh, y, &incy, &ldy, &iy0, &ny);
}
void siirm1d(const float *x, int incx, int ldx, int ix0, int nx, int m, const float *a, int inca, int ia0, int na,
             float *y, int incy, int ldy, int iy0, int ny) {
  siirm1d_(x, &incx, &ldx, &ix0, &nx, &m, a, &inca, &ia0, &na, y, &incy, &ldy, &iy0, &ny);
}
void diirm1d(const double *x, int incx, int ldx, int ix0, int nx, int m, const double *a, int inca, int ia0, int na,
             double *y, int incy, int ldy, int iy0, int ny) {
  diirm1d_(x, &incx, &ldx, &ix0, &nx, &m, a, &inca, &ia0, &na, y, &incy, &ldy, &iy0, &ny);
}
void ciirm1d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int m, const numera_complex *a, int inca,
             int ia0, int na, numera_complex *y, int incy, int ldy, int iy0, int ny) {
  ciirm1d_(x, &incx, &ldx, &ix0, &nx, &m, a, &inca, &ia0, &na, y, &incy, &ldy, &iy0, &ny);
}
void ziirm1d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int m, const numera_zomplex *a, int inca,
             int ia0, int na, numera_zomplex *y, int incy, int ldy, int iy0, int ny) {
  ziirm1d_(x, &incx, &ldx, &ix0, &nx, &m, a, &inca, &ia0, &na, y, &incy, &ldy, &iy0, &ny);
}

}  // extern "C"
