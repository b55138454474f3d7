// The LAPACK routines the dense LU calls, and helpers to address a
// column-major array by 1-based indexes.
#ifndef NUMERA_LU_LAPACK_CALLS_HPP
#define NUMERA_LU_LAPACK_CALLS_HPP

#include <numera/lu/lu.h>

#include <cstddef>

extern "C" {
void dgetf2_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info);
void dlaswp_(const int *n, double *a, const int *lda, const int *k1, const int *k2,
             const int *ipiv, const int *incx);
int ilaenv_(const int *ispec, const char *name, const char *opts, const int *n1, const int *n2,
            const int *n3, const int *n4, std::size_t name_len, std::size_t opts_len);
void xerbla_(const char *name, const int *info, std::size_t name_len);
}

namespace numera_lu {

// Address of A(i, j), 1-based, leading dimension lda.
inline double *at(double *a, int lda, int i, int j) {
  return a + (static_cast<std::ptrdiff_t>(i) - 1) +
         (static_cast<std::ptrdiff_t>(j) - 1) * static_cast<std::ptrdiff_t>(lda);
}

// Row interchanges k1..k2 of ipiv on n columns starting at a; nothing when
// the range is empty.
inline void swap_rows(int n, double *a, int lda, int k1, int k2, const int *ipiv) {
  if (n <= 0 || k2 < k1) return;
  const int one = 1;
  dlaswp_(&n, a, &lda, &k1, &k2, ipiv, &one);
}

// By-value forms of the update kernels.
inline void dtrsm0(int m, int n, const double *l, int ldl, double *b, int ldb) {
  numbank_dtrsm0_(&m, &n, l, &ldl, b, &ldb);
}
inline void dgemm0(int m, int n, int k, const double *a, int lda, const double *b, int ldb,
                   double *c, int ldc) {
  numbank_dgemm0_(&m, &n, &k, a, &lda, b, &ldb, c, &ldc);
}

}  // namespace numera_lu

#endif
