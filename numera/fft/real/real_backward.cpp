// Packed real backward transform: entries sfftb_/dfftb_ and their drivers
// sfftb1_/dfftb1_ (the stages are in real_stage_drivers.hpp).
#include "numera/fft/fft.h"
#include "numera/fft/real/real_stage_drivers.hpp"

using namespace numera_fft;

extern "C" {

void sfftb1_(const int *n, float *c, float *ch, const float *wa, const int *ifac) {
  real_backward_stages<float, false>(*n, c, ch, wa, ifac);
}
void dfftb1_(const int *n, double *c, double *ch, const double *wa, const int *ifac) {
  real_backward_stages<double, false>(*n, c, ch, wa, ifac);
}
void sfftb_(const int *n, float *r, const float *save, float *work) {
  if (*n == 1) return;
  real_backward_stages<float, false>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}
void dfftb_(const int *n, double *r, const double *save, double *work) {
  if (*n == 1) return;
  real_backward_stages<double, false>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}

}  // extern "C"
