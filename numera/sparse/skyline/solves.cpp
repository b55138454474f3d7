// Solves with the skyline factor U^T*D*U: fbsj_ (plain form, through the
// BLAS ddot_ and daxpy_), fbsrj_ (reversed form) and ddotrv_, the
// reference BLAS dot product that fbsrj_ uses.
#include <numera/sparse/skyline/skyline.h>

#include <cstddef>

extern "C" {
double ddot_(const int *n, const double *x, const int *incx, const double *y, const int *incy);
void daxpy_(const int *n, const double *alpha, const double *x, const int *incx, double *y,
            const int *incy);
}

extern "C" {

void fbsj_(const double *a, const double *dinv, const int *n, const int *idiag, double *b,
           int *iwork) {
  const int nn = *n;
  if (nn < 1) return;
  const int one = 1;
  iwork[0] = 0;
  for (int j = 2; j <= nn; ++j) iwork[j - 1] = idiag[j - 1] - idiag[j - 2] - 1;
  for (int j = 2; j <= nn; ++j) {
    const int k = iwork[j - 1];
    if (k > 0) b[j - 1] -= ddot_(&k, a + idiag[j - 2], &one, b + (j - k - 1), &one);
  }
  for (int j = 0; j < nn; ++j) b[j] = b[j] * dinv[j];
  for (int j = nn; j >= 2; --j) {
    const int k = iwork[j - 1];
    const double alpha = -b[j - 1];
    if (k > 0) daxpy_(&k, &alpha, a + idiag[j - 2], &one, b + (j - k - 1), &one);
  }
}

void fbsrj_(const double *a, const double *dinv, const int *n, const int *idiag, double *b,
            int *iwork) {
  const int nn = *n;
  if (nn < 1) return;
  const int one = 1, minus_one = -1;
  iwork[0] = 1;
  for (int j = 2; j <= nn; ++j) iwork[j - 1] = j - (idiag[j] - idiag[j - 1]) + 1;
  for (int j = 2; j <= nn; ++j) {
    const int f = iwork[j - 1];
    const int k = j - f;
    // x runs backwards from the column's far end: row f(j) meets b(f(j)).
    if (k > 0) b[j - 1] -= ddotrv_(&k, a + idiag[j - 1], &minus_one, b + (f - 1), &one);
  }
  for (int j = 0; j < nn; ++j) b[j] = b[j] * dinv[j];
  for (int j = nn; j >= 2; --j) {
    const int f = iwork[j - 1];
    const double bj = b[j - 1];
    for (int i = f; i < j; ++i) {
      const double p = bj * a[idiag[j - 1] + (j - i) - 1];
      b[i - 1] = b[i - 1] - p;
    }
  }
}

double ddotrv_(const int *n, const double *x, const int *incx, const double *y,
               const int *incy) {
  const int nn = *n;
  double s = 0.0;
  if (nn <= 0) return s;
  if (*incx == 1 && *incy == 1) {
    const int m = nn % 5;
    for (int i = 0; i < m; ++i) s = s + x[i] * y[i];
    if (nn < 5) return s;
    for (int i = m; i < nn; i += 5)
      s = s + x[i] * y[i] + x[i + 1] * y[i + 1] + x[i + 2] * y[i + 2] + x[i + 3] * y[i + 3] +
          x[i + 4] * y[i + 4];
    return s;
  }
  std::ptrdiff_t ix = *incx < 0 ? static_cast<std::ptrdiff_t>(1 - nn) * *incx : 0;
  std::ptrdiff_t iy = *incy < 0 ? static_cast<std::ptrdiff_t>(1 - nn) * *incy : 0;
  for (int i = 0; i < nn; ++i) {
    s = s + x[ix] * y[iy];
    ix += *incx;
    iy += *incy;
  }
  return s;
}

}  // extern "C"
