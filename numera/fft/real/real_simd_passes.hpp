// Inner loops of the real radix-2 ... 5 passes over lane types (internal;
// included once by each instruction-set file after simd_lanes.hpp).
//
// In the inner loop of a real pass the values at view positions i - 1 and
// i (i odd) are the real and imaginary parts of one complex value, and
// the partner position ic = m + 2 - i runs backwards.  The vectors run
// along the pairs of one group (AlongT: ascending runs with load/store,
// mirrored runs with load_rev/store_rev) or along the groups at one pair
// (AlongK: strided loads and stores), and the formulas are those of the
// scalar passes, operation for operation.
#ifndef NUMERA_SIMD_NS
#error "include numera/fft/isa/level_<level>.hpp before real_simd_passes.hpp"
#endif

#include <cstring>
#include <type_traits>

#include "numera/fft/pass_constants.hpp"

namespace numera_fft {
namespace NUMERA_SIMD_NS {

using sidx = std::ptrdiff_t;

// How the lanes of one vector of butterflies are laid out.  base is the
// view column (position 1) of the lanes' first group k; t the pair index
// (i = 3 + 2t) of lane 0.
//
// AlongT: lanes are pairs t ... t + lanes - 1 of one group; ascending runs
// are contiguous, mirrored runs reversed, twiddles one per lane.
template <class Lt> struct AlongT {
  using T = Lt;
  using R = typename T::Real;
  using V = typename T::V;
  sidx m;
  void ld(const R *base, sidx t, V &re, V &im) const { T::load(base + 1 + 2 * t, re, im); }
  void st(R *base, sidx t, V re, V im) const { T::store(base + 1 + 2 * t, re, im); }
  void ld_mirror(const R *base, sidx t, V &re, V &im) const {
    T::load_rev(base + m - 3 - 2 * (t + T::lanes - 1), re, im);
  }
  void st_mirror(R *base, sidx t, V re, V im) const { T::store_rev(base + m - 3 - 2 * (t + T::lanes - 1), re, im); }
  void tw(const R *w, sidx t, V &c, V &s) const { T::load(w + 2 * t, c, s); }
};

// AlongK: lanes are groups k ... k + lanes - 1 at one pair t; inputs are
// sin reals apart from group to group, outputs sout; one twiddle for all.
template <class Lt> struct AlongK {
  using T = Lt;
  using R = typename T::Real;
  using V = typename T::V;
  sidx m, sin, sout;
  void ld(const R *base, sidx t, V &re, V &im) const { T::load_strided(base + 1 + 2 * t, sin, re, im); }
  void st(R *base, sidx t, V re, V im) const { T::store_strided(base + 1 + 2 * t, sout, re, im); }
  void ld_mirror(const R *base, sidx t, V &re, V &im) const { T::load_strided(base + m - 3 - 2 * t, sin, re, im); }
  void st_mirror(R *base, sidx t, V re, V im) const { T::store_strided(base + m - 3 - 2 * t, sout, re, im); }
  void tw(const R *w, sidx t, V &c, V &s) const {
    c = T::set1(w[2 * t]);
    s = T::set1(w[2 * t + 1]);
  }
};

#if NUMERA_SIMD_LEVEL == PLATFORM_ISA_AVX2
// Two 128-bit halves into one 256-bit vector and back.
inline __m256 join_halves(__m128 lo, __m128 hi) { return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1); }
inline __m256d join_halves(__m128d lo, __m128d hi) {
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1);
}
inline __m128 low_half(__m256 v) { return _mm256_castps256_ps128(v); }
inline __m128d low_half(__m256d v) { return _mm256_castpd256_pd128(v); }
inline __m128 high_half(__m256 v) { return _mm256_extractf128_ps(v, 1); }
inline __m128d high_half(__m256d v) { return _mm256_extractf128_pd(v, 1); }

// AlongT2: the pairs t ... t + H::lanes - 1 of two groups at once, group k
// in the low 128 bits and group k + 1 (inputs sin, outputs sout reals on)
// in the high ones; each half is what AlongT<H> loads and stores for its
// group, the twiddles the same in both.  For runs of pairs that the full
// width Lt does not fit.
template <class Lt, class Ht> struct AlongT2 {
  using T = Lt;
  using H = Ht;
  using R = typename T::Real;
  using V = typename T::V;
  using HV = typename H::V;
  sidx m, sin, sout;
  void ld(const R *base, sidx t, V &re, V &im) const {
    HV r0, i0, r1, i1;
    H::load(base + 1 + 2 * t, r0, i0);
    H::load(base + sin + 1 + 2 * t, r1, i1);
    re = join_halves(r0, r1);
    im = join_halves(i0, i1);
  }
  void st(R *base, sidx t, V re, V im) const {
    H::store(base + 1 + 2 * t, low_half(re), low_half(im));
    H::store(base + sout + 1 + 2 * t, high_half(re), high_half(im));
  }
  void ld_mirror(const R *base, sidx t, V &re, V &im) const {
    HV r0, i0, r1, i1;
    H::load_rev(base + m - 3 - 2 * (t + H::lanes - 1), r0, i0);
    H::load_rev(base + sin + m - 3 - 2 * (t + H::lanes - 1), r1, i1);
    re = join_halves(r0, r1);
    im = join_halves(i0, i1);
  }
  void st_mirror(R *base, sidx t, V re, V im) const {
    H::store_rev(base + m - 3 - 2 * (t + H::lanes - 1), low_half(re), low_half(im));
    H::store_rev(base + sout + m - 3 - 2 * (t + H::lanes - 1), high_half(re), high_half(im));
  }
  void tw(const R *w, sidx t, V &c, V &s) const {
    HV c0, s0;
    H::load(w + 2 * t, c0, s0);
    c = join_halves(c0, c0);
    s = join_halves(s0, s0);
  }
};

// The runs of pairs of every two groups in AlongT2<T, H>, an odd last
// group in AlongT<H>; flattened like pairs_along_t.
template <class T, class H, class Body>
[[gnu::noinline, gnu::flatten]] void pairs_along_t2(sidx m, sidx pairs, sidx L, sidx sin, sidx sout, Body body) {
  const AlongT2<T, H> v2{m, sin, sout};
  const AlongT<H> v1{m};
  sidx k = 1;
  for (; k + 1 <= L; k += 2) overlapped(pairs, H::lanes, [&](sidx t) { body(v2, k, t); });
  if (k <= L) overlapped(pairs, H::lanes, [&](sidx t) { body(v1, k, t); });
}
#endif

// Forward rotation of the input pair (xr, xi) by the twiddle (c, s).
template <class V> inline void fwd_twiddle(V c, V s, V xr, V xi, V &dr, V &di) {
  dr = c * xr + s * xi;
  di = c * xi - s * xr;
}

// The forward radix-4 butterfly of a pair: a = (ar, ai) and the rotated
// c2..c4 in, y[j - 1] the pair of column j out (columns 2 and 4 are the
// mirrored ones).
template <class V>
inline void radix4_forward_pair(V ar, V ai, V cr2, V ci2, V cr3, V ci3, V cr4, V ci4, V (&yr)[4], V (&yi)[4]) {
  const V tr1 = cr2 + cr4;
  const V tr4 = cr4 - cr2;
  const V ti1 = ci2 + ci4;
  const V ti4 = ci2 - ci4;
  const V ti2 = ai + ci3;
  const V ti3 = ai - ci3;
  const V tr2 = ar + cr3;
  const V tr3 = ar - cr3;
  yr[0] = tr1 + tr2;
  yi[0] = ti1 + ti2;
  yr[3] = tr2 - tr1;
  yi[3] = ti1 - ti2;
  yr[2] = ti4 + tr3;
  yi[2] = tr4 + ti3;
  yr[1] = tr3 - ti4;
  yi[1] = tr4 - ti3;
}

// The backward radix-4 butterfly of a pair: a1, a3 and the mirrored m2, m4
// in; b1 the first output, c2..c4 the values still to be rotated.
template <class V>
inline void radix4_backward_pair(V a1r, V a1i, V a3r, V a3i, V m2r, V m2i, V m4r, V m4i, V &b1r, V &b1i,
                                 V (&cr)[5], V (&ci)[5]) {
  const V ti1 = a1i + m4i;
  const V ti2 = a1i - m4i;
  const V ti3 = a3i - m2i;
  const V tr4 = a3i + m2i;
  const V tr1 = a1r - m4r;
  const V tr2 = a1r + m4r;
  const V ti4 = a3r - m2r;
  const V tr3 = a3r + m2r;
  b1r = tr2 + tr3;
  b1i = ti2 + ti3;
  cr[3] = tr2 - tr3;
  ci[3] = ti2 - ti3;
  cr[2] = tr1 - tr4;
  cr[4] = tr1 + tr4;
  ci[2] = ti1 + ti4;
  ci[4] = ti1 - ti4;
}

// Backward rotation stored at an ascending pair.
template <class Pol>
inline void bwd_store(const Pol &pol, typename Pol::R *o, sidx t, typename Pol::V c, typename Pol::V s,
                      typename Pol::V dr, typename Pol::V di) {
  pol.st(o, t, c * dr - s * di, c * di + s * dr);
}

// ---- forward: in A(i, k, j) (m, L, p), out B(i, j, k) (m, p, L) ---------

template <typename R, bool Final> struct ForwardInner {
  sidx m, L;
  const R *in;
  R *out;
  const R *const *w;
  const R *a(sidx k, sidx j) const { return in + m * ((k - 1) + L * (j - 1)); }
  R *b(sidx j, sidx k, sidx p) const { return out + (Final ? 1 : 0) + m * ((j - 1) + p * (k - 1)); }

  template <class Pol> void radix2(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    V ar, ai, xr, xi, c, s, tr2, ti2;
    pol.ld(a(k, 1), t, ar, ai);
    pol.ld(a(k, 2), t, xr, xi);
    pol.tw(w[0], t, c, s);
    fwd_twiddle(c, s, xr, xi, tr2, ti2);
    pol.st(b(1, k, 2), t, ar + tr2, ai + ti2);
    pol.st_mirror(b(2, k, 2), t, ar - tr2, ti2 - ai);
  }

  template <class Pol> void radix3(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    using C = PassConstants<R>;
    const V taur = T::set1(C::taur), taui = T::set1(C::taui);
    V ar, ai, xr, xi, c, s, dr2, di2, dr3, di3;
    pol.ld(a(k, 1), t, ar, ai);
    pol.ld(a(k, 2), t, xr, xi);
    pol.tw(w[0], t, c, s);
    fwd_twiddle(c, s, xr, xi, dr2, di2);
    pol.ld(a(k, 3), t, xr, xi);
    pol.tw(w[1], t, c, s);
    fwd_twiddle(c, s, xr, xi, dr3, di3);
    const V cr2 = dr2 + dr3;
    const V ci2 = di2 + di3;
    pol.st(b(1, k, 3), t, ar + cr2, ai + ci2);
    const V tr2 = ar + taur * cr2;
    const V ti2 = ai + taur * ci2;
    const V tr3 = taui * (di2 - di3);
    const V ti3 = taui * (dr3 - dr2);
    pol.st(b(3, k, 3), t, tr2 + tr3, ti2 + ti3);
    pol.st_mirror(b(2, k, 3), t, tr2 - tr3, ti3 - ti2);
  }

  template <class Pol> void radix4(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    V ar, ai, xr, xi, c, s, cr2, ci2, cr3, ci3, cr4, ci4;
    pol.ld(a(k, 1), t, ar, ai);
    pol.ld(a(k, 2), t, xr, xi);
    pol.tw(w[0], t, c, s);
    fwd_twiddle(c, s, xr, xi, cr2, ci2);
    pol.ld(a(k, 3), t, xr, xi);
    pol.tw(w[1], t, c, s);
    fwd_twiddle(c, s, xr, xi, cr3, ci3);
    pol.ld(a(k, 4), t, xr, xi);
    pol.tw(w[2], t, c, s);
    fwd_twiddle(c, s, xr, xi, cr4, ci4);
    V yr[4], yi[4];
    radix4_forward_pair(ar, ai, cr2, ci2, cr3, ci3, cr4, ci4, yr, yi);
    pol.st(b(1, k, 4), t, yr[0], yi[0]);
    pol.st_mirror(b(4, k, 4), t, yr[3], yi[3]);
    pol.st(b(3, k, 4), t, yr[2], yi[2]);
    pol.st_mirror(b(2, k, 4), t, yr[1], yi[1]);
  }

  template <class Pol> void radix5(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    using C = PassConstants<R>;
    const V tr11 = T::set1(C::tr11), ti11 = T::set1(C::ti11), tr12 = T::set1(C::tr12), ti12 = T::set1(C::ti12);
    V ar, ai, xr, xi, c, s, dr[4], di[4];
    pol.ld(a(k, 1), t, ar, ai);
    for (int j = 0; j < 4; ++j) {
      pol.ld(a(k, j + 2), t, xr, xi);
      pol.tw(w[j], t, c, s);
      fwd_twiddle(c, s, xr, xi, dr[j], di[j]);
    }
    const V dr2 = dr[0], dr3 = dr[1], dr4 = dr[2], dr5 = dr[3];
    const V di2 = di[0], di3 = di[1], di4 = di[2], di5 = di[3];
    const V cr2 = dr2 + dr5;
    const V ci5 = dr5 - dr2;
    const V cr5 = di2 - di5;
    const V ci2 = di2 + di5;
    const V cr3 = dr3 + dr4;
    const V ci4 = dr4 - dr3;
    const V cr4 = di3 - di4;
    const V ci3 = di3 + di4;
    pol.st(b(1, k, 5), t, ar + cr2 + cr3, ai + ci2 + ci3);
    const V tr2 = ar + tr11 * cr2 + tr12 * cr3;
    const V ti2 = ai + tr11 * ci2 + tr12 * ci3;
    const V tr3 = ar + tr12 * cr2 + tr11 * cr3;
    const V ti3 = ai + tr12 * ci2 + tr11 * ci3;
    const V tr5 = ti11 * cr5 + ti12 * cr4;
    const V ti5 = ti11 * ci5 + ti12 * ci4;
    const V tr4 = ti12 * cr5 - ti11 * cr4;
    const V ti4 = ti12 * ci5 - ti11 * ci4;
    pol.st(b(3, k, 5), t, tr2 + tr5, ti2 + ti5);
    pol.st_mirror(b(2, k, 5), t, tr2 - tr5, ti5 - ti2);
    pol.st(b(5, k, 5), t, tr3 + tr4, ti3 + ti4);
    pol.st_mirror(b(4, k, 5), t, tr3 - tr4, ti4 - ti3);
  }
};

// ---- backward: in A(i, j, k) (m, p, L), out B(i, k, j) (m, L, p) --------

