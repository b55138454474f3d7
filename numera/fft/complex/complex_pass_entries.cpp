// Fortran-callable passes of the complex mixed-radix transforms: passf2_ ...
// passf5_, passf_ (forward) and passb2_ ... passb_ (backward) in single
// precision, zpassf2_ ... zpassb_ in double.  Each is a one-line wrapper of
// the pass templates in complex_passes.hpp; the inner length mr is counted
// in reals (mr = 2m).
#include <numera/fft/fft.h>

#include "numera/fft/complex/complex_passes.hpp"

namespace {

using namespace numera_fft;

template <typename R, bool F>
void radix2(const int *mr, const int *L, const R *in, R *out, const R *w1) {
  pass2<R, F>(*mr / 2, *L, in, out, w1);
}
template <typename R, bool F>
void radix3(const int *mr, const int *L, const R *in, R *out, const R *w1, const R *w2) {
  pass3<R, F>(*mr / 2, *L, in, out, w1, w2);
}
template <typename R, bool F>
void radix4(const int *mr, const int *L, const R *in, R *out, const R *w1, const R *w2, const R *w3) {
  pass4<R, F>(*mr / 2, *L, in, out, w1, w2, w3);
}
template <typename R, bool F>
void radix5(const int *mr, const int *L, const R *in, R *out, const R *w1, const R *w2, const R *w3,
            const R *w4) {
  pass5<R, F>(*mr / 2, *L, in, out, w1, w2, w3, w4);
}
// The general odd-prime pass; *nac tells which of the two buffers holds the
// result (1: second).
template <typename R, bool F>
void general(int *nac, const int *mr, const int *p, const int *L, R *first, R *second, const R *w) {
  *nac = pass_general<R, F>(*mr / 2, *p, *L, first, second, w);
}

}  // namespace

extern "C" {

// Single precision.
void passf2_(const int *mr, const int *L, const float *in, float *out, const float *w1) {
  radix2<float, true>(mr, L, in, out, w1);
}
void passf3_(const int *mr, const int *L, const float *in, float *out, const float *w1, const float *w2) {
  radix3<float, true>(mr, L, in, out, w1, w2);
}
void passf4_(const int *mr, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3) {
  radix4<float, true>(mr, L, in, out, w1, w2, w3);
}
void passf5_(const int *mr, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3, const float *w4) {
  radix5<float, true>(mr, L, in, out, w1, w2, w3, w4);
}
void passf_(int *nac, const int *mr, const int *p, const int *L, const int *, float *first, float *, float *,
            float *second, float *, const float *w) {
  general<float, true>(nac, mr, p, L, first, second, w);
}
void passb2_(const int *mr, const int *L, const float *in, float *out, const float *w1) {
  radix2<float, false>(mr, L, in, out, w1);
}
void passb3_(const int *mr, const int *L, const float *in, float *out, const float *w1, const float *w2) {
  radix3<float, false>(mr, L, in, out, w1, w2);
}
void passb4_(const int *mr, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3) {
  radix4<float, false>(mr, L, in, out, w1, w2, w3);
}
void passb5_(const int *mr, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3, const float *w4) {
  radix5<float, false>(mr, L, in, out, w1, w2, w3, w4);
}
void passb_(int *nac, const int *mr, const int *p, const int *L, const int *, float *first, float *, float *,
            float *second, float *, const float *w) {
  general<float, false>(nac, mr, p, L, first, second, w);
}

// Double precision.
void zpassf2_(const int *mr, const int *L, const double *in, double *out, const double *w1) {
  radix2<double, true>(mr, L, in, out, w1);
}
void zpassf3_(const int *mr, const int *L, const double *in, double *out, const double *w1,
              const double *w2) {
  radix3<double, true>(mr, L, in, out, w1, w2);
}
void zpassf4_(const int *mr, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3) {
  radix4<double, true>(mr, L, in, out, w1, w2, w3);
}
void zpassf5_(const int *mr, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3, const double *w4) {
  radix5<double, true>(mr, L, in, out, w1, w2, w3, w4);
}
void zpassf_(int *nac, const int *mr, const int *p, const int *L, const int *, double *first, double *,
             double *, double *second, double *, const double *w) {
  general<double, true>(nac, mr, p, L, first, second, w);
}
void zpassb2_(const int *mr, const int *L, const double *in, double *out, const double *w1) {
  radix2<double, false>(mr, L, in, out, w1);
}
void zpassb3_(const int *mr, const int *L, const double *in, double *out, const double *w1,
              const double *w2) {
  radix3<double, false>(mr, L, in, out, w1, w2);
}
void zpassb4_(const int *mr, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3) {
  radix4<double, false>(mr, L, in, out, w1, w2, w3);
}
void zpassb5_(const int *mr, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3, const double *w4) {
  radix5<double, false>(mr, L, in, out, w1, w2, w3, w4);
}
void zpassb_(int *nac, const int *mr, const int *p, const int *L, const int *, double *first, double *,
             double *, double *second, double *, const double *w) {
  general<double, false>(nac, mr, p, L, first, second, w);
}

}  // extern "C"
