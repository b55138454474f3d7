// Block kernel of the 2-D all-pole filter: siir2d_sub_, diir2d_sub_,
// ciir2d_sub_, ziir2d_sub_.
//
// Region element (p, q), 1-based, is yr + (p - 1) * incy + (q - 1) * ldy.
// The block holds rows ib ... ib + nb - 1 and lines jb ... jb + mb - 1; on
// entry its elements hold the shifted input u, and every element it depends
// on outside the block is final.  Output (p, q) is
//
//   y(p, q) = (u(p, q) - s) * r,   r = 1 / g(0, 0),
//
// s one running sum from zero of g(l, k) * y(p - l, q - k), k from
// min(ma - 1, q - 1) down to 0, and for each k the rows p - l from
// max(1, p - na + 1) upwards to p (to p - 1 when k = 0).  Lines are done in
// turn and rows upwards.
//
// Rows are finished in groups of G (4 real, 2 complex) that share every
// load: cut rows (p <= na, reach clipped at the region's first row) group
// among themselves, and so do full rows (reach of all na rows; with
// na < G in a band form whose na coefficients per line stay in
// registers).  The loops over a group's sums are unrolled so that the sums
// live in registers.  A group keeps G sums and
// walks each reached line once from the top of its reach down, adding each
// element to every sum whose reach holds it; each sum still receives its
// terms in the order above, so every output has the bits of the formula
// whichever path computes it.
//
// Whole 4 x 4 blocks past the first na rows and ma - 1 lines, with na and
// ma from 2 to 5, take an unrolled form instead (interior_block): the block
// and its reach are loaded at once and the 16 sums run side by side.
// Almost all of the wavefront's blocks are of this kind; with several
// threads their loads of lines that another core has just written then
// overlap, where the row groups above waited on them one chain at a time.
#include "numera/filter/filter.h"
#include "numera/filter/filter_sequence.hpp"

