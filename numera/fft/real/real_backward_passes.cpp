// Passes of the packed real backward transform (sradb2_ ... dradbg_), the
// Fortran-callable forms of the templates in real_passes.hpp.
#include "numera/fft/fft.h"
#include "numera/fft/real/real_passes.hpp"

using namespace numera_fft;

#define NUMERA_RADB(P, R)                                                                   \
  void P##radb2_(const int *m, const int *L, const R *in, R *out, const R *w1) {            \
    radb2<R, false>(*m, *L, in, out, w1);                                                   \
  }                                                                                         \
  void P##radb3_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2) { \
    radb3<R, false>(*m, *L, in, out, w1, w2);                                               \
  }                                                                                         \
  void P##radb4_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                 const R *w3) {                                                             \
    radb4<R, false>(*m, *L, in, out, w1, w2, w3);                                           \
  }                                                                                         \
  void P##radb5_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                 const R *w3, const R *w4) {                                                \
    radb5<R, false>(*m, *L, in, out, w1, w2, w3, w4);                                       \
  }                                                                                         \
  void P##radbg_(const int *m, const int *p, const int *L, const int *mL, R *first, R *,     \
                 R *, R *second, R *, const R *w) {                                         \
    radbg<R>(*m, *p, *L, *mL, first, second, w);                                            \
  }

extern "C" {
NUMERA_RADB(s, float)
NUMERA_RADB(d, double)
}
