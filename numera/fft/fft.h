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

/* ==== one-dimensional real transforms ==== */

#ifdef __cplusplus
}
#endif

#endif