template <typename R, bool First> struct BackwardInner {
  sidx m, L;
  const R *in;
  R *out;
  const R *const *w;
  const R *a(sidx j, sidx k, sidx p) const { return in + (First ? 1 : 0) + m * ((j - 1) + p * (k - 1)); }
  R *b(sidx k, sidx j) const { return out + m * ((k - 1) + L * (j - 1)); }

  template <class Pol> void radix2(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    V ar, ai, yr, yi, c, s;
    pol.ld(a(1, k, 2), t, ar, ai);
    pol.ld_mirror(a(2, k, 2), t, yr, yi);
    pol.st(b(k, 1), t, ar + yr, ai - yi);
    const V tr2 = ar - yr;
    const V ti2 = ai + yi;
    pol.tw(w[0], t, c, s);
    bwd_store(pol, b(k, 2), t, c, s, tr2, ti2);
  }

  template <class Pol> void radix3(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    using C = PassConstants<R>;
    const V taur = T::set1(C::taur), taui = T::set1(C::taui);
    V ar, ai, xr, xi, yr, yi, c, s;
    pol.ld(a(1, k, 3), t, ar, ai);
    pol.ld(a(3, k, 3), t, xr, xi);
    pol.ld_mirror(a(2, k, 3), t, yr, yi);
    const V tr2 = xr + yr;
    const V cr2 = ar + taur * tr2;
    const V ti2 = xi - yi;
    const V ci2 = ai + taur * ti2;
    pol.st(b(k, 1), t, ar + tr2, ai + ti2);
    const V cr3 = taui * (xr - yr);
    const V ci3 = taui * (xi + yi);
    const V dr2 = cr2 - ci3;
    const V dr3 = cr2 + ci3;
    const V di2 = ci2 + cr3;
    const V di3 = ci2 - cr3;
    pol.tw(w[0], t, c, s);
    bwd_store(pol, b(k, 2), t, c, s, dr2, di2);
    pol.tw(w[1], t, c, s);
    bwd_store(pol, b(k, 3), t, c, s, dr3, di3);
  }

  template <class Pol> void radix4(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    V a1r, a1i, a3r, a3i, m2r, m2i, m4r, m4i, c, s;
    pol.ld(a(1, k, 4), t, a1r, a1i);
    pol.ld(a(3, k, 4), t, a3r, a3i);
    pol.ld_mirror(a(2, k, 4), t, m2r, m2i);
    pol.ld_mirror(a(4, k, 4), t, m4r, m4i);
    V b1r, b1i, cr[5], ci[5];
    radix4_backward_pair(a1r, a1i, a3r, a3i, m2r, m2i, m4r, m4i, b1r, b1i, cr, ci);
    pol.st(b(k, 1), t, b1r, b1i);
    for (int j = 2; j <= 4; ++j) {
      pol.tw(w[j - 2], t, c, s);
      bwd_store(pol, b(k, j), t, c, s, cr[j], ci[j]);
    }
  }

  template <class Pol> void radix5(const Pol &pol, sidx k, sidx t) const {
    using T = typename Pol::T;
    using V = typename T::V;
    using C = PassConstants<R>;
    const V tr11 = T::set1(C::tr11), ti11 = T::set1(C::ti11), tr12 = T::set1(C::tr12), ti12 = T::set1(C::ti12);
    V a1r, a1i, a3r, a3i, a5r, a5i, m2r, m2i, m4r, m4i, c, s;
    pol.ld(a(1, k, 5), t, a1r, a1i);
    pol.ld(a(3, k, 5), t, a3r, a3i);
    pol.ld(a(5, k, 5), t, a5r, a5i);
    pol.ld_mirror(a(2, k, 5), t, m2r, m2i);
    pol.ld_mirror(a(4, k, 5), t, m4r, m4i);
    const V ti5 = a3i + m2i;
    const V ti2 = a3i - m2i;
    const V ti4 = a5i + m4i;
    const V ti3 = a5i - m4i;
    const V tr5 = a3r - m2r;
    const V tr2 = a3r + m2r;
    const V tr4 = a5r - m4r;
    const V tr3 = a5r + m4r;
    pol.st(b(k, 1), t, a1r + tr2 + tr3, a1i + ti2 + ti3);
    const V cr2 = a1r + tr11 * tr2 + tr12 * tr3;
    const V ci2 = a1i + tr11 * ti2 + tr12 * ti3;
    const V cr3 = a1r + tr12 * tr2 + tr11 * tr3;
    const V ci3 = a1i + tr12 * ti2 + tr11 * ti3;
    const V cr5 = ti11 * tr5 + ti12 * tr4;
    const V ci5 = ti11 * ti5 + ti12 * ti4;
    const V cr4 = ti12 * tr5 - ti11 * tr4;
    const V ci4 = ti12 * ti5 - ti11 * ti4;
    const V dr3 = cr3 - ci4;
    const V dr4 = cr3 + ci4;
    const V di3 = ci3 + cr4;
    const V di4 = ci3 - cr4;
    const V dr5 = cr2 + ci5;
    const V dr2 = cr2 - ci5;
    const V di5 = ci2 - cr5;
    const V di2 = ci2 + cr5;
    pol.tw(w[0], t, c, s);
    bwd_store(pol, b(k, 2), t, c, s, dr2, di2);
    pol.tw(w[1], t, c, s);
    bwd_store(pol, b(k, 3), t, c, s, dr3, di3);
    pol.tw(w[2], t, c, s);
    bwd_store(pol, b(k, 4), t, c, s, dr4, di4);
    pol.tw(w[3], t, c, s);
    bwd_store(pol, b(k, 5), t, c, s, dr5, di5);
  }
};

// Calls f(x) for x = 0, W, 2W, ... while a whole vector of W fits in
// count, then once more at count - W when a part is left: the last vector
// overlaps the one before and computes some butterflies a second time.
// That is harmless because every pass reads one array and writes another,
// so a repeated butterfly stores the same values again.  Needs W <= count.
template <class F> inline void overlapped(sidx count, sidx W, F f) {
  sidx x = 0;
  for (; x + W <= count; x += W) f(x);
  if (x < count) f(count - W);
}

// Calls f(LanesOf<H>{}, k0) over all count groups in blocks of H = G, or
// of H = G2 when count < G::lanes (count >= G2::lanes), the last block
// overlapping the one before (see overlapped); f takes the block's vector
// type from its first argument's type.
template <class H> struct LanesOf {
  using type = H;
};
template <class G, class G2, class F> inline void in_blocks(sidx count, F f) {
  if (count >= G::lanes)
    overlapped(count, G::lanes, [&](sidx k0) { f(LanesOf<G>{}, k0); });
  else
    overlapped(count, G2::lanes, [&](sidx k0) { f(LanesOf<G2>{}, k0); });
}

// in_blocks for the two-stage sweeps: false (nothing done) when even G2
// does not fit count or G2 has one lane (the scalar level keeps the two
// sweeps, the reference).
template <class G, class G2, class F> inline bool in_blocks_if_fit(sidx count, F f) {
  if constexpr (G2::lanes == 1) {
    return false;
  } else {
    if (count < G::lanes && count < G2::lanes) return false;
    in_blocks<G, G2>(count, f);
    return true;
  }
}

// ---- radix 4 with m = 4: every butterfly of a group, groups in lanes ---
//
// With m = 4 each group's column is four reals (the first position, one
// pair, the last position), so a pass is a fixed butterfly per group.  The
// lanes hold consecutive groups: the four reals of each group are loaded
// together and transposed into four vectors (position 1 ... 4, one group
// per lane), and the results transposed back, so every load and store is
// contiguous.  Each lane does the scalar formulas of the first position,
// the pair and the last position in their order.
//
// A group type G: lanes groups per vector; get(p, s, x) x[i][l] = p[s*l + i]
// for i = 0 ... 3 and put(p, s, x) its inverse.
template <typename R> struct Group1 {
  using V = R;
  static constexpr int lanes = 1;
  static V set1(R x) { return x; }
  static V load(const R *p) { return *p; }
  static void store(R *p, V v) { *p = v; }
  static void get(const R *p, sidx, V *x) {
    for (int i = 0; i < 4; ++i) x[i] = p[i];
  }
  static void put(R *p, sidx, const V *x) {
    for (int i = 0; i < 4; ++i) p[i] = x[i];
  }
};
struct Group4Float {
  using V = __m128;
  static constexpr int lanes = 4;
  static V set1(float x) { return _mm_set1_ps(x); }
  static V load(const float *p) { return _mm_loadu_ps(p); }
  static void store(float *p, V v) { _mm_storeu_ps(p, v); }
  static void transpose(V &a, V &b, V &c, V &d) {
    const V t0 = _mm_unpacklo_ps(a, b), t1 = _mm_unpacklo_ps(c, d);
    const V t2 = _mm_unpackhi_ps(a, b), t3 = _mm_unpackhi_ps(c, d);
    a = _mm_movelh_ps(t0, t1);
    b = _mm_movehl_ps(t1, t0);
    c = _mm_movelh_ps(t2, t3);
    d = _mm_movehl_ps(t3, t2);
  }
  static void get(const float *p, sidx s, V *x) {
    x[0] = _mm_loadu_ps(p);
    x[1] = _mm_loadu_ps(p + s);
    x[2] = _mm_loadu_ps(p + 2 * s);
    x[3] = _mm_loadu_ps(p + 3 * s);
    transpose(x[0], x[1], x[2], x[3]);
  }
  static void put(float *p, sidx s, const V *y) {
    V a = y[0], b = y[1], c = y[2], d = y[3];
    transpose(a, b, c, d);
    _mm_storeu_ps(p, a);
    _mm_storeu_ps(p + s, b);
    _mm_storeu_ps(p + 2 * s, c);
    _mm_storeu_ps(p + 3 * s, d);
  }
};
struct Group2Double {
  using V = __m128d;
  static constexpr int lanes = 2;
  static V set1(double x) { return _mm_set1_pd(x); }
  static V load(const double *p) { return _mm_loadu_pd(p); }
  static void store(double *p, V v) { _mm_storeu_pd(p, v); }
  static void get(const double *p, sidx s, V *x) {
    const V a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2), c = _mm_loadu_pd(p + s), d = _mm_loadu_pd(p + s + 2);
    x[0] = _mm_unpacklo_pd(a, c);
    x[1] = _mm_unpackhi_pd(a, c);
    x[2] = _mm_unpacklo_pd(b, d);
    x[3] = _mm_unpackhi_pd(b, d);
  }
  static void put(double *p, sidx s, const V *y) {
    _mm_storeu_pd(p, _mm_unpacklo_pd(y[0], y[1]));
    _mm_storeu_pd(p + 2, _mm_unpacklo_pd(y[2], y[3]));
    _mm_storeu_pd(p + s, _mm_unpackhi_pd(y[0], y[1]));
    _mm_storeu_pd(p + s + 2, _mm_unpackhi_pd(y[2], y[3]));
  }
};
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX2
// Eight groups: the 4x4 transposes of Group4Float in both 128-bit halves,
// groups 0 ... 3 in the low half and 4 ... 7 in the high one.
struct Group8Float {
  using V = __m256;
  static constexpr int lanes = 8;
  static V set1(float x) { return _mm256_set1_ps(x); }
  static V load(const float *p) { return _mm256_loadu_ps(p); }
  static void store(float *p, V v) { _mm256_storeu_ps(p, v); }
  static void transpose(V &a, V &b, V &c, V &d) {
    const __m256d t0 = _mm256_castps_pd(_mm256_unpacklo_ps(a, b)), t1 = _mm256_castps_pd(_mm256_unpacklo_ps(c, d));
    const __m256d t2 = _mm256_castps_pd(_mm256_unpackhi_ps(a, b)), t3 = _mm256_castps_pd(_mm256_unpackhi_ps(c, d));
    a = _mm256_castpd_ps(_mm256_unpacklo_pd(t0, t1));
    b = _mm256_castpd_ps(_mm256_unpackhi_pd(t0, t1));
    c = _mm256_castpd_ps(_mm256_unpacklo_pd(t2, t3));
    d = _mm256_castpd_ps(_mm256_unpackhi_pd(t2, t3));
  }
  static V rows(const float *p, sidx s, int l) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + s * l)), _mm_loadu_ps(p + s * (l + 4)), 1);
  }
  static void put_rows(float *p, sidx s, int l, V v) {
    _mm_storeu_ps(p + s * l, _mm256_castps256_ps128(v));
    _mm_storeu_ps(p + s * (l + 4), _mm256_extractf128_ps(v, 1));
  }
  static void get(const float *p, sidx s, V *x) {
    for (int l = 0; l < 4; ++l) x[l] = rows(p, s, l);
    transpose(x[0], x[1], x[2], x[3]);
  }
  static void put(float *p, sidx s, const V *y) {
    V a = y[0], b = y[1], c = y[2], d = y[3];
    transpose(a, b, c, d);
    put_rows(p, s, 0, a);
    put_rows(p, s, 1, b);
    put_rows(p, s, 2, c);
    put_rows(p, s, 3, d);
  }
};

// Four groups of doubles through a 4x4 transpose.
struct Group4Double {
  using V = __m256d;
  static constexpr int lanes = 4;
  static V set1(double x) { return _mm256_set1_pd(x); }
  static V load(const double *p) { return _mm256_loadu_pd(p); }
  static void store(double *p, V v) { _mm256_storeu_pd(p, v); }
  static void transpose(V &a, V &b, V &c, V &d) {
    const V t0 = _mm256_unpacklo_pd(a, b), t1 = _mm256_unpackhi_pd(a, b);
    const V t2 = _mm256_unpacklo_pd(c, d), t3 = _mm256_unpackhi_pd(c, d);
    a = _mm256_permute2f128_pd(t0, t2, 0x20);
    b = _mm256_permute2f128_pd(t1, t3, 0x20);
    c = _mm256_permute2f128_pd(t0, t2, 0x31);
    d = _mm256_permute2f128_pd(t1, t3, 0x31);
  }
  static void get(const double *p, sidx s, V *x) {
    for (int l = 0; l < 4; ++l) x[l] = _mm256_loadu_pd(p + s * l);
    transpose(x[0], x[1], x[2], x[3]);
  }
  static void put(double *p, sidx s, const V *y) {
    V a = y[0], b = y[1], c = y[2], d = y[3];
    transpose(a, b, c, d);
    _mm256_storeu_pd(p, a);
    _mm256_storeu_pd(p + s, b);
    _mm256_storeu_pd(p + 2 * s, c);
    _mm256_storeu_pd(p + 3 * s, d);
  }
};
#endif

// G: the group type of this level; G2 a narrower one for fewer groups.
template <typename R> struct Group4Of;
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX2
template <> struct Group4Of<float> {
  using G = Group8Float;
  using G2 = Group4Float;
};
template <> struct Group4Of<double> {
  using G = Group4Double;
  using G2 = Group2Double;
};
#else
template <> struct Group4Of<float> {
  using G = Group4Float;
  using G2 = Group4Float;
};
template <> struct Group4Of<double> {
  using G = Group2Double;
  using G2 = Group2Double;
};
#endif

