// Packed real backward transform: entries sfftb_/dfftb_ and their drivers.
// The stages run over the factors in stored order, ping-ponging between the
// caller's array and the work array; a general stage with m > 1 works in
// place, one with m = 1 moves the data.  An odd number of moves ends with a
// copy of n elements back into the caller's array.
#include "numera/fft/fft.h"
#include "numera/fft/real_passes.hpp"

using namespace numera_fft;

namespace {

template <typename R>
void backward_driver(int n_, R *c, R *ch, const R *wa, const int *ifac) {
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
    if (p == 4) {
      radb4<R, false>(m, l1, cur, oth, w, w + m, w + 2 * m);
      in_c = !in_c;
    } else if (p == 2) {
      radb2<R, false>(m, l1, cur, oth, w);
      in_c = !in_c;
    } else if (p == 3) {
      radb3<R, false>(m, l1, cur, oth, w, w + m);
      in_c = !in_c;
    } else if (p == 5) {
      radb5<R, false>(m, l1, cur, oth, w, w + m, w + 2 * m, w + 3 * m);
      in_c = !in_c;
    } else {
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

void sfftb1_(const int *n, float *c, float *ch, const float *wa, const int *ifac) {
  backward_driver<float>(*n, c, ch, wa, ifac);
}
void dfftb1_(const int *n, double *c, double *ch, const double *wa, const int *ifac) {
  backward_driver<double>(*n, c, ch, wa, ifac);
}
void sfftb_(const int *n, float *r, const float *save, float *work) {
  if (*n == 1) return;
  backward_driver<float>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}
void dfftb_(const int *n, double *r, const double *save, double *work) {
  if (*n == 1) return;
  backward_driver<double>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}

}  // extern "C"
