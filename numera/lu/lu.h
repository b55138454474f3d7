/* libnumera: parallel dense LU factorisation and machine constants.
 *
 * Conventions
 * - Every routine is Fortran-callable: lower-case name with a trailing
 *   underscore, every argument by reference, arrays column-major and
 *   1-based in the descriptions below (A(i,j) is a[(i-1) + (j-1)*lda]).
 * - dgetrf_ takes the place of LAPACK's routine of that name: LAPACK's
 *   drivers (dgesv_, dgesvx_) reach it when the program links libnumera
 *   before LAPACK, as `pkg-config --libs numera` and numera::numera do.
 *   It factors A = P*L*U with partial pivoting, in parallel over column
 *   blocks when more than one OpenMP thread is available.  INFO < 0 names
 *   a bad argument (reported once through xerbla_); INFO = k > 0 says
 *   U(k,k) is exactly zero (the first such k) and the factorisation is
 *   still complete.
 * - Serial and parallel ways of working order the floating-point work
 *   differently, so their results may differ in rounding; each way is
 *   deterministic.
 * - The numbank_ kernels check no arguments.
 */
#ifndef NUMERA_LU_LU_H
#define NUMERA_LU_LU_H

#include <numera/numera_api.h>

#ifdef __cplusplus
extern "C" {
#endif

/* LU factorisation with partial pivoting of the M x N matrix A (leading
 * dimension LDA); IPIV gets min(M,N) 1-based global pivot rows. */
NUMERA_API void dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                        int *info);

/* The serial blocked factorisation (outer width 120, or 24 when N < 1000).
 * Argument errors are reported through xerbla_ as "DGETRF1". */
NUMERA_API void dgetrf1_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                         int *info);

/* One worker of the parallel factorisation: worker *w of *t, block width
 * *nb, panel inner width *nbi, innermost width *nbii, row chunk *chunk;
 * flags holds one 32-bit done flag per column block, 32 integers apart. */
NUMERA_API void numbank_dgetrfp_(const int *m, const int *n, double *a, const int *lda,
                                 int *ipiv, int *info, const int *t, const int *w,
                                 const int *nb, const int *nbi, const int *nbii,
                                 const int *chunk, int *flags);

/* Done flags: wait until *flag >= *value (busy spin), store *value into
 * *flag (release order), read *address afresh (acquire order). */
NUMERA_API void numbank_wait_(int *flag, const int *value);
NUMERA_API void numbank_post_(int *flag, const int *value);
NUMERA_API int numbank_mem_int_(const int *address);

/* Panel factorisations: blocked with width *nb, panels by numbank_dgetrf2_
 * with width *nbi, trailing update in chunks of *chunk rows ... */
NUMERA_API void numbank_dgetrf1_(const int *m, const int *n, double *a, const int *lda,
                                 int *ipiv, int *info, const int *nb, const int *nbi,
                                 const int *chunk);
/* ... and blocked with width *nb over LAPACK's unblocked dgetf2_. */
NUMERA_API void numbank_dgetrf2_(const int *m, const int *n, double *a, const int *lda,
                                 int *ipiv, int *info, const int *nb);

/* B (m x n) := inv(L) * B, L the unit lower triangle of the m x m array L. */
NUMERA_API void numbank_dtrsm0_(const int *m, const int *n, const double *l, const int *ldl,
                                double *b, const int *ldb);
/* C (m x n) := C - A*B with A m x k and B k x n; each element subtracts
 * its products in increasing order of the inner index. */
NUMERA_API void numbank_dgemm0_(const int *m, const int *n, const int *k, const double *a,
                                const int *lda, const double *b, const int *ldb, double *c,
                                const int *ldc);

/* Machine constants by index: r1mach_ 1..5 (IEEE single), d1mach_ 1..5
 * (IEEE double), i1mach_ 1..16 (integer and unit facts).  An index out of
 * range prints " R1MACH - I OUT OF BOUNDS" (D1MACH, I1MACH) and the index
 * in ten columns on standard output, then ends the program with status 1. */
NUMERA_API float r1mach_(const int *i);
NUMERA_API double d1mach_(const int *i);
NUMERA_API int i1mach_(const int *i);

#ifdef __cplusplus
}
#endif

#endif