// Forward: in A(i, k, j) (4, L, 4), out B(i, j, k) (4, 4, L); the groups
// k0 ... k0 + lanes - 1 (0-based).
// forward4_m4_from: the butterflies and stores from a[j][i - 1] = A(i, k, j).
template <class G, typename R>
inline void forward4_m4_from(const typename G::V (&a)[5][4], sidx k0, R *out, const R *const *w) {
  using V = typename G::V;
  using C = PassConstants<R>;
  const V hsqt2 = G::set1(C::hsqt2), mhsqt2 = G::set1(-C::hsqt2);
  V y[5][4];  // y[j][i - 1] = B(i, j, k)
  {
    const V tr1 = a[2][0] + a[4][0];
    const V tr2 = a[1][0] + a[3][0];
    y[1][0] = tr1 + tr2;
    y[4][3] = tr2 - tr1;
    y[2][3] = a[1][0] - a[3][0];
    y[3][0] = a[4][0] - a[2][0];
  }
  {
    const V ar = a[1][1], ai = a[1][2];
    V cr[5], ci[5];
    for (int j = 2; j <= 4; ++j) {
      const V c = G::set1(w[j - 2][0]), s = G::set1(w[j - 2][1]);
      fwd_twiddle(c, s, a[j][1], a[j][2], cr[j], ci[j]);
    }
    V yr[4], yi[4];
    radix4_forward_pair(ar, ai, cr[2], ci[2], cr[3], ci[3], cr[4], ci[4], yr, yi);
    for (int j = 1; j <= 4; ++j) {
      y[j][1] = yr[j - 1];
      y[j][2] = yi[j - 1];
    }
  }
  {
    const V ti1 = mhsqt2 * (a[2][3] + a[4][3]);
    const V tr1 = hsqt2 * (a[2][3] - a[4][3]);
    y[1][3] = tr1 + a[1][3];
    y[3][3] = a[1][3] - tr1;
    y[2][0] = ti1 - a[3][3];
    y[4][0] = ti1 + a[3][3];
  }
  for (int j = 1; j <= 4; ++j) G::put(out + 16 * k0 + 4 * (j - 1), 16, y[j]);
}
template <class G, typename R>
inline void forward4_m4(sidx L, sidx k0, const R *in, R *out, const R *const *w) {
  typename G::V a[5][4];  // a[j][i - 1] = A(i, k, j)
  for (int j = 1; j <= 4; ++j) G::get(in + 4 * k0 + 4 * L * (j - 1), 4, a[j]);
  forward4_m4_from<G>(a, k0, out, w);
}

// Backward: in A(i, j, k) (4, 4, L), out B(i, k, j) (4, L, 4).
// backward4_m4_to: the loads and butterflies into b[j][i - 1] = B(i, k, j).
template <class G, typename R>
inline void backward4_m4_to(sidx k0, const R *in, const R *const *w, typename G::V (&b)[5][4]) {
  using V = typename G::V;
  using C = PassConstants<R>;
  const V sqrt2 = G::set1(C::sqrt2), msqrt2 = G::set1(-C::sqrt2);
  V a[5][4];  // a[j][i - 1] = A(i, j, k)
  for (int j = 1; j <= 4; ++j) G::get(in + 16 * k0 + 4 * (j - 1), 16, a[j]);
  {
    const V tr1 = a[1][0] - a[4][3];
    const V tr2 = a[1][0] + a[4][3];
    const V tr3 = a[2][3] + a[2][3];
    const V tr4 = a[3][0] + a[3][0];
    b[1][0] = tr2 + tr3;
    b[2][0] = tr1 - tr4;
    b[3][0] = tr2 - tr3;
    b[4][0] = tr1 + tr4;
  }
  {
    V dr[5], di[5];
    radix4_backward_pair(a[1][1], a[1][2], a[3][1], a[3][2], a[2][1], a[2][2], a[4][1], a[4][2], b[1][1], b[1][2],
                         dr, di);
    for (int j = 2; j <= 4; ++j) {
      const V c = G::set1(w[j - 2][0]), s = G::set1(w[j - 2][1]);
      b[j][1] = c * dr[j] - s * di[j];
      b[j][2] = c * di[j] + s * dr[j];
    }
  }
  {
    const V ti1 = a[2][0] + a[4][0];
    const V ti2 = a[4][0] - a[2][0];
    const V tr1 = a[1][3] - a[3][3];
    const V tr2 = a[1][3] + a[3][3];
    b[1][3] = tr2 + tr2;
    b[2][3] = sqrt2 * (tr1 - ti1);
    b[3][3] = ti2 + ti2;
    b[4][3] = msqrt2 * (tr1 + ti1);
  }
}
template <class G, typename R>
inline void backward4_m4(sidx L, sidx k0, const R *in, R *out, const R *const *w) {
  typename G::V b[5][4];  // b[j][i - 1] = B(i, k, j)
  backward4_m4_to<G>(k0, in, w, b);
  for (int j = 1; j <= 4; ++j) G::put(out + 4 * k0 + 4 * L * (j - 1), 4, b[j]);
}

// All L groups of a radix-4 pass with m = 4 in blocks of G, or of G2 when
// L < G::lanes (L >= G2::lanes), the last block overlapping the one
// before (see overlapped).
template <class G, class G2, bool Forward, typename R>
void radix4_m4(sidx L, const R *in, R *out, const R *const *w) {
  in_blocks<G, G2>(L, [&](auto lanes, sidx k0) {
    using H = typename decltype(lanes)::type;
    Forward ? forward4_m4<H>(L, k0, in, out, w) : backward4_m4<H>(L, k0, in, out, w);
  });
}

// ---- two radix-4 stages in one sweep: m = 1 and m = 4 -------------------
//
// A transform whose last two factors are 4 runs, forward, a stage with
// m = 1 (L1 = 4*L2 groups) and then one with m = 4 (L2 groups); backward
// the same two in the other order.  Position i of column j of the m = 4
// stage's group k (0-based) is value i - 1 of the m = 1 stage's group
// k + L2*(j - 1).  With G::lanes consecutive groups of the m = 4 stage in
// the lanes, those m = 1 groups are consecutive too: the m = 1 stage is
// computed from contiguous loads in the same lanes and its results feed
// the m = 4 butterflies in registers, with no transpose and no store and
// load between the stages.  Backward, the m = 4 stage's results b[j] are
// the inputs of the m = 1 stage's groups k + L3*(j - 1), stored
// contiguously.  Every value gets the operations of both stages' passes
// in their order; only where they are kept in between changes.

// Forward: in (1, L1, 4) of the m = 1 stage, out B(i, j, k) (4, 4, L2) of
// the m = 4 stage; the m = 4 groups k0 ... k0 + lanes - 1.
template <class G, typename R>
inline void forward44(sidx L2, sidx k0, const R *in, R *out, const R *const *w) {
  using V = typename G::V;
  const sidx L1 = 4 * L2;
  V a[5][4];  // a[j][i - 1]: input i of column j of the m = 4 stage
  for (int j = 1; j <= 4; ++j) {
    const R *p = in + k0 + L2 * (j - 1);  // the m = 1 groups k0 + L2*(j - 1) ...
    const V x1 = G::load(p), x2 = G::load(p + L1), x3 = G::load(p + 2 * L1), x4 = G::load(p + 3 * L1);
    const V tr1 = x2 + x4;
    const V tr2 = x1 + x3;
    a[j][0] = tr1 + tr2;
    a[j][3] = tr2 - tr1;
    a[j][1] = x1 - x3;
    a[j][2] = x4 - x2;
  }
  forward4_m4_from<G>(a, k0, out, w);
}

// Backward: in A(i, j, k) (4, 4, L3) of the m = 4 stage, out (1, L4, 4)
// of the m = 1 stage.
template <class G, typename R>
inline void backward44(sidx L3, sidx k0, const R *in, R *out, const R *const *w) {
  using V = typename G::V;
  const sidx L4 = 4 * L3;
  V b[5][4];
  backward4_m4_to<G>(k0, in, w, b);
  for (int j = 1; j <= 4; ++j) {
    const V x1 = b[j][0], x2 = b[j][1], x3 = b[j][2], x4 = b[j][3];
    const V tr1 = x1 - x4;
    const V tr2 = x1 + x4;
    const V tr3 = x2 + x2;
    const V tr4 = x3 + x3;
    R *p = out + k0 + L3 * (j - 1);  // the m = 1 groups k0 + L3*(j - 1) ...
    G::store(p, tr2 + tr3);
    G::store(p + L4, tr1 - tr4);
    G::store(p + 2 * L4, tr2 - tr3);
    G::store(p + 3 * L4, tr1 + tr4);
  }
}

// Both stages over all L groups of the m = 4 stage in blocks of G, or of
// G2 when L < G::lanes, the last block overlapping the one before (see
// overlapped); false when they do not fit (in_blocks_if_fit).
template <class G, class G2, bool Forward, typename R>
[[gnu::noinline]] bool radix44(sidx L, const R *in, R *out, const R *const *w) {
  return in_blocks_if_fit<G, G2>(L, [&](auto lanes, sidx k0) {
    using H = typename decltype(lanes)::type;
    Forward ? forward44<H>(L, k0, in, out, w) : backward44<H>(L, k0, in, out, w);
  });
}

// ---- radix 4 with a short odd m: whole groups in the lanes -------------
//
// With few pairs per group (m = 7: three) vectors along the pairs waste
// lanes and vectors along k need strided loads, and position 1 runs one
// group at a time.  Here a vector holds one view position of G::lanes
// consecutive groups: the m values of a group's column are read as
// overlapping runs of four (G::get at offsets 0, 4, ..., m - 4, the
// overlap read twice) and written back the same way (the overlap written
// twice with the same value).  Each output gets the operations of the
// position-1 loop and the pair loop of the pass, in their order.

// Offsets of the runs of four that cover positions 0 ... M - 1.
template <int M> constexpr int runs4() { return (M + 3) / 4; }
template <int M> constexpr int run4_at(int r) { return r + 1 < runs4<M>() ? 4 * r : M - 4; }

template <class G, int M, typename R> inline void get_runs(const R *p, sidx s, typename G::V *x) {
  for (int r = 0; r < runs4<M>(); ++r) G::get(p + run4_at<M>(r), s, x + run4_at<M>(r));
}
template <class G, int M, typename R> inline void put_runs(R *p, sidx s, const typename G::V *y) {
  for (int r = 0; r < runs4<M>(); ++r) G::put(p + run4_at<M>(r), s, y + run4_at<M>(r));
}

// Forward: in A(i, k, j) (M, L, 4), out B(i, j, k) (M, 4, L); the groups
// k0 ... k0 + lanes - 1 (0-based).
// forward4_odd_values: the butterflies of the groups in the lanes of x,
// their results put at out.
template <class G, int M, typename R>
inline void forward4_odd_values(sidx k0, const typename G::V (&x)[5][M], R *out, const R *const *w) {
  using V = typename G::V;
  V y[5][M];  // y[j][i - 1] = B(i, j, k)
  {
    const V tr1 = x[2][0] + x[4][0];
    const V tr2 = x[1][0] + x[3][0];
    y[1][0] = tr1 + tr2;
    y[4][M - 1] = tr2 - tr1;
    y[2][M - 1] = x[1][0] - x[3][0];
    y[3][0] = x[4][0] - x[2][0];
  }
  for (int t = 0; t < (M - 1) / 2; ++t) {
    const int e = 1 + 2 * t, f = M - 3 - 2 * t;  // the pair and its mirror
    const V ar = x[1][e], ai = x[1][e + 1];
    V cr[5], ci[5];
    for (int j = 2; j <= 4; ++j) {
      const V c = G::set1(w[j - 2][2 * t]), s = G::set1(w[j - 2][2 * t + 1]);
      fwd_twiddle(c, s, x[j][e], x[j][e + 1], cr[j], ci[j]);
    }
    const V tr1 = cr[2] + cr[4];
    const V tr4 = cr[4] - cr[2];
    const V ti1 = ci[2] + ci[4];
    const V ti4 = ci[2] - ci[4];
    const V ti2 = ai + ci[3];
    const V ti3 = ai - ci[3];
    const V tr2 = ar + cr[3];
    const V tr3 = ar - cr[3];
    y[1][e] = tr1 + tr2;
    y[1][e + 1] = ti1 + ti2;
    y[4][f] = tr2 - tr1;
    y[4][f + 1] = ti1 - ti2;
    y[3][e] = ti4 + tr3;
    y[3][e + 1] = tr4 + ti3;
    y[2][f] = tr3 - ti4;
    y[2][f + 1] = tr4 - ti3;
  }
  for (int j = 1; j <= 4; ++j) put_runs<G, M>(out + 4 * M * k0 + M * (j - 1), 4 * M, y[j]);
}

template <class G, int M, typename R>
inline void forward4_odd(sidx L, sidx k0, const R *in, R *out, const R *const *w) {
  typename G::V x[5][M];  // x[j][i - 1] = A(i, k, j)
  for (int j = 1; j <= 4; ++j) get_runs<G, M>(in + M * k0 + M * L * (j - 1), M, x[j]);
  forward4_odd_values<G, M>(k0, x, out, w);
}

// Backward: in A(i, j, k) (M, 4, L), out B(i, k, j) (M, L, 4).
// backward4_odd_values: the groups k0 ... read from in, their results
// left in the lanes of b.
template <class G, int M, typename R>
inline void backward4_odd_values(sidx k0, const R *in, typename G::V (&b)[5][M], const R *const *w) {
  using V = typename G::V;
  V a[5][M];  // a[j][i - 1] = A(i, j, k)
  for (int j = 1; j <= 4; ++j) get_runs<G, M>(in + 4 * M * k0 + M * (j - 1), 4 * M, a[j]);
  // b[j][i - 1] = B(i, k, j)
  {
    const V tr1 = a[1][0] - a[4][M - 1];
    const V tr2 = a[1][0] + a[4][M - 1];
    const V tr3 = a[2][M - 1] + a[2][M - 1];
    const V tr4 = a[3][0] + a[3][0];
    b[1][0] = tr2 + tr3;
    b[2][0] = tr1 - tr4;
    b[3][0] = tr2 - tr3;
    b[4][0] = tr1 + tr4;
  }
  for (int t = 0; t < (M - 1) / 2; ++t) {
    const int e = 1 + 2 * t, f = M - 3 - 2 * t;
    const V a1r = a[1][e], a1i = a[1][e + 1], a3r = a[3][e], a3i = a[3][e + 1];
    const V m2r = a[2][f], m2i = a[2][f + 1], m4r = a[4][f], m4i = a[4][f + 1];
    const V ti1 = a1i + m4i;
    const V ti2 = a1i - m4i;
    const V ti3 = a3i - m2i;
    const V tr4 = a3i + m2i;
    const V tr1 = a1r - m4r;
    const V tr2 = a1r + m4r;
    const V ti4 = a3r - m2r;
    const V tr3 = a3r + m2r;
    b[1][e] = tr2 + tr3;
    b[1][e + 1] = ti2 + ti3;
    const V dr[5] = {V(), V(), tr1 - tr4, tr2 - tr3, tr1 + tr4};
    const V di[5] = {V(), V(), ti1 + ti4, ti2 - ti3, ti1 - ti4};
    for (int j = 2; j <= 4; ++j) {
      const V c = G::set1(w[j - 2][2 * t]), s = G::set1(w[j - 2][2 * t + 1]);
      b[j][e] = c * dr[j] - s * di[j];
      b[j][e + 1] = c * di[j] + s * dr[j];
    }
  }
}

template <class G, int M, typename R>
inline void backward4_odd(sidx L, sidx k0, const R *in, R *out, const R *const *w) {
  typename G::V b[5][M];
  backward4_odd_values<G, M>(k0, in, b, w);
  for (int j = 1; j <= 4; ++j) put_runs<G, M>(out + M * k0 + M * L * (j - 1), M, b[j]);
}

