// Packed real forward transform: entries sfftf_/dfftf_ and their drivers.
// The stages run over the factors in reverse order, ping-ponging between the
// caller's array and the work array; a general stage with m > 1 works in
// place, one with m = 1 moves the data.  An odd number of moves ends with a
// copy of n elements back into the caller's array.
#include "numera/fft/fft.h"
#include "numera/fft/real_passes.hpp"

using namespace numera_fft;

namespace {

template <typename R>
void forward_driver(int n_, R *c, R *ch, const R *wa, const int *ifac) {
  const idx n = n_;
  const int nf = ifac[1];
  bool in_c = true;  // the data are in c
  idx l2 = n, iw = n;  // iw: 1-based element of the stage's twiddle block
  for (int s = nf; s >= 1; --s) {
    const idx p = ifac[s + 1];
    const idx l1 = l2 / p;
    const idx m = n / l2;
    iw -= (p - 1) * m;
    R *cur = in_c ? c : ch;
    R *oth = in_c ? ch : c;
    const R *w = wa + (iw - 1);
    if (p == 4) {
      radf4<R, false>(m, l1, cur, oth, w, w + m, w + 2 * m);
      in_c = !in_c;
    } else if (p == 2) {
      radf2<R, false>(m, l1, cur, oth, w);
      in_c = !in_c;
    } else if (p == 3) {
      radf3<R, false>(m, l1, cur, oth, w, w + m);
      in_c = !in_c;
    } else if (p == 5) {
      radf5<R, false>(m, l1, cur, oth, w, w + m, w + 2 * m, w + 3 * m);
      in_c = !in_c;
    } else if (m > 1) {
      radfg<R>(m, p, l1, m * l1, cur, oth, w);
    } else {
      radfg<R>(m, p, l1, m * l1, oth, cur, w);
      in_c = !in_c;
    }
    l2 = l1;
  }
  if (!in_c)
    for (idx i = 0; i < n; ++i) c[i] = ch[i];
}

}  // namespace

extern "C" {

void sfftf1_(const int *n, float *c, float *ch, const float *wa, const int *ifac) {
  forward_driver<float>(*n, c, ch, wa, ifac);
}
void dfftf1_(const int *n, double *c, double *ch, const double *wa, const int *ifac) {
  forward_driver<double>(*n, c, ch, wa, ifac);
}
void sfftf_(const int *n, float *r, const float *save, float *work) {
  if (*n == 1) return;
  forward_driver<float>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}
void dfftf_(const int *n, double *r, const double *save, double *work) {
  if (*n == 1) return;
  forward_driver<double>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}

}  // extern "C"
