/* libnumera: digital filters and correlation, computed directly, term by
 * term (no transform).
 *
 * Conventions
 * - Routines beginning with s, d, c, z work on float, double, complex float
 *   and complex double data (numera_complex, numera_zomplex: real part
 *   first).
 * - A filter sequence is four arguments: array, increment, origin, length.
 *   Element k lies (k - origin) * increment elements from the element the
 *   array argument points at; the increment may be negative or zero, the
 *   origin any integer.  A length below 1 makes the sequence empty, and
 *   inputs count as zero outside their index ranges.
 * - Results are fixed to the bit: every product is rounded in the routine's
 *   own precision before it is added (no fused multiply-add, no wider
 *   accumulator), in the order of additions documented per routine.  A
 *   complex product p*q is (pr*qr - pi*qi, pr*qi + pi*qr).
 * - Comparisons of alpha and beta with 0 and 1 are exact: -0 counts as 0,
 *   a NaN as non-zero.  With beta = 0 the old contents of y are never read.
 * - Routines ending in an underscore are Fortran-callable: every argument by
 *   reference.  None checks its arguments, prints anything or keeps state;
 *   concurrent calls are safe on output sequences that share no element.
 */
#ifndef NUMERA_FILTER_H
#define NUMERA_FILTER_H

#include <numera/numera_api.h>
#include <numera/fft/fft.h> /* numera_complex, numera_zomplex */