// All L groups of a radix-P pass (P = 3 or 4) with odd m = M in blocks of
// G, or of G2 when L < G::lanes (L >= G2::lanes), the last block
// overlapping the one before (see overlapped).  The radix-3 kernels are
// below.
template <class G, int M, typename R>
inline void forward3_odd(sidx L, sidx k0, const R *in, R *out, const R *const *w);
template <class G, int M, typename R>
inline void backward3_odd(sidx L, sidx k0, const R *in, R *out, const R *const *w);
template <int P, class G, class G2, int M, bool Forward, typename R>
[[gnu::noinline]] void radix_odd(sidx L, const R *in, R *out, const R *const *w) {
  in_blocks<G, G2>(L, [&](auto lanes, sidx k0) {
    using H = typename decltype(lanes)::type;
    if constexpr (P == 4)
      Forward ? forward4_odd<H, M>(L, k0, in, out, w) : backward4_odd<H, M>(L, k0, in, out, w);
    else
      Forward ? forward3_odd<H, M>(L, k0, in, out, w) : backward3_odd<H, M>(L, k0, in, out, w);
  });
}

// The odd m the kernel above takes (others: false).
template <bool Forward, class G, class G2, typename R>
bool radix4_short_odd(sidx m, sidx L, const R *in, R *out, const R *const *w) {
  switch (m) {
    case 7: radix_odd<4, G, G2, 7, Forward>(L, in, out, w); return true;
    case 11: radix_odd<4, G, G2, 11, Forward>(L, in, out, w); return true;
    case 13: radix_odd<4, G, G2, 13, Forward>(L, in, out, w); return true;
    default: return false;
  }
}

// ---- radix 3 with a short odd m: whole groups in the lanes -------------
//
// The same for the radix-3 pass in floats (m = 9, 15: the radix-3 stage
// before the radix-4 one at 360 is m = 15 over eight groups): one view
// position of G::lanes consecutive groups per vector, position 1 and the
// pairs of the pass for those groups in one go.

// The radix-3 forward butterflies with odd M on one block of groups:
// x[j][i - 1] = A(i, k, j), y[(i - 1) + M*(j - 1)] = B(i, j, k), the
// position-1 step and the pairs in the operations of the pass.
template <class G, int M, typename R>
inline void forward3_odd_regs(const typename G::V (&x)[4][M], typename G::V (&y)[3 * M], const R *const *w) {
  using V = typename G::V;
  using C = PassConstants<R>;
  const V taur = G::set1(C::taur), taui = G::set1(C::taui);
  {
    const V cr2 = x[2][0] + x[3][0];
    y[0] = x[1][0] + cr2;
    y[2 * M] = taui * (x[3][0] - x[2][0]);
    y[2 * M - 1] = x[1][0] + taur * cr2;
  }
  for (int t = 0; t < (M - 1) / 2; ++t) {
    const int e = 1 + 2 * t, f = M - 3 - 2 * t;  // the pair and its mirror
    V dr2, di2, dr3, di3;
    fwd_twiddle(G::set1(w[0][2 * t]), G::set1(w[0][2 * t + 1]), x[2][e], x[2][e + 1], dr2, di2);
    fwd_twiddle(G::set1(w[1][2 * t]), G::set1(w[1][2 * t + 1]), x[3][e], x[3][e + 1], dr3, di3);
    const V cr2 = dr2 + dr3;
    const V ci2 = di2 + di3;
    y[e] = x[1][e] + cr2;
    y[e + 1] = x[1][e + 1] + ci2;
    const V tr2 = x[1][e] + taur * cr2;
    const V ti2 = x[1][e + 1] + taur * ci2;
    const V tr3 = taui * (di2 - di3);
    const V ti3 = taui * (dr3 - dr2);
    y[2 * M + e] = tr2 + tr3;
    y[2 * M + e + 1] = ti2 + ti3;
    y[M + f] = tr2 - tr3;
    y[M + f + 1] = ti3 - ti2;
  }
}

// The radix-3 backward butterflies with odd M on one block of groups:
// a[(i - 1) + M*(j - 1)] = A(i, j, k), b[j][i - 1] = B(i, k, j).
template <class G, int M, typename R>
inline void backward3_odd_regs(const typename G::V (&a)[3 * M], typename G::V (&b)[4][M], const R *const *w) {
  using V = typename G::V;
  using C = PassConstants<R>;
  const V taur = G::set1(C::taur), taui = G::set1(C::taui);
  {
    const V tr2 = a[2 * M - 1] + a[2 * M - 1];
    const V cr2 = a[0] + taur * tr2;
    b[1][0] = a[0] + tr2;
    const V ci3 = taui * (a[2 * M] + a[2 * M]);
    b[2][0] = cr2 - ci3;
    b[3][0] = cr2 + ci3;
  }
  for (int t = 0; t < (M - 1) / 2; ++t) {
    const int e = 1 + 2 * t, f = M - 3 - 2 * t;
    const V ar = a[e], ai = a[e + 1], xr = a[2 * M + e], xi = a[2 * M + e + 1], yr = a[M + f], yi = a[M + f + 1];
    const V tr2 = xr + yr;
    const V cr2 = ar + taur * tr2;
    const V ti2 = xi - yi;
    const V ci2 = ai + taur * ti2;
    b[1][e] = ar + tr2;
    b[1][e + 1] = ai + ti2;
    const V cr3 = taui * (xr - yr);
    const V ci3 = taui * (xi + yi);
    const V dr2 = cr2 - ci3;
    const V dr3 = cr2 + ci3;
    const V di2 = ci2 + cr3;
    const V di3 = ci2 - cr3;
    const V c2 = G::set1(w[0][2 * t]), s2 = G::set1(w[0][2 * t + 1]);
    b[2][e] = c2 * dr2 - s2 * di2;
    b[2][e + 1] = c2 * di2 + s2 * dr2;
    const V c3 = G::set1(w[1][2 * t]), s3 = G::set1(w[1][2 * t + 1]);
    b[3][e] = c3 * dr3 - s3 * di3;
    b[3][e + 1] = c3 * di3 + s3 * dr3;
  }
}

// Forward: in A(i, k, j) (M, L, 3), out B(i, j, k) (M, 3, L).
template <class G, int M, typename R>
inline void forward3_odd(sidx L, sidx k0, const R *in, R *out, const R *const *w) {
  using V = typename G::V;
  V x[4][M];  // x[j][i - 1] = A(i, k, j)
  for (int j = 1; j <= 3; ++j) get_runs<G, M>(in + M * k0 + M * L * (j - 1), M, x[j]);
  V y[3 * M];
  forward3_odd_regs<G, M>(x, y, w);
  for (int j = 1; j <= 3; ++j) put_runs<G, M>(out + 3 * M * k0 + M * (j - 1), 3 * M, y + M * (j - 1));
}

// Backward: in A(i, j, k) (M, 3, L), out B(i, k, j) (M, L, 3).
template <class G, int M, typename R>
inline void backward3_odd(sidx L, sidx k0, const R *in, R *out, const R *const *w) {
  using V = typename G::V;
  V a[3 * M];
  for (int j = 1; j <= 3; ++j) get_runs<G, M>(in + 3 * M * k0 + M * (j - 1), 3 * M, a + M * (j - 1));
  V b[4][M];  // b[j][i - 1] = B(i, k, j)
  backward3_odd_regs<G, M>(a, b, w);
  for (int j = 1; j <= 3; ++j) put_runs<G, M>(out + M * k0 + M * L * (j - 1), M, b[j]);
}

// The odd m the kernel above takes (others: false), in floats: doubles,
// four groups per AVX2 vector, measured no faster than the pair loop at
// m = 15 over eight groups, so they keep it.
template <bool Forward, class G, class G2, typename R>
bool radix3_short_odd(sidx m, sidx L, const R *in, R *out, const R *const *w) {
  if constexpr (sizeof(R) != sizeof(float)) return false;
  switch (m) {
    case 9: radix_odd<3, G, G2, 9, Forward>(L, in, out, w); return true;
    case 15: radix_odd<3, G, G2, 15, Forward>(L, in, out, w); return true;
    default: return false;
  }
}

// ---- the general pass with m = 1 next to the radix-4 pass of m = p -----
//
// Forward, the general pass of an odd factor p = M (7, 11, 13) with m = 1
// is followed by the radix-4 pass with m = M; backward, that radix-4 pass
// comes just before the general one.  The radix-4 kernel above holds one
// view position of G::lanes consecutive groups per vector, which is the
// general pass's result for those groups before it is moved into rows.
// So the two run together, block by block: the general pass's results go
// straight from registers into the radix-4 butterflies (and back), with
// no rows written and read again in between.  Every value gets the
// operations of the two passes (radfg/radbg with m = 1, then or before
// the radix-4 kernel), in their order.

// The angles of the real combination step for l = 2 + i and j = 2 ...
// (p + 1)/2, from the recurrences of general_combination.
template <class G, int NL, typename R> struct CombinationAngles {
  using V = typename G::V;
  V c[NL][NL + 2], s[NL][NL + 2];
  CombinationAngles(R dcp, R dsp) {
    R ar1 = 1, ai1 = 0;
    for (int i = 0; i < NL; ++i) {
      const R ar1h = dcp * ar1 - dsp * ai1;
      ai1 = dcp * ai1 + dsp * ar1;
      ar1 = ar1h;
      c[i][2] = G::set1(ar1);
      s[i][2] = G::set1(ai1);
      const R dc2 = ar1, ds2 = ai1;
      R ar2 = ar1, ai2 = ai1;
      for (int j = 3; j <= NL + 1; ++j) {
        const R ar2h = dc2 * ar2 - ds2 * ai2;
        ai2 = dc2 * ai2 + ds2 * ar2;
        ar2 = ar2h;
        c[i][j] = G::set1(ar2);
        s[i][j] = G::set1(ai2);
      }
    }
  }
};

template <class G, typename R> inline typename G::V lanes_load(const R *p) {
  typename G::V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class G, typename R> inline void lanes_store(R *p, typename G::V v) { std::memcpy(p, &v, sizeof v); }

// The forward general pass (m = 1, p = 2 NL + 1) of the groups in the
// lanes: input column j at x + ld*(j - 1), the p results at v[0 .. p-1]
// in the order of a row of its result.
template <class G, int NL, typename R>
inline void general_forward_lanes(const R *x, sidx ld, const CombinationAngles<G, NL, R> &w, typename G::V *v) {
  using V = typename G::V;
  constexpr int p = 2 * NL + 1;
  const V x1 = lanes_load<G>(x);
  V cs = x1, al[NL], ac[NL];
  {
    const V a = lanes_load<G>(x + ld), b = lanes_load<G>(x + ld * (p - 1));
    const V t = a + b, d = b - a;
    cs = cs + t;
    for (int i = 0; i < NL; ++i) {
      al[i] = x1 + w.c[i][2] * t;
      ac[i] = w.s[i][2] * d;
    }
  }
  for (int j = 3; j <= NL + 1; ++j) {
    const V a = lanes_load<G>(x + ld * (j - 1)), b = lanes_load<G>(x + ld * (p + 1 - j));
    const V t = a + b, d = b - a;
    cs = cs + t;
    for (int i = 0; i < NL; ++i) {
      al[i] = al[i] + w.c[i][j] * t;
      ac[i] = ac[i] + w.s[i][j] * d;
    }
  }
  v[0] = cs;
  for (int i = 0; i < NL; ++i) {
    v[2 * i + 1] = al[i];
    v[2 * i + 2] = ac[i];
  }
}

// The backward general pass of the groups in the lanes: v[0 .. p-1] the
// values of their rows, the results into the columns y + ld*(j - 1).
template <class G, int NL, typename R>
inline void general_backward_lanes(const typename G::V *v, R *y, sidx ld, const CombinationAngles<G, NL, R> &w) {
  using V = typename G::V;
  constexpr int p = 2 * NL + 1;
  const V x1 = v[0];
  V cs = x1, al[NL], ac[NL];
  {
    const V a = v[1] + v[1], b = v[2] + v[2];
    cs = cs + a;
    for (int i = 0; i < NL; ++i) {
      al[i] = x1 + w.c[i][2] * a;
      ac[i] = w.s[i][2] * b;
    }
  }
  for (int j = 3; j <= NL + 1; ++j) {
    const V a = v[2 * j - 3] + v[2 * j - 3], b = v[2 * j - 2] + v[2 * j - 2];
    cs = cs + a;
    for (int i = 0; i < NL; ++i) {
      al[i] = al[i] + w.c[i][j] * a;
      ac[i] = ac[i] + w.s[i][j] * b;
    }
  }
  lanes_store<G>(y, cs);
  for (int i = 0; i < NL; ++i) {
    lanes_store<G>(y + ld * (i + 1), al[i] - ac[i]);
    lanes_store<G>(y + ld * (p - 1 - i), al[i] + ac[i]);
  }
}

// Forward: x the general pass's input (L4*4 groups, viewed as (4*L4, p)),
// out the radix-4 pass's result; L4 >= G2::lanes radix-4 groups.
template <class G, int NL, typename R>
void forward_general4_blocks(sidx L4, R dcp, R dsp, const R *x, R *out, const R *const *w) {
  constexpr int M = 2 * NL + 1;
  const CombinationAngles<G, NL, R> a(dcp, dsp);
  const sidx L = 4 * L4;
  overlapped(L4, G::lanes, [&](sidx k0) {
    typename G::V v[5][M];
    for (int j = 1; j <= 4; ++j) general_forward_lanes<G, NL>(x + k0 + L4 * (j - 1), L, a, v[j]);
    forward4_odd_values<G, M>(k0, v, out, w);
  });
}

template <class G, int NL, typename R>
void backward_general4_blocks(sidx L4, R dcp, R dsp, const R *in, R *y, const R *const *w) {
  constexpr int M = 2 * NL + 1;
  const CombinationAngles<G, NL, R> a(dcp, dsp);
  const sidx L = 4 * L4;
  overlapped(L4, G::lanes, [&](sidx k0) {
    typename G::V v[5][M];
    backward4_odd_values<G, M>(k0, in, v, w);
    for (int j = 1; j <= 4; ++j) general_backward_lanes<G, NL>(v[j], y + k0 + L4 * (j - 1), L, a);
  });
}

// Both passes over L4 >= 4 radix-4 groups (false for other p, nothing
// done).
template <bool Forward, class G, class G2, typename R>
bool general4(sidx p, sidx L4, R dcp, R dsp, const R *in, R *out, const R *const *w) {
  auto run = [&](auto nl) {
    constexpr int NL = decltype(nl)::value;
    if (L4 >= G::lanes)
      Forward ? forward_general4_blocks<G, NL>(L4, dcp, dsp, in, out, w)
              : backward_general4_blocks<G, NL>(L4, dcp, dsp, in, out, w);
    else
      Forward ? forward_general4_blocks<G2, NL>(L4, dcp, dsp, in, out, w)
              : backward_general4_blocks<G2, NL>(L4, dcp, dsp, in, out, w);
  };
  switch (p) {
    case 7: run(std::integral_constant<int, 3>()); return true;
    case 11: run(std::integral_constant<int, 5>()); return true;
    case 13: run(std::integral_constant<int, 6>()); return true;
    default: return false;
  }
}

// ---- stages with m = 1: vectors along the groups k ---------------------
//
// With m = 1 a forward pass reads A(1, k, j) at k - 1 + L*(j - 1), a
// vector of consecutive k per j, and writes B(1, j, k) at j - 1 + p*(k - 1),
// the p outputs of a group side by side; a backward pass the other way
// round.  Lane l holds group k0 + l.

// Interleaving P vectors of W lanes in registers, as permutes of 32-bit
// elements (S of them per lane): the interleaved vector q holds at lane r
// lane (W*q + r)/P of input (W*q + r) % P.  For each output vector the
// inputs are permuted by one index vector and merged under the mask of
// the elements that come from them.  Only data move, no arithmetic.
template <int N, int S, int P> struct WeaveTable {
  int iidx[P][N];     // interleave: element of the inputs for output q
  int isel[P][P][N];  // -1 where output q takes input j
  unsigned ibits[P][P];
  int didx[P][N];     // de-interleave: element of the inputs for x[j]
  int dsel[P][P][N];  // -1 where x[j] takes interleaved vector q
  unsigned dbits[P][P];
  constexpr WeaveTable() : iidx(), isel(), ibits(), didx(), dsel(), dbits() {
    constexpr int W = N / S;
    for (int q = 0; q < P; ++q)
      for (int r = 0; r < W; ++r) {
        const int e = W * q + r, lane = e / P, j = e % P;
        for (int u = 0; u < S; ++u) {
          iidx[q][r * S + u] = lane * S + u;
          isel[q][j][r * S + u] = -1;
          ibits[q][j] |= 1u << (r * S + u);
        }
      }
    for (int j = 0; j < P; ++j)
      for (int l = 0; l < W; ++l) {
        const int e = P * l + j, q = e / W, r = e % W;
        for (int u = 0; u < S; ++u) {
          didx[j][l * S + u] = r * S + u;
          dsel[j][q][l * S + u] = -1;
          dbits[j][q] |= 1u << (l * S + u);
        }
      }
  }
};

// Lane types that weave in registers: F the vector of 32-bit elements,
// perm(v, idx) and merge(o, v, idx, sel, bits) (o where the mask is clear).
template <class T> struct WeaveOps {
  static constexpr bool on = false;
};
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX2
struct Weave256 {
  static constexpr bool on = true;
  static constexpr int N = 8;
  using F = __m256;
  static F perm(F v, const int *idx) {
    return _mm256_permutevar8x32_ps(v, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(idx)));
  }
  static F merge(F o, F v, const int *idx, const int *sel, unsigned) {
    return _mm256_blendv_ps(o, perm(v, idx), _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(sel))));
  }
};
template <> struct WeaveOps<Avx2Float> : Weave256 {
  static F in(__m256 v) { return v; }
  static __m256 out(F v) { return v; }
};
template <> struct WeaveOps<Avx2Double> : Weave256 {
  static F in(__m256d v) { return _mm256_castpd_ps(v); }
  static __m256d out(F v) { return _mm256_castps_pd(v); }
};
#endif
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX512
struct Weave512 {
  static constexpr bool on = true;
  static constexpr int N = 16;
  using F = __m512;
  static F perm(F v, const int *idx) { return _mm512_permutexvar_ps(_mm512_loadu_si512(idx), v); }
  static F merge(F o, F v, const int *idx, const int *, unsigned bits) {
    return _mm512_mask_permutexvar_ps(o, static_cast<__mmask16>(bits), _mm512_loadu_si512(idx), v);
  }
};
template <> struct WeaveOps<Avx512Float> : Weave512 {
  static F in(__m512 v) { return v; }
  static __m512 out(F v) { return v; }
};
template <> struct WeaveOps<Avx512Double> : Weave512 {
  static F in(__m512d v) { return _mm512_castpd_ps(v); }
  static __m512d out(F v) { return _mm512_castps_pd(v); }
};
#endif

