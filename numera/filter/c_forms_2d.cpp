// C forms of the 2-D filters: ?fir2d, ?cor2d, ?iir2d.
//
// Integers and real scalars come by value and go on as addresses of this
// frame's own copies, so nothing the callee does through them reaches the
// caller; arrays and the complex alpha and beta go on as they came.  Each
// form is one call of the routine of the same name with an underscore, with
// the same arguments in the same order.
#include "numera/filter/filter.h"

extern "C" {

void sfir2d(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *h, int inch, int ldh,
            int ih0, int nh, int jh0, int mh, float *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
            float alpha, float beta) {
  sfir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my, &alpha, &beta);
}
void dfir2d(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *h, int inch,
            int ldh, int ih0, int nh, int jh0, int mh, double *y, int incy, int ldy, int iy0, int ny, int jy0,
            int my, double alpha, double beta) {
  dfir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my, &alpha, &beta);
}
void cfir2d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const numera_complex *h,
            int inch, int ldh, int ih0, int nh, int jh0, int mh, numera_complex *y, int incy, int ldy, int iy0,
            int ny, int jy0, int my, const numera_complex *alpha, const numera_complex *beta) {
  cfir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my, alpha, beta);
}
void zfir2d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const numera_zomplex *h,
            int inch, int ldh, int ih0, int nh, int jh0, int mh, numera_zomplex *y, int incy, int ldy, int iy0,
            int ny, int jy0, int my, const numera_zomplex *alpha, const numera_zomplex *beta) {
  zfir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my, alpha, beta);
}
void scor2d(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *h, int inch, int ldh,
            int ih0, int nh, int jh0, int mh, float *y, int incy, int ldy, int iy0, int ny, int jy0, int my) {
  scor2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}
void dcor2d(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *h, int inch,
            int ldh, int ih0, int nh, int jh0, int mh, double *y, int incy, int ldy, int iy0, int ny, int jy0,
            int my) {
  dcor2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}
void ccor2d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const numera_complex *h,
            int inch, int ldh, int ih0, int nh, int jh0, int mh, numera_complex *y, int incy, int ldy, int iy0,
            int ny, int jy0, int my) {
  ccor2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}
void zcor2d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const numera_zomplex *h,
            int inch, int ldh, int ih0, int nh, int jh0, int mh, numera_zomplex *y, int incy, int ldy, int iy0,
            int ny, int jy0, int my) {
  zcor2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, h, &inch, &ldh, &ih0, &nh, &jh0, &mh, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}
void siir2d(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *a, int inca, int lda,
            int ia0, int na, int ja0, int ma, float *y, int incy, int ldy, int iy0, int ny, int jy0, int my) {
  siir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, a, &inca, &lda, &ia0, &na, &ja0, &ma, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}
void diir2d(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *a, int inca,
            int lda, int ia0, int na, int ja0, int ma, double *y, int incy, int ldy, int iy0, int ny, int jy0,
            int my) {
  diir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, a, &inca, &lda, &ia0, &na, &ja0, &ma, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}
void ciir2d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const numera_complex *a,
            int inca, int lda, int ia0, int na, int ja0, int ma, numera_complex *y, int incy, int ldy, int iy0,
            int ny, int jy0, int my) {
  ciir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, a, &inca, &lda, &ia0, &na, &ja0, &ma, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}
void ziir2d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const numera_zomplex *a,
            int inca, int lda, int ia0, int na, int ja0, int ma, numera_zomplex *y, int incy, int ldy, int iy0,
            int ny, int jy0, int my) {
  ziir2d_(x, &incx, &ldx, &ix0, &nx, &jx0, &mx, a, &inca, &lda, &ia0, &na, &ja0, &ma, y, &incy, &ldy, &iy0, &ny,
          &jy0, &my);
}

}  // extern "C"