#ifdef __cplusplus
extern "C" {
#endif

/* ==== 1-D filters ==== */

/* FIR filter: over k = iy0 ... iy0 + ny - 1,
 *   y(k) = alpha * s(k) + beta * y(k),  s(k) = sum over i of x(i) * h(k - i),
 * the sum running in increasing order of i from a zero start.  With nx < 1,
 * nh < 1 or alpha = 0 the call only scales y by beta (beta = 1 leaves y
 * untouched, beta = 0 clears it).  Outputs without terms become beta * y(k)
 * (0 when beta = 0).  Outputs are produced from the highest index down, so y
 * may be x itself (same array, increment and origin) when ih0 >= 0. */
NUMERA_API void sfir1d_(const float *x, const int *incx, const int *ix0, const int *nx,
                        const float *h, const int *inch, const int *ih0, const int *nh,
                        float *y, const int *incy, const int *iy0, const int *ny,
                        const float *alpha, const float *beta);
NUMERA_API void dfir1d_(const double *x, const int *incx, const int *ix0, const int *nx,
                        const double *h, const int *inch, const int *ih0, const int *nh,
                        double *y, const int *incy, const int *iy0, const int *ny,
                        const double *alpha, const double *beta);
NUMERA_API void cfir1d_(const numera_complex *x, const int *incx, const int *ix0, const int *nx,
                        const numera_complex *h, const int *inch, const int *ih0, const int *nh,
                        numera_complex *y, const int *incy, const int *iy0, const int *ny,
                        const numera_complex *alpha, const numera_complex *beta);
NUMERA_API void zfir1d_(const numera_zomplex *x, const int *incx, const int *ix0, const int *nx,
                        const numera_zomplex *h, const int *inch, const int *ih0, const int *nh,
                        numera_zomplex *y, const int *incy, const int *iy0, const int *ny,
                        const numera_zomplex *alpha, const numera_zomplex *beta);

/* Correlation, without conjugation: y(k) = sum over i of x(i) * h(i - k),
 * in increasing order of i; the old contents of y are never read.  It is the
 * FIR filter above on h reversed, with alpha 1 and beta 0.  y may be x
 * itself when ih0 + nh <= 1. */
NUMERA_API void scor1d_(const float *x, const int *incx, const int *ix0, const int *nx,
                        const float *h, const int *inch, const int *ih0, const int *nh,
                        float *y, const int *incy, const int *iy0, const int *ny);
NUMERA_API void dcor1d_(const double *x, const int *incx, const int *ix0, const int *nx,
                        const double *h, const int *inch, const int *ih0, const int *nh,
                        double *y, const int *incy, const int *iy0, const int *ny);
NUMERA_API void ccor1d_(const numera_complex *x, const int *incx, const int *ix0, const int *nx,
                        const numera_complex *h, const int *inch, const int *ih0, const int *nh,
                        numera_complex *y, const int *incy, const int *iy0, const int *ny);
NUMERA_API void zcor1d_(const numera_zomplex *x, const int *incx, const int *ix0, const int *nx,
                        const numera_zomplex *h, const int *inch, const int *ih0, const int *nh,
                        numera_zomplex *y, const int *incy, const int *iy0, const int *ny);

/* All-pole filter: solves sum over m of a(ia0 + m) * y(j - m) = x(j + ia0)
 * for y, upwards from j0 = max(ix0 - ia0, iy0), starting at rest (outputs
 * before j0 are zero; inputs past the end of x are zero).  Output j is
 *   s = x(j + ia0);  s = s - a(ia0 + m) * y(j - m)  for m = c ... 1;
 *   y(j) = r * s,    c = min(na - 1, j - j0),  r = 1 / a(ia0),
 * the complex r being ciir1d_div_/ziir1d_div_ of (1, 0) by a(ia0).  A zero
 * leading coefficient returns without writing y.  With na < 1 a is not read
 * and every output of y's range receives the shifted input unscaled:
 * y(j) = x(j + ia0) where j + ia0 lies in x's range, 0 elsewhere (the same
 * in the C forms and the many-sequence forms).  The old contents of y are
 * never read; y may be x itself when ia0 >= 0. */
NUMERA_API void siir1d_(const float *x, const int *incx, const int *ix0, const int *nx,
                        const float *a, const int *inca, const int *ia0, const int *na,
                        float *y, const int *incy, const int *iy0, const int *ny);
NUMERA_API void diir1d_(const double *x, const int *incx, const int *ix0, const int *nx,
                        const double *a, const int *inca, const int *ia0, const int *na,
                        double *y, const int *incy, const int *iy0, const int *ny);
NUMERA_API void ciir1d_(const numera_complex *x, const int *incx, const int *ix0, const int *nx,
                        const numera_complex *a, const int *inca, const int *ia0, const int *na,
                        numera_complex *y, const int *incy, const int *iy0, const int *ny);
NUMERA_API void ziir1d_(const numera_zomplex *x, const int *incx, const int *ix0, const int *nx,
                        const numera_zomplex *a, const int *inca, const int *ia0, const int *na,
                        numera_zomplex *y, const int *incy, const int *iy0, const int *ny);

/* Complex quotient p / q.  With d = qr*qr + qi*qi finite and normal it is
 * exactly ((pr*qr + pi*qi) / d, (pi*qr - pr*qi) / d); when d overflows or
 * underflows the quotient is computed with scaling (Smith's method), so it
 * stays accurate wherever it is representable. */
NUMERA_API numera_complex ciir1d_div_(const numera_complex *p, const numera_complex *q);
NUMERA_API numera_zomplex ziir1d_div_(const numera_zomplex *p, const numera_zomplex *q);

/* ==== Many sequences ==== */

/* m sequences at once: sequence i (1 ... m) of x is the filter sequence
 * (x + (i - 1) * ldx, incx, ix0, nx), of y (y + (i - 1) * ldy, incy, iy0,
 * ny); ldx and ldy count elements and may be negative or zero (ldx = 0
 * filters one input m times).  Each sequence gets exactly what the 1-D
 * routine of the same kind gives it, bit for bit; the sequences run in a
 * parallel loop, so the m outputs must be disjoint from each other and from
 * the inputs.  m < 1 or ny < 1 does nothing. */
NUMERA_API void sfirm1d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const float *h, const int *inch, const int *ih0, const int *nh, float *y,
                         const int *incy, const int *ldy, const int *iy0, const int *ny, const float *alpha,
                         const float *beta);
NUMERA_API void dfirm1d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const double *h, const int *inch, const int *ih0, const int *nh, double *y,
                         const int *incy, const int *ldy, const int *iy0, const int *ny, const double *alpha,
                         const double *beta);
NUMERA_API void cfirm1d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const numera_complex *h, const int *inch, const int *ih0, const int *nh,
                         numera_complex *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
                         const numera_complex *alpha, const numera_complex *beta);
NUMERA_API void zfirm1d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const numera_zomplex *h, const int *inch, const int *ih0, const int *nh,
                         numera_zomplex *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
                         const numera_zomplex *alpha, const numera_zomplex *beta);
NUMERA_API void scorm1d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const float *h, const int *inch, const int *ih0, const int *nh, float *y,
                         const int *incy, const int *ldy, const int *iy0, const int *ny);
NUMERA_API void dcorm1d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const double *h, const int *inch, const int *ih0, const int *nh, double *y,
                         const int *incy, const int *ldy, const int *iy0, const int *ny);