// Interleaving of two or four 256-bit vectors through unpacks and 128-bit
// permutes (the transposes of Group4Double and Group8Float): fewer
// shuffles than the general weave below.  Only data move.
template <class T, int P> struct FastWeave {
  static constexpr bool on = false;
};
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX2
template <> struct FastWeave<Avx2Double, 2> {
  static constexpr bool on = true;
  static void store(double *p, const __m256d *y) {
    const __m256d lo = _mm256_unpacklo_pd(y[0], y[1]), hi = _mm256_unpackhi_pd(y[0], y[1]);
    _mm256_storeu_pd(p, _mm256_permute2f128_pd(lo, hi, 0x20));
    _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
  }
  static void load(const double *p, __m256d *x) {
    const __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 4);
    const __m256d lo = _mm256_permute2f128_pd(a, b, 0x20), hi = _mm256_permute2f128_pd(a, b, 0x31);
    x[0] = _mm256_unpacklo_pd(lo, hi);
    x[1] = _mm256_unpackhi_pd(lo, hi);
  }
};
template <> struct FastWeave<Avx2Double, 4> {
  static constexpr bool on = true;
  static void store(double *p, const __m256d *y) {
    __m256d a = y[0], b = y[1], c = y[2], d = y[3];
    Group4Double::transpose(a, b, c, d);
    _mm256_storeu_pd(p, a);
    _mm256_storeu_pd(p + 4, b);
    _mm256_storeu_pd(p + 8, c);
    _mm256_storeu_pd(p + 12, d);
  }
  static void load(const double *p, __m256d *x) {
    __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 4), c = _mm256_loadu_pd(p + 8),
            d = _mm256_loadu_pd(p + 12);
    Group4Double::transpose(a, b, c, d);
    x[0] = a;
    x[1] = b;
    x[2] = c;
    x[3] = d;
  }
};
// Three or five values per group: the first three or four of each group
// through the 4x4 transpose, stored (loaded) as one row per group; the
// rows of three overlap the next group's first value, which the next row
// stores again, the last group's row is cut to three.  The fifth value
// goes one at a time.
template <> struct FastWeave<Avx2Double, 3> {
  static constexpr bool on = true;
  static void store(double *p, const __m256d *y) {
    __m256d a = y[0], b = y[1], c = y[2], d = y[2];
    Group4Double::transpose(a, b, c, d);
    _mm256_storeu_pd(p, a);
    _mm256_storeu_pd(p + 3, b);
    _mm256_storeu_pd(p + 6, c);
    _mm_storeu_pd(p + 9, _mm256_castpd256_pd128(d));
    _mm_store_sd(p + 11, _mm256_extractf128_pd(d, 1));
  }
  static void load(const double *p, __m256d *x) {
    __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 3), c = _mm256_loadu_pd(p + 6),
            d = _mm256_permute4x64_pd(_mm256_loadu_pd(p + 8), _MM_SHUFFLE(0, 3, 2, 1));
    Group4Double::transpose(a, b, c, d);
    x[0] = a;
    x[1] = b;
    x[2] = c;
  }
};
template <> struct FastWeave<Avx2Double, 5> {
  static constexpr bool on = true;
  static void store(double *p, const __m256d *y) {
    __m256d a = y[0], b = y[1], c = y[2], d = y[3];
    Group4Double::transpose(a, b, c, d);
    _mm256_storeu_pd(p, a);
    _mm256_storeu_pd(p + 5, b);
    _mm256_storeu_pd(p + 10, c);
    _mm256_storeu_pd(p + 15, d);
    const __m128d lo = _mm256_castpd256_pd128(y[4]), hi = _mm256_extractf128_pd(y[4], 1);
    _mm_storel_pd(p + 4, lo);
    _mm_storeh_pd(p + 9, lo);
    _mm_storel_pd(p + 14, hi);
    _mm_storeh_pd(p + 19, hi);
  }
  static void load(const double *p, __m256d *x) {
    __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 5), c = _mm256_loadu_pd(p + 10),
            d = _mm256_loadu_pd(p + 15);
    Group4Double::transpose(a, b, c, d);
    x[0] = a;
    x[1] = b;
    x[2] = c;
    x[3] = d;
    const __m128d lo = _mm_loadh_pd(_mm_load_sd(p + 4), p + 9), hi = _mm_loadh_pd(_mm_load_sd(p + 14), p + 19);
    x[4] = _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1);
  }
};
template <> struct FastWeave<Avx2Float, 2> {
  static constexpr bool on = true;
  static void store(float *p, const __m256 *y) {
    const __m256 lo = _mm256_unpacklo_ps(y[0], y[1]), hi = _mm256_unpackhi_ps(y[0], y[1]);
    _mm256_storeu_ps(p, _mm256_permute2f128_ps(lo, hi, 0x20));
    _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
  }
  static void load(const float *p, __m256 *x) {
    const __m256 a = _mm256_loadu_ps(p), b = _mm256_loadu_ps(p + 8);
    const __m256 lo = _mm256_permute2f128_ps(a, b, 0x20), hi = _mm256_permute2f128_ps(a, b, 0x31);
    x[0] = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0));
    x[1] = _mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1));
  }
};
// Group8Float's transpose leaves groups l and l + 4 in the halves of
// vector l; the 128-bit permutes put consecutive groups together.
template <> struct FastWeave<Avx2Float, 4> {
  static constexpr bool on = true;
  static void store(float *p, const __m256 *y) {
    __m256 a = y[0], b = y[1], c = y[2], d = y[3];
    Group8Float::transpose(a, b, c, d);
    _mm256_storeu_ps(p, _mm256_permute2f128_ps(a, b, 0x20));
    _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(c, d, 0x20));
    _mm256_storeu_ps(p + 16, _mm256_permute2f128_ps(a, b, 0x31));
    _mm256_storeu_ps(p + 24, _mm256_permute2f128_ps(c, d, 0x31));
  }
  static void load(const float *p, __m256 *x) {
    const __m256 v0 = _mm256_loadu_ps(p), v1 = _mm256_loadu_ps(p + 8), v2 = _mm256_loadu_ps(p + 16),
                 v3 = _mm256_loadu_ps(p + 24);
    __m256 a = _mm256_permute2f128_ps(v0, v2, 0x20), b = _mm256_permute2f128_ps(v0, v2, 0x31);
    __m256 c = _mm256_permute2f128_ps(v1, v3, 0x20), d = _mm256_permute2f128_ps(v1, v3, 0x31);
    Group8Float::transpose(a, b, c, d);
    x[0] = a;
    x[1] = b;
    x[2] = c;
    x[3] = d;
  }
};
// Five values per group: values 0 ... 3 and 1 ... 4 of every group through
// two transposes, each group's row of four stored (loaded) twice, one
// position apart; the stores that overlap write the same values.
template <> struct FastWeave<Avx2Float, 5> {
  static constexpr bool on = true;
  static void rows(float *p, __m256 a, __m256 b, __m256 c, __m256 d) {
    Group8Float::transpose(a, b, c, d);
    Group8Float::put_rows(p, 5, 0, a);
    Group8Float::put_rows(p, 5, 1, b);
    Group8Float::put_rows(p, 5, 2, c);
    Group8Float::put_rows(p, 5, 3, d);
  }
  static void store(float *p, const __m256 *y) {
    rows(p, y[0], y[1], y[2], y[3]);
    rows(p + 1, y[1], y[2], y[3], y[4]);
  }
  static void load(const float *p, __m256 *x) {
    __m256 a = Group8Float::rows(p, 5, 0), b = Group8Float::rows(p, 5, 1), c = Group8Float::rows(p, 5, 2),
           d = Group8Float::rows(p, 5, 3);
    Group8Float::transpose(a, b, c, d);
    x[0] = a;
    x[1] = b;
    x[2] = c;
    x[3] = d;
    a = Group8Float::rows(p + 1, 5, 0);
    b = Group8Float::rows(p + 1, 5, 1);
    c = Group8Float::rows(p + 1, 5, 2);
    d = Group8Float::rows(p + 1, 5, 3);
    Group8Float::transpose(a, b, c, d);
    x[4] = d;
  }
};
#endif

// p[P*l + j] = y[j] lane l, and its inverse; in registers where the lane
// type weaves, else through a stack buffer.
template <class T, int P> inline void store_interleaved(typename T::Real *p, const typename T::V *y) {
  using O = WeaveOps<T>;
  if constexpr (FastWeave<T, P>::on) {
    FastWeave<T, P>::store(p, y);
  } else if constexpr (O::on) {
    static constexpr WeaveTable<O::N, sizeof(typename T::Real) / 4, P> tab{};
    for (int q = 0; q < P; ++q) {
      typename O::F o = O::perm(O::in(y[0]), tab.iidx[q]);
      for (int j = 1; j < P; ++j)
        if (tab.ibits[q][j] != 0) o = O::merge(o, O::in(y[j]), tab.iidx[q], tab.isel[q][j], tab.ibits[q][j]);
      T::storer(p + T::lanes * q, O::out(o));
    }
  } else {
    typename T::Real buf[P][T::lanes];
    for (int j = 0; j < P; ++j) T::storer(buf[j], y[j]);
    for (int l = 0; l < T::lanes; ++l)
      for (int j = 0; j < P; ++j) p[P * l + j] = buf[j][l];
  }
}
template <class T, int P> inline void load_interleaved(const typename T::Real *p, typename T::V *x) {
  using O = WeaveOps<T>;
  if constexpr (FastWeave<T, P>::on) {
    FastWeave<T, P>::load(p, x);
  } else if constexpr (O::on) {
    static constexpr WeaveTable<O::N, sizeof(typename T::Real) / 4, P> tab{};
    typename O::F v[P];
    for (int q = 0; q < P; ++q) v[q] = O::in(T::loadr(p + T::lanes * q));
    for (int j = 0; j < P; ++j) {
      typename O::F o = O::perm(v[0], tab.didx[j]);
      for (int q = 1; q < P; ++q)
        if (tab.dbits[j][q] != 0) o = O::merge(o, v[q], tab.didx[j], tab.dsel[j][q], tab.dbits[j][q]);
      x[j] = O::out(o);
    }
  } else {
    typename T::Real buf[P][T::lanes];
    for (int l = 0; l < T::lanes; ++l)
      for (int j = 0; j < P; ++j) buf[j][l] = p[P * l + j];
    for (int j = 0; j < P; ++j) x[j] = T::loadr(buf[j]);
  }
}

// The butterfly of a forward pass with m = 1 on one vector of groups:
// a[j] = A(1, k, j) for j = 1 ... P, y[j - 1] = B(1, j, k); T gives set1.
template <class T, int P, typename R> inline void m1_forward(const typename T::V *a, typename T::V *y) {
  using V = typename T::V;
  using C = PassConstants<R>;
  if (P == 2) {
    y[0] = a[1] + a[2];
    y[1] = a[1] - a[2];
  } else if (P == 3) {
    const V cr2 = a[2] + a[3];
    y[0] = a[1] + cr2;
    y[2] = T::set1(C::taui) * (a[3] - a[2]);
    y[1] = a[1] + T::set1(C::taur) * cr2;
  } else if (P == 4) {
    const V tr1 = a[2] + a[4];
    const V tr2 = a[1] + a[3];
    y[0] = tr1 + tr2;
    y[3] = tr2 - tr1;
    y[1] = a[1] - a[3];
    y[2] = a[4] - a[2];
  } else {
    const V tr11 = T::set1(C::tr11), ti11 = T::set1(C::ti11), tr12 = T::set1(C::tr12), ti12 = T::set1(C::ti12);
    const V cr2 = a[5] + a[2];
    const V ci5 = a[5] - a[2];
    const V cr3 = a[4] + a[3];
    const V ci4 = a[4] - a[3];
    y[0] = a[1] + cr2 + cr3;
    y[1] = a[1] + tr11 * cr2 + tr12 * cr3;
    y[2] = ti11 * ci5 + ti12 * ci4;
    y[3] = a[1] + tr12 * cr2 + tr11 * cr3;
    y[4] = ti12 * ci5 - ti11 * ci4;
  }
}

