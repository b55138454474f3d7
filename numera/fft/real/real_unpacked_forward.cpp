// Unpacked real forward transform: entries sfftfu_/dfftfu_ and their
// drivers sfftfu1_/dfftfu1_ (the stages are in real_stage_drivers.hpp).
#include "numera/fft/fft.h"
#include "numera/fft/real/real_stage_drivers.hpp"

using namespace numera_fft;

extern "C" {

void sfftfu1_(const int *n, float *c, float *ch, const float *wa, const int *ifac) {
  real_forward_stages<float, true>(*n, c, ch, wa, ifac);
}
void dfftfu1_(const int *n, double *c, double *ch, const double *wa, const int *ifac) {
  real_forward_stages<double, true>(*n, c, ch, wa, ifac);
}
void sfftfu_(const int *n, float *r, const float *save, float *work) {
  if (*n == 1) {
    r[1] = 0.0f;
    return;
  }
  real_forward_stages<float, true>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}
void dfftfu_(const int *n, double *r, const double *save, double *work) {
  if (*n == 1) {
    r[1] = 0.0;
    return;
  }
  real_forward_stages<double, true>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}

}  // extern "C"
