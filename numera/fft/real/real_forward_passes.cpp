// Passes of the packed real forward transform (sradf2_ ... dradfg_), the
// Fortran-callable forms of the templates in real_passes.hpp.
#include "numera/fft/fft.h"
#include "numera/fft/real/real_passes.hpp"

using namespace numera_fft;

#define NUMERA_RADF(P, R)                                                                   \
  void P##radf2_(const int *m, const int *L, const R *in, R *out, const R *w1) {            \
    radf2<R, false>(*m, *L, in, out, w1);                                                   \
  }                                                                                         \
  void P##radf3_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2) { \
    radf3<R, false>(*m, *L, in, out, w1, w2);                                               \
  }                                                                                         \
  void P##radf4_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                 const R *w3) {                                                             \
    radf4<R, false>(*m, *L, in, out, w1, w2, w3);                                           \
  }                                                                                         \
  void P##radf5_(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, \
                 const R *w3, const R *w4) {                                                \
    radf5<R, false>(*m, *L, in, out, w1, w2, w3, w4);                                       \
  }                                                                                         \
  void P##radfg_(const int *m, const int *p, const int *L, const int *mL, R *first, R *,     \
                 R *, R *second, R *, const R *w) {                                         \
    radfg<R>(*m, *p, *L, *mL, first, second, w);                                            \
  }

extern "C" {
NUMERA_RADF(s, float)
NUMERA_RADF(d, double)
}