// The butterfly of a backward pass with m = 1 on one vector of groups:
// x[j] = A(1, j, k) for j = 1 ... P, b[j - 1] = B(1, k, j).
template <class T, int P, typename R> inline void m1_backward(const typename T::V *x, typename T::V *b) {
  using V = typename T::V;
  using C = PassConstants<R>;
  if (P == 2) {
    b[0] = x[1] + x[2];
    b[1] = x[1] - x[2];
  } else if (P == 3) {
    const V tr2 = x[2] + x[2];
    const V cr2 = x[1] + T::set1(C::taur) * tr2;
    b[0] = x[1] + tr2;
    const V ci3 = T::set1(C::taui) * (x[3] + x[3]);
    b[1] = cr2 - ci3;
    b[2] = cr2 + ci3;
  } else if (P == 4) {
    const V tr1 = x[1] - x[4];
    const V tr2 = x[1] + x[4];
    const V tr3 = x[2] + x[2];
    const V tr4 = x[3] + x[3];
    b[0] = tr2 + tr3;
    b[1] = tr1 - tr4;
    b[2] = tr2 - tr3;
    b[3] = tr1 + tr4;
  } else {
    const V tr11 = T::set1(C::tr11), ti11 = T::set1(C::ti11), tr12 = T::set1(C::tr12), ti12 = T::set1(C::ti12);
    const V ti5 = x[3] + x[3];
    const V ti4 = x[5] + x[5];
    const V tr2 = x[2] + x[2];
    const V tr3 = x[4] + x[4];
    b[0] = x[1] + tr2 + tr3;
    const V cr2 = x[1] + tr11 * tr2 + tr12 * tr3;
    const V cr3 = x[1] + tr12 * tr2 + tr11 * tr3;
    const V ci5 = ti11 * ti5 + ti12 * ti4;
    const V ci4 = ti12 * ti5 - ti11 * ti4;
    b[1] = cr2 - ci5;
    b[2] = cr3 - ci4;
    b[3] = cr3 + ci4;
    b[4] = cr2 + ci5;
  }
}

template <class T, int P>
inline void forward_groups(sidx L, sidx k0, const typename T::Real *in, typename T::Real *out) {
  using V = typename T::V;
  V a[P + 1], y[P];
  for (int j = 1; j <= P; ++j) a[j] = T::loadr(in + k0 + L * (j - 1));
  m1_forward<T, P, typename T::Real>(a, y);
  store_interleaved<T, P>(out + P * k0, y);
}

template <class T, int P>
inline void backward_groups(sidx L, sidx k0, const typename T::Real *in, typename T::Real *out) {
  using V = typename T::V;
  V x[P + 1], b[P];  // x[j] = A(1, j, k), j = 1 ... P
  load_interleaved<T, P>(in + P * k0, x + 1);
  m1_backward<T, P, typename T::Real>(x, b);
  for (int j = 0; j < P; ++j) T::storer(out + k0 + L * j, b[j]);
}

// ---- a radix-5 stage with m = 1 and a radix-3 stage with m = 5 in one sweep
//
// As the two radix-4 stages above (radix44): a transform whose last two
// factors are 3 and 5 runs, forward, a radix-5 stage with m = 1 (L1 =
// 3*L2 groups) and a radix-3 stage with m = 5 (L2 groups), and backward the
// same two in the other order.  Position i of column j of the radix-3
// stage's group k is value i - 1 of the radix-5 stage's group k + L2*(j -
// 1), consecutive groups in the lanes of both.  Each group of the radix-3
// stage reads or writes fifteen contiguous reals, moved as overlapping runs
// of four through G's transposes (get_runs, put_runs).

// Forward: in (1, L1, 5) of the radix-5 stage, out B(i, j, k) (5, 3, L2)
// of the radix-3 stage; its groups k0 ... k0 + lanes - 1.
template <class G, typename R>
inline void forward53(sidx L2, sidx k0, const R *in, R *out, const R *const *w) {
  using V = typename G::V;
  const sidx L1 = 3 * L2;
  V a[4][5];
  for (int j = 1; j <= 3; ++j) {
    const R *p = in + k0 + L2 * (j - 1);
    V x[6];
    for (int q = 1; q <= 5; ++q) x[q] = G::load(p + L1 * (q - 1));
    m1_forward<G, 5, R>(x, a[j]);
  }
  V y[15];
  forward3_odd_regs<G, 5>(a, y, w);
  put_runs<G, 15>(out + 15 * k0, 15, y);
}

// Backward: in A(i, j, k) (5, 3, L3) of the radix-3 stage, out (1, L4, 5)
// of the radix-5 stage, L4 = 3*L3.
template <class G, typename R>
inline void backward35(sidx L3, sidx k0, const R *in, R *out, const R *const *w) {
  using V = typename G::V;
  const sidx L4 = 3 * L3;
  V a[15];
  get_runs<G, 15>(in + 15 * k0, 15, a);
  V b[4][5];
  backward3_odd_regs<G, 5>(a, b, w);
  for (int j = 1; j <= 3; ++j) {
    V x[6], y[5];
    for (int q = 1; q <= 5; ++q) x[q] = b[j][q - 1];
    m1_backward<G, 5, R>(x, y);
    R *p = out + k0 + L3 * (j - 1);
    for (int q = 0; q < 5; ++q) G::store(p + L4 * q, y[q]);
  }
}

// Both stages over all L groups of the radix-3 stage, blocked as radix44.
template <class G, class G2, bool Forward, typename R>
[[gnu::noinline]] bool radix53(sidx L, const R *in, R *out, const R *const *w) {
  return in_blocks_if_fit<G, G2>(L, [&](auto lanes, sidx k0) {
    using H = typename decltype(lanes)::type;
    Forward ? forward53<H>(L, k0, in, out, w) : backward35<H>(L, k0, in, out, w);
  });
}

// ---- a radix-5 stage with m = 1 and radix-3 stages with m = 5 and 15 ----
//
// Where the last three factors are 3, 3 and 5 (360, 720, 90, ...) the
// radix-3 stage with m = 15 (L3 groups) follows, forward, the two stages
// above; column j of its group k is the fifteen results of their group
// k + L3*(j - 1), consecutive in k.  So with consecutive groups of the
// m = 15 stage in the lanes, the groups of both earlier stages sit in the
// same lanes: all three stages run from contiguous loads of the radix-5
// stage's input, the first two feed the m = 15 butterflies in registers
// (and the stack where the registers run out), and only the m = 15
// stage's 45-real groups go through G's transposes (put_runs).  Backward
// the same three in the other order.  One move instead of two; every
// value gets the operations of the three passes in their order.

// Forward: in (1, L1, 5) of the radix-5 stage (L1 = 9*L3), out B(i, j, k)
// (15, 3, L3) of the m = 15 stage; its groups k0 ... k0 + lanes - 1.  w5:
// the m = 5 stage's twiddle sub-blocks, w15 the m = 15 stage's.
template <class G, typename R>
inline void forward533(sidx L3, sidx k0, const R *in, R *out, const R *const *w5, const R *const *w15) {
  using V = typename G::V;
  const sidx L2 = 3 * L3, L1 = 3 * L2;
  V x[4][15];  // x[j][i - 1] = A(i, k, j) of the m = 15 stage
  for (int j = 1; j <= 3; ++j) {
    V a[4][5];
    for (int jj = 1; jj <= 3; ++jj) {
      const R *p = in + k0 + L3 * (j - 1) + L2 * (jj - 1);
      V v[6];
      for (int q = 1; q <= 5; ++q) v[q] = G::load(p + L1 * (q - 1));
      m1_forward<G, 5, R>(v, a[jj]);
    }
    forward3_odd_regs<G, 5>(a, x[j], w5);
  }
  V y[45];
  forward3_odd_regs<G, 15>(x, y, w15);
  put_runs<G, 45>(out + 45 * k0, 45, y);
}

// Backward: in A(i, j, k) (15, 3, L3) of the m = 15 stage, out (1, 9*L3,
// 5) of the radix-5 stage.
template <class G, typename R>
inline void backward335(sidx L3, sidx k0, const R *in, R *out, const R *const *w15, const R *const *w5) {
  using V = typename G::V;
  const sidx L4 = 3 * L3, L5 = 3 * L4;
  V a[45];
  get_runs<G, 45>(in + 45 * k0, 45, a);
  V b[4][15];  // b[j][i - 1] = B(i, k, j) of the m = 15 stage
  backward3_odd_regs<G, 15>(a, b, w15);
  for (int j = 1; j <= 3; ++j) {
    V c[4][5];
    backward3_odd_regs<G, 5>(b[j], c, w5);
    for (int jj = 1; jj <= 3; ++jj) {
      V v[6], y[5];
      for (int q = 1; q <= 5; ++q) v[q] = c[jj][q - 1];
      m1_backward<G, 5, R>(v, y);
      R *p = out + k0 + L3 * (j - 1) + L4 * (jj - 1);
      for (int q = 0; q < 5; ++q) G::store(p + L5 * q, y[q]);
    }
  }
}

// The three stages over all L3 groups of the m = 15 stage, blocked as
// radix44.
template <class G, class G2, bool Forward, typename R>
[[gnu::noinline]] bool radix533(sidx L3, const R *in, R *out, const R *const *wa, const R *const *wb) {
  return in_blocks_if_fit<G, G2>(L3, [&](auto lanes, sidx k0) {
    using H = typename decltype(lanes)::type;
    Forward ? forward533<H>(L3, k0, in, out, wa, wb) : backward335<H>(L3, k0, in, out, wa, wb);
  });
}

// All groups of a stage with m = 1 (0-based group k0 = k - 1) in vectors
// of T, or of H when fewer than T::lanes groups, the last vector
// overlapping the one before (see overlapped); one group at a time only
// when even H does not fit.
template <class X, int P, bool Forward>
void groups_m1_in(sidx L, const typename X::Real *in, typename X::Real *out) {
  overlapped(L, X::lanes, [&](sidx k) {
    Forward ? forward_groups<X, P>(L, k, in, out) : backward_groups<X, P>(L, k, in, out);
  });
}
template <class Ln, int P, bool Forward>
void groups_m1(sidx L, const typename Ln::T::Real *in, typename Ln::T::Real *out) {
  using T = typename Ln::T;
  using H = typename Ln::H;
  using S = Scalar<typename T::Real>;
  if (L >= T::lanes)
    groups_m1_in<T, P, Forward>(L, in, out);
  else if (H::lanes > 1 && L >= H::lanes)
    groups_m1_in<H, P, Forward>(L, in, out);
  else
    groups_m1_in<S, P, Forward>(L, in, out);
}

template <class Ln, bool Forward>
void real_groups_m1(int p, sidx L, const typename Ln::T::Real *in, typename Ln::T::Real *out) {
  switch (p) {
    case 2: groups_m1<Ln, 2, Forward>(L, in, out); break;
    case 3: groups_m1<Ln, 3, Forward>(L, in, out); break;
    case 4: groups_m1<Ln, 4, Forward>(L, in, out); break;
    default: groups_m1<Ln, 5, Forward>(L, in, out); break;
  }
}

// The runs of pairs of every group in vectors of X along t, the last
// vector of a run overlapping the one before where the run is not a
// multiple of the lanes (see overlapped).  A function of its own with all
// it calls inlined (flatten): inside over_pairs the compiler's inlining
// budget would leave some lane loads and stores as calls.
template <class X, class Body> [[gnu::noinline, gnu::flatten]] void pairs_along_t(sidx m, sidx pairs, sidx L, Body body) {
  const AlongT<X> vt{m};
  for (sidx k = 1; k <= L; ++k) overlapped(pairs, X::lanes, [&](sidx t) { body(vt, k, t); });
}

// Every pair t of all L groups in vectors of X along k, groups sin and
// sout reals apart, the last vector of groups overlapping the one before;
// flattened like pairs_along_t.  With four pairs or more a vector of
// groups runs all its pairs before the next one, so that the lines its
// strided loads and stores touch are used up while they are in the first
// cache level; going through all groups for each pair read every line
// again once per pair when the pass is larger than that cache (sfft1d,
// sfft1du and dfft1d at 8192 ... 2^17 on a processor with AVX-512).  With
// two or three pairs the pair-by-pair walk stays (dfft1d 100000 measured
// slower blocked).
template <class X, class Body>
[[gnu::noinline, gnu::flatten]] void pairs_along_k(sidx m, sidx pairs, sidx L, sidx sin, sidx sout, Body body) {
  const AlongK<X> vk{m, sin, sout};
  if (pairs >= 4) {
    overlapped(L, X::lanes, [&](sidx x) {
      for (sidx t = 0; t < pairs; ++t) body(vk, 1 + x, t);
    });
  } else {
    for (sidx t = 0; t < pairs; ++t) overlapped(L, X::lanes, [&](sidx x) { body(vk, 1 + x, t); });
  }
}