NUMERA_API void ccorm1d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const numera_complex *h, const int *inch, const int *ih0, const int *nh,
                         numera_complex *y, const int *incy, const int *ldy, const int *iy0, const int *ny);
NUMERA_API void zcorm1d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const numera_zomplex *h, const int *inch, const int *ih0, const int *nh,
                         numera_zomplex *y, const int *incy, const int *ldy, const int *iy0, const int *ny);
NUMERA_API void siirm1d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const float *a, const int *inca, const int *ia0, const int *na, float *y,
                         const int *incy, const int *ldy, const int *iy0, const int *ny);
NUMERA_API void diirm1d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const double *a, const int *inca, const int *ia0, const int *na, double *y,
                         const int *incy, const int *ldy, const int *iy0, const int *ny);
NUMERA_API void ciirm1d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const numera_complex *a, const int *inca, const int *ia0, const int *na,
                         numera_complex *y, const int *incy, const int *ldy, const int *iy0, const int *ny);
NUMERA_API void ziirm1d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                         const int *m, const numera_zomplex *a, const int *inca, const int *ia0, const int *na,
                         numera_zomplex *y, const int *incy, const int *ldy, const int *iy0, const int *ny);

/* ==== 2-D filters ==== */

/* A 2-D array is seven arguments: array, inc, ld, i0, n, j0, m.  It holds
 * (i, j) for i = i0 ... i0 + n - 1, j = j0 ... j0 + m - 1; element (i, j)
 * lies (i - i0) * inc + (j - j0) * ld elements from the element the array
 * argument points at.  Line j (fixed second index) is a filter sequence.
 *
 * FIR: y(i, j) = beta * y(i, j) + alpha * sum over k, l of h(l, k) * x(i - l,
 * j - k).  y is first scaled by beta (cleared for beta = 0, untouched for
 * beta = 1); then, unless alpha = 0, each output line j adds, for the
 * coefficient lines k in increasing order, alpha times the 1-D FIR of x line
 * j - k with h line k.
 * Correlation: y(i, j) = sum over k, l of h(l, k) * x(i + l, j + k); y is
 * cleared, then each line adds, for k in decreasing order, the 1-D
 * correlation of x line j + k with h line k.
 * Output lines run in parallel: the lines of y must be disjoint from each
 * other and from x and h. */
NUMERA_API void sfir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const float *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, float *y, const int *incy,
                        const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my,
                        const float *alpha, const float *beta);
NUMERA_API void dfir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const double *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, double *y, const int *incy,
                        const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my,
                        const double *alpha, const double *beta);
NUMERA_API void cfir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const numera_complex *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, numera_complex *y,
                        const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                        const int *my, const numera_complex *alpha, const numera_complex *beta);
NUMERA_API void zfir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const numera_zomplex *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, numera_zomplex *y,
                        const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                        const int *my, const numera_zomplex *alpha, const numera_zomplex *beta);
NUMERA_API void scor2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const float *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, float *y, const int *incy,
                        const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my);
NUMERA_API void dcor2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const double *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, double *y, const int *incy,
                        const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my);
NUMERA_API void ccor2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const numera_complex *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, numera_complex *y,
                        const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                        const int *my);
NUMERA_API void zcor2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const numera_zomplex *h, const int *inch, const int *ldh,
                        const int *ih0, const int *nh, const int *jh0, const int *mh, numera_zomplex *y,
                        const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                        const int *my);

/* ==== 2-D all-pole filter ==== */

/* Solves sum over l, k of a(ia0 + l, ja0 + k) * y(i - l, j - k) = x(i + ia0,
 * j + ja0) for y over its whole range, at rest before iy0 and jy0:
 *   y(i, j) = (u(i, j) - sum of g(l, k) * y(i - l, j - k)) * r,
 * g(l, k) = a(ia0 + l, ja0 + k) (na by ma coefficients, a pointing at
 * g(0, 0)), (l, k) != (0, 0), r = 1 / g(0, 0), u the shifted input (zero
 * outside x).  y is only written.  na < 1 or ma < 1 leaves the shifted copy
 * u in y.
 *
 * ?iir2d_ runs one_?iir2d_ with one thread, para_?iir2d_ with more; the two
 * agree up to the rounding of the sums, and para_?iir2d_ gives the same bits
 * for any number of threads.  With a zero g(0, 0) ?iir2d_ always runs
 * one_?iir2d_, whose lines are then left undivided (finite results).
 *
 * one_?iir2d_: line by line with the 1-D kernels: each line subtracts the
 * 1-D FIR of each earlier line with coefficient line k (farthest first) and
 * is then filtered in place by the 1-D all-pole filter with line 0.
 * para_?iir2d_: the active region [i1, iye] x [j1, jye] cut into blocks of
 * 4 x 4, computed anti-diagonal by anti-diagonal in parallel by ?iir2d_sub_,
 * each output summing its terms line by line from the farthest line and,
 * within a line, from the farthest row.
 * ?iir2d_sub_: one block of that region: region element (p, q), 1-based, is
 * yr + (p - 1) * incy + (q - 1) * ldy; the block is rows ib ... ib + nb - 1,
 * lines jb ... jb + mb - 1, and yb must point at its element (ib, jb).  On
 * entry the block holds u and everything it depends on is final; nbi and
 * nbj are not used. */
