// Passes of the unpacked real backward transform (sradbu2_ ... dradbug_).
// Called with a group count below 2 a special pass runs its first form,
// which reads the unpacked layout; otherwise it is the packed pass.  The
// general pass is the packed general pass.
#include "numera/fft/fft.h"
#include "numera/fft/real/real_passes.hpp"

using namespace numera_fft;

#define NUMERA_RADBU(P, R)                                                                   \
  void P##radbu2_(const int *m, const int *L, const R *in, R *out, const R *w1) {            \
    if (*L < 2)                                                                              \
      radb2<R, true>(*m, *L, in, out, w1);                                                   \
    else                                                                                     \
      radb2<R, false>(*m, *L, in, out, w1);                                                  \
  }                                                                                          \
  void P##radbu3_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2) { \
    if (*L < 2)                                                                              \
      radb3<R, true>(*m, *L, in, out, w1, w2);                                               \
    else                                                                                     \
      radb3<R, false>(*m, *L, in, out, w1, w2);                                              \
  }                                                                                          \
  void P##radbu4_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                  const R *w3) {                                                             \
    if (*L < 2)                                                                              \
      radb4<R, true>(*m, *L, in, out, w1, w2, w3);                                           \
    else                                                                                     \
      radb4<R, false>(*m, *L, in, out, w1, w2, w3);                                          \
  }                                                                                          \
  void P##radbu5_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                  const R *w3, const R *w4) {                                                \
    if (*L < 2)                                                                              \
      radb5<R, true>(*m, *L, in, out, w1, w2, w3, w4);                                       \
    else                                                                                     \
      radb5<R, false>(*m, *L, in, out, w1, w2, w3, w4);                                      \
  }                                                                                          \
  void P##radbug_(const int *m, const int *p, const int *L, const int *mL, R *first, R *,     \
                  R *, R *second, R *, const R *w) {                                         \
    radbg<R>(*m, *p, *L, *mL, first, second, w);                                             \
  }

extern "C" {
NUMERA_RADBU(s, float)
NUMERA_RADBU(d, double)
}