namespace numera_filter {
namespace {

template <typename T> struct RealOps {
  typedef T scalar;
  typedef T value;
  static constexpr int S = 1, G = 4;
  static value load(const T *p) { return *p; }
  static void store(T *p, value v) { *p = v; }
  static value zero() { return T(0); }
  static void madd(value &s, value g, value v) { s = s + g * v; }
  static value finish(value u, value s, value r) { return (u - s) * r; }
};

template <typename T> struct ComplexOps {
  typedef T scalar;
  typedef Cx<T> value;
  static constexpr int S = 2, G = 2;
  static value load(const T *p) { return cload(p); }
  static void store(T *p, value v) { cstore(p, v); }
  static value zero() { return value{0, 0}; }
  static void madd(value &s, value g, value v) {
    const value t = cmul(g, v);
    s.re = s.re + t.re;
    s.im = s.im + t.im;
  }
  static value finish(value u, value s, value r) { return cmul(value{u.re - s.re, u.im - s.im}, r); }
};

template <typename Ops> struct BlockKernel {
  typedef typename Ops::scalar T;
  typedef typename Ops::value V;
  static constexpr int G = Ops::G;

  const T *yr;
  std::ptrdiff_t ys, yl;  // scalar steps along a line and between lines
  const T *a;
  std::ptrdiff_t as, al;
  index_t na, ma;
  T *yb;
  index_t ib, jb;
  V r;

  const T *in(index_t p, index_t q) const { return yr + (p - 1) * ys + (q - 1) * yl; }
  T *out(index_t p, index_t q) const { return yb + (p - ib) * ys + (q - jb) * yl; }
  V g(index_t l, index_t k) const { return Ops::load(a + l * as + k * al); }

  // One row p of line q.
  void row(index_t p, index_t q) const {
    V s = Ops::zero();
    const index_t lo = imax(1, p - na + 1);
    for (index_t k = imin(ma - 1, q - 1); k >= 0; --k) {
      const index_t hi = k > 0 ? p : p - 1;
      const T *yp = in(lo, q - k);
      const T *gp = a + (p - lo) * as + k * al;
      for (index_t pp = lo; pp <= hi; ++pp, yp += ys, gp -= as) Ops::madd(s, Ops::load(gp), Ops::load(yp));
    }
    Ops::store(out(p, q), Ops::finish(Ops::load(in(p, q)), s, r));
  }

  // Rows p0 ... p0 + G - 1 of line q.  FULL: every row's reach spans all na
  // rows (p0 > na, na >= G); otherwise all reaches start at row 1 (p0 + G - 1
  // <= na).
  template <bool FULL> void group(index_t p0, index_t q) const {
    V s[G];
#pragma GCC unroll 8
    for (int t = 0; t < G; ++t) s[t] = Ops::zero();
    for (index_t k = imin(ma - 1, q - 1); k >= 0; --k) {
      const index_t hi0 = k > 0 ? p0 : p0 - 1;  // last row all sums take
      index_t pp = 1;
      if (FULL) {
        // Ramp in: the first G - 1 rows of the reach belong to the upper
        // sums only (sum t from row p0 + t - na + 1 on).
        pp = p0 - na + 1;
#pragma GCC unroll 8
        for (int e = 0; e < G - 1; ++e, ++pp) {
          const V v = Ops::load(in(pp, q - k));
#pragma GCC unroll 8
          for (int t = 0; t <= e; ++t) Ops::madd(s[t], g(p0 + t - pp, k), v);
        }
      }
      if (pp <= hi0) {
        // Shared rows: sum t takes g(p0 + t - pp, k); the coefficients move
        // down one sum per row and one new one is loaded.
        V c[G];
#pragma GCC unroll 8
        for (int t = 0; t < G; ++t) c[t] = g(p0 + t - pp, k);
        const T *yp = in(pp, q - k);
        const T *gp = a + (p0 - pp) * as + k * al;  // c[0] = g(p0 - pp, k)
        for (;;) {
          const V v = Ops::load(yp);
#pragma GCC unroll 8
          for (int t = 0; t < G; ++t) Ops::madd(s[t], c[t], v);
          if (++pp > hi0) break;
          yp += ys;
          gp -= as;
#pragma GCC unroll 8
          for (int t = G - 1; t > 0; --t) c[t] = c[t - 1];
          c[0] = Ops::load(gp);
        }
      }
      if (k > 0) {
        // Ramp out: rows of the group itself on an earlier line; row p0 + e
        // belongs to the sums t >= e.
#pragma GCC unroll 8
        for (int e = 1; e < G; ++e) {
          const V v = Ops::load(in(p0 + e, q - k));
#pragma GCC unroll 8
          for (int t = e; t < G; ++t) Ops::madd(s[t], g(t - e, k), v);
        }
      }
    }
    // The group's own line: each output adds the rows of the group finished
    // just before it, oldest first, and is finished.
    finish_group(s, p0, q, G);
  }

  // Finishes rows p0 ... p0 + G - 1 of line q from their sums s: output t
  // first adds g(t - e, 0) * y(p0 + e, q) for the rows e < t finished just
  // before it (those with t - e < height), oldest first.  The finished
  // outputs are taken from registers, not read back from y: the chain from
  // one row to the next is then only the arithmetic.
  void finish_group(V (&s)[G], index_t p0, index_t q, index_t height) const {
    V o[G];
#pragma GCC unroll 8
    for (int t = 0; t < G; ++t) {
#pragma GCC unroll 8
      for (int e = 0; e < t; ++e)
        if (t - e < height) Ops::madd(s[t], g(t - e, 0), o[e]);
      o[t] = Ops::finish(Ops::load(in(p0 + t, q)), s[t], r);
      Ops::store(out(p0 + t, q), o[t]);
    }
  }

  // Full rows p0 ... p0 + G - 1 when na = NA < G: each earlier line's rows
  // p0 - NA + 1 ... p0 + G - 1 in one pass, row p0 + t - NA + 1 + l going to
  // sum t with g(NA - 1 - l, k); the coefficients of a line stay in
  // registers.
  template <int NA> void band(index_t p0, index_t q) const {
    V s[G];
#pragma GCC unroll 8
    for (int t = 0; t < G; ++t) s[t] = Ops::zero();
    for (index_t k = imin(ma - 1, q - 1); k >= 0; --k) {
      V cf[NA];
#pragma GCC unroll 8
      for (int l = 0; l < NA; ++l) cf[l] = g(l, k);
      const T *yp = in(p0 - NA + 1, q - k);
      // k = 0: only the rows above the group, e <= NA - 2.
      const int rows = k > 0 ? G + NA - 1 : NA - 1;
#pragma GCC unroll 8
      for (int e = 0; e < G + NA - 1; ++e) {
        if (e >= rows) break;
        const V v = Ops::load(yp + e * ys);
#pragma GCC unroll 8
        for (int t = 0; t < G; ++t)
          if (t <= e && e - t <= NA - 1) Ops::madd(s[t], cf[t - e + NA - 1], v);
      }
    }
    finish_group(s, p0, q, NA);
  }

  // Full rows in groups of G while G remain; na < G takes the band form.
  index_t full_groups(index_t p, index_t end, index_t q) const {
    switch (na >= G ? 0 : int(na)) {
      case 0:
        for (; p + G <= end; p += G) group<true>(p, q);
        break;
      case 1:
        for (; p + G <= end; p += G) band<1>(p, q);
        break;
      case 2:
        if (G > 2)
          for (; p + G <= end; p += G) band<2>(p, q);
        break;
      case 3:
        if (G > 3)
          for (; p + G <= end; p += G) band<3>(p, q);
        break;
    }
    return p;
  }

  void run(index_t nb, index_t mb) const {
    const index_t cut = imin(nb, imax(0, na - ib + 1));
    const index_t cut_end = ib + cut, end = ib + nb;
    for (index_t q = jb; q < jb + mb; ++q) {
      index_t p = ib;
      for (; p + G <= cut_end; p += G) group<false>(p, q);
      for (; p < cut_end; ++p) row(p, q);
      p = full_groups(p, end, q);
      for (; p < end; ++p) row(p, q);
    }
  }
};

// A whole 4 x 4 block away from the region's first rows and lines
// (ib > NA, jb >= MA: every output's reach spans all NA rows and MA lines),
// the coefficient sizes known at compile time.  The block and its reach,
// (NA + 3) x (MA + 3) elements, are loaded at once into a window that the
// fully unrolled code keeps in registers (or in the stack, whose loads
// forward from the stores); each output is then the running sum of the
// formula, term for term in the same order, and the 16 sums are
// independent except through the outputs they read, so the processor
// overlaps them, and the window's loads, instead of waiting on one chain of
// additions at a time.
template <typename Ops, int NA, int MA>
void interior_block(typename Ops::scalar *yb, std::ptrdiff_t ys, std::ptrdiff_t yl, const typename Ops::scalar *a,
                    std::ptrdiff_t as, std::ptrdiff_t al, typename Ops::value r) {
  typedef typename Ops::scalar T;
  typedef typename Ops::value V;
  constexpr int B = 4, H = NA + B - 1, W = MA + B - 1;
  V g[NA][MA];
#pragma GCC unroll 8
  for (int k = 0; k < MA; ++k)
#pragma GCC unroll 8
    for (int l = 0; l < NA; ++l) g[l][k] = Ops::load(a + l * as + k * al);
  // w[NA - 1 + t][MA - 1 + c] is block element (t, c), t and c from
  // 1 - NA and 1 - MA up to 3.
  V w[H][W];
  const T *corner = yb - (NA - 1) * ys - (MA - 1) * yl;
#pragma GCC unroll 8
  for (int c = 0; c < W; ++c)
#pragma GCC unroll 8
    for (int t = 0; t < H; ++t) w[t][c] = Ops::load(corner + t * ys + c * yl);
#pragma GCC unroll 4
  for (int c = MA - 1; c < W; ++c)
#pragma GCC unroll 4
    for (int t = NA - 1; t < H; ++t) {
      V s = Ops::zero();
#pragma GCC unroll 8
      for (int k = MA - 1; k >= 0; --k)
#pragma GCC unroll 8
        for (int l = NA - 1; l >= (k > 0 ? 0 : 1); --l) Ops::madd(s, g[l][k], w[t - l][c - k]);
      w[t][c] = Ops::finish(w[t][c], s, r);
      Ops::store(yb + (t - NA + 1) * ys + (c - MA + 1) * yl, w[t][c]);
    }
}

// Complex windows of more than 36 elements spill so much that the general
// kernel's row groups are faster (5 x 5: twice as fast in one thread).
template <typename Ops, int NA, int MA> bool interior_run([[maybe_unused]] const BlockKernel<Ops> &k) {
  if constexpr (Ops::S == 2 && (NA + 3) * (MA + 3) > 36) {
    return false;
  } else {
    interior_block<Ops, NA, MA>(k.yb, k.ys, k.yl, k.a, k.as, k.al, k.r);
    return true;
  }
}

template <typename Ops, int NA> bool interior_block_ma(const BlockKernel<Ops> &k) {
  switch (k.ma) {
    case 2: return interior_run<Ops, NA, 2>(k);
    case 3: return interior_run<Ops, NA, 3>(k);
    case 4: return interior_run<Ops, NA, 4>(k);
    case 5: return interior_run<Ops, NA, 5>(k);
  }
  return false;
}

// The interior form when the block and the coefficient sizes allow it;
// false when the general kernel must run.
template <typename Ops> bool interior(const BlockKernel<Ops> &kern, index_t nb, index_t mb) {
  if (nb != 4 || mb != 4 || kern.ib <= kern.na || kern.jb < kern.ma) return false;
  switch (kern.na) {
    case 2: return interior_block_ma<Ops, 2>(kern);
    case 3: return interior_block_ma<Ops, 3>(kern);
    case 4: return interior_block_ma<Ops, 4>(kern);
    case 5: return interior_block_ma<Ops, 5>(kern);
  }
  return false;
}

template <typename Ops>
void block(const typename Ops::scalar *yr, int incy, int ldy, const typename Ops::scalar *a, int inca, int lda,
           int na, int ma, typename Ops::scalar *yb, int ib, int nb, int jb, int mb, typename Ops::value r) {
  constexpr int S = Ops::S;
  const BlockKernel<Ops> kern{yr, std::ptrdiff_t(incy) * S, std::ptrdiff_t(ldy) * S, a, std::ptrdiff_t(inca) * S,
                              std::ptrdiff_t(lda) * S, na, ma, yb, ib, jb, r};
  if (!interior(kern, nb, mb)) kern.run(nb, mb);
}

}  // namespace
}  // namespace numera_filter