// Runs body(policy, k, t) over every group k and every pair t = 0 ...
// (m - 1)/2 - 1.  Where T or H fits the run of pairs, along t in the wider
// of them that fits (pairs_along_t): contiguous loads and stores cost
// fewer operations per butterfly than the strided ones along k, even in
// half-width vectors.  In AVX2 floats, runs that fit H but not T take two
// groups per vector, one in each half (pairs_along_t2).  Where many groups
// of doubles have runs that only H fits, full vectors of T along k cost
// fewer operations than H along t (the weights 2 and 3 of the test below:
// a strided vector costs about one and a half contiguous ones) in 256-bit
// vectors; in 512-bit vectors, whose strided loads and stores are built
// from eight 128-bit pieces at power-of-two distances for the usual
// lengths, H along t measured faster once the pass's input and output
// exceed 16 KiB (dfft1d 4096 to 2^17 took up to 1.2 times as long along
// k) and slower below (dfft1d 360).  Shorter
// runs go along k in vectors of T, groups sin and sout reals apart, the
// last vector of groups overlapping the one before; with too few groups
// for that, along t in vectors of Q where they fit, else one pair at a
// time.
template <class Ln, class Body> inline void over_pairs(sidx m, sidx L, sidx sin, sidx sout, Body body) {
  using T = typename Ln::T;
  using H = typename Ln::H;
  using Q = typename Ln::Q;
  using S = Scalar<typename T::Real>;
  const sidx pairs = (m - 1) / 2;
  const AlongT<S> one{m};
  // The pass reads and writes p*m*L reals each (sin or sout is p*m).
  const bool beyond_16k = 2 * L * (sin > sout ? sin : sout) * static_cast<sidx>(sizeof(typename T::Real)) > 16 * 1024;
#if NUMERA_SIMD_LEVEL == PLATFORM_ISA_AVX2
  if constexpr (std::is_same<T, Avx2Float>::value) {
    if (pairs < T::lanes && pairs >= H::lanes && L >= 2) {
      pairs_along_t2<T, H>(m, pairs, L, sin, sout, body);
      return;
    }
  }
#endif
  if (pairs >= T::lanes) {
    pairs_along_t<T>(m, pairs, L, body);
  } else if (H::lanes > 1 && pairs >= H::lanes &&
             (L < T::lanes || sizeof(typename T::Real) == 4 || (sizeof(typename T::V) > 32 && beyond_16k) ||
              2 * L * ((pairs + H::lanes - 1) / H::lanes) <= 3 * pairs * ((L + T::lanes - 1) / T::lanes))) {
    pairs_along_t<H>(m, pairs, L, body);
  } else if (H::lanes > 1 && pairs >= H::lanes) {
    pairs_along_k<T>(m, pairs, L, sin, sout, body);  // many groups of few pairs: full vectors along k
  } else if (Q::lanes > 1 && pairs >= Q::lanes && L < T::lanes) {
    pairs_along_t<Q>(m, pairs, L, body);
  } else if (L < T::lanes) {
    for (sidx k = 1; k <= L; ++k)
      for (sidx t = 0; t < pairs; ++t) body(one, k, t);
  } else if (H::lanes > 1 && (L + H::lanes - 1) / H::lanes * H::lanes < (L + T::lanes - 1) / T::lanes * T::lanes) {
    pairs_along_k<H>(m, pairs, L, sin, sout, body);  // fewer lanes repeated by the overlap
  } else {
    pairs_along_k<T>(m, pairs, L, sin, sout, body);
  }
}

// The lane types Ln::T, Ln::H, Ln::Q, widest first.
template <class Ln, typename R, bool Final>
void real_forward_pairs(int p, sidx m, sidx L, const R *in, R *out, const R *const *w) {
  const ForwardInner<R, Final> f{m, L, in, out, w};
  const sidx sin = m, sout = m * p;
  switch (p) {
    case 2: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix2(pol, k, t); }); break;
    case 3: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix3(pol, k, t); }); break;
    case 4: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix4(pol, k, t); }); break;
    default: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix5(pol, k, t); }); break;
  }
}

template <class Ln, typename R, bool First>
void real_backward_pairs(int p, sidx m, sidx L, const R *in, R *out, const R *const *w) {
  const BackwardInner<R, First> f{m, L, in, out, w};
  const sidx sin = m * p, sout = m;
  switch (p) {
    case 2: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix2(pol, k, t); }); break;
    case 3: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix3(pol, k, t); }); break;
    case 4: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix4(pol, k, t); }); break;
    default: over_pairs<Ln>(m, L, sin, sout, [&](const auto &pol, sidx k, sidx t) { f.radix5(pol, k, t); }); break;
  }
}

// ---- the radix-4 stage over two groups and the radix-2 stage after it ---
//
// Forward, a transform whose first two factors are 2 and 4 ends with a
// radix-4 stage of m = M over two groups and the radix-2 stage of m = 4M
// over one group; backward it begins with the same two in the other
// order.  The radix-2 stage's columns 1 and 2 are the radix-4 stage's
// groups 1 and 2, each its four M-long columns j one after the other, and
// the pairs line up: pair t of column j (i = 3 + 2t) is pair
// T = M(j - 1)/2 + t of the 4M-long column for j = 1, 3 and, as the
// radix-4 pass keeps columns 2 and 4 mirrored, T = Mj/2 - 2 - t for
// j = 2, 4 (with an odd M the mirrored pairs of those columns start at
// their first position, which the column's odd offset makes the first
// value of a pair again).  So one vector of radix-4 pairs t of both groups
// meets the radix-2 butterflies of four runs of T in registers, the
// mirrored runs with their lanes in descending T (twiddles and radix-2
// data through the reversed loads and stores).  What is left of every
// M-long column, its first and last position, goes one value at a time:
// the radix-2 stage's first and last positions and the pairs T = jM/2 - 1
// that straddle two columns (j = 1, 2, 3 for an even M; j = 2 for an odd
// one).  Every value gets the operations of both passes in their order;
// only where it is kept in between changes.

// Where the run of lane l starts: ascending runs have pair T0 + t + l,
// descending ones Ttop - t - l.  The radix-2 column's pair T of one of the
// two 4M-long columns at c, loaded or stored in the run's lane order.
template <class X> struct Run42 {
  using R = typename X::Real;
  using V = typename X::V;
  bool ascending;
  sidx first;  // T0, or Ttop
  sidx m2;     // 4M
  sidx lane0(sidx t) const { return ascending ? first + t : first - t - (X::lanes - 1); }
  void ld(const R *c, sidx t, V &re, V &im) const {
    ascending ? X::load(c + 1 + 2 * lane0(t), re, im) : X::load_rev(c + 1 + 2 * lane0(t), re, im);
  }
  void st(R *c, sidx t, V re, V im) const {
    ascending ? X::store(c + 1 + 2 * lane0(t), re, im) : X::store_rev(c + 1 + 2 * lane0(t), re, im);
  }
  // The twiddle pair T of the radix-2 stage, at w + 2T.
  void tw(const R *w, sidx t, V &c, V &s) const {
    ascending ? X::load(w + 2 * lane0(t), c, s) : X::load_rev(w + 2 * lane0(t), c, s);
  }
  // The mirrored pair of T (at m2 - 3 - 2T of the column).
  sidx mirror0(sidx t) const { return ascending ? m2 - 3 - 2 * (first + t + X::lanes - 1) : m2 - 3 - 2 * (first - t); }
  void ld_mirror(const R *c, sidx t, V &re, V &im) const {
    ascending ? X::load_rev(c + mirror0(t), re, im) : X::load(c + mirror0(t), re, im);
  }
  void st_mirror(R *c, sidx t, V re, V im) const {
    ascending ? X::store_rev(c + mirror0(t), re, im) : X::store(c + mirror0(t), re, im);
  }
};

// f(column) for the radix-4 columns j - 1 = 0 ... 3 as constants (the run
// directions and offsets fold into the loads and stores).
template <class F> inline void each_column42(F f) {
  f(std::integral_constant<int, 0>{});
  f(std::integral_constant<int, 1>{});
  f(std::integral_constant<int, 2>{});
  f(std::integral_constant<int, 3>{});
}

// The radix-4 stage of m = M over K groups in a two-stage sweep, pairs
// t ... t + lanes - 1 of every column; the four M-long columns of a group
// lie stride apart.  Forward it reads the stage's input and leaves its
// results in registers, y[k][j - 1] for column j of group k + 1; backward
// it takes y the same way and stores the stage's results.
template <class X, int K, typename R>
inline void forward4_group_pairs(sidx M, sidx t, const R *in, sidx stride, const R *const *w4,
                                 typename X::V (&yr)[K][4], typename X::V (&yi)[K][4]) {
  using V = typename X::V;
  for (int k = 0; k < K; ++k) {
    auto a = [&](int j) { return in + M * k + stride * (j - 1) + 1 + 2 * t; };
    V ar, ai, xr, xi, c, s, cr2, ci2, cr3, ci3, cr4, ci4;
    X::load(a(1), ar, ai);
    X::load(a(2), xr, xi);
    X::load(w4[0] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, cr2, ci2);
    X::load(a(3), xr, xi);
    X::load(w4[1] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, cr3, ci3);
    X::load(a(4), xr, xi);
    X::load(w4[2] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, cr4, ci4);
    radix4_forward_pair(ar, ai, cr2, ci2, cr3, ci3, cr4, ci4, yr[k], yi[k]);
  }
}

template <class X, int K, typename R>
inline void backward4_group_pairs(sidx M, sidx t, R *out, sidx stride, const R *const *w4,
                                  const typename X::V (&yr)[K][4], const typename X::V (&yi)[K][4]) {
  using V = typename X::V;
  for (int k = 0; k < K; ++k) {
    auto b = [&](int j) { return out + M * k + stride * (j - 1) + 1 + 2 * t; };
    V b1r, b1i, cr[5], ci[5];
    radix4_backward_pair(yr[k][0], yi[k][0], yr[k][2], yi[k][2], yr[k][1], yi[k][1], yr[k][3], yi[k][3], b1r, b1i,
                         cr, ci);
    X::store(b(1), b1r, b1i);
    for (int j = 2; j <= 4; ++j) {
      V c, s;
      X::load(w4[j - 2] + 2 * t, c, s);
      X::store(b(j), c * cr[j] - s * ci[j], c * ci[j] + s * cr[j]);
    }
  }
}

// Forward: in A(i, k, j) (M, 2, 4) of the radix-4 stage, out B(i, j, 1)
// (4M, 2, 1) of the radix-2 stage; w4[j]: radix-4 twiddle sub-block j + 1,
// w2 the radix-2 twiddles.  Pairs t ... t + lanes - 1 of every column.
template <class X, typename R>
inline void forward42_pairs(sidx M, sidx t, const R *in, R *out, const R *const *w4, const R *w2) {
  using V = typename X::V;
  const sidx m2 = 4 * M;
  V yr[2][4], yi[2][4];  // [k][j - 1]: the radix-4 result of group k + 1, column j
  forward4_group_pairs<X, 2>(M, t, in, 2 * M, w4, yr, yi);
  each_column42([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    const Run42<X> run{j % 2 == 0, j % 2 == 0 ? M * (j / 2) : M * ((j + 1) / 2) - 2, m2};
    V c, s, tr2, ti2;
    run.tw(w2, t, c, s);
    fwd_twiddle(c, s, yr[1][j], yi[1][j], tr2, ti2);
    run.st(out, t, yr[0][j] + tr2, yi[0][j] + ti2);
    run.st_mirror(out + m2, t, yr[0][j] - tr2, ti2 - yi[0][j]);
  });
}

// Backward: in A(i, j, 1) (4M, 2, 1) of the radix-2 stage, out B(i, k, j)
// (M, 2, 4) of the radix-4 stage.
template <class X, typename R>
inline void backward42_pairs(sidx M, sidx t, const R *in, R *out, const R *const *w4, const R *w2) {
  using V = typename X::V;
  const sidx m2 = 4 * M;
  V yr[2][4], yi[2][4];  // [k][j - 1]: the radix-2 result of column k + 1 at the radix-4 column j
  each_column42([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    const Run42<X> run{j % 2 == 0, j % 2 == 0 ? M * (j / 2) : M * ((j + 1) / 2) - 2, m2};
    V ar, ai, xr, xi, c, s;
    run.ld(in, t, ar, ai);
    run.ld_mirror(in + m2, t, xr, xi);
    yr[0][j] = ar + xr;
    yi[0][j] = ai - xi;
    const V tr2 = ar - xr;
    const V ti2 = ai + xi;
    run.tw(w2, t, c, s);
    yr[1][j] = c * tr2 - s * ti2;
    yi[1][j] = c * ti2 + s * tr2;
  });
  backward4_group_pairs<X, 2>(M, t, out, 2 * M, w4, yr, yi);
}

// The scalar steps of a radix-4 pass outside its pairs, one butterfly at
// a time, as the scalar passes write them (the two-stage sweeps' edges).
// Forward, position 1: a1 ... a4 = A(1, j) in; out B(1, 1), B(m, 2),
// B(1, 3) and B(m, 4).
template <typename R>
inline void radix4_forward_first(R a1, R a2, R a3, R a4, R &b11, R &bm2, R &b13, R &bm4) {
  const R tr1 = a2 + a4;
  const R tr2 = a1 + a3;
  b11 = tr1 + tr2;
  bm4 = tr2 - tr1;
  bm2 = a1 - a3;
  b13 = a4 - a2;
}

// Forward, position m (m even): a1 ... a4 = A(m, j) in; out B(m, 1),
// B(1, 2), B(m, 3) and B(1, 4).
template <typename R>
inline void radix4_forward_last(R a1, R a2, R a3, R a4, R &bm1, R &b12, R &bm3, R &b14) {
  using C = PassConstants<R>;
  const R ti1 = -C::hsqt2 * (a2 + a4);
  const R tr1 = C::hsqt2 * (a2 - a4);
  bm1 = tr1 + a1;
  bm3 = a1 - tr1;
  b12 = ti1 - a3;
  b14 = ti1 + a3;
}

// Backward, position 1: A(1, 1), A(m, 2), A(1, 3) and A(m, 4) in; out
// b[j - 1] = B(1, j).
template <typename R> inline void radix4_backward_first(R a11, R am2, R a13, R am4, R &b1, R &b2, R &b3, R &b4) {
  const R tr1 = a11 - am4;
  const R tr2 = a11 + am4;
  const R tr3 = am2 + am2;
  const R tr4 = a13 + a13;
  b1 = tr2 + tr3;
  b2 = tr1 - tr4;
  b3 = tr2 - tr3;
  b4 = tr1 + tr4;
}

// Backward, position m (m even): A(m, 1), A(1, 2), A(m, 3) and A(1, 4)
// in; out b[j - 1] = B(m, j).
template <typename R> inline void radix4_backward_last(R am1, R a12, R am3, R a14, R &b1, R &b2, R &b3, R &b4) {
  using C = PassConstants<R>;
  const R ti1 = a12 + a14;
  const R ti2 = a14 - a12;
  const R tr1 = am1 - am3;
  const R tr2 = am1 + am3;
  b1 = tr2 + tr2;
  b2 = C::sqrt2 * (tr1 - ti1);
  b3 = ti2 + ti2;
  b4 = -C::sqrt2 * (tr1 + ti1);
}

// The first and last positions of every M-long column, one at a time.
// e[k][2(j - 1)] is position 1 of column j of the radix-4 side's group
// k + 1 (element M(j - 1) of the 4M-long column k + 1), e[k][2j - 1] its
// position M; the straddling pair T = jM/2 - 1 is (e[k][2j - 1], e[k][2j]).
// With an odd M only the positions of the radix-4 passes' first step
// (their only one outside the pairs) are here: e[k][0], e[k][3], e[k][4]
// and e[k][7].
template <typename R> void forward42_edges(sidx M, const R *in, R *out, const R *w2) {
  const sidx m2 = 4 * M;
  const bool even = M % 2 == 0;
  R e[2][8];
  for (sidx k = 0; k < 2; ++k) {
    auto A = [&](sidx i, sidx j) { return in[(i - 1) + M * k + 2 * M * (j - 1)]; };
    radix4_forward_first(A(1, 1), A(1, 2), A(1, 3), A(1, 4), e[k][0], e[k][3], e[k][4], e[k][7]);
    if (even) radix4_forward_last(A(M, 1), A(M, 2), A(M, 3), A(M, 4), e[k][1], e[k][2], e[k][5], e[k][6]);
  }
  out[0] = e[0][0] + e[1][0];
  out[2 * m2 - 1] = e[0][0] - e[1][0];
  for (sidx j = even ? 1 : 2; j <= 3; j += even ? 1 : 2) {
    const sidx T = j * M / 2 - 1;
    const R ar = e[0][2 * j - 1], ai = e[0][2 * j], xr = e[1][2 * j - 1], xi = e[1][2 * j];
    const R c = w2[2 * T], s = w2[2 * T + 1];
    R tr2, ti2;
    fwd_twiddle(c, s, xr, xi, tr2, ti2);
    out[1 + 2 * T] = ar + tr2;
    out[2 + 2 * T] = ai + ti2;
    out[m2 + m2 - 3 - 2 * T] = ar - tr2;
    out[m2 + m2 - 2 - 2 * T] = ti2 - ai;
  }
  out[m2] = -e[1][7];
  out[m2 - 1] = e[0][7];
}

