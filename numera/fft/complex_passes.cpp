// Radix-2, 3, 4, 5 and general odd-prime passes of the complex transforms,
// and their Fortran-callable forms.
//
// Every product and sum is written out one at a time in the order the
// results are defined by (the library is built without contraction), so
// each output element is bit-reproducible whatever the loop order.  The
// constants are the values nearest the decimals below in each precision.
#include "numera/fft/complex_passes.hpp"

#include <numera/fft/fft.h>

#include <cstring>

namespace numera_fft {
namespace {

template <typename R> struct PassConstants;
template <> struct PassConstants<float> {
  static constexpr float sin60 = 0.866025403784439f;
  static constexpr float cos72 = 0.309016994374947f;
  static constexpr float sin72 = 0.951056516295154f;
  static constexpr float mcos144 = 0.809016994374947f;  // -cos 144
  static constexpr float sin144 = 0.587785252292473f;
};
template <> struct PassConstants<double> {
  static constexpr double sin60 = 0.866025403784439;
  static constexpr double cos72 = 0.309016994374947;
  static constexpr double sin72 = 0.951056516295154;
  static constexpr double mcos144 = 0.809016994374947;
  static constexpr double sin144 = 0.587785252292473;
};

// Stores (dr, di) at o, rotated by the twiddle w when Rot: the forward
// transform multiplies by the conjugate twiddle, the backward one by it.
template <typename R, bool Fwd, bool Rot>
inline void put(R *o, R dr, R di, const R *w) {
  if (!Rot) {
    o[0] = dr;
    o[1] = di;
  } else if (Fwd) {
    o[0] = w[0] * dr + w[1] * di;
    o[1] = w[0] * di - w[1] * dr;
  } else {
    o[0] = w[0] * dr - w[1] * di;
    o[1] = w[0] * di + w[1] * dr;
  }
}

// Runs body(k, t) over all groups k and inner positions t, with the
// rotation switched on exactly when m > 1 (entry 0 is rotated too).
template <typename Body>
inline void over_groups(long m, long L, Body body) {
  if (m == 1) {
    for (long k = 0; k < L; ++k) body.template run<false>(k, 0);
  } else {
    for (long k = 0; k < L; ++k)
      for (long t = 0; t < m; ++t) body.template run<true>(k, t);
  }
}

template <typename R, bool Fwd> struct Radix2 {
  long m, L;
  const R *__restrict in;
  R *__restrict out;
  const R *__restrict w1;
  template <bool Rot> inline void run(long k, long t) const {
    const R *a0 = in + 2 * (t + 2 * m * k), *a1 = a0 + 2 * m;
    R *o0 = out + 2 * (t + m * k), *o1 = o0 + 2 * m * L;
    o0[0] = a0[0] + a1[0];
    o0[1] = a0[1] + a1[1];
    const R dr = a0[0] - a1[0];
    const R di = a0[1] - a1[1];
    put<R, Fwd, Rot>(o1, dr, di, w1 + 2 * t);
  }
};

template <typename R, bool Fwd> struct Radix3 {
  long m, L;
  const R *__restrict in;
  R *__restrict out;
  const R *__restrict w1, *__restrict w2;
  template <bool Rot> inline void run(long k, long t) const {
    const R taur = static_cast<R>(-0.5);
    const R taui = Fwd ? -PassConstants<R>::sin60 : PassConstants<R>::sin60;
    const R *a0 = in + 2 * (t + 3 * m * k), *a1 = a0 + 2 * m, *a2 = a1 + 2 * m;
    const long os = 2 * m * L;
    R *o0 = out + 2 * (t + m * k), *o1 = o0 + os, *o2 = o1 + os;
    const R tr2 = a1[0] + a2[0];
    const R cr2 = a0[0] + taur * tr2;
    o0[0] = a0[0] + tr2;
    const R ti2 = a1[1] + a2[1];
    const R ci2 = a0[1] + taur * ti2;
    o0[1] = a0[1] + ti2;
    const R cr3 = taui * (a1[0] - a2[0]);
    const R ci3 = taui * (a1[1] - a2[1]);
    const R dr2 = cr2 - ci3;
    const R dr3 = cr2 + ci3;
    const R di2 = ci2 + cr3;
    const R di3 = ci2 - cr3;
    put<R, Fwd, Rot>(o1, dr2, di2, w1 + 2 * t);
    put<R, Fwd, Rot>(o2, dr3, di3, w2 + 2 * t);
  }
};

template <typename R, bool Fwd> struct Radix4 {
  long m, L;
  const R *__restrict in;
  R *__restrict out;
  const R *__restrict w1, *__restrict w2, *__restrict w3;
  template <bool Rot> inline void run(long k, long t) const {
    const R *a0 = in + 2 * (t + 4 * m * k), *a1 = a0 + 2 * m, *a2 = a1 + 2 * m, *a3 = a2 + 2 * m;
    const long os = 2 * m * L;
    R *o0 = out + 2 * (t + m * k), *o1 = o0 + os, *o2 = o1 + os, *o3 = o2 + os;
    const R ti1 = a0[1] - a2[1];
    const R ti2 = a0[1] + a2[1];
    const R ti3 = a1[1] + a3[1];
    const R tr1 = a0[0] - a2[0];
    const R tr2 = a0[0] + a2[0];
    const R tr3 = a1[0] + a3[0];
    const R tr4 = Fwd ? a1[1] - a3[1] : a3[1] - a1[1];
    const R ti4 = Fwd ? a3[0] - a1[0] : a1[0] - a3[0];
    o0[0] = tr2 + tr3;
    o0[1] = ti2 + ti3;
    const R cr3 = tr2 - tr3;
    const R ci3 = ti2 - ti3;
    const R cr2 = tr1 + tr4;
    const R cr4 = tr1 - tr4;
    const R ci2 = ti1 + ti4;
    const R ci4 = ti1 - ti4;
    put<R, Fwd, Rot>(o1, cr2, ci2, w1 + 2 * t);
    put<R, Fwd, Rot>(o2, cr3, ci3, w2 + 2 * t);
    put<R, Fwd, Rot>(o3, cr4, ci4, w3 + 2 * t);
  }
};

template <typename R, bool Fwd> struct Radix5 {
  long m, L;
  const R *__restrict in;
  R *__restrict out;
  const R *__restrict w1, *__restrict w2, *__restrict w3, *__restrict w4;
  template <bool Rot> inline void run(long k, long t) const {
    using C = PassConstants<R>;
    const R tr11 = C::cos72, tr12 = -C::mcos144;
    const R ti11 = Fwd ? -C::sin72 : C::sin72;
    const R ti12 = Fwd ? -C::sin144 : C::sin144;
    const R *a0 = in + 2 * (t + 5 * m * k), *a1 = a0 + 2 * m, *a2 = a1 + 2 * m, *a3 = a2 + 2 * m,
            *a4 = a3 + 2 * m;
    const long os = 2 * m * L;
    R *o0 = out + 2 * (t + m * k), *o1 = o0 + os, *o2 = o1 + os, *o3 = o2 + os, *o4 = o3 + os;
    const R ar0 = a0[0], ai0 = a0[1];
    const R ti5 = a1[1] - a4[1];
    const R ti2 = a1[1] + a4[1];
    const R ti4 = a2[1] - a3[1];
    const R ti3 = a2[1] + a3[1];
    const R tr5 = a1[0] - a4[0];
    const R tr2 = a1[0] + a4[0];
    const R tr4 = a2[0] - a3[0];
    const R tr3 = a2[0] + a3[0];
    o0[0] = ar0 + tr2 + tr3;
    o0[1] = ai0 + ti2 + ti3;
    const R cr2 = ar0 + tr11 * tr2 + tr12 * tr3;
    const R ci2 = ai0 + tr11 * ti2 + tr12 * ti3;
    const R cr3 = ar0 + tr12 * tr2 + tr11 * tr3;
    const R ci3 = ai0 + tr12 * ti2 + tr11 * ti3;
    const R cr5 = ti11 * tr5 + ti12 * tr4;
    const R ci5 = ti11 * ti5 + ti12 * ti4;
    const R cr4 = ti12 * tr5 - ti11 * tr4;
    const R ci4 = ti12 * ti5 - ti11 * ti4;
    const R dr3 = cr3 - ci4;
    const R dr4 = cr3 + ci4;
    const R di3 = ci3 + cr4;
    const R di4 = ci3 - cr4;
    const R dr5 = cr2 + ci5;
    const R dr2 = cr2 - ci5;
    const R di5 = ci2 - cr5;
    const R di2 = ci2 + cr5;
    put<R, Fwd, Rot>(o1, dr2, di2, w1 + 2 * t);
    put<R, Fwd, Rot>(o2, dr3, di3, w2 + 2 * t);
    put<R, Fwd, Rot>(o3, dr4, di4, w3 + 2 * t);
    put<R, Fwd, Rot>(o4, dr5, di5, w4 + 2 * t);
  }
};

}  // namespace

template <typename R, bool Fwd>
void pass2(long m, long L, const R *in, R *out, const R *w1) {
  over_groups(m, L, Radix2<R, Fwd>{m, L, in, out, w1});
}
template <typename R, bool Fwd>
void pass3(long m, long L, const R *in, R *out, const R *w1, const R *w2) {
  over_groups(m, L, Radix3<R, Fwd>{m, L, in, out, w1, w2});
}
template <typename R, bool Fwd>
void pass4(long m, long L, const R *in, R *out, const R *w1, const R *w2, const R *w3) {
  over_groups(m, L, Radix4<R, Fwd>{m, L, in, out, w1, w2, w3});
}
template <typename R, bool Fwd>
void pass5(long m, long L, const R *in, R *out, const R *w1, const R *w2, const R *w3,
           const R *w4) {
  over_groups(m, L, Radix5<R, Fwd>{m, L, in, out, w1, w2, w3, w4});
}

// The p-point transforms are formed from the sums and differences of
// partner inputs j and p - j; roots of unity are the tabled entries 0 of
// the twiddle sub-blocks.  Positions are counted in reals: an inner run of
// mr = 2m reals, a slice of idl = 2mL reals (slice j starts at idl * j).
template <typename R, bool Fwd>
int pass_general(long m, int p, long L, R *first, R *second, const R *w) {
  R *__restrict cc = first;
  R *__restrict ch = second;
  const long mr = 2 * m;
  const long idl = mr * L;
  const int ipph = (p + 1) / 2;
  auto in = [&](long j, long k) { return cc + mr * j + mr * p * k; };
  auto out = [&](R *base, long k, long j) { return base + mr * k + idl * j; };

  // Step 1: sums and differences of partners into second (out view).
  if (mr >= L) {
    for (int j = 1; j < ipph; ++j) {
      const int jc = p - j;
      for (long k = 0; k < L; ++k) {
        const R *x = in(j, k), *y = in(jc, k);
        R *s = out(ch, k, j), *d = out(ch, k, jc);
        for (long i = 0; i < mr; ++i) {
          s[i] = x[i] + y[i];
          d[i] = x[i] - y[i];
        }
      }
    }
    for (long k = 0; k < L; ++k) std::memcpy(out(ch, k, 0), in(0, k), sizeof(R) * mr);
  } else {
    for (int j = 1; j < ipph; ++j) {
      const int jc = p - j;
      for (long i = 0; i < mr; ++i)
        for (long k = 0; k < L; ++k) {
          const R x = in(j, k)[i], y = in(jc, k)[i];
          out(ch, k, j)[i] = x + y;
          out(ch, k, jc)[i] = x - y;
        }
    }
    for (long i = 0; i < mr; ++i)
      for (long k = 0; k < L; ++k) out(ch, k, 0)[i] = in(0, k)[i];
  }

  // Step 2: the cosine and sine sums, slice by slice, into first.
  for (int l = 1; l < ipph; ++l) {
    const int lc = p - l;
    const R cr = w[2 * (l - 1) * m];
    const R ci = Fwd ? -w[2 * (l - 1) * m + 1] : w[2 * (l - 1) * m + 1];
    R *cl = cc + idl * l, *clc = cc + idl * lc;
    const R *h0 = ch, *h1 = ch + idl, *hp = ch + idl * (p - 1);
    for (long q = 0; q < idl; ++q) {
      cl[q] = h0[q] + cr * h1[q];
      clc[q] = ci * hp[q];
    }
    for (int j = 2; j < ipph; ++j) {
      const int e = static_cast<int>((static_cast<long>(l) * j) % p);
      const R war = w[2 * (e - 1) * m];
      const R wai = w[2 * (e - 1) * m + 1];
      const R *hj = ch + idl * j, *hjc = ch + idl * (p - j);
      for (long q = 0; q < idl; ++q) {
        cl[q] = cl[q] + war * hj[q];
        if (Fwd)
          clc[q] = clc[q] - wai * hjc[q];
        else
          clc[q] = clc[q] + wai * hjc[q];
      }
    }
  }

  // Step 3: the zero-frequency term.
  for (int j = 1; j < ipph; ++j) {
    const R *hj = ch + idl * j;
    for (long q = 0; q < idl; ++q) ch[q] = ch[q] + hj[q];
  }

  // Step 4: combine cosine and sine parts into second.
  for (int j = 1; j < ipph; ++j) {
    const int jc = p - j;
    const R *a = cc + idl * j, *b = cc + idl * jc;
    R *s = ch + idl * j, *d = ch + idl * jc;
    for (long q = 0; q < idl; q += 2) {
      s[q] = a[q] - b[q + 1];
      d[q] = a[q] + b[q + 1];
      s[q + 1] = a[q + 1] + b[q];
      d[q + 1] = a[q + 1] - b[q];
    }
  }

  if (m == 1) return 1;

  // Step 6: twiddle back into first; no rotation at t = 0.
  std::memcpy(cc, ch, sizeof(R) * idl);
  for (int j = 1; j < p; ++j)
    for (long k = 0; k < L; ++k) {
      const R *h = out(ch, k, j);
      R *c = out(cc, k, j);
      c[0] = h[0];
      c[1] = h[1];
    }
  if (m > L) {
    for (int j = 1; j < p; ++j) {
      const R *wj = w + 2 * (j - 1) * m;
      for (long k = 0; k < L; ++k) {
        const R *h = out(ch, k, j);
        R *c = out(cc, k, j);
        for (long t = 1; t < m; ++t) put<R, Fwd, true>(c + 2 * t, h[2 * t], h[2 * t + 1], wj + 2 * t);
      }
    }
  } else {
    for (int j = 1; j < p; ++j) {
      const R *wj = w + 2 * (j - 1) * m;
      for (long t = 1; t < m; ++t)
        for (long k = 0; k < L; ++k) {
          const R *h = out(ch, k, j) + 2 * t;
          put<R, Fwd, true>(out(cc, k, j) + 2 * t, h[0], h[1], wj + 2 * t);
        }
    }
  }
  return 0;
}

// Walks the factors in table order, ping-ponging between c and work; one
// final copy when the result ends in work.
template <typename R, bool Fwd>
void complex_transform(long n, R *c, R *work, const R *tw, const int *factors) {
  const int nf = factors[1];
  long L = 1;
  long iw = 0;  // complex values
  R *cur = c, *oth = work;
  for (int s = 0; s < nf; ++s) {
    const int p = factors[2 + s];
    const long m = n / (p * L);
    const R *w = tw + 2 * iw;
    bool swap = true;
    if (p == 4)
      pass4<R, Fwd>(m, L, cur, oth, w, w + 2 * m, w + 4 * m);
    else if (p == 2)
      pass2<R, Fwd>(m, L, cur, oth, w);
    else if (p == 3)
      pass3<R, Fwd>(m, L, cur, oth, w, w + 2 * m);
    else if (p == 5)
      pass5<R, Fwd>(m, L, cur, oth, w, w + 2 * m, w + 4 * m, w + 6 * m);
    else
      swap = pass_general<R, Fwd>(m, p, L, cur, oth, w) == 1;
    if (swap) {
      R *tmp = cur;
      cur = oth;
      oth = tmp;
    }
    iw += (p - 1) * m;
    L *= p;
  }
  if (cur != c) std::memcpy(c, cur, sizeof(R) * 2 * n);
}

#define NUMERA_INSTANTIATE(R, F)                                                              \
  template void pass2<R, F>(long, long, const R *, R *, const R *);                          \
  template void pass3<R, F>(long, long, const R *, R *, const R *, const R *);               \
  template void pass4<R, F>(long, long, const R *, R *, const R *, const R *, const R *);    \
  template void pass5<R, F>(long, long, const R *, R *, const R *, const R *, const R *,      \
                            const R *);                                                       \
  template int pass_general<R, F>(long, int, long, R *, R *, const R *);                     \
  template void complex_transform<R, F>(long, R *, R *, const R *, const int *);
NUMERA_INSTANTIATE(float, true)
NUMERA_INSTANTIATE(float, false)
NUMERA_INSTANTIATE(double, true)
NUMERA_INSTANTIATE(double, false)
#undef NUMERA_INSTANTIATE

}  // namespace numera_fft