extern "C" {

void siir2d_sub_(const float *yr, const int *incy, const int *ldy, const int *, const int *, const float *a,
                 const int *inca, const int *lda, const int *na, const int *ma, float *yb, const int *ib,
                 const int *nb, const int *jb, const int *mb) {
  if (*nb < 1 || *mb < 1) return;
  const float r = 1.0f / *a;
  numera_filter::block<numera_filter::RealOps<float>>(yr, *incy, *ldy, a, *inca, *lda, *na, *ma, yb, *ib, *nb,
                                                       *jb, *mb, r);
}

void diir2d_sub_(const double *yr, const int *incy, const int *ldy, const int *, const int *, const double *a,
                 const int *inca, const int *lda, const int *na, const int *ma, double *yb, const int *ib,
                 const int *nb, const int *jb, const int *mb) {
  if (*nb < 1 || *mb < 1) return;
  const double r = 1.0 / *a;
  numera_filter::block<numera_filter::RealOps<double>>(yr, *incy, *ldy, a, *inca, *lda, *na, *ma, yb, *ib, *nb,
                                                        *jb, *mb, r);
}

void ciir2d_sub_(const numera_complex *yr, const int *incy, const int *ldy, const int *, const int *,
                 const numera_complex *a, const int *inca, const int *lda, const int *na, const int *ma,
                 numera_complex *yb, const int *ib, const int *nb, const int *jb, const int *mb) {
  if (*nb < 1 || *mb < 1) return;
  const numera_complex one = {1, 0};
  const numera_complex r = ciir1d_div_(&one, a);
  numera_filter::block<numera_filter::ComplexOps<float>>(&yr->re, *incy, *ldy, &a->re, *inca, *lda, *na, *ma,
                                                          &yb->re, *ib, *nb, *jb, *mb, {r.re, r.im});
}

void ziir2d_sub_(const numera_zomplex *yr, const int *incy, const int *ldy, const int *, const int *,
                 const numera_zomplex *a, const int *inca, const int *lda, const int *na, const int *ma,
                 numera_zomplex *yb, const int *ib, const int *nb, const int *jb, const int *mb) {
  if (*nb < 1 || *mb < 1) return;
  const numera_zomplex one = {1, 0};
  const numera_zomplex r = ziir1d_div_(&one, a);
  numera_filter::block<numera_filter::ComplexOps<double>>(&yr->re, *incy, *ldy, &a->re, *inca, *lda, *na, *ma,
                                                           &yb->re, *ib, *nb, *jb, *mb, {r.re, r.im});
}

}  // extern "C"
