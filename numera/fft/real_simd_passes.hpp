// Inner loops of the real radix-2 ... 5 passes over lane types (internal;
// included once by each instruction-set file after simd_lanes.hpp).
//
// In the inner loop of a real pass the values at view positions i - 1 and
// i (i odd) are the real and imaginary parts of one complex value, and
// the partner position ic = m + 2 - i runs backwards.  A lane type loads
// and stores such pairs: ascending runs with load/store, mirrored runs
// with load_rev/store_rev.  Lane l of a vector holds position t0 + l of
// the run (i = 3 + 2t), and the formulas are those of the scalar passes,
// operation for operation.
#ifndef NUMERA_SIMD_NS
#error "define NUMERA_SIMD_NS before including real_simd_passes.hpp"
#endif

namespace numera_fft {
namespace NUMERA_SIMD_NS {

template <typename R> struct RealDecimals;
template <> struct RealDecimals<double> {
  static constexpr double taur = -0.5, taui = 0.866025403784439;
  static constexpr double tr11 = 0.309016994374947, ti11 = 0.951056516295154;
  static constexpr double tr12 = -0.809016994374947, ti12 = 0.587785252292473;
};
template <> struct RealDecimals<float> {
  static constexpr float taur = -0.5f, taui = 0.866025403784439f;
  static constexpr float tr11 = 0.309016994374947f, ti11 = 0.951056516295154f;
  static constexpr float tr12 = -0.809016994374947f, ti12 = 0.587785252292473f;
};

using sidx = std::ptrdiff_t;

// Pair runs of one pass: asc(base, t) is the pair of position t in an
// ascending run from base; mirrored runs of W lanes start W - 1 pairs
// further down.
template <class T> struct Run {
  using R = typename T::Real;
  using V = typename T::V;
  sidx m;
  // Pair (i - 1, i), i = 3 + 2t, of a view column starting at base.
  static const R *at(const R *base, sidx t) { return base + 1 + 2 * t; }
  static R *at(R *base, sidx t) { return base + 1 + 2 * t; }
  // Lowest pair of the mirrored pairs (ic - 1, ic) for t0 ... t0 + lanes - 1.
  const R *mirror(const R *base, sidx t0) const { return base + m - 3 - 2 * (t0 + T::lanes - 1); }
  R *mirror(R *base, sidx t0) const { return base + m - 3 - 2 * (t0 + T::lanes - 1); }
};

// Forward rotation of the input pair (xr, xi) by the twiddle (c, s).
template <class V> inline void fwd_twiddle(V c, V s, V xr, V xi, V &dr, V &di) {
  dr = c * xr + s * xi;
  di = c * xi - s * xr;
}

// Backward rotation stored at an ascending pair.
template <class T>
inline void bwd_store(typename T::Real *o, typename T::V c, typename T::V s, typename T::V dr, typename T::V di) {
  T::store(o, c * dr - s * di, c * di + s * dr);
}

// ---- forward: in A(i, k, j) (m, L, p), out B(i, j, k) (m, p, L) ---------

template <typename R, bool Final> struct ForwardInner {
  sidx m, L;
  const R *in;
  R *out;
  const R *const *w;
  const R *a(sidx k, sidx j) const { return in + m * ((k - 1) + L * (j - 1)); }
  R *b(sidx j, sidx k, sidx p) const { return out + (Final ? 1 : 0) + m * ((j - 1) + p * (k - 1)); }

  template <class T> void radix2(sidx k, sidx t) const {
    using V = typename T::V;
    const Run<T> run{m};
    V ar, ai, xr, xi, c, s, tr2, ti2;
    T::load(run.at(a(k, 1), t), ar, ai);
    T::load(run.at(a(k, 2), t), xr, xi);
    T::load(w[0] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, tr2, ti2);
    T::store(run.at(b(1, k, 2), t), ar + tr2, ai + ti2);
    T::store_rev(run.mirror(b(2, k, 2), t), ar - tr2, ti2 - ai);
  }

  template <class T> void radix3(sidx k, sidx t) const {
    using V = typename T::V;
    using C = RealDecimals<R>;
    const Run<T> run{m};
    const V taur = T::set1(C::taur), taui = T::set1(C::taui);
    V ar, ai, xr, xi, c, s, dr2, di2, dr3, di3;
    T::load(run.at(a(k, 1), t), ar, ai);
    T::load(run.at(a(k, 2), t), xr, xi);
    T::load(w[0] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, dr2, di2);
    T::load(run.at(a(k, 3), t), xr, xi);
    T::load(w[1] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, dr3, di3);
    const V cr2 = dr2 + dr3;
    const V ci2 = di2 + di3;
    T::store(run.at(b(1, k, 3), t), ar + cr2, ai + ci2);
    const V tr2 = ar + taur * cr2;
    const V ti2 = ai + taur * ci2;
    const V tr3 = taui * (di2 - di3);
    const V ti3 = taui * (dr3 - dr2);
    T::store(run.at(b(3, k, 3), t), tr2 + tr3, ti2 + ti3);
    T::store_rev(run.mirror(b(2, k, 3), t), tr2 - tr3, ti3 - ti2);
  }

  template <class T> void radix4(sidx k, sidx t) const {
    using V = typename T::V;
    const Run<T> run{m};
    V ar, ai, xr, xi, c, s, cr2, ci2, cr3, ci3, cr4, ci4;
    T::load(run.at(a(k, 1), t), ar, ai);
    T::load(run.at(a(k, 2), t), xr, xi);
    T::load(w[0] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, cr2, ci2);
    T::load(run.at(a(k, 3), t), xr, xi);
    T::load(w[1] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, cr3, ci3);
    T::load(run.at(a(k, 4), t), xr, xi);
    T::load(w[2] + 2 * t, c, s);
    fwd_twiddle(c, s, xr, xi, cr4, ci4);
    const V tr1 = cr2 + cr4;
    const V tr4 = cr4 - cr2;
    const V ti1 = ci2 + ci4;
    const V ti4 = ci2 - ci4;
    const V ti2 = ai + ci3;
    const V ti3 = ai - ci3;
    const V tr2 = ar + cr3;
    const V tr3 = ar - cr3;
    T::store(run.at(b(1, k, 4), t), tr1 + tr2, ti1 + ti2);
    T::store_rev(run.mirror(b(4, k, 4), t), tr2 - tr1, ti1 - ti2);
    T::store(run.at(b(3, k, 4), t), ti4 + tr3, tr4 + ti3);
    T::store_rev(run.mirror(b(2, k, 4), t), tr3 - ti4, tr4 - ti3);
  }

  template <class T> void radix5(sidx k, sidx t) const {
    using V = typename T::V;
    using C = RealDecimals<R>;
    const Run<T> run{m};
    const V tr11 = T::set1(C::tr11), ti11 = T::set1(C::ti11), tr12 = T::set1(C::tr12), ti12 = T::set1(C::ti12);
    V ar, ai, xr, xi, c, s, dr[4], di[4];
    T::load(run.at(a(k, 1), t), ar, ai);
    for (int j = 0; j < 4; ++j) {
      T::load(run.at(a(k, j + 2), t), xr, xi);
      T::load(w[j] + 2 * t, c, s);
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
    T::store(run.at(b(1, k, 5), t), ar + cr2 + cr3, ai + ci2 + ci3);
    const V tr2 = ar + tr11 * cr2 + tr12 * cr3;
    const V ti2 = ai + tr11 * ci2 + tr12 * ci3;
    const V tr3 = ar + tr12 * cr2 + tr11 * cr3;
    const V ti3 = ai + tr12 * ci2 + tr11 * ci3;
    const V tr5 = ti11 * cr5 + ti12 * cr4;
    const V ti5 = ti11 * ci5 + ti12 * ci4;
    const V tr4 = ti12 * cr5 - ti11 * cr4;
    const V ti4 = ti12 * ci5 - ti11 * ci4;
    T::store(run.at(b(3, k, 5), t), tr2 + tr5, ti2 + ti5);
    T::store_rev(run.mirror(b(2, k, 5), t), tr2 - tr5, ti5 - ti2);
    T::store(run.at(b(5, k, 5), t), tr3 + tr4, ti3 + ti4);
    T::store_rev(run.mirror(b(4, k, 5), t), tr3 - tr4, ti4 - ti3);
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

  template <class T> void radix2(sidx k, sidx t) const {
    using V = typename T::V;
    const Run<T> run{m};
    V ar, ai, yr, yi, c, s;
    T::load(run.at(a(1, k, 2), t), ar, ai);
    T::load_rev(run.mirror(a(2, k, 2), t), yr, yi);
    T::store(run.at(b(k, 1), t), ar + yr, ai - yi);
    const V tr2 = ar - yr;
    const V ti2 = ai + yi;
    T::load(w[0] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 2), t), c, s, tr2, ti2);
  }

  template <class T> void radix3(sidx k, sidx t) const {
    using V = typename T::V;
    using C = RealDecimals<R>;
    const Run<T> run{m};
    const V taur = T::set1(C::taur), taui = T::set1(C::taui);
    V ar, ai, xr, xi, yr, yi, c, s;
    T::load(run.at(a(1, k, 3), t), ar, ai);
    T::load(run.at(a(3, k, 3), t), xr, xi);
    T::load_rev(run.mirror(a(2, k, 3), t), yr, yi);
    const V tr2 = xr + yr;
    const V cr2 = ar + taur * tr2;
    const V ti2 = xi - yi;
    const V ci2 = ai + taur * ti2;
    T::store(run.at(b(k, 1), t), ar + tr2, ai + ti2);
    const V cr3 = taui * (xr - yr);
    const V ci3 = taui * (xi + yi);
    const V dr2 = cr2 - ci3;
    const V dr3 = cr2 + ci3;
    const V di2 = ci2 + cr3;
    const V di3 = ci2 - cr3;
    T::load(w[0] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 2), t), c, s, dr2, di2);
    T::load(w[1] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 3), t), c, s, dr3, di3);
  }

  template <class T> void radix4(sidx k, sidx t) const {
    using V = typename T::V;
    const Run<T> run{m};
    V a1r, a1i, a3r, a3i, m2r, m2i, m4r, m4i, c, s;
    T::load(run.at(a(1, k, 4), t), a1r, a1i);
    T::load(run.at(a(3, k, 4), t), a3r, a3i);
    T::load_rev(run.mirror(a(2, k, 4), t), m2r, m2i);
    T::load_rev(run.mirror(a(4, k, 4), t), m4r, m4i);
    const V ti1 = a1i + m4i;
    const V ti2 = a1i - m4i;
    const V ti3 = a3i - m2i;
    const V tr4 = a3i + m2i;
    const V tr1 = a1r - m4r;
    const V tr2 = a1r + m4r;
    const V ti4 = a3r - m2r;
    const V tr3 = a3r + m2r;
    T::store(run.at(b(k, 1), t), tr2 + tr3, ti2 + ti3);
    const V cr3 = tr2 - tr3;
    const V ci3 = ti2 - ti3;
    const V cr2 = tr1 - tr4;
    const V cr4 = tr1 + tr4;
    const V ci2 = ti1 + ti4;
    const V ci4 = ti1 - ti4;
    T::load(w[0] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 2), t), c, s, cr2, ci2);
    T::load(w[1] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 3), t), c, s, cr3, ci3);
    T::load(w[2] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 4), t), c, s, cr4, ci4);
  }

  template <class T> void radix5(sidx k, sidx t) const {
    using V = typename T::V;
    using C = RealDecimals<R>;
    const Run<T> run{m};
    const V tr11 = T::set1(C::tr11), ti11 = T::set1(C::ti11), tr12 = T::set1(C::tr12), ti12 = T::set1(C::ti12);
    V a1r, a1i, a3r, a3i, a5r, a5i, m2r, m2i, m4r, m4i, c, s;
    T::load(run.at(a(1, k, 5), t), a1r, a1i);
    T::load(run.at(a(3, k, 5), t), a3r, a3i);
    T::load(run.at(a(5, k, 5), t), a5r, a5i);
    T::load_rev(run.mirror(a(2, k, 5), t), m2r, m2i);
    T::load_rev(run.mirror(a(4, k, 5), t), m4r, m4i);
    const V ti5 = a3i + m2i;
    const V ti2 = a3i - m2i;
    const V ti4 = a5i + m4i;
    const V ti3 = a5i - m4i;
    const V tr5 = a3r - m2r;
    const V tr2 = a3r + m2r;
    const V tr4 = a5r - m4r;
    const V tr3 = a5r + m4r;
    T::store(run.at(b(k, 1), t), a1r + tr2 + tr3, a1i + ti2 + ti3);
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
    T::load(w[0] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 2), t), c, s, dr2, di2);
    T::load(w[1] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 3), t), c, s, dr3, di3);
    T::load(w[2] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 4), t), c, s, dr4, di4);
    T::load(w[3] + 2 * t, c, s);
    bwd_store<T>(run.at(b(k, 5), t), c, s, dr5, di5);
  }
};