NUMERA_API void siir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const float *a, const int *inca, const int *lda,
                        const int *ia0, const int *na, const int *ja0, const int *ma, float *y, const int *incy,
                        const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my);
NUMERA_API void diir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const double *a, const int *inca, const int *lda,
                        const int *ia0, const int *na, const int *ja0, const int *ma, double *y, const int *incy,
                        const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my);
NUMERA_API void ciir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const numera_complex *a, const int *inca, const int *lda,
                        const int *ia0, const int *na, const int *ja0, const int *ma, numera_complex *y,
                        const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                        const int *my);
NUMERA_API void ziir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                        const int *jx0, const int *mx, const numera_zomplex *a, const int *inca, const int *lda,
                        const int *ia0, const int *na, const int *ja0, const int *ma, numera_zomplex *y,
                        const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                        const int *my);
NUMERA_API void one_siir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                            const int *jx0, const int *mx, const float *a, const int *inca, const int *lda,
                            const int *ia0, const int *na, const int *ja0, const int *ma, float *y,
                            const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                            const int *my);
NUMERA_API void one_diir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                            const int *jx0, const int *mx, const double *a, const int *inca, const int *lda,
                            const int *ia0, const int *na, const int *ja0, const int *ma, double *y,
                            const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                            const int *my);
NUMERA_API void one_ciir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0,
                            const int *nx, const int *jx0, const int *mx, const numera_complex *a,
                            const int *inca, const int *lda, const int *ia0, const int *na, const int *ja0,
                            const int *ma, numera_complex *y, const int *incy, const int *ldy, const int *iy0,
                            const int *ny, const int *jy0, const int *my);
NUMERA_API void one_ziir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0,
                            const int *nx, const int *jx0, const int *mx, const numera_zomplex *a,
                            const int *inca, const int *lda, const int *ia0, const int *na, const int *ja0,
                            const int *ma, numera_zomplex *y, const int *incy, const int *ldy, const int *iy0,
                            const int *ny, const int *jy0, const int *my);
NUMERA_API void para_siir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                             const int *jx0, const int *mx, const float *a, const int *inca, const int *lda,
                             const int *ia0, const int *na, const int *ja0, const int *ma, float *y,
                             const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                             const int *my);
NUMERA_API void para_diir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                             const int *jx0, const int *mx, const double *a, const int *inca, const int *lda,
                             const int *ia0, const int *na, const int *ja0, const int *ma, double *y,
                             const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0,
                             const int *my);
NUMERA_API void para_ciir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0,
                             const int *nx, const int *jx0, const int *mx, const numera_complex *a,
                             const int *inca, const int *lda, const int *ia0, const int *na, const int *ja0,
                             const int *ma, numera_complex *y, const int *incy, const int *ldy, const int *iy0,
                             const int *ny, const int *jy0, const int *my);
NUMERA_API void para_ziir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0,
                             const int *nx, const int *jx0, const int *mx, const numera_zomplex *a,
                             const int *inca, const int *lda, const int *ia0, const int *na, const int *ja0,
                             const int *ma, numera_zomplex *y, const int *incy, const int *ldy, const int *iy0,
                             const int *ny, const int *jy0, const int *my);
NUMERA_API void siir2d_sub_(const float *yr, const int *incy, const int *ldy, const int *nbi, const int *nbj,
                            const float *a, const int *inca, const int *lda, const int *na, const int *ma,
                            float *yb, const int *ib, const int *nb, const int *jb, const int *mb);
