/* libnumera: fast Fourier transforms.
 *
 * Conventions
 * - Routines beginning with s, d, c, z work on float, double, complex float
 *   and complex double data; cs/zd name complex data split over a real
 *   array (real part at k*inc, imaginary part at k*inc + off).
 * - job -1 is the forward transform (exp(-2 pi i jk/n)), +1 the backward
 *   one; nothing is scaled: forward then backward multiplies by n.
 * - A save table is built once per length by an initialiser (which
 *   allocates it with malloc when handed NULL; free it with free) and is
 *   only read by the transforms, which may share it across threads.
 * - The C forms check their scalar arguments, print one message per failed
 *   check on stderr and return minus the number of failed checks; 0 is
 *   success.  Routines ending in an underscore are Fortran-callable: every
 *   argument by reference, and they check nothing.
 * - A transform that cannot allocate its work memory returns a negative
 *   value and leaves the data untouched; an initialiser returns NULL.
 */
#ifndef NUMERA_FFT_H
#define NUMERA_FFT_H

#include <numera/numera_api.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A complex value: real part first, the memory layout of C99 `float
 * _Complex` and C++ `std::complex<float>`. */
typedef struct numera_complex { float re; float im; } numera_complex;
typedef struct numera_zomplex { double re; double im; } numera_zomplex;

/* ---- save-table builders (Fortran-callable) ----
 * A table for length n holds n + 15 elements of the transform's type: the
 * twiddle factors, then the factor list (n, nf, f1 ... fnf) as 32-bit ints.
 * n = 1 writes nothing; n < 1 writes nothing.  A single-precision real
 * table has room for 13 factors: a length with more (the smallest is
 * 3,188,646) makes sffti_ write nothing. */
NUMERA_API void sffti_(const int *n, float *save);
NUMERA_API void dffti_(const int *n, double *save);
NUMERA_API void cffti_(const int *n, float *save);
NUMERA_API void zffti_(const int *n, double *save);
NUMERA_API void sffti1_(const int *n, float *twiddles, int *factors);
NUMERA_API void dffti1_(const int *n, double *twiddles, int *factors);
NUMERA_API void cffti1_(const int *n, float *twiddles, int *factors);
NUMERA_API void zffti1_(const int *n, double *twiddles, int *factors);

/* ==== one-dimensional complex transforms ==== */

/* C forms.  The initialisers fill a save table of n + 15 complex values
 * for length n, allocating it with malloc when save is NULL (free it with
 * free), and return it; n < 1 prints a message and returns NULL, as does a
 * failed allocation.  The transforms work in place on n values: value j of
 * cfft1d/zfft1d data is array[j*inc]; of csfft1d/zdfft1d data the real part
 * is array[j*inc] and the imaginary part array[j*inc + off] (off is not
 * checked).  They return 0 after the transform, -1 ... -3 (minus the
 * number of failed checks of job, n and inc, each reported on stderr)
 * without touching anything, or -4 when the work memory cannot be
 * allocated, with the data untouched.  save must be the table built for
 * the same n by the initialiser of the same precision. */
NUMERA_API numera_complex *cfft1di(int n, numera_complex *save);
NUMERA_API numera_zomplex *zfft1di(int n, numera_zomplex *save);
NUMERA_API int cfft1d(int job, int n, numera_complex *array, int inc, const numera_complex *save);
NUMERA_API int zfft1d(int job, int n, numera_zomplex *array, int inc, const numera_zomplex *save);
NUMERA_API int csfft1d(int job, int n, float *array, int off, int inc, const numera_complex *save);
NUMERA_API int zdfft1d(int job, int n, double *array, int off, int inc, const numera_zomplex *save);

/* Kernels (Fortran-callable): the unscaled transform of n complex values in
 * c (2n reals, real part first), forward (f) or backward (b), with the
 * table of cffti_/zffti_ for n and a work array of n complex values whose
 * contents do not matter.  n = 1 touches nothing.  The drivers take the
 * twiddle area and the factor list of the table separately. */
NUMERA_API void cfftf_(const int *n, float *c, const float *save, float *work);
NUMERA_API void cfftb_(const int *n, float *c, const float *save, float *work);
NUMERA_API void zfftf_(const int *n, double *c, const double *save, double *work);
NUMERA_API void zfftb_(const int *n, double *c, const double *save, double *work);
NUMERA_API void cfftf1_(const int *n, float *c, float *work, const float *twiddles, const int *factors);
NUMERA_API void cfftb1_(const int *n, float *c, float *work, const float *twiddles, const int *factors);
NUMERA_API void zfftf1_(const int *n, double *c, double *work, const double *twiddles, const int *factors);
NUMERA_API void zfftb1_(const int *n, double *c, double *work, const double *twiddles, const int *factors);

/* Passes of one stage with radix p, group count L and inner length m,
 * mr = 2m (counted in reals): in is read as in(t, j, k) = value
 * t + m*j + m*p*k, out written as out(t, k, j) = value t + m*k + m*L*j,
 * w1 ... w(p-1) are the stage's twiddle sub-blocks (m values each); in is
 * not modified. */
NUMERA_API void passf2_(const int *mr, const int *L, const float *in, float *out, const float *w1);
NUMERA_API void passb2_(const int *mr, const int *L, const float *in, float *out, const float *w1);
NUMERA_API void zpassf2_(const int *mr, const int *L, const double *in, double *out, const double *w1);
NUMERA_API void zpassb2_(const int *mr, const int *L, const double *in, double *out, const double *w1);
NUMERA_API void passf3_(const int *mr, const int *L, const float *in, float *out, const float *w1,
                        const float *w2);
NUMERA_API void passb3_(const int *mr, const int *L, const float *in, float *out, const float *w1,
                        const float *w2);
NUMERA_API void zpassf3_(const int *mr, const int *L, const double *in, double *out, const double *w1,
                         const double *w2);
NUMERA_API void zpassb3_(const int *mr, const int *L, const double *in, double *out, const double *w1,
                         const double *w2);
NUMERA_API void passf4_(const int *mr, const int *L, const float *in, float *out, const float *w1,
                        const float *w2, const float *w3);
NUMERA_API void passb4_(const int *mr, const int *L, const float *in, float *out, const float *w1,
                        const float *w2, const float *w3);
NUMERA_API void zpassf4_(const int *mr, const int *L, const double *in, double *out, const double *w1,
                         const double *w2, const double *w3);
NUMERA_API void zpassb4_(const int *mr, const int *L, const double *in, double *out, const double *w1,
                         const double *w2, const double *w3);
NUMERA_API void passf5_(const int *mr, const int *L, const float *in, float *out, const float *w1,
                        const float *w2, const float *w3, const float *w4);
NUMERA_API void passb5_(const int *mr, const int *L, const float *in, float *out, const float *w1,
                        const float *w2, const float *w3, const float *w4);
NUMERA_API void zpassf5_(const int *mr, const int *L, const double *in, double *out, const double *w1,
                         const double *w2, const double *w3, const double *w4);
NUMERA_API void zpassb5_(const int *mr, const int *L, const double *in, double *out, const double *w1,
                         const double *w2, const double *w3, const double *w4);
/* General pass for an odd prime p >= 7: the data in first (passed three
 * times, the same array), second (passed twice) as scratch, mrL = mr*L, w
 * the stage's twiddle block.  *nac = 1: the result is in second; 0: in
 * first. */
NUMERA_API void passf_(int *nac, const int *mr, const int *p, const int *L, const int *mrL, float *first,
                       float *first_b, float *first_c, float *second, float *second_b, const float *w);
NUMERA_API void passb_(int *nac, const int *mr, const int *p, const int *L, const int *mrL, float *first,
                       float *first_b, float *first_c, float *second, float *second_b, const float *w);
NUMERA_API void zpassf_(int *nac, const int *mr, const int *p, const int *L, const int *mrL, double *first,
                        double *first_b, double *first_c, double *second, double *second_b,
                        const double *w);
NUMERA_API void zpassb_(int *nac, const int *mr, const int *p, const int *L, const int *mrL, double *first,
                        double *first_b, double *first_c, double *second, double *second_b,
                        const double *w);

/* ==== one-dimensional real transforms ==== */

/* Packed real spectrum of n reals: X(0), then Re X(k), Im X(k) for
 * k = 1 ... (n-1)/2, then X(n/2) when n is even.  Unpacked real spectrum of
 * 2*(n/2 + 1) reals: Re X(k), Im X(k) for k = 0 ... n/2, with +0.0 stored as
 * the imaginary parts of X(0) and (even n) X(n/2).  One real save table
 * (sfft1di/dfft1di, or sffti_/dffti_) serves both layouts. */

/* C forms.  array[j*inc] is element j.  sfft1d transforms n reals in place
 * into the packed spectrum (job -1) or back (job +1).  sfft1du reads n
 * reals and writes 2*((n+2)/2) spectrum reals (job -1), or reads those and
 * writes n reals (job +1).  Return 0, or -(number of failed argument
 * checks) with one message per failure on stderr; -4 when the work memory
 * cannot be allocated (nothing touched).  sfft1di returns save (allocated
 * with malloc, n + 15 reals, when save is NULL), or NULL for n < 1, for a
 * length with more than 13 factors in single precision (the smallest is
 * 3,188,646), or when the allocation fails. */
NUMERA_API float *sfft1di(int n, float *save);
NUMERA_API double *dfft1di(int n, double *save);
NUMERA_API int sfft1d(int job, int n, float *array, int inc, float *save);
NUMERA_API int dfft1d(int job, int n, double *array, int inc, double *save);
NUMERA_API int sfft1du(int job, int n, float *array, int inc, float *save);
NUMERA_API int dfft1du(int job, int n, double *array, int inc, double *save);

/* Kernels (Fortran-callable, no checks): the data array and a separate work
 * array of n reals (packed) or 2*(n/2 + 1) reals (unpacked); the data array
 * holds 2*(n/2 + 1) reals for the unpacked forms.  n = 1 reads no table. */
NUMERA_API void sfftf_(const int *n, float *array, const float *save, float *work);
NUMERA_API void dfftf_(const int *n, double *array, const double *save, double *work);
NUMERA_API void sfftb_(const int *n, float *array, const float *save, float *work);
NUMERA_API void dfftb_(const int *n, double *array, const double *save, double *work);
NUMERA_API void sfftfu_(const int *n, float *array, const float *save, float *work);
NUMERA_API void dfftfu_(const int *n, double *array, const double *save, double *work);
NUMERA_API void sfftbu_(const int *n, float *array, const float *save, float *work);
NUMERA_API void dfftbu_(const int *n, double *array, const double *save, double *work);

/* Drivers: twiddles is element 0 of the save table, factors the factor
 * list at element n. */
NUMERA_API void sfftf1_(const int *n, float *array, float *work, const float *twiddles, const int *factors);
NUMERA_API void dfftf1_(const int *n, double *array, double *work, const double *twiddles, const int *factors);
NUMERA_API void sfftb1_(const int *n, float *array, float *work, const float *twiddles, const int *factors);
NUMERA_API void dfftb1_(const int *n, double *array, double *work, const double *twiddles, const int *factors);
NUMERA_API void sfftfu1_(const int *n, float *array, float *work, const float *twiddles, const int *factors);
NUMERA_API void dfftfu1_(const int *n, double *array, double *work, const double *twiddles, const int *factors);
NUMERA_API void sfftbu1_(const int *n, float *array, float *work, const float *twiddles, const int *factors);
NUMERA_API void dfftbu1_(const int *n, double *array, double *work, const double *twiddles, const int *factors);

/* Passes of one stage with inner length m and group count L: the forward
 * passes read in as (m, L, p) and write out as (m, p, L), the backward ones
 * the transpose; w1 ... point at the stage's twiddle sub-blocks.  The
 * unpacked passes run their final (forward) or first (backward) form when
 * L < 2.  The general passes take the same first array three times and
 * the same second array twice. */
NUMERA_API void sradf2_(const int *m, const int *L, const float *in, float *out, const float *w1);
NUMERA_API void sradf3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2);
NUMERA_API void sradf4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3);
NUMERA_API void sradf5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3, const float *w4);
NUMERA_API void sradfg_(const int *m, const int *p, const int *L, const int *mL, float *first, float *first1,
                        float *first2, float *second, float *second1, const float *w);
NUMERA_API void dradf2_(const int *m, const int *L, const double *in, double *out, const double *w1);
NUMERA_API void dradf3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2);
NUMERA_API void dradf4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3);
NUMERA_API void dradf5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3, const double *w4);
NUMERA_API void dradfg_(const int *m, const int *p, const int *L, const int *mL, double *first, double *first1,
                        double *first2, double *second, double *second1, const double *w);
NUMERA_API void sradb2_(const int *m, const int *L, const float *in, float *out, const float *w1);
NUMERA_API void sradb3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2);
NUMERA_API void sradb4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3);
NUMERA_API void sradb5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3, const float *w4);
NUMERA_API void sradbg_(const int *m, const int *p, const int *L, const int *mL, float *first, float *first1,
                        float *first2, float *second, float *second1, const float *w);
NUMERA_API void dradb2_(const int *m, const int *L, const double *in, double *out, const double *w1);
NUMERA_API void dradb3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2);
NUMERA_API void dradb4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3);
NUMERA_API void dradb5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3, const double *w4);
NUMERA_API void dradbg_(const int *m, const int *p, const int *L, const int *mL, double *first, double *first1,
                        double *first2, double *second, double *second1, const double *w);
NUMERA_API void sradfu2_(const int *m, const int *L, const float *in, float *out, const float *w1);
NUMERA_API void sradfu3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2);
NUMERA_API void sradfu4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3);
NUMERA_API void sradfu5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3, const float *w4);
NUMERA_API void sradfug_(const int *m, const int *p, const int *L, const int *mL, float *first, float *first1,
                        float *first2, float *second, float *second1, const float *w);
NUMERA_API void dradfu2_(const int *m, const int *L, const double *in, double *out, const double *w1);
NUMERA_API void dradfu3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2);
NUMERA_API void dradfu4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3);
NUMERA_API void dradfu5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3, const double *w4);
NUMERA_API void dradfug_(const int *m, const int *p, const int *L, const int *mL, double *first, double *first1,
                        double *first2, double *second, double *second1, const double *w);
NUMERA_API void sradbu2_(const int *m, const int *L, const float *in, float *out, const float *w1);
NUMERA_API void sradbu3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2);
NUMERA_API void sradbu4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3);
NUMERA_API void sradbu5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
                        const float *w3, const float *w4);
NUMERA_API void sradbug_(const int *m, const int *p, const int *L, const int *mL, float *first, float *first1,
                        float *first2, float *second, float *second1, const float *w);
NUMERA_API void dradbu2_(const int *m, const int *L, const double *in, double *out, const double *w1);
NUMERA_API void dradbu3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2);
NUMERA_API void dradbu4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3);
NUMERA_API void dradbu5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
                        const double *w3, const double *w4);
NUMERA_API void dradbug_(const int *m, const int *p, const int *L, const int *mL, double *first, double *first1,
                        double *first2, double *second, double *second1, const double *w);

/* ==== two-dimensional transforms, transposes and many-vector drivers ==== */

/* Work memory of the 2-D (and 3-D) transforms: one block per call, sized
 * within the byte budget of the environment variable FFT_MAXMEM (read on
 * every call; its leading decimal integer, clamped to the int range;
 * 10000000 when unset or not a number).  A budget too small for the
 * column-block strategies is raised to their minimum.  The work is spread
 * over mp threads (OMP_NUM_THREADS); results do not depend on the budget
 * or the thread count. */

/* Complex 2-D C forms: ny rows of nx complex values, element (x, y) at
 * array[x + y*lda].  cfft2di/zfft2di build a table of nx + ny + 30 complex
 * values (allocated with malloc when save is NULL); NULL for nx or ny
 * below 1 (message naming "NAME2DI") or when the allocation fails.  The
 * transforms return 0, minus the number of failed checks (messages on
 * stderr, nothing touched), or -4 when the work memory cannot be allocated
 * (nothing touched).  |lda| < nx prints a warning and is not a failure. */
NUMERA_API numera_complex *cfft2di(int nx, int ny, numera_complex *save);
NUMERA_API numera_zomplex *zfft2di(int nx, int ny, numera_zomplex *save);
NUMERA_API int cfft2d(int job, int nx, int ny, numera_complex *array, int lda, const numera_complex *save);
NUMERA_API int zfft2d(int job, int nx, int ny, numera_zomplex *array, int lda, const numera_zomplex *save);

/* Real 2-D C forms: ny rows of reals, element x of row y at
 * array[x + y*lda] (lda in reals, used with its sign).  Packed form
 * (sfft2d): each row holds the packed real spectrum along x; columns 0 and
 * (even nx) nx-1 hold packed real spectra along y; Re/Im of X(kx, ky),
 * 1 <= kx <= (nx-1)/2, at 2kx-1 and 2kx of row ky.  Unpacked form
 * (sfft2du): Re/Im of X(kx, ky), 0 <= kx <= nx/2, at 2kx and 2kx+1 of row
 * ky; rows need 2*(nx/2 + 1) reals.  Tables: nx + 3*ny + 45 reals (packed,
 * sfft2di) or nx + 2*ny + 30 reals (unpacked, sfft2dui), allocated with
 * malloc when save is NULL; NULL for nx or ny below 1 (message naming
 * "sfft2di"/"dfft2di"), for a single-precision ny with more than 13
 * factors, or when the allocation fails.  Results as for cfft2d. */
NUMERA_API float *sfft2di(int nx, int ny, float *save);
NUMERA_API float *sfft2dui(int nx, int ny, float *save);
NUMERA_API double *dfft2di(int nx, int ny, double *save);
NUMERA_API double *dfft2dui(int nx, int ny, double *save);
NUMERA_API int sfft2d(int job, int nx, int ny, float *array, int lda, const float *save);
NUMERA_API int sfft2du(int job, int nx, int ny, float *array, int lda, const float *save);
NUMERA_API int dfft2d(int job, int nx, int ny, double *array, int lda, const double *save);
NUMERA_API int dfft2du(int job, int nx, int ny, double *array, int lda, const double *save);

/* Transposes (Fortran-callable, parallel, no checks), matrices stored by
 * columns: b(j, i) = a(i, j) for the m x n matrix a; *sqrtrans_ transpose
 * the n x n matrix a in place.  crectrans_, zrectrans_, csqrtrans_,
 * zsqrtrans_ count leading dimensions in complex values; csrectrans_ and
 * zdrectrans_ in reals (complex data held in a real array). */
NUMERA_API void crectrans_(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb);
NUMERA_API void zrectrans_(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb);
NUMERA_API void csrectrans_(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb);
NUMERA_API void zdrectrans_(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb);
NUMERA_API void csqrtrans_(const int *n, float *a, const int *lda);
NUMERA_API void zsqrtrans_(const int *n, double *a, const int *lda);
/* Serial kernels: one tile (leading dimensions in reals); one diagonal
 * block in place; exchange of the m1 x m2 block a with the transpose of
 * the m2 x m1 block b (leading dimensions in complex values). */
NUMERA_API void cmytrans_(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb);
NUMERA_API void zmytrans_(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb);
NUMERA_API void csqrsqr_(const int *n, float *a, const int *lda);
NUMERA_API void zsqrsqr_(const int *n, double *a, const int *lda);
NUMERA_API void cswapmm_(const int *m1, const int *m2, float *a, const int *lda, float *b, const int *ldb);
NUMERA_API void zswapmm_(const int *m1, const int *m2, double *a, const int *lda, double *b, const int *ldb);

/* Many-vector drivers (Fortran-callable, parallel, no checks): the 1-D
 * kernel of their type (forward for job -1, backward otherwise) on the m
 * vectors of length n at a + k*lda (k = 0 ... m-1), elements inc apart
 * (complex values for c/z, reals for s/d; a negative inc walks a vector
 * from its far end).  work: p = min(threads, m) slices of L elements for
 * inc = 1, 2p slices otherwise, with L = n (complex, packed real) or
 * 2*((n+2)/2) reals (unpacked real, whose vector slots hold L reals). */
NUMERA_API void cmp1dfft_(const int *job, const int *n, const int *m, float *a, const int *inc, const int *lda,
                          const float *save, float *work);
NUMERA_API void zmp1dfft_(const int *job, const int *n, const int *m, double *a, const int *inc, const int *lda,
                          const double *save, double *work);
NUMERA_API void smp1dfft_(const int *job, const int *n, const int *m, float *a, const int *inc, const int *lda,
                          const float *save, float *work);
NUMERA_API void dmp1dfft_(const int *job, const int *n, const int *m, double *a, const int *inc, const int *lda,
                          const double *save, double *work);
NUMERA_API void smp1dfftu_(const int *job, const int *n, const int *m, float *a, const int *inc, const int *lda,
                           const float *save, float *work);
NUMERA_API void dmp1dfftu_(const int *job, const int *n, const int *m, double *a, const int *inc, const int *lda,
                           const double *save, double *work);

/* ==== three-dimensional transforms ==== */

/* Arrays of nx x ny x nz elements, element (x, y, z) at
 * array[x + ld1*(y + ld2*z)] (leading dimensions in elements of the
 * array's type, used with their sign).  Work memory within the FFT_MAXMEM
 * budget as for the 2-D forms: the whole transform in one pass when its
 * per-thread work fits, otherwise plane by plane (2-D transforms that
 * budget themselves, then the z lines); the result does not depend on the
 * budget or the thread count.  Return 0, minus the number of failed checks
 * (messages on stderr, nothing touched), -4 when the work memory cannot be
 * allocated (nothing touched), or, plane by plane, the negative result of a
 * 2-D plane transform that failed (the planes before it are transformed).
 * Leading-dimension warnings are not failures. */

/* Complex: cfft3di/zfft3di build a table of nx + ny + nz + 45 complex
 * values (the tables for nx, ny, nz in slots of n + 15; its first part is
 * the 2-D table for nx, ny), allocated with malloc when save is NULL; NULL
 * for a size below 1 (message naming "NAME3DI") or when the allocation
 * fails. */
NUMERA_API numera_complex *cfft3di(int nx, int ny, int nz, numera_complex *save);
NUMERA_API numera_zomplex *zfft3di(int nx, int ny, int nz, numera_zomplex *save);
NUMERA_API int cfft3d(int job, int nx, int ny, int nz, numera_complex *array, int ld1, int ld2,
                      const numera_complex *save);
NUMERA_API int zfft3d(int job, int nx, int ny, int nz, numera_zomplex *array, int ld1, int ld2,
                      const numera_zomplex *save);

/* Real: packed spectrum (sfft3d) in the data's nx*ny*nz positions: Re/Im of
 * X(kx, ky, kz), 1 <= kx <= (nx-1)/2, at x = 2kx-1, 2kx; x = 0 and (even nx)
 * x = nx-1 hold packed 2-D real spectra over (y, z).  Unpacked spectrum
 * (sfft3du): Re/Im of X(kx, ky, kz), 0 <= kx <= nx/2, at x = 2kx, 2kx+1;
 * rows need 2*(nx/2 + 1) reals.  Tables: nx + 3ny + 3nz + 105 reals used,
 * nx + 3ny + 3nz + 150 allocated (packed, sfft3di; the first nx + 3ny + 45
 * are the 2-D packed table), or nx + 2ny + 2nz + 75 (unpacked, sfft3dui);
 * NULL for a size below 1, for a single-precision length with more than 13
 * real factors, or when the allocation fails. */
NUMERA_API float *sfft3di(int nx, int ny, int nz, float *save);
NUMERA_API float *sfft3dui(int nx, int ny, int nz, float *save);
NUMERA_API double *dfft3di(int nx, int ny, int nz, double *save);
NUMERA_API double *dfft3dui(int nx, int ny, int nz, double *save);
NUMERA_API int sfft3d(int job, int nx, int ny, int nz, float *array, int ld1, int ld2, const float *save);
NUMERA_API int sfft3du(int job, int nx, int ny, int nz, float *array, int ld1, int ld2, const float *save);
NUMERA_API int dfft3d(int job, int nx, int ny, int nz, double *array, int ld1, int ld2, const double *save);
NUMERA_API int dfft3du(int job, int nx, int ny, int nz, double *array, int ld1, int ld2, const double *save);

/* Pass drivers (Fortran-callable, parallel, no checks).  cxyz_/zxyz_: the
 * whole complex transform (forward for job -1, backward otherwise) with the
 * table of cfft3di and work of max(P, R) complex values, P = min(T, nz)*nx
 * for nx = ny, else min(T, nz)*(nx+1)*(ny+1); R = min(T, ny)*nz for
 * nz = nx, else min(T, ny)*nz*(nx+1) (T threads).  The real drivers
 * (packed: sxyzf_, sxyzb_; unpacked: sxyzfu_, sxyzbu_) take the table of
 * sfft3di/sfft3dui and work of max(nx+1, 4)*max(min(T, nz)*(ny+1),
 * min(T, ny)*nz) reals (packed) or 2*(nx/2 + 2)*max(min(T, nz)*ny,
 * min(T, ny)*nz) reals (unpacked). */
NUMERA_API void cxyz_(const int *job, const int *nx, const int *ny, const int *nz, float *array, const int *ld1,
                      const int *ld2, const float *save, float *work);
NUMERA_API void zxyz_(const int *job, const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
                      const int *ld2, const double *save, double *work);
NUMERA_API void sxyzf_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
                       const float *save, float *work);
NUMERA_API void sxyzb_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
                       const float *save, float *work);
NUMERA_API void sxyzfu_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
                        const float *save, float *work);
NUMERA_API void sxyzbu_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
                        const float *save, float *work);
NUMERA_API void dxyzf_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1, const int *ld2,
                       const double *save, double *work);
NUMERA_API void dxyzb_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1, const int *ld2,
                       const double *save, double *work);
NUMERA_API void dxyzfu_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
                        const int *ld2, const double *save, double *work);
NUMERA_API void dxyzbu_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
                        const int *ld2, const double *save, double *work);
/* z-line drivers, ld1 and ld2 in reals.  cczfft_/zzzfft_: nc complex
 * values of each of ny rows, value j of row y in plane l at reals
 * 2j + ld1*y + ld1*ld2*l (real part) and one further, transformed along l
 * (length nz) with the complex table for nz; work 4*nz*min(T, ny) reals.
 * cszfft_/zdzfft_: the z lines of one packed x position (array points at
 * its element of row 0, plane 0) whose y direction holds a packed real
 * spectrum: the real lines at y = 0 and (even ny) ny-1, the pairs
 * (2l-1, 2l) as complex lines; save is the real table for nz followed by
 * the complex one; work 4*nz reals per chunk of min(T, ny) chunks. */
NUMERA_API void cczfft_(const int *job, const int *nz, const int *ny, const int *nc, float *array, const int *ld1,
                        const int *ld2, const float *save, float *work);
NUMERA_API void zzzfft_(const int *job, const int *nz, const int *ny, const int *nc, double *array,
                        const int *ld1, const int *ld2, const double *save, double *work);
NUMERA_API void cszfft_(const int *job, const int *nz, const int *ny, float *array, const int *ld1, const int *ld2,
                        const float *save, float *work);
NUMERA_API void zdzfft_(const int *job, const int *nz, const int *ny, double *array, const int *ld1,
                        const int *ld2, const double *save, double *work);

/* ==== spectrum scaling ==== */

/* array <- alpha * array, in place, for a real factor alpha (both parts of
 * a complex element are multiplied).  1-D: n elements inc apart, one BLAS
 * call (csscal_, zdscal_, sscal_, dscal_), whose own conventions for n or
 * inc below 1 apply.  2-D: the ny rows of nx elements of array(lda, ny);
 * 3-D: the ny rows of nx elements of each of the nz planes of
 * array(ld1, ld2, nz).  Elements nx+1 ... lda of a row and rows ny+1 ... ld2
 * of a plane are left alone; ny (2-D) or nz (3-D) below 1 touches nothing.
 * inc and leading dimensions count elements of the array's type.  For a
 * real spectrum pass as nx the reals it occupies: n (packed) or
 * 2*(n/2 + 1) (unpacked).  Nothing is checked; the 2-D and 3-D forms share
 * whole rows or planes among the mp threads.  The C forms take scalars by
 * value, the Fortran-callable forms (trailing underscore) by reference. */
NUMERA_API void cscal1d(int n, float alpha, numera_complex *array, int inc);
NUMERA_API void zscal1d(int n, double alpha, numera_zomplex *array, int inc);
NUMERA_API void sscal1d(int n, float alpha, float *array, int inc);
NUMERA_API void dscal1d(int n, double alpha, double *array, int inc);
NUMERA_API void cscal2d(int nx, int ny, float alpha, numera_complex *array, int lda);
NUMERA_API void zscal2d(int nx, int ny, double alpha, numera_zomplex *array, int lda);
NUMERA_API void sscal2d(int nx, int ny, float alpha, float *array, int lda);
NUMERA_API void dscal2d(int nx, int ny, double alpha, double *array, int lda);
NUMERA_API void cscal3d(int nx, int ny, int nz, float alpha, numera_complex *array, int ld1, int ld2);
NUMERA_API void zscal3d(int nx, int ny, int nz, double alpha, numera_zomplex *array, int ld1, int ld2);
NUMERA_API void sscal3d(int nx, int ny, int nz, float alpha, float *array, int ld1, int ld2);
NUMERA_API void dscal3d(int nx, int ny, int nz, double alpha, double *array, int ld1, int ld2);
NUMERA_API void cscal1d_(const int *n, const float *alpha, numera_complex *array, const int *inc);
NUMERA_API void zscal1d_(const int *n, const double *alpha, numera_zomplex *array, const int *inc);
NUMERA_API void sscal1d_(const int *n, const float *alpha, float *array, const int *inc);
NUMERA_API void dscal1d_(const int *n, const double *alpha, double *array, const int *inc);
NUMERA_API void cscal2d_(const int *nx, const int *ny, const float *alpha, numera_complex *array, const int *lda);
NUMERA_API void zscal2d_(const int *nx, const int *ny, const double *alpha, numera_zomplex *array, const int *lda);
NUMERA_API void sscal2d_(const int *nx, const int *ny, const float *alpha, float *array, const int *lda);
NUMERA_API void dscal2d_(const int *nx, const int *ny, const double *alpha, double *array, const int *lda);
NUMERA_API void cscal3d_(const int *nx, const int *ny, const int *nz, const float *alpha, numera_complex *array,
                         const int *ld1, const int *ld2);
NUMERA_API void zscal3d_(const int *nx, const int *ny, const int *nz, const double *alpha, numera_zomplex *array,
                         const int *ld1, const int *ld2);
NUMERA_API void sscal3d_(const int *nx, const int *ny, const int *nz, const float *alpha, float *array,
                         const int *ld1, const int *ld2);
NUMERA_API void dscal3d_(const int *nx, const int *ny, const int *nz, const double *alpha, double *array,
                         const int *ld1, const int *ld2);

/* ==== spectrum products ==== */

/* a <- a * b element by element, the plain complex product (b is not
 * conjugated) or, for the real terms of a packed spectrum, the real
 * product; b is only read.  a and b are either the same array or disjoint.
 * - c/z: complex values, value k at a[k*inca]; leading dimensions in
 *   complex values.  An increment of 0 uses the first value throughout.
 * - s/d: real spectra of transform length n (nx): the packed layout
 *   (sprod*d) or the unpacked one of 2*(n/2 + 1) reals (sprod*du); positions,
 *   increments and leading dimensions count reals.
 * - cs/zd: split complex values in a real array, value k with its real part
 *   at a[k*inca] and its imaginary part at a[k*inca + offa].
 * Any count (n, nx, ny, nz) below 1 touches nothing; nothing else is
 * checked.  The 2-D and 3-D forms share whole rows or planes among the mp
 * threads.  The C forms take scalars by value, the Fortran-callable forms
 * (trailing underscore) by reference. */
NUMERA_API void cprod1d(int n, numera_complex *a, int inca, const numera_complex *b, int incb);
NUMERA_API void zprod1d(int n, numera_zomplex *a, int inca, const numera_zomplex *b, int incb);
NUMERA_API void sprod1d(int n, float *a, int inca, const float *b, int incb);
NUMERA_API void dprod1d(int n, double *a, int inca, const double *b, int incb);
NUMERA_API void sprod1du(int n, float *a, int inca, const float *b, int incb);
NUMERA_API void dprod1du(int n, double *a, int inca, const double *b, int incb);
NUMERA_API void csprod1d(int n, float *a, int offa, int inca, const float *b, int offb, int incb);
NUMERA_API void zdprod1d(int n, double *a, int offa, int inca, const double *b, int offb, int incb);
NUMERA_API void cprod2d(int nx, int ny, numera_complex *a, int lda, const numera_complex *b, int ldb);
NUMERA_API void zprod2d(int nx, int ny, numera_zomplex *a, int lda, const numera_zomplex *b, int ldb);
NUMERA_API void sprod2d(int nx, int ny, float *a, int lda, const float *b, int ldb);
NUMERA_API void dprod2d(int nx, int ny, double *a, int lda, const double *b, int ldb);
NUMERA_API void sprod2du(int nx, int ny, float *a, int lda, const float *b, int ldb);
NUMERA_API void dprod2du(int nx, int ny, double *a, int lda, const double *b, int ldb);
NUMERA_API void cprod3d(int nx, int ny, int nz, numera_complex *a, int ld1a, int ld2a, const numera_complex *b,
                        int ld1b, int ld2b);
NUMERA_API void zprod3d(int nx, int ny, int nz, numera_zomplex *a, int ld1a, int ld2a, const numera_zomplex *b,
                        int ld1b, int ld2b);
NUMERA_API void sprod3d(int nx, int ny, int nz, float *a, int ld1a, int ld2a, const float *b, int ld1b, int ld2b);
NUMERA_API void dprod3d(int nx, int ny, int nz, double *a, int ld1a, int ld2a, const double *b, int ld1b,
                        int ld2b);
NUMERA_API void sprod3du(int nx, int ny, int nz, float *a, int ld1a, int ld2a, const float *b, int ld1b, int ld2b);
NUMERA_API void dprod3du(int nx, int ny, int nz, double *a, int ld1a, int ld2a, const double *b, int ld1b,
                         int ld2b);
NUMERA_API void cprod1d_(const int *n, numera_complex *a, const int *inca, const numera_complex *b, const int *incb);
NUMERA_API void zprod1d_(const int *n, numera_zomplex *a, const int *inca, const numera_zomplex *b, const int *incb);
NUMERA_API void sprod1d_(const int *n, float *a, const int *inca, const float *b, const int *incb);
NUMERA_API void dprod1d_(const int *n, double *a, const int *inca, const double *b, const int *incb);
NUMERA_API void sprod1du_(const int *n, float *a, const int *inca, const float *b, const int *incb);
NUMERA_API void dprod1du_(const int *n, double *a, const int *inca, const double *b, const int *incb);
NUMERA_API void csprod1d_(const int *n, float *a, const int *offa, const int *inca, const float *b, const int *offb,
                          const int *incb);
NUMERA_API void zdprod1d_(const int *n, double *a, const int *offa, const int *inca, const double *b,
                          const int *offb, const int *incb);
NUMERA_API void cprod2d_(const int *nx, const int *ny, numera_complex *a, const int *lda, const numera_complex *b,
                         const int *ldb);
NUMERA_API void zprod2d_(const int *nx, const int *ny, numera_zomplex *a, const int *lda, const numera_zomplex *b,
                         const int *ldb);
NUMERA_API void sprod2d_(const int *nx, const int *ny, float *a, const int *lda, const float *b, const int *ldb);
NUMERA_API void dprod2d_(const int *nx, const int *ny, double *a, const int *lda, const double *b, const int *ldb);
NUMERA_API void sprod2du_(const int *nx, const int *ny, float *a, const int *lda, const float *b, const int *ldb);
NUMERA_API void dprod2du_(const int *nx, const int *ny, double *a, const int *lda, const double *b, const int *ldb);
NUMERA_API void cprod3d_(const int *nx, const int *ny, const int *nz, numera_complex *a, const int *ld1a,
                         const int *ld2a, const numera_complex *b, const int *ld1b, const int *ld2b);
NUMERA_API void zprod3d_(const int *nx, const int *ny, const int *nz, numera_zomplex *a, const int *ld1a,
                         const int *ld2a, const numera_zomplex *b, const int *ld1b, const int *ld2b);
NUMERA_API void sprod3d_(const int *nx, const int *ny, const int *nz, float *a, const int *ld1a, const int *ld2a,
                         const float *b, const int *ld1b, const int *ld2b);
NUMERA_API void dprod3d_(const int *nx, const int *ny, const int *nz, double *a, const int *ld1a, const int *ld2a,
                         const double *b, const int *ld1b, const int *ld2b);
NUMERA_API void sprod3du_(const int *nx, const int *ny, const int *nz, float *a, const int *ld1a, const int *ld2a,
                          const float *b, const int *ld1b, const int *ld2b);
NUMERA_API void dprod3du_(const int *nx, const int *ny, const int *nz, double *a, const int *ld1a, const int *ld2a,
                          const double *b, const int *ld1b, const int *ld2b);

/* ==== Fortran-callable entries ==== */

/* The transforms and initialisers above with every argument by reference:
 * each reads its scalars, calls the C form of the same name without the
 * underscore and returns its result, messages and all (an error of
 * cfft2d_ is reported as "cfft2d").  Exceptions: cfft1di_ and zfft1di_
 * fill the caller's table of n + 15 complex values with cffti_/zffti_ and
 * check, print and return nothing; sfft1dui_ and dfft1dui_ build the table
 * of sfft1di/dfft1di, which serves both 1-D real layouts. */
NUMERA_API void cfft1di_(const int *n, numera_complex *save);
NUMERA_API void zfft1di_(const int *n, numera_zomplex *save);
NUMERA_API int cfft1d_(const int *job, const int *n, numera_complex *array, const int *inc,
                       const numera_complex *save);
NUMERA_API int zfft1d_(const int *job, const int *n, numera_zomplex *array, const int *inc,
                       const numera_zomplex *save);
NUMERA_API int csfft1d_(const int *job, const int *n, float *array, const int *off, const int *inc,
                        const numera_complex *save);
NUMERA_API int zdfft1d_(const int *job, const int *n, double *array, const int *off, const int *inc,
                        const numera_zomplex *save);
NUMERA_API float *sfft1di_(const int *n, float *save);
NUMERA_API float *sfft1dui_(const int *n, float *save);
NUMERA_API double *dfft1di_(const int *n, double *save);
NUMERA_API double *dfft1dui_(const int *n, double *save);
NUMERA_API int sfft1d_(const int *job, const int *n, float *array, const int *inc, float *save);
NUMERA_API int sfft1du_(const int *job, const int *n, float *array, const int *inc, float *save);
NUMERA_API int dfft1d_(const int *job, const int *n, double *array, const int *inc, double *save);
NUMERA_API int dfft1du_(const int *job, const int *n, double *array, const int *inc, double *save);
NUMERA_API numera_complex *cfft2di_(const int *nx, const int *ny, numera_complex *save);
NUMERA_API numera_zomplex *zfft2di_(const int *nx, const int *ny, numera_zomplex *save);
NUMERA_API int cfft2d_(const int *job, const int *nx, const int *ny, numera_complex *array, const int *lda,
                       const numera_complex *save);
NUMERA_API int zfft2d_(const int *job, const int *nx, const int *ny, numera_zomplex *array, const int *lda,
                       const numera_zomplex *save);
NUMERA_API float *sfft2di_(const int *nx, const int *ny, float *save);
NUMERA_API float *sfft2dui_(const int *nx, const int *ny, float *save);
NUMERA_API double *dfft2di_(const int *nx, const int *ny, double *save);
NUMERA_API double *dfft2dui_(const int *nx, const int *ny, double *save);
NUMERA_API int sfft2d_(const int *job, const int *nx, const int *ny, float *array, const int *lda,
                       const float *save);
NUMERA_API int sfft2du_(const int *job, const int *nx, const int *ny, float *array, const int *lda,
                        const float *save);
NUMERA_API int dfft2d_(const int *job, const int *nx, const int *ny, double *array, const int *lda,
                       const double *save);
NUMERA_API int dfft2du_(const int *job, const int *nx, const int *ny, double *array, const int *lda,
                        const double *save);
NUMERA_API numera_complex *cfft3di_(const int *nx, const int *ny, const int *nz, numera_complex *save);
NUMERA_API numera_zomplex *zfft3di_(const int *nx, const int *ny, const int *nz, numera_zomplex *save);
NUMERA_API int cfft3d_(const int *job, const int *nx, const int *ny, const int *nz, numera_complex *array,
                       const int *ld1, const int *ld2, const numera_complex *save);
NUMERA_API int zfft3d_(const int *job, const int *nx, const int *ny, const int *nz, numera_zomplex *array,
                       const int *ld1, const int *ld2, const numera_zomplex *save);
NUMERA_API float *sfft3di_(const int *nx, const int *ny, const int *nz, float *save);
NUMERA_API float *sfft3dui_(const int *nx, const int *ny, const int *nz, float *save);
NUMERA_API double *dfft3di_(const int *nx, const int *ny, const int *nz, double *save);
NUMERA_API double *dfft3dui_(const int *nx, const int *ny, const int *nz, double *save);
NUMERA_API int sfft3d_(const int *job, const int *nx, const int *ny, const int *nz, float *array, const int *ld1,
                       const int *ld2, const float *save);
NUMERA_API int sfft3du_(const int *job, const int *nx, const int *ny, const int *nz, float *array, const int *ld1,
                        const int *ld2, const float *save);
NUMERA_API int dfft3d_(const int *job, const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
                       const int *ld2, const double *save);
NUMERA_API int dfft3du_(const int *job, const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
                        const int *ld2, const double *save);

/* ==== guarded allocator ==== */

/* A debugging aid.  my_malloc(size) returns a block of size bytes rounded
 * up to a multiple of 8, 8-byte aligned, with copies of the pattern
 * MY_CHECK in front of it and behind it; NULL for a negative size, one
 * whose rounded value exceeds INT_MAX, or when malloc fails.  my_free
 * checks the guards and the recorded size and frees the block, returning
 * 0; when one was overwritten it prints "Error: overwrote FRONT of freed
 * array", "Error: array size is negative", "Error: overwrote HEAD of freed
 * array" or "Error: overwrote TAIL of freed array" on stderr (the first
 * damage found, in that order) and ends the process with exit(-1).  Writes
 * into the rounding slack go unnoticed.  MY_CHECK holds the pattern, eleven
 * 32-bit floats compared by value; changing it between my_malloc and
 * my_free of a block reports that block as damaged. */
NUMERA_API extern float MY_CHECK[11];
NUMERA_API void *my_malloc(int size);
NUMERA_API int my_free(void *block);

#ifdef __cplusplus
}
#endif

#endif
