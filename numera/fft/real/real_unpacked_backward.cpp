// Unpacked real backward transform: entries sfftbu_/dfftbu_ and their
// drivers sfftbu1_/dfftbu1_ (the stages are in real_stage_drivers.hpp).
// The result is n reals at the start of the array.
#include "numera/fft/fft.h"
#include "numera/fft/real/real_stage_drivers.hpp"

using namespace numera_fft;

extern "C" {

void sfftbu1_(const int *n, float *c, float *ch, const float *wa, const int *ifac) {
  real_backward_stages<float, true>(*n, c, ch, wa, ifac);
}
void dfftbu1_(const int *n, double *c, double *ch, const double *wa, const int *ifac) {
  real_backward_stages<double, true>(*n, c, ch, wa, ifac);
}
void sfftbu_(const int *n, float *r, const float *save, float *work) {
  if (*n == 1) return;
  real_backward_stages<float, true>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}
void dfftbu_(const int *n, double *r, const double *save, double *work) {
  if (*n == 1) return;
  real_backward_stages<double, true>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}

}  // extern "C"