NUMERA_API void diir2d_sub_(const double *yr, const int *incy, const int *ldy, const int *nbi, const int *nbj,
                            const double *a, const int *inca, const int *lda, const int *na, const int *ma,
                            double *yb, const int *ib, const int *nb, const int *jb, const int *mb);
NUMERA_API void ciir2d_sub_(const numera_complex *yr, const int *incy, const int *ldy, const int *nbi,
                            const int *nbj, const numera_complex *a, const int *inca, const int *lda,
                            const int *na, const int *ma, numera_complex *yb, const int *ib, const int *nb,
                            const int *jb, const int *mb);
NUMERA_API void ziir2d_sub_(const numera_zomplex *yr, const int *incy, const int *ldy, const int *nbi,
                            const int *nbj, const numera_zomplex *a, const int *inca, const int *lda,
                            const int *na, const int *ma, numera_zomplex *yb, const int *ib, const int *nb,
                            const int *jb, const int *mb);

/* ==== C forms ==== */

/* The same routines with integers and real scalars by value; arrays, and the
 * complex alpha and beta of the c and z FIR routines, by address.  Each
 * calls the routine of the same name ending in an underscore with the same
 * arguments in the same order: origins keep their meaning (0 is index 0). */
NUMERA_API void sfir1d(const float *x, int incx, int ix0, int nx, const float *h, int inch, int ih0, int nh,
                       float *y, int incy, int iy0, int ny, float alpha, float beta);
NUMERA_API void dfir1d(const double *x, int incx, int ix0, int nx, const double *h, int inch, int ih0, int nh,
                       double *y, int incy, int iy0, int ny, double alpha, double beta);
NUMERA_API void cfir1d(const numera_complex *x, int incx, int ix0, int nx, const numera_complex *h, int inch,
                       int ih0, int nh, numera_complex *y, int incy, int iy0, int ny,
                       const numera_complex *alpha, const numera_complex *beta);
NUMERA_API void zfir1d(const numera_zomplex *x, int incx, int ix0, int nx, const numera_zomplex *h, int inch,
                       int ih0, int nh, numera_zomplex *y, int incy, int iy0, int ny,
                       const numera_zomplex *alpha, const numera_zomplex *beta);
NUMERA_API void scor1d(const float *x, int incx, int ix0, int nx, const float *h, int inch, int ih0, int nh,
                       float *y, int incy, int iy0, int ny);
NUMERA_API void dcor1d(const double *x, int incx, int ix0, int nx, const double *h, int inch, int ih0, int nh,
                       double *y, int incy, int iy0, int ny);
NUMERA_API void ccor1d(const numera_complex *x, int incx, int ix0, int nx, const numera_complex *h, int inch,
                       int ih0, int nh, numera_complex *y, int incy, int iy0, int ny);
NUMERA_API void zcor1d(const numera_zomplex *x, int incx, int ix0, int nx, const numera_zomplex *h, int inch,
                       int ih0, int nh, numera_zomplex *y, int incy, int iy0, int ny);
NUMERA_API void siir1d(const float *x, int incx, int ix0, int nx, const float *a, int inca, int ia0, int na,
                       float *y, int incy, int iy0, int ny);
NUMERA_API void diir1d(const double *x, int incx, int ix0, int nx, const double *a, int inca, int ia0, int na,
                       double *y, int incy, int iy0, int ny);
NUMERA_API void ciir1d(const numera_complex *x, int incx, int ix0, int nx, const numera_complex *a, int inca,
                       int ia0, int na, numera_complex *y, int incy, int iy0, int ny);
NUMERA_API void ziir1d(const numera_zomplex *x, int incx, int ix0, int nx, const numera_zomplex *a, int inca,
                       int ia0, int na, numera_zomplex *y, int incy, int iy0, int ny);

NUMERA_API void sfirm1d(const float *x, int incx, int ldx, int ix0, int nx, int m, const float *h, int inch,
                        int ih0, int nh, float *y, int incy, int ldy, int iy0, int ny, float alpha, float beta);
NUMERA_API void dfirm1d(const double *x, int incx, int ldx, int ix0, int nx, int m, const double *h, int inch,
                        int ih0, int nh, double *y, int incy, int ldy, int iy0, int ny, double alpha,
                        double beta);
NUMERA_API void cfirm1d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int m,
                        const numera_complex *h, int inch, int ih0, int nh, numera_complex *y, int incy, int ldy,
                        int iy0, int ny, const numera_complex *alpha, const numera_complex *beta);
