// Passes of the unpacked real forward transform (sradfu2_ ... dradfug_).
// Called with a group count below 2 a special pass runs its final form,
// which writes the unpacked layout; otherwise it is the packed pass.  The
// general pass is the packed general pass.
#include "numera/fft/fft.h"
#include "numera/fft/real/real_passes.hpp"

using namespace numera_fft;

#define NUMERA_RADFU(P, R)                                                                   \
  void P##radfu2_(const int *m, const int *L, const R *in, R *out, const R *w1) {            \
    if (*L < 2)                                                                              \
      radf2<R, true>(*m, *L, in, out, w1);                                                   \
    else                                                                                     \
      radf2<R, false>(*m, *L, in, out, w1);                                                  \
  }                                                                                          \
  void P##radfu3_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2) { \
    if (*L < 2)                                                                              \
      radf3<R, true>(*m, *L, in, out, w1, w2);                                               \
    else                                                                                     \
      radf3<R, false>(*m, *L, in, out, w1, w2);                                              \
  }                                                                                          \
  void P##radfu4_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                  const R *w3) {                                                             \
    if (*L < 2)                                                                              \
      radf4<R, true>(*m, *L, in, out, w1, w2, w3);                                           \
    else                                                                                     \
      radf4<R, false>(*m, *L, in, out, w1, w2, w3);                                          \
  }                                                                                          \
  void P##radfu5_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                  const R *w3, const R *w4) {                                                \
    if (*L < 2)                                                                              \
      radf5<R, true>(*m, *L, in, out, w1, w2, w3, w4);                                       \
    else                                                                                     \
      radf5<R, false>(*m, *L, in, out, w1, w2, w3, w4);                                      \
  }                                                                                          \
  void P##radfug_(const int *m, const int *p, const int *L, const int *mL, R *first, R *,     \
                  R *, R *second, R *, const R *w) {                                         \
    radfg<R>(*m, *p, *L, *mL, first, second, w);                                             \
  }

extern "C" {
NUMERA_RADFU(s, float)
NUMERA_RADFU(d, double)
}
