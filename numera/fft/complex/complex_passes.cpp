// The general odd-prime pass and the driver of the complex transforms, and the
// run-time choice of the vectorised radix-2 ... 5 passes
// (complex_radix_passes_*.cpp).  The Fortran-callable passes over them are in
// complex_pass_entries.cpp.
//
// Every product and sum is written out one at a time in the order the
// results are defined by (the library is built without contraction), so
// each output element is bit-reproducible whatever the loop order.
#include "numera/fft/complex/complex_passes.hpp"

#include <numera/fft/fft.h>

#include "numera/fft/complex/general_pass_levels.hpp"

#include <cstring>

namespace numera_fft {
namespace {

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

}  // namespace

template <typename R, bool Fwd>
void radix_pass_at(Level isa, int p, long m, long L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: isa_avx512::complex_radix<R, Fwd>(p, m, L, in, out, w); break;
    case Level::avx2: isa_avx2::complex_radix<R, Fwd>(p, m, L, in, out, w); break;
    case Level::sse2: isa_sse2::complex_radix<R, Fwd>(p, m, L, in, out, w); break;
    default: isa_scalar::complex_radix<R, Fwd>(p, m, L, in, out, w); break;
  }
}

template <typename R, bool Fwd>
void pass2(long m, long L, const R *in, R *out, const R *w1) {
  const R *w[] = {w1};
  radix_pass_at<R, Fwd>(detected_level(), 2, m, L, in, out, w);
}
template <typename R, bool Fwd>
void pass3(long m, long L, const R *in, R *out, const R *w1, const R *w2) {
  const R *w[] = {w1, w2};
  radix_pass_at<R, Fwd>(detected_level(), 3, m, L, in, out, w);
}
template <typename R, bool Fwd>
void pass4(long m, long L, const R *in, R *out, const R *w1, const R *w2, const R *w3) {
  const R *w[] = {w1, w2, w3};
  radix_pass_at<R, Fwd>(detected_level(), 4, m, L, in, out, w);
}
template <typename R, bool Fwd>
void pass5(long m, long L, const R *in, R *out, const R *w1, const R *w2, const R *w3,
           const R *w4) {
  const R *w[] = {w1, w2, w3, w4};
  radix_pass_at<R, Fwd>(detected_level(), 5, m, L, in, out, w);
}

// The p-point transforms are formed from the sums and differences of
// partner inputs j and p - j; roots of unity are the tabled entries 0 of
// the twiddle sub-blocks.  Positions are counted in reals: an inner run of
// mr = 2m reals, a slice of idl = 2mL reals (slice j starts at idl * j).
template <typename R, bool Fwd>
int pass_general(long m, int p, long L, R *first, R *second, const R *w) {
  return pass_general_at<R, Fwd>(detected_level(), m, p, L, first, second, w);
}

// Steps 2 and 3 run at the given level; the scalar level is the loops
// below, the reference the vector levels are tested against.
template <typename R, bool Fwd>
int pass_general_at(Level isa, long m, int p, long L, R *first, R *second, const R *w) {
  R *__restrict cc = first;
  R *__restrict ch = second;
  const long mr = 2 * m;
  const long idl = mr * L;
  const int ipph = (p + 1) / 2;
  auto in = [&](long j, long k) { return cc + mr * j + mr * p * k; };
  auto out = [&](R *base, long k, long j) { return base + mr * k + idl * j; };

  // With m = 1 the vector levels run factors 7, 11 and 13 in one sweep.
  if (m == 1) {
    switch (isa) {
      case Level::avx512:
        if (isa_avx512::general_pass_m1<R, Fwd>(p, L, cc, ch, w)) return 1;
        break;
      case Level::avx2:
        if (isa_avx2::general_pass_m1<R, Fwd>(p, L, cc, ch, w)) return 1;
        break;
      case Level::sse2:
        if (isa_sse2::general_pass_m1<R, Fwd>(p, L, cc, ch, w)) return 1;
        break;
      default: break;
    }
  }

  // Step 1: sums and differences of partners into second (out view); with
  // m = 1 at a vector level along the groups.
  if (m == 1 && isa != Level::scalar) {
    switch (isa) {
      case Level::avx512: isa_avx512::general_partners_m1<R>(p, L, cc, ch); break;
      case Level::avx2: isa_avx2::general_partners_m1<R>(p, L, cc, ch); break;
      default: isa_sse2::general_partners_m1<R>(p, L, cc, ch); break;
    }
  } else if (mr >= L) {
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

  // Steps 2 and 3 at a vector level.
  switch (isa) {
    case Level::avx512:
      isa_avx512::general_sums<R, Fwd>(m, p, L, cc, ch, w);
      isa_avx512::column_sums<R>(idl, ipph - 1, ch, ch + idl, idl);
      break;
    case Level::avx2:
      isa_avx2::general_sums<R, Fwd>(m, p, L, cc, ch, w);
      isa_avx2::column_sums<R>(idl, ipph - 1, ch, ch + idl, idl);
      break;
    case Level::sse2:
      isa_sse2::general_sums<R, Fwd>(m, p, L, cc, ch, w);
      isa_sse2::column_sums<R>(idl, ipph - 1, ch, ch + idl, idl);
      break;
    default: {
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
    } break;
  }

  // Step 4: combine cosine and sine parts into second.
  switch (isa) {
    case Level::avx512: isa_avx512::general_combine<R>(p, idl, cc, ch); break;
    case Level::avx2: isa_avx2::general_combine<R>(p, idl, cc, ch); break;
    case Level::sse2: isa_sse2::general_combine<R>(p, idl, cc, ch); break;
    default:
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
      break;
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
void complex_transform_at(Level isa, long n, R *c, R *work, const R *tw, const int *factors) {
  const int nf = factors[1];
  long L = 1;
  long iw = 0;  // complex values
  R *cur = c, *oth = work;
  for (int s = 0; s < nf; ++s) {
    const int p = factors[2 + s];
    const long m = n / (p * L);
    const R *w = tw + 2 * iw;
    bool swap = true;
    if (p == 4 || p == 2 || p == 3 || p == 5) {
      const R *ws[] = {w, w + 2 * m, w + 4 * m, w + 6 * m};
      radix_pass_at<R, Fwd>(isa, p, m, L, cur, oth, ws);
    } else {
      swap = pass_general_at<R, Fwd>(isa, m, p, L, cur, oth, w) == 1;
    }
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
  template int pass_general_at<R, F>(Level, long, int, long, R *, R *, const R *);            \
  template void complex_transform_at<R, F>(Level, long, R *, R *, const R *, const int *);     \
  template void radix_pass_at<R, F>(Level, int, long, long, const R *, R *, const R *const *);
NUMERA_INSTANTIATE(float, true)
NUMERA_INSTANTIATE(float, false)
NUMERA_INSTANTIATE(double, true)
NUMERA_INSTANTIATE(double, false)
#undef NUMERA_INSTANTIATE

}  // namespace numera_fft