template <typename R> void backward42_edges(sidx M, const R *in, R *out, const R *w2) {
  const sidx m2 = 4 * M;
  const bool even = M % 2 == 0;
  R e[2][8];
  e[0][0] = in[0] + in[2 * m2 - 1];
  e[1][0] = in[0] - in[2 * m2 - 1];
  for (sidx j = even ? 1 : 2; j <= 3; j += even ? 1 : 2) {
    const sidx T = j * M / 2 - 1;
    const R ar = in[1 + 2 * T], ai = in[2 + 2 * T];
    const R yr = in[m2 + m2 - 3 - 2 * T], yi = in[m2 + m2 - 2 - 2 * T];
    e[0][2 * j - 1] = ar + yr;
    e[0][2 * j] = ai - yi;
    const R tr2 = ar - yr;
    const R ti2 = ai + yi;
    const R c = w2[2 * T], s = w2[2 * T + 1];
    e[1][2 * j - 1] = c * tr2 - s * ti2;
    e[1][2 * j] = c * ti2 + s * tr2;
  }
  e[0][7] = in[m2 - 1] + in[m2 - 1];
  e[1][7] = -(in[m2] + in[m2]);
  for (sidx k = 0; k < 2; ++k) {
    auto A1 = [&](sidx j) { return e[k][2 * (j - 1)]; };   // A(1, j, k)
    auto AM = [&](sidx j) { return e[k][2 * j - 1]; };     // A(M, j, k)
    auto B = [&](sidx i, sidx j) -> R & { return out[(i - 1) + M * k + 2 * M * (j - 1)]; };
    radix4_backward_first(A1(1), AM(2), A1(3), AM(4), B(1, 1), B(1, 2), B(1, 3), B(1, 4));
    if (even) radix4_backward_last(AM(1), A1(2), AM(3), A1(4), B(M, 1), B(M, 2), B(M, 3), B(M, 4));
  }
}

// Every pair of both stages in vectors of X, then the edges.  Where the
// pairs left after the whole vectors fit the narrower Y (M = 45: 22 pairs,
// five vectors of four doubles and two pairs left), the last vector is one
// of Y ending at the last pair, else one of X overlapping the one before
// (see overlapped); either way a repeated pair stores the same values.
template <class X, class Y, bool Forward, typename R>
[[gnu::noinline, gnu::flatten]] void radix42_in(sidx M, const R *in, R *out, const R *const *w4, const R *w2) {
  const sidx pairs = (M - 1) / 2;
  sidx t = 0;
  for (; t + X::lanes <= pairs; t += X::lanes)
    Forward ? forward42_pairs<X>(M, t, in, out, w4, w2) : backward42_pairs<X>(M, t, in, out, w4, w2);
  if (t < pairs) {
    if (Y::lanes > 1 && Y::lanes < X::lanes && pairs - t <= Y::lanes) {
      const sidx u = pairs - Y::lanes;
      Forward ? forward42_pairs<Y>(M, u, in, out, w4, w2) : backward42_pairs<Y>(M, u, in, out, w4, w2);
    } else {
      const sidx u = pairs - X::lanes;
      Forward ? forward42_pairs<X>(M, u, in, out, w4, w2) : backward42_pairs<X>(M, u, in, out, w4, w2);
    }
  }
  Forward ? forward42_edges<R>(M, in, out, w2) : backward42_edges<R>(M, in, out, w2);
}

// Both stages in the widest of Ln::T, H, Q that the (M - 1)/2 pairs of a
// column fit; false (nothing done) where none of more than one lane does
// (the scalar level keeps the two sweeps, the reference).
template <class X> struct LaneTag {
  using type = X;
};

// Calls body(LaneTag<X>{}) with the widest X of Ln::T, H, Q of more than
// one lane that pairs fill and returns true; false, calling nothing, where
// none does.
template <class Ln, class Body>
bool with_widest_fitting(sidx pairs, Body &&body) {
  using T = typename Ln::T;
  using H = typename Ln::H;
  using Q = typename Ln::Q;
  if constexpr (T::lanes > 1) {
    if (pairs >= T::lanes) {
      body(LaneTag<T>{});
      return true;
    }
  }
  if constexpr (H::lanes > 1) {
    if (pairs >= H::lanes) {
      body(LaneTag<H>{});
      return true;
    }
  }
  if constexpr (Q::lanes > 1) {
    if (pairs >= Q::lanes) {
      body(LaneTag<Q>{});
      return true;
    }
  }
  return false;
}

// The lane type one step narrower than X among Ln::T, H, Q (Q itself for
// Q).
template <class Ln, class X>
using NarrowerOf = typename std::conditional<
    std::is_same<X, typename Ln::T>::value, typename Ln::H,
    typename std::conditional<std::is_same<X, typename Ln::H>::value, typename Ln::Q, X>::type>::type;

template <class Ln, bool Forward, typename R>
bool radix42(sidx M, const R *in, R *out, const R *const *w4, const R *w2) {
  return with_widest_fitting<Ln>((M - 1) / 2, [&](auto tag) {
    using X = typename decltype(tag)::type;
    radix42_in<X, NarrowerOf<Ln, X>, Forward>(M, in, out, w4, w2);
  });
}


// ---- the radix-4 stage over four groups and the radix-4 stage after it --
//
// Forward, a transform whose first two factors are 4 and 4 ends with a
// radix-4 stage of m = M over four groups and a radix-4 stage of m = 4M
// over one group; backward it begins with the same two in the other
// order.  The last stage's columns 1 ... 4 are the groups of the stage
// before, each its four M-long columns one after the other, so with an
// even M the pairs line up as in the radix-4/radix-2 sweep above (Run42):
// one vector of pairs t of all four groups gives, in registers, the inputs
// of the last stage's butterflies of four runs of pairs T, the runs of the
// mirrored columns 2 and 4 in descending T.  The first and last position of
// every M-long column go one value at a time: the last stage's first and
// last positions and its pairs T = jM/2 - 1 that straddle two columns.
// Every value gets the operations of both passes in their order; only
// where it is kept in between changes.  One move instead of two.

// Forward: in A(i, k, j) (M, 4, 4) of the first radix-4 stage, out
// B(i, j, 1) (4M, 4, 1) of the second; w4[j] and wl[j]: twiddle
// sub-block j + 1 of the first and the second stage.
template <class X, typename R>
inline void forward44w_pairs(sidx M, sidx t, const R *in, R *out, const R *const *w4, const R *const *wl) {
  using V = typename X::V;
  const sidx m2 = 4 * M;
  V yr[4][4], yi[4][4];  // [k][j - 1]: the first stage's result of group k + 1, column j
  forward4_group_pairs<X, 4>(M, t, in, 4 * M, w4, yr, yi);
  each_column42([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    const Run42<X> run{j % 2 == 0, j % 2 == 0 ? M * (j / 2) : M * ((j + 1) / 2) - 2, m2};
    V cr[5], ci[5];
    for (int q = 2; q <= 4; ++q) {
      V c, s;
      run.tw(wl[q - 2], t, c, s);
      fwd_twiddle(c, s, yr[q - 1][j], yi[q - 1][j], cr[q], ci[q]);
    }
    V zr[4], zi[4];
    radix4_forward_pair(yr[0][j], yi[0][j], cr[2], ci[2], cr[3], ci[3], cr[4], ci[4], zr, zi);
    run.st(out, t, zr[0], zi[0]);
    run.st_mirror(out + m2, t, zr[1], zi[1]);
    run.st(out + 2 * m2, t, zr[2], zi[2]);
    run.st_mirror(out + 3 * m2, t, zr[3], zi[3]);
  });
}

// Backward: in A(i, j, 1) (4M, 4, 1) of the first radix-4 stage, out
// B(i, k, j) (M, 4, 4) of the second; wl[j] and w4[j] their twiddles.
template <class X, typename R>
inline void backward44w_pairs(sidx M, sidx t, const R *in, R *out, const R *const *w4, const R *const *wl) {
  using V = typename X::V;
  const sidx m2 = 4 * M;
  V yr[4][4], yi[4][4];  // [k][j - 1]: the first stage's column k + 1 at the second stage's column j
  each_column42([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    const Run42<X> run{j % 2 == 0, j % 2 == 0 ? M * (j / 2) : M * ((j + 1) / 2) - 2, m2};
    V a1r, a1i, a3r, a3i, m2r, m2i, m4r, m4i, cr[5], ci[5];
    run.ld(in, t, a1r, a1i);
    run.ld_mirror(in + m2, t, m2r, m2i);
    run.ld(in + 2 * m2, t, a3r, a3i);
    run.ld_mirror(in + 3 * m2, t, m4r, m4i);
    radix4_backward_pair(a1r, a1i, a3r, a3i, m2r, m2i, m4r, m4i, yr[0][j], yi[0][j], cr, ci);
    for (int q = 2; q <= 4; ++q) {
      V c, s;
      run.tw(wl[q - 2], t, c, s);
      yr[q - 1][j] = c * cr[q] - s * ci[q];
      yi[q - 1][j] = c * ci[q] + s * cr[q];
    }
  });
  backward4_group_pairs<X, 4>(M, t, out, 4 * M, w4, yr, yi);
}

// The first and last positions of every M-long column (M even), one at a
// time.  e[k][2(j - 1)] is position 1 of column j of the M-long side's
// group k + 1 (element M(j - 1) of the 4M-long column k + 1), e[k][2j - 1]
// its position M; the straddling pair T = jM/2 - 1 is (e[k][2j - 1],
// e[k][2j]).
template <typename R> void forward44w_edges(sidx M, const R *in, R *out, const R *const *wl) {
  const sidx m2 = 4 * M;
  R e[4][8];
  for (sidx k = 0; k < 4; ++k) {
    auto A = [&](sidx i, sidx j) { return in[(i - 1) + M * k + 4 * M * (j - 1)]; };
    radix4_forward_first(A(1, 1), A(1, 2), A(1, 3), A(1, 4), e[k][0], e[k][3], e[k][4], e[k][7]);
    radix4_forward_last(A(M, 1), A(M, 2), A(M, 3), A(M, 4), e[k][1], e[k][2], e[k][5], e[k][6]);
  }
  radix4_forward_first(e[0][0], e[1][0], e[2][0], e[3][0], out[0], out[2 * m2 - 1], out[2 * m2], out[4 * m2 - 1]);
  for (sidx j = 1; j <= 3; ++j) {
    const sidx T = j * M / 2 - 1;
    R cr[5], ci[5];
    for (int q = 2; q <= 4; ++q)
      fwd_twiddle(wl[q - 2][2 * T], wl[q - 2][2 * T + 1], e[q - 1][2 * j - 1], e[q - 1][2 * j], cr[q], ci[q]);
    R zr[4], zi[4];
    radix4_forward_pair(e[0][2 * j - 1], e[0][2 * j], cr[2], ci[2], cr[3], ci[3], cr[4], ci[4], zr, zi);
    for (int q = 0; q < 4; ++q) {
      const sidx at = q * m2 + (q % 2 == 0 ? 1 + 2 * T : m2 - 3 - 2 * T);
      out[at] = zr[q];
      out[at + 1] = zi[q];
    }
  }
  radix4_forward_last(e[0][7], e[1][7], e[2][7], e[3][7], out[m2 - 1], out[m2], out[3 * m2 - 1], out[3 * m2]);
}

template <typename R> void backward44w_edges(sidx M, const R *in, R *out, const R *const *wl) {
  const sidx m2 = 4 * M;
  R e[4][8];
  radix4_backward_first(in[0], in[2 * m2 - 1], in[2 * m2], in[4 * m2 - 1], e[0][0], e[1][0], e[2][0], e[3][0]);
  for (sidx j = 1; j <= 3; ++j) {
    const sidx T = j * M / 2 - 1;
    const sidx lo = 1 + 2 * T, hi = m2 - 3 - 2 * T;
    R cr[5], ci[5];
    radix4_backward_pair(in[lo], in[lo + 1], in[2 * m2 + lo], in[2 * m2 + lo + 1], in[m2 + hi], in[m2 + hi + 1],
                         in[3 * m2 + hi], in[3 * m2 + hi + 1], e[0][2 * j - 1], e[0][2 * j], cr, ci);
    for (int q = 2; q <= 4; ++q) {
      const R c = wl[q - 2][2 * T], s = wl[q - 2][2 * T + 1];
      e[q - 1][2 * j - 1] = c * cr[q] - s * ci[q];
      e[q - 1][2 * j] = c * ci[q] + s * cr[q];
    }
  }
  radix4_backward_last(in[m2 - 1], in[m2], in[3 * m2 - 1], in[3 * m2], e[0][7], e[1][7], e[2][7], e[3][7]);
  for (sidx k = 0; k < 4; ++k) {
    auto A1 = [&](sidx j) { return e[k][2 * (j - 1)]; };  // A(1, j, k)
    auto AM = [&](sidx j) { return e[k][2 * j - 1]; };    // A(M, j, k)
    auto B = [&](sidx i, sidx j) -> R & { return out[(i - 1) + M * k + 4 * M * (j - 1)]; };
    radix4_backward_first(A1(1), AM(2), A1(3), AM(4), B(1, 1), B(1, 2), B(1, 3), B(1, 4));
    radix4_backward_last(AM(1), A1(2), AM(3), A1(4), B(M, 1), B(M, 2), B(M, 3), B(M, 4));
  }
}

template <class X, bool Forward, typename R>
[[gnu::noinline, gnu::flatten]] void radix44w_in(sidx M, const R *in, R *out, const R *const *w4,
                                                const R *const *wl) {
  overlapped((M - 1) / 2, X::lanes, [&](sidx t) {
    Forward ? forward44w_pairs<X>(M, t, in, out, w4, wl) : backward44w_pairs<X>(M, t, in, out, w4, wl);
  });
  Forward ? forward44w_edges<R>(M, in, out, wl) : backward44w_edges<R>(M, in, out, wl);
}

// Both stages in the widest of Ln::T, H, Q that the (M - 1)/2 pairs of a
// column fit; false (nothing done) for an odd M or where no vector of more
// than one lane fits (the scalar level keeps the two sweeps, the reference).
template <class Ln, bool Forward, typename R>
bool radix44w(sidx M, const R *in, R *out, const R *const *w4, const R *const *wl) {
  if (M % 2 != 0) return false;
  return with_widest_fitting<Ln>((M - 1) / 2, [&](auto tag) {
    radix44w_in<typename decltype(tag)::type, Forward>(M, in, out, w4, wl);
  });
}

}  // namespace NUMERA_SIMD_NS
}  // namespace numera_fft
