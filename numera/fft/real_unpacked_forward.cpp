// Unpacked real forward transform: entries sfftfu_/dfftfu_ and their
// drivers.  The stages are those of the packed forward transform; the last
// one (group count 1) writes the unpacked layout directly through the final
// form of its special pass, or, when it is a general stage, the driver
// moves the packed result from the work array into the unpacked positions.
// A closing copy moves 2*(n/2 + 1) elements when the result ends in work.
#include "numera/fft/fft.h"
#include "numera/fft/real_passes.hpp"

using namespace numera_fft;

namespace {

template <typename R, bool Final>
void special_forward(idx p, idx m, idx l1, const R *cur, R *oth, const R *w) {
  switch (p) {
    case 4: radf4<R, Final>(m, l1, cur, oth, w, w + m, w + 2 * m); break;
    case 2: radf2<R, Final>(m, l1, cur, oth, w); break;
    case 3: radf3<R, Final>(m, l1, cur, oth, w, w + m); break;
    default: radf5<R, Final>(m, l1, cur, oth, w, w + m, w + 2 * m, w + 3 * m); break;
  }
}

template <typename R>
void unpacked_forward_driver(int n_, R *c, R *ch, const R *wa, const int *ifac) {
  const idx n = n_;
  const int nf = ifac[1];
  bool in_c = true;
  idx l2 = n, iw = n;
  for (int s = nf; s >= 1; --s) {
    const idx p = ifac[s + 1];
    const idx l1 = l2 / p;
    const idx m = n / l2;
    iw -= (p - 1) * m;
    R *cur = in_c ? c : ch;
    R *oth = in_c ? ch : c;
    const R *w = wa + (iw - 1);
    if (p == 4 || p == 2 || p == 3 || p == 5) {
      if (l1 < 2)
        special_forward<R, true>(p, m, l1, cur, oth, w);
      else
        special_forward<R, false>(p, m, l1, cur, oth, w);
      in_c = !in_c;
    } else {
      if (m > 1) {
        radfg<R>(m, p, l1, m * l1, cur, oth, w);
      } else {
        radfg<R>(m, p, l1, m * l1, oth, cur, w);
        in_c = !in_c;
      }
      if (l1 == 1) {
        // All factors are general, so n is odd and the result lies in the
        // work array: spread it into the unpacked positions of c.
        c[0] = ch[0];
        c[1] = R(0);
        for (idx q = 1; q < n; ++q) c[q + 1] = ch[q];
        return;
      }
    }
    l2 = l1;
  }
  if (!in_c) {
    const idx u = 2 * (n / 2 + 1);
    for (idx i = 0; i < u; ++i) c[i] = ch[i];
  }
}

}  // namespace

extern "C" {

void sfftfu1_(const int *n, float *c, float *ch, const float *wa, const int *ifac) {
  unpacked_forward_driver<float>(*n, c, ch, wa, ifac);
}
void dfftfu1_(const int *n, double *c, double *ch, const double *wa, const int *ifac) {
  unpacked_forward_driver<double>(*n, c, ch, wa, ifac);
}
void sfftfu_(const int *n, float *r, const float *save, float *work) {
  if (*n == 1) {
    r[1] = 0.0f;
    return;
  }
  unpacked_forward_driver<float>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}
void dfftfu_(const int *n, double *r, const double *save, double *work) {
  if (*n == 1) {
    r[1] = 0.0;
    return;
  }
  unpacked_forward_driver<double>(*n, r, work, save, reinterpret_cast<const int *>(save + *n));
}

}  // extern "C"
