// Complex mixed-radix transforms: the Fortran-callable entries, which split
// the save table and run the passes (fused at lengths beyond the caches).
#include "numera/fft/complex/complex_fused_passes.hpp"
#include "numera/fft/complex/complex_passes.hpp"

#include <numera/fft/fft.h>

using namespace numera_fft;

namespace {

// Lengths below 2 need no work (and have no table to read).
template <typename R, bool Fwd>
void entry(const int *n, R *c, const R *save, R *work) {
  if (*n <= 1) return;
  const long len = *n;
  complex_transform_sized<R, Fwd>(len, c, work, save, reinterpret_cast<const int *>(save + 2 * len));
}

}  // namespace

extern "C" {

void cfftf_(const int *n, float *c, const float *save, float *work) { entry<float, true>(n, c, save, work); }
void cfftb_(const int *n, float *c, const float *save, float *work) { entry<float, false>(n, c, save, work); }
void zfftf_(const int *n, double *c, const double *save, double *work) { entry<double, true>(n, c, save, work); }
void zfftb_(const int *n, double *c, const double *save, double *work) { entry<double, false>(n, c, save, work); }

void cfftf1_(const int *n, float *c, float *work, const float *twiddles, const int *factors) {
  complex_transform_sized<float, true>(*n, c, work, twiddles, factors);
}
void cfftb1_(const int *n, float *c, float *work, const float *twiddles, const int *factors) {
  complex_transform_sized<float, false>(*n, c, work, twiddles, factors);
}
void zfftf1_(const int *n, double *c, double *work, const double *twiddles, const int *factors) {
  complex_transform_sized<double, true>(*n, c, work, twiddles, factors);
}
void zfftb1_(const int *n, double *c, double *work, const double *twiddles, const int *factors) {
  complex_transform_sized<double, false>(*n, c, work, twiddles, factors);
}

}  // extern "C"
