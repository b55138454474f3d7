// Radix-2, 3, 4 and 5 complex passes over lane types (internal; included
// once by each instruction-set file after simd_lanes.hpp).
//
// The butterflies are written once over a lane type T and do for every
// lane the operations of the scalar pass in their order, so results are
// the same bit for bit whatever T is.  A pass runs its butterflies in
// vectors of T::lanes along whichever index is long enough:
//   m = 1           along the groups k (inputs p values apart, outputs
//                   contiguous), no rotation;
//   m >= lanes      along the inner positions t (all contiguous);
//   m = lanes/2 or lanes/4, L >= lanes
//                   all m positions of 2 or 4 consecutive groups (runs of m
//                   contiguous values in, contiguous out);
//   otherwise       along k when L >= lanes, twiddle entry t broadcast;
// and with narrower lanes and Scalar<R> (one value at a time) for what is
// left over.
#ifndef NUMERA_SIMD_NS
#error "include numera/fft/isa/level_<level>.hpp before complex_simd_passes.hpp"
#endif

#include "numera/fft/pass_constants.hpp"

namespace numera_fft {
namespace NUMERA_SIMD_NS {

// (dr, di) into (yr, yi), rotated by (wr, wi) when Rot: the forward
// transform multiplies by the conjugate twiddle, the backward one by it.
template <class T, bool Fwd, bool Rot>
inline void rotate(typename T::V dr, typename T::V di, typename T::V wr, typename T::V wi, typename T::V &yr,
                   typename T::V &yi) {
  if (!Rot) {
    yr = dr;
    yi = di;
  } else if (Fwd) {
    yr = wr * dr + wi * di;
    yi = wr * di - wi * dr;
  } else {
    yr = wr * dr - wi * di;
    yi = wr * di + wi * dr;
  }
}

// Each butterfly maps inputs (ar, ai)[0..p-1] and twiddles (wr, wi)[0..p-2]
// of its lanes to outputs (yr, yi)[0..p-1].
template <class T, bool Fwd> struct Butterfly2 {
  static constexpr int p = 2;
  using V = typename T::V;
  template <bool Rot> static void run(const V *ar, const V *ai, const V *wr, const V *wi, V *yr, V *yi) {
    yr[0] = ar[0] + ar[1];
    yi[0] = ai[0] + ai[1];
    const V dr = ar[0] - ar[1];
    const V di = ai[0] - ai[1];
    rotate<T, Fwd, Rot>(dr, di, wr[0], wi[0], yr[1], yi[1]);
  }
};

template <class T, bool Fwd> struct Butterfly3 {
  static constexpr int p = 3;
  using V = typename T::V;
  using R = typename T::Real;
  template <bool Rot> static void run(const V *ar, const V *ai, const V *wr, const V *wi, V *yr, V *yi) {
    const V taur = T::set1(static_cast<R>(-0.5));
    const V taui = T::set1(Fwd ? -PassConstants<R>::sin60 : PassConstants<R>::sin60);
    const V tr2 = ar[1] + ar[2];
    const V cr2 = ar[0] + taur * tr2;
    yr[0] = ar[0] + tr2;
    const V ti2 = ai[1] + ai[2];
    const V ci2 = ai[0] + taur * ti2;
    yi[0] = ai[0] + ti2;
    const V cr3 = taui * (ar[1] - ar[2]);
    const V ci3 = taui * (ai[1] - ai[2]);
    const V dr2 = cr2 - ci3;
    const V dr3 = cr2 + ci3;
    const V di2 = ci2 + cr3;
    const V di3 = ci2 - cr3;
    rotate<T, Fwd, Rot>(dr2, di2, wr[0], wi[0], yr[1], yi[1]);
    rotate<T, Fwd, Rot>(dr3, di3, wr[1], wi[1], yr[2], yi[2]);
  }
};

template <class T, bool Fwd> struct Butterfly4 {
  static constexpr int p = 4;
  using V = typename T::V;
  template <bool Rot> static void run(const V *ar, const V *ai, const V *wr, const V *wi, V *yr, V *yi) {
    const V ti1 = ai[0] - ai[2];
    const V ti2 = ai[0] + ai[2];
    const V ti3 = ai[1] + ai[3];
    const V tr1 = ar[0] - ar[2];
    const V tr2 = ar[0] + ar[2];
    const V tr3 = ar[1] + ar[3];
    const V tr4 = Fwd ? ai[1] - ai[3] : ai[3] - ai[1];
    const V ti4 = Fwd ? ar[3] - ar[1] : ar[1] - ar[3];
    yr[0] = tr2 + tr3;
    yi[0] = ti2 + ti3;
    const V cr3 = tr2 - tr3;
    const V ci3 = ti2 - ti3;
    const V cr2 = tr1 + tr4;
    const V cr4 = tr1 - tr4;
    const V ci2 = ti1 + ti4;
    const V ci4 = ti1 - ti4;
    rotate<T, Fwd, Rot>(cr2, ci2, wr[0], wi[0], yr[1], yi[1]);
    rotate<T, Fwd, Rot>(cr3, ci3, wr[1], wi[1], yr[2], yi[2]);
    rotate<T, Fwd, Rot>(cr4, ci4, wr[2], wi[2], yr[3], yi[3]);
  }
};

template <class T, bool Fwd> struct Butterfly5 {
  static constexpr int p = 5;
  using V = typename T::V;
  using R = typename T::Real;
  template <bool Rot> static void run(const V *ar, const V *ai, const V *wr, const V *wi, V *yr, V *yi) {
    using C = PassConstants<R>;
    const V tr11 = T::set1(C::cos72), tr12 = T::set1(-C::mcos144);
    const V ti11 = T::set1(Fwd ? -C::sin72 : C::sin72);
    const V ti12 = T::set1(Fwd ? -C::sin144 : C::sin144);
    const V ar0 = ar[0], ai0 = ai[0];
    const V ti5 = ai[1] - ai[4];
    const V ti2 = ai[1] + ai[4];
    const V ti4 = ai[2] - ai[3];
    const V ti3 = ai[2] + ai[3];
    const V tr5 = ar[1] - ar[4];
    const V tr2 = ar[1] + ar[4];
    const V tr4 = ar[2] - ar[3];
    const V tr3 = ar[2] + ar[3];
    yr[0] = ar0 + tr2 + tr3;
    yi[0] = ai0 + ti2 + ti3;
    const V cr2 = ar0 + tr11 * tr2 + tr12 * tr3;
    const V ci2 = ai0 + tr11 * ti2 + tr12 * ti3;
    const V cr3 = ar0 + tr12 * tr2 + tr11 * tr3;
    const V ci3 = ai0 + tr12 * ti2 + tr11 * ti3;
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
    rotate<T, Fwd, Rot>(dr2, di2, wr[0], wi[0], yr[1], yi[1]);
    rotate<T, Fwd, Rot>(dr3, di3, wr[1], wi[1], yr[2], yi[2]);
    rotate<T, Fwd, Rot>(dr4, di4, wr[2], wi[2], yr[3], yi[3]);
    rotate<T, Fwd, Rot>(dr5, di5, wr[3], wi[3], yr[4], yi[4]);
  }
};

// How a vector of butterflies reads or writes its values: lanes `ls`
// reals apart (kStrided), interleaved complex values side by side
// (kContiguous: true), or split, the lanes' real parts and then their
// imaginary parts (kSplit: the batched-lines engine's scratch).
enum Layout : int { kStrided = 0, kContiguous = 1, kSplit = 2 };

template <class T, int Lay>
inline void load_values(const typename T::Real *p, long ls, typename T::V &re, typename T::V &im) {
  if (Lay == kSplit) {
    re = T::loadr(p);
    im = T::loadr(p + T::lanes);
  } else if (Lay == kContiguous) {
    T::load(p, re, im);
  } else {
    T::load_strided(p, ls, re, im);
  }
}

template <class T, int Lay> inline void store_values(typename T::Real *p, long ls, typename T::V re, typename T::V im) {
  if (Lay == kSplit) {
    T::storer(p, re);
    T::storer(p + T::lanes, im);
  } else if (Lay == kContiguous) {
    T::store(p, re, im);
  } else {
    T::store_strided(p, ls, re, im);
  }
}

// One vector of butterflies.  a: input value 0 of lane 0; is: reals from
// lane to lane (for kStrided), ij: reals from input j to j + 1; In: the
// inputs' Layout (true: contiguous).  o, os, oj, Out: the same for the
// outputs.  w[j]: twiddle sub-block j + 1 at the lanes' entry; TwLanes:
// one twiddle per lane (contiguous), otherwise one for all lanes.
template <class T, class B, bool Rot, int In, int Out, bool TwLanes>
inline void butterflies(const typename T::Real *a, long is, long ij, typename T::Real *o, long os, long oj,
                        const typename T::Real *const *w) {
  using V = typename T::V;
  constexpr int p = B::p;
  V ar[p], ai[p], wr[p - 1], wi[p - 1], yr[p], yi[p];
  for (int j = 0; j < p; ++j) load_values<T, In>(a + j * ij, is, ar[j], ai[j]);
  if (Rot) {
    for (int j = 0; j < p - 1; ++j) {
      if (TwLanes) {
        T::load(w[j], wr[j], wi[j]);
      } else {
        wr[j] = T::set1(w[j][0]);
        wi[j] = T::set1(w[j][1]);
      }
    }
  }
  B::template run<Rot>(ar, ai, wr, wi, yr, yi);
  for (int j = 0; j < p; ++j) store_values<T, Out>(o + j * oj, os, yr[j], yi[j]);
}

// One vector of rotated butterflies along the inner positions (inputs and
// outputs contiguous) with the twiddles (wr, wi) already in vectors: the
// operations of butterflies<T, B, true, true, true, true> on the same
// loads, for loops that share one twiddle vector among several groups.
template <class T, class B>
inline void butterflies_split_tw(const typename T::Real *a, long ij, typename T::Real *o, long oj,
                                 const typename T::V *wr, const typename T::V *wi) {
  using V = typename T::V;
  constexpr int p = B::p;
  V ar[p], ai[p], yr[p], yi[p];
  for (int j = 0; j < p; ++j) T::load(a + j * ij, ar[j], ai[j]);
  B::template run<true>(ar, ai, wr, wi, yr, yi);
  for (int j = 0; j < p; ++j) T::store(o + j * oj, yr[j], yi[j]);
}

// Two vectors of H (the next narrower lane type) as one of T: the reals
// of lo, then those of hi, in memory order (T's lanes see them as
// T::loadr would see 2 * H::lanes consecutive reals).
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX512
inline __m512d join_halves(__m256d lo, __m256d hi) { return _mm512_insertf64x4(_mm512_castpd256_pd512(lo), hi, 1); }
inline __m512 join_halves(__m256 lo, __m256 hi) {
  return _mm512_castpd_ps(
      _mm512_insertf64x4(_mm512_castpd256_pd512(_mm256_castps_pd(lo)), _mm256_castps_pd(hi), 1));
}
#endif
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX2
inline __m256d join_halves(__m128d lo, __m128d hi) { return _mm256_insertf128_pd(_mm256_castpd128_pd256(lo), hi, 1); }
inline __m256 join_halves(__m128 lo, __m128 hi) { return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1); }
#endif

// One vector of T made of G runs of W/G consecutive complex values, run g
// at p + g*s: lane for lane what T::load would make of the W values were
// the runs consecutive (G = 2: two T::loadr rows; G = 4: four H rows).
template <class T, class H, int G>
inline void load_runs(const typename T::Real *p, long s, typename T::V &re, typename T::V &im) {
  if constexpr (G == 2) {
    T::split(T::loadr(p), T::loadr(p + s), re, im);
  } else {
    T::split(join_halves(H::loadr(p), H::loadr(p + s)), join_halves(H::loadr(p + 2 * s), H::loadr(p + 3 * s)), re,
             im);
  }
}

// Inner length m = W/G < W, L >= G groups: a vector holds all m inner
// positions of G consecutive groups.  Its inputs j are G runs of m values
// (2*m*p reals apart), its outputs j the W consecutive values
// out(., k .. k+G-1, j), its twiddles the m entries of each sub-block
// repeated G times (the same for every vector, loaded once).  Returns the
// first group not done.
template <class T, class H, class B, int G>
inline long groups_in_runs(long m, long L, const typename T::Real *in, typename T::Real *out,
                           const typename T::Real *const *w) {
  using V = typename T::V;
  constexpr int p = B::p;
  const long ij = 2 * m, oj = 2 * m * L, ks = 2 * m * p;
  V wr[p - 1], wi[p - 1];
  for (int j = 0; j < p - 1; ++j) load_runs<T, H, G>(w[j], 0, wr[j], wi[j]);
  long k = 0;
  for (; k + G <= L; k += G) {
    const typename T::Real *a = in + ks * k;
    typename T::Real *o = out + 2 * m * k;
    V ar[p], ai[p], yr[p], yi[p];
    for (int j = 0; j < p; ++j) load_runs<T, H, G>(a + j * ij, ks, ar[j], ai[j]);
    B::template run<true>(ar, ai, wr, wi, yr, yi);
    for (int j = 0; j < p; ++j) T::store(o + j * oj, yr[j], yi[j]);
  }
  return k;
}

// Short inner runs, many groups: lanes along k (inputs 2*m*p reals apart,
// outputs 2*m), twiddle t for all lanes, one inner position t at a time;
// the groups T leaves in vectors of H and Q, then one at a time.  Kept out
// of radix_pass's flattening: inlined there, its strided addressing spills.
// Inner positions t0 .. m-1 of groups k0 .. L-1.
template <class Ln, template <class, bool> class Bf, bool Fwd>
__attribute__((noinline)) void groups_strided(long m, long L, const typename Ln::T::Real *in,
                                              typename Ln::T::Real *out, const typename Ln::T::Real *const *w,
                                              long t0 = 0, long k0 = 0) {
  using T = typename Ln::T;
  using H = typename Ln::H;
  using Q = typename Ln::Q;
  using R = typename T::Real;
  using S = Scalar<R>;
  constexpr int p = Bf<T, Fwd>::p;
  const long oj = 2 * m * L, ij = 2 * m;
  const R *wt[p - 1];
  for (long t = t0; t < m; ++t) {
    for (int j = 0; j < p - 1; ++j) wt[j] = w[j] + 2 * t;
    long k = k0;
    for (; k + T::lanes <= L; k += T::lanes)
      butterflies<T, Bf<T, Fwd>, true, false, false, false>(in + 2 * (t + p * m * k), 2 * p * m, ij,
                                                            out + 2 * (t + m * k), 2 * m, oj, wt);
    for (; k + H::lanes <= L; k += H::lanes)
      butterflies<H, Bf<H, Fwd>, true, false, false, false>(in + 2 * (t + p * m * k), 2 * p * m, ij,
                                                            out + 2 * (t + m * k), 2 * m, oj, wt);
    for (; k + Q::lanes <= L; k += Q::lanes)
      butterflies<Q, Bf<Q, Fwd>, true, false, false, false>(in + 2 * (t + p * m * k), 2 * p * m, ij,
                                                            out + 2 * (t + m * k), 2 * m, oj, wt);
    for (; k < L; ++k)
      butterflies<S, Bf<S, Fwd>, true, true, true, false>(in + 2 * (t + p * m * k), 2, ij, out + 2 * (t + m * k), 2,
                                                          oj, wt);
  }
}

// The whole pass: in(t, j, k) = value t + m*j + m*p*k, out(t, k, j) =
// value t + m*k + m*L*j; w[j] = twiddle sub-block j + 1.  Ln::T is the
// widest lane type, Ln::H and Ln::Q narrower ones for what T leaves of an
// inner run, S the scalar one (same butterfly, one value at a time).
// flatten: the butterflies and their loads and stores are inlined into the
// loops (called, they pass every vector through memory).
template <class Ln, template <class, bool> class Bf, bool Fwd>
__attribute__((flatten)) void radix_pass(long m, long L, const typename Ln::T::Real *in, typename Ln::T::Real *out,
                                         const typename Ln::T::Real *const *w) {
  using T = typename Ln::T;
  using H = typename Ln::H;
  using Q = typename Ln::Q;
  using R = typename T::Real;
  using S = Scalar<R>;
  using BT = Bf<T, Fwd>;
  using BS = Bf<S, Fwd>;
  constexpr int p = BT::p;
  constexpr long W = T::lanes;
  const long oj = 2 * m * L;  // reals from out(., ., j) to out(., ., j + 1)
  const long ij = 2 * m;      // reals from in(., j, .) to in(., j + 1, .)
  const R *wt[p - 1];
  // Groups k0 .. L-1 along t, in vectors of T, H, Q and one at a time.
  // With several groups the vectors of T take one inner position after the
  // other through all groups, so each twiddle vector is loaded and split
  // once for all of them (in != out there: only a pass of one group runs
  // in place); the positions a vector of T leaves at the end of the runs
  // then go along the groups, twiddle broadcast, as groups_strided runs
  // them, when there are groups enough for a vector.  Double precision
  // only: single precision (twice the lanes) measured slower that way at
  // 256 and keeps one group after the other.  Only in vectors of at most
  // 256 bits and while the pass's values fit 16 KiB: the walk through the
  // groups jumps 2·p·m reals at a time, for the usual lengths a power of
  // two, so beyond the first cache level the rows of the groups evict each
  // other (zfft1d 8192 to 2^19 took 1.5 to 2 times as long as group after
  // group), and with 512-bit vectors it measured slower at every length.
  constexpr bool share_tw_width = sizeof(R) == sizeof(double) && W > 1 && sizeof(typename T::V) <= 32;
  const bool share_tw = share_tw_width && 2 * p * m * L * static_cast<long>(sizeof(R)) <= 16 * 1024;
  auto along_t = [&](long k0) {
    const long tw_shared = share_tw && L - k0 > 1 ? m / W * W : 0;
    for (long t = 0; t < tw_shared; t += W) {
      typename T::V wr[p - 1], wi[p - 1];
      for (int j = 0; j < p - 1; ++j) T::load(w[j] + 2 * t, wr[j], wi[j]);
      for (long k = k0; k < L; ++k)
        butterflies_split_tw<T, BT>(in + 2 * p * m * k + 2 * t, ij, out + 2 * m * k + 2 * t, oj, wr, wi);
    }
    if (tw_shared > 0 && tw_shared < m && L - k0 >= W) {
      groups_strided<Ln, Bf, Fwd>(m, L, in, out, w, tw_shared, k0);
      return;
    }
    for (long k = k0; k < L; ++k) {
      const R *a = in + 2 * p * m * k;
      R *o = out + 2 * m * k;
      long t = tw_shared;
      for (; t + W <= m; t += W) {
        for (int j = 0; j < p - 1; ++j) wt[j] = w[j] + 2 * t;
        butterflies<T, BT, true, true, true, true>(a + 2 * t, 2, ij, o + 2 * t, 2, oj, wt);
      }
      for (; t + H::lanes <= m; t += H::lanes) {
        for (int j = 0; j < p - 1; ++j) wt[j] = w[j] + 2 * t;
        butterflies<H, Bf<H, Fwd>, true, true, true, true>(a + 2 * t, 2, ij, o + 2 * t, 2, oj, wt);
      }
      for (; t + Q::lanes <= m; t += Q::lanes) {
        for (int j = 0; j < p - 1; ++j) wt[j] = w[j] + 2 * t;
        butterflies<Q, Bf<Q, Fwd>, true, true, true, true>(a + 2 * t, 2, ij, o + 2 * t, 2, oj, wt);
      }
      for (; t < m; ++t) {
        for (int j = 0; j < p - 1; ++j) wt[j] = w[j] + 2 * t;
        butterflies<S, BS, true, true, true, true>(a + 2 * t, 2, ij, o + 2 * t, 2, oj, wt);
      }
    }
  };
  if (m == 1) {
    long k = 0;
    for (; k + W <= L; k += W)
      butterflies<T, BT, false, false, true, false>(in + 2 * p * k, 2 * p, 2, out + 2 * k, 2, oj, w);
    for (; k < L; ++k) butterflies<S, BS, false, true, true, false>(in + 2 * p * k, 2, 2, out + 2 * k, 2, oj, w);
  } else if (m >= W || L < W) {
    along_t(0);
  } else if (W >= 4 && 2 * m == W) {
    if constexpr (W >= 4) along_t(groups_in_runs<T, H, BT, 2>(m, L, in, out, w));
  } else if (W >= 8 && 4 * m == W) {
    if constexpr (W >= 8) along_t(groups_in_runs<T, H, BT, 4>(m, L, in, out, w));
  } else if (sizeof(typename T::V) == 64 && 2 * m > W) {
    // 512-bit vectors: an inner run of more than half a vector goes along t
    // in the narrower vectors (as the 256-bit level runs it in its widest);
    // the lanes along the groups, their inputs gathered 2*p*m reals apart,
    // took up to 1.7 times as long there (cfft1d 5632, m = 11).
    along_t(0);
  } else {
    groups_strided<Ln, Bf, Fwd>(m, L, in, out, w);
  }
}

}  // namespace NUMERA_SIMD_NS
}  // namespace numera_fft