// ---- Fortran-callable passes: inner length counted in reals (mr = 2m) ----
using namespace numera_fft;

#define NUMERA_PASSES(P, R, F)                                                                 \
  void P##2_(const int *mr, const int *L, const R *in, R *out, const R *w1) {                  \
    pass2<R, F>(*mr / 2, *L, in, out, w1);                                                     \
  }                                                                                            \
  void P##3_(const int *mr, const int *L, const R *in, R *out, const R *w1, const R *w2) {     \
    pass3<R, F>(*mr / 2, *L, in, out, w1, w2);                                                 \
  }                                                                                            \
  void P##4_(const int *mr, const int *L, const R *in, R *out, const R *w1, const R *w2,       \
             const R *w3) {                                                                    \
    pass4<R, F>(*mr / 2, *L, in, out, w1, w2, w3);                                             \
  }                                                                                            \
  void P##5_(const int *mr, const int *L, const R *in, R *out, const R *w1, const R *w2,       \
             const R *w3, const R *w4) {                                                       \
    pass5<R, F>(*mr / 2, *L, in, out, w1, w2, w3, w4);                                         \
  }                                                                                            \
  void P##_(int *nac, const int *mr, const int *p, const int *L, const int *, R *first, R *,   \
            R *, R *second, R *, const R *w) {                                                 \
    *nac = pass_general<R, F>(*mr / 2, *p, *L, first, second, w);                              \
  }

extern "C" {
NUMERA_PASSES(passf, float, true)
NUMERA_PASSES(passb, float, false)
NUMERA_PASSES(zpassf, double, true)
NUMERA_PASSES(zpassb, double, false)
}
#undef NUMERA_PASSES