template <class T> struct Tag {
  using type = T;
};

// Runs body(Tag<lane type>, k, t) over every group k and every pair
// t = 0 ... (m - 1)/2 - 1: in vectors of T where they fit, then of the
// narrower H and Q, then one pair at a time.
template <class T, class H, class Q, class Body> inline void over_pairs(sidx m, sidx L, Body body) {
  using S = Scalar<typename T::Real>;
  const sidx pairs = (m - 1) / 2;
  for (sidx k = 1; k <= L; ++k) {
    sidx t = 0;
    for (; t + T::lanes <= pairs; t += T::lanes) body(Tag<T>(), k, t);
    for (; t + H::lanes <= pairs; t += H::lanes) body(Tag<H>(), k, t);
    for (; t + Q::lanes <= pairs; t += Q::lanes) body(Tag<Q>(), k, t);
    for (; t < pairs; ++t) body(Tag<S>(), k, t);
  }
}

// The lane types Ln::T, Ln::H, Ln::Q, widest first.
template <class Ln, typename R, bool Final>
void real_forward_pairs(int p, sidx m, sidx L, const R *in, R *out, const R *const *w) {
  const ForwardInner<R, Final> f{m, L, in, out, w};
  using T = typename Ln::T;
  using H = typename Ln::H;
  using Q = typename Ln::Q;
  switch (p) {
    case 2:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix2<typename decltype(tag)::type>(k, t); });
      break;
    case 3:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix3<typename decltype(tag)::type>(k, t); });
      break;
    case 4:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix4<typename decltype(tag)::type>(k, t); });
      break;
    default:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix5<typename decltype(tag)::type>(k, t); });
      break;
  }
}

template <class Ln, typename R, bool First>
void real_backward_pairs(int p, sidx m, sidx L, const R *in, R *out, const R *const *w) {
  const BackwardInner<R, First> f{m, L, in, out, w};
  using T = typename Ln::T;
  using H = typename Ln::H;
  using Q = typename Ln::Q;
  switch (p) {
    case 2:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix2<typename decltype(tag)::type>(k, t); });
      break;
    case 3:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix3<typename decltype(tag)::type>(k, t); });
      break;
    case 4:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix4<typename decltype(tag)::type>(k, t); });
      break;
    default:
      over_pairs<T, H, Q>(m, L, [&](auto tag, sidx k, sidx t) { f.template radix5<typename decltype(tag)::type>(k, t); });
      break;
  }
}

}  // namespace NUMERA_SIMD_NS
}  // namespace numera_fft
