// Unpacked real backward transform: entries sfftbu_/dfftbu_ and their
// drivers.  The stages are those of the packed backward transform; the
// first one (group count 1) reads the unpacked layout in place through the
// first form of its special pass, or, when it is a general stage, the
// driver first packs the data in place.  The imaginary slots of X(0) and
// X(n/2) are never read.  The result is n reals at the start of the array.
#include "numera/fft/fft.h"
#include "numera/fft/real_passes.hpp"

using namespace numera_fft;

namespace {

template <typename R, bool First>
void special_backward(idx p, idx m, idx l1, const R *cur, R *oth, const R *w) {
  switch (p) {
    case 4: radb4<R, First>(m, l1, cur, oth, w, w + m, w + 2 * m); break;
    case 2: radb2<R, First>(m, l1, cur, oth, w); break;
    case 3: radb3<R, First>(m, l1, cur, oth, w, w + m); break;
    default: radb5<R, First>(m, l1, cur, oth, w, w + m, w + 2 * m, w + 3 * m); break;
  }
}

template <typename R>
void unpacked_backward_driver(int n_, R *c, R *ch, const R *wa, const int *ifac) {
  const idx n = n_;
  const int nf = ifac[1];
  bool in_c = true;
  idx l1 = 1, iw = 1;
  for (int s = 1; s <= nf; ++s) {
    const idx p = ifac[s + 1];
    const idx l2 = p * l1;
    const idx m = n / l2;
    R *cur = in_c ? c : ch;
    R *oth = in_c ? ch : c;
    const R *w = wa + (iw - 1);
    if (p == 4 || p == 2 || p == 3 || p == 5) {
      if (l1 < 2)
        special_backward<R, true>(p, m, l1, cur, oth, w);
      else
        special_backward<R, false>(p, m, l1, cur, oth, w);
      in_c = !in_c;
    } else {
      if (l1 == 1 && n >= 2)
        for (idx t = 2; t <= n; ++t) cur[t - 1] = cur[t];  // pack in place
      radbg<R>(m, p, l1, m * l1, cur, oth, w);
      if (m == 1) in_c = !in_c;
    }
    iw += (p - 1) * m;
    l1 = l2;
  }
  if (!in_c)
    for (idx i = 0; i < n; ++i) c[i] = ch[i];
}

}  // namespace

extern "C" {

void sfftbu1_(const int *n, float *c, float *ch, const float *wa, const int *ifac) {
  unpacked_backward_driver<float>(*n, c, ch, wa, ifac);
}
void dfftbu1_(const int *n, double *c, double *ch, const double *wa, const int *ifac) {
  unpacked_backward_driver<double>(*n, c, ch, wa, ifac);
}
void sfftbu_(const int *n, float *r, const float *save, float *work) {
  if (*n == 1) return;
  unpacked_backward_driver<float>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}
void dfftbu_(const int *n, double *r, const double *save, double *work) {
  if (*n == 1) return;
  unpacked_backward_driver<double>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}

}  // extern "C"
