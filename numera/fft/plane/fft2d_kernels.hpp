// The 1-D kernels the 2-D y passes call, by precision
// (internal): job -1 runs the forward transform, anything else the
// backward one.
#ifndef NUMERA_FFT_FFT2D_KERNELS_HPP
#define NUMERA_FFT_FFT2D_KERNELS_HPP

#include "numera/fft/fft.h"
#include "numera/fft/plane/transpose_tiles.hpp"

namespace numera_fft {

template <typename R> struct Kernels;
template <> struct Kernels<float> {
  static void complex(int job, const int *n, float *c, const float *s, float *w) {
    if (job == -1)
      cfftf_(n, c, s, w);
    else
      cfftb_(n, c, s, w);
  }
  static void real(int job, const int *n, float *a, const float *s, float *w) {
    if (job == -1)
      sfftf_(n, a, s, w);
    else
      sfftb_(n, a, s, w);
  }
};
template <> struct Kernels<double> {
  static void complex(int job, const int *n, double *c, const double *s, double *w) {
    if (job == -1)
      zfftf_(n, c, s, w);
    else
      zfftb_(n, c, s, w);
  }
  static void real(int job, const int *n, double *a, const double *s, double *w) {
    if (job == -1)
      dfftf_(n, a, s, w);
    else
      dfftb_(n, a, s, w);
  }
};

}  // namespace numera_fft

#endif
