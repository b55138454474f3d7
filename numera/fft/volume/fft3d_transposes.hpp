// Transposes as the 3-D drivers call them: leading dimensions as 64-bit
// signed distances counted in reals.  Distances that fit the int interface
// of the parallel transposes go to them; a plane distance beyond the int
// range (arrays of more than 2^31 reals per plane) is served by a plain
// serial loop.  Either way elements are moved as raw bits, so the choice
// never changes a result.
#ifndef NUMERA_FFT_FFT3D_TRANSPOSES_HPP
#define NUMERA_FFT_FFT3D_TRANSPOSES_HPP

#include <numera/fft/fft.h>

#include "numera/fft/precision.hpp"

#include <climits>
#include <cstddef>
#include <cstring>

namespace numera_fft {

using idx = std::ptrdiff_t;

inline bool fits_int(idx v) { return v >= INT_MIN && v <= INT_MAX; }

// b(j, i) = a(i, j) for the m x n complex matrix a; lda, ldb in reals.
template <typename R> void transpose_out(int m, int n, const R *a, idx lda, R *b, idx ldb) {
  if (fits_int(lda) && fits_int(ldb)) {
    const int la = static_cast<int>(lda), lb = static_cast<int>(ldb);
    Prec<R>::rect_transpose(&m, &n, a, &la, b, &lb);
    return;
  }
  for (idx j = 0; j < n; ++j)
    for (idx i = 0; i < m; ++i) std::memcpy(b + 2 * j + i * ldb, a + 2 * i + j * lda, 2 * sizeof(R));
}

// In-place transpose of the n x n complex matrix a; lda in reals (even).
template <typename R> void transpose_square(int n, R *a, idx lda) {
  if (fits_int(lda / 2)) {
    const int l = static_cast<int>(lda / 2);
    Prec<R>::square_transpose(&n, a, &l);
    return;
  }
  for (idx j = 1; j < n; ++j)
    for (idx i = 0; i < j; ++i) {
      R t[2];
      R *x = a + 2 * i + j * lda, *y = a + 2 * j + i * lda;
      std::memcpy(t, x, sizeof t);
      std::memcpy(x, y, sizeof t);
      std::memcpy(y, t, sizeof t);
    }
}

}  // namespace numera_fft

#endif