NUMERA_API void zfirm1d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int m,
                        const numera_zomplex *h, int inch, int ih0, int nh, numera_zomplex *y, int incy, int ldy,
                        int iy0, int ny, const numera_zomplex *alpha, const numera_zomplex *beta);
NUMERA_API void scorm1d(const float *x, int incx, int ldx, int ix0, int nx, int m, const float *h, int inch,
                        int ih0, int nh, float *y, int incy, int ldy, int iy0, int ny);
NUMERA_API void dcorm1d(const double *x, int incx, int ldx, int ix0, int nx, int m, const double *h, int inch,
                        int ih0, int nh, double *y, int incy, int ldy, int iy0, int ny);
NUMERA_API void ccorm1d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int m,
                        const numera_complex *h, int inch, int ih0, int nh, numera_complex *y, int incy, int ldy,
                        int iy0, int ny);
NUMERA_API void zcorm1d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int m,
                        const numera_zomplex *h, int inch, int ih0, int nh, numera_zomplex *y, int incy, int ldy,
                        int iy0, int ny);
NUMERA_API void siirm1d(const float *x, int incx, int ldx, int ix0, int nx, int m, const float *a, int inca,
                        int ia0, int na, float *y, int incy, int ldy, int iy0, int ny);
NUMERA_API void diirm1d(const double *x, int incx, int ldx, int ix0, int nx, int m, const double *a, int inca,
                        int ia0, int na, double *y, int incy, int ldy, int iy0, int ny);
NUMERA_API void ciirm1d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int m,
                        const numera_complex *a, int inca, int ia0, int na, numera_complex *y, int incy, int ldy,
                        int iy0, int ny);
NUMERA_API void ziirm1d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int m,
                        const numera_zomplex *a, int inca, int ia0, int na, numera_zomplex *y, int incy, int ldy,
                        int iy0, int ny);

NUMERA_API void sfir2d(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *h,
                       int inch, int ldh, int ih0, int nh, int jh0, int mh, float *y, int incy, int ldy, int iy0,
                       int ny, int jy0, int my, float alpha, float beta);
NUMERA_API void dfir2d(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *h,
                       int inch, int ldh, int ih0, int nh, int jh0, int mh, double *y, int incy, int ldy, int iy0,
                       int ny, int jy0, int my, double alpha, double beta);
NUMERA_API void cfir2d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                       const numera_complex *h, int inch, int ldh, int ih0, int nh, int jh0, int mh,
                       numera_complex *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
                       const numera_complex *alpha, const numera_complex *beta);
NUMERA_API void zfir2d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                       const numera_zomplex *h, int inch, int ldh, int ih0, int nh, int jh0, int mh,
                       numera_zomplex *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
                       const numera_zomplex *alpha, const numera_zomplex *beta);
NUMERA_API void scor2d(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *h,
                       int inch, int ldh, int ih0, int nh, int jh0, int mh, float *y, int incy, int ldy, int iy0,
                       int ny, int jy0, int my);
NUMERA_API void dcor2d(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *h,
                       int inch, int ldh, int ih0, int nh, int jh0, int mh, double *y, int incy, int ldy, int iy0,
                       int ny, int jy0, int my);
NUMERA_API void ccor2d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                       const numera_complex *h, int inch, int ldh, int ih0, int nh, int jh0, int mh,
                       numera_complex *y, int incy, int ldy, int iy0, int ny, int jy0, int my);
NUMERA_API void zcor2d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                       const numera_zomplex *h, int inch, int ldh, int ih0, int nh, int jh0, int mh,
                       numera_zomplex *y, int incy, int ldy, int iy0, int ny, int jy0, int my);
NUMERA_API void siir2d(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *a,
                       int inca, int lda, int ia0, int na, int ja0, int ma, float *y, int incy, int ldy, int iy0,
                       int ny, int jy0, int my);
NUMERA_API void diir2d(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *a,
                       int inca, int lda, int ia0, int na, int ja0, int ma, double *y, int incy, int ldy, int iy0,
                       int ny, int jy0, int my);
NUMERA_API void ciir2d(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                       const numera_complex *a, int inca, int lda, int ia0, int na, int ja0, int ma,
                       numera_complex *y, int incy, int ldy, int iy0, int ny, int jy0, int my);
NUMERA_API void ziir2d(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                       const numera_zomplex *a, int inca, int lda, int ia0, int na, int ja0, int ma,
                       numera_zomplex *y, int incy, int ldy, int iy0, int ny, int jy0, int my);

#ifdef __cplusplus
}
#endif

#endif
