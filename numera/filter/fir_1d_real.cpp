// 1-D FIR filter, real data: sfir1d_, dfir1d_.
//
// Output k gets s(k) = sum of x(i) * h(k - i) over its terms, added in
// increasing order of i to a running sum that starts at zero, then
// y(k) = alpha * s(k) (beta = 0) or beta * y(k) + alpha * s(k).  Outputs go
// from the top of y's range down, each old y(k) read just before y(k) is
// written, which makes the in-place call (y = x, ih0 >= 0) exact.
//
// Speed: the outputs that have all nh terms (all but the first and last
// nh - 1 when x is long) go, for a contiguous x, to the interior kernel
// (fir_1d_real_interior_kernel.hpp), which runs the widest vectors the
// processor has.  The rest take blocks of W consecutive outputs that keep
// one running sum per output in SSE2 lanes and share every load of x and h.  The terms every output of the
// block has are added in the shared vector loop; the few terms only some
// outputs have (the first terms of the lower outputs, the last terms of the
// upper ones) are added one by one before and after it, each in its place in
// its output's order.  So every output adds exactly its own terms in its own
// order, and the result is bit for bit that of the plain loop.
#include "numera/filter/filter.h"
#include "numera/filter/filter_sequence.hpp"
#include "numera/filter/fir_1d_real_interior.hpp"
#include "numera/filter/sse2_lanes.hpp"

#include <cstring>

namespace numera_filter {
namespace {

template <typename T> struct Fir {
  Sequence<const T, 1> x, h;
  Sequence<T, 1> y;
  index_t xe, he;
  T alpha, beta;

  T sum(index_t k, index_t lo, index_t hi) const {
    T s = 0;
    const T *xp = x.at(lo), *hp = h.at(k - lo);
    for (index_t i = lo; i <= hi; ++i, xp += x.step, hp -= h.step) s += *xp * *hp;
    return s;
  }
  T sum(index_t k) const { return sum(k, imax(x.origin, k - he), imin(xe, k - h.origin)); }

  void finish(index_t k, T s) const {
    T *yp = y.at(k);
    if (beta == 0)
      *yp = alpha * s;
    else
      *yp = beta * *yp + alpha * s;
  }
  void finish_without_terms(index_t k) const {
    T *yp = y.at(k);
    if (beta == 0)
      *yp = 0;
    else
      *yp = beta * *yp;
  }

  // Outputs b ... b + W - 1 (lane t is output b + t).  HM: 1 when h has
  // increment 1, -1 for increment -1 (the correlation's reversed h), 0 else.
  template <int NV, int HM> void block(index_t b) const {
    typedef typename Sse2Lanes<T>::v V;
    constexpr int L = Sse2Lanes<T>::n, W = NV * L;
    index_t lo[W], hi[W];
    for (int t = 0; t < W; ++t) {
      lo[t] = imax(x.origin, b + t - he);
      hi[t] = imin(xe, b + t - h.origin);
    }
    const index_t sl = lo[W - 1], sh = hi[0];
    T s[W];
    for (int t = 0; t < W - 1; ++t) s[t] = lo[t] < sl ? sum(b + t, lo[t], sl - 1) : T(0);
    s[W - 1] = 0;
    V acc[NV];
    std::memcpy(acc, s, sizeof acc);
    const T *xp = x.at(sl);
    // Lane group v at term i needs h(b + v*L - i ... b + v*L + L - 1 - i).
    const T *hp = h.at(b - sl);
    const std::ptrdiff_t hs = h.step;
    for (index_t i = sl; i <= sh; ++i, xp += x.step, hp -= hs) {
      const T xi = *xp;
      const V xv = Sse2Lanes<T>::splat(xi);
#pragma GCC unroll 8
      for (int v = 0; v < NV; ++v) acc[v] = acc[v] + xv * sse2_lane_group<HM>(hp, hs, v);
    }
    std::memcpy(s, acc, sizeof acc);
    for (int t = W - 1; t >= 0; --t) {
      T st = s[t];
      if (hi[t] > sh) {
        const T *xq = x.at(sh + 1), *hq = h.at(b + t - sh - 1);
        for (index_t i = sh + 1; i <= hi[t]; ++i, xq += x.step, hq -= hs) st += *xq * *hq;
      }
      finish(b + t, st);
    }
  }

  // Outputs k, k-1, ... down to kmin, all of which have terms; returns the
  // next output below the ones done.
  template <int NV, int HM> index_t blocks(index_t k, index_t kmin) const {
    constexpr int W = NV * Sse2Lanes<T>::n;
    while (k - (W - 1) >= kmin) {
      const index_t b = k - (W - 1);
      const index_t sl = imax(x.origin, k - he), sh = imin(xe, b - h.origin);
      if (sh - sl >= 1) {
        block<NV, HM>(b);
      } else {
        for (index_t j = k; j >= b; --j) finish(j, sum(j));
      }
      k -= W;
    }
    return k;
  }

  template <int HM> index_t blocks_for(index_t plateau, index_t k, index_t kmin) const {
    // Wider blocks share more loads but leave more terms outside the shared
    // loop; at most four vector sums, so that they stay in registers.
    if (plateau >= 128 && Sse2Lanes<T>::n == 4) return blocks<4, HM>(k, kmin);
    if (plateau >= 24) return blocks<8 / Sse2Lanes<T>::n, HM>(k, kmin);
    return blocks<4 / Sse2Lanes<T>::n, HM>(k, kmin);
  }

  // Outputs k, k-1, ... down to kmin with the blocks above; returns kmin - 1.
  index_t edge(index_t k, index_t kmin, int inch, index_t plateau) const {
    if (inch == 1)
      k = blocks_for<1>(plateau, k, kmin);
    else if (inch == -1)
      k = blocks_for<-1>(plateau, k, kmin);
    else
      k = blocks_for<0>(plateau, k, kmin);
    for (; k >= kmin; --k) finish(k, sum(k));
    return k;
  }

  void run(index_t iy0, index_t ye, int inch, index_t plateau) const {
    const index_t first = x.origin + h.origin, last = xe + he;
    index_t k = ye;
    for (; k >= iy0 && k > last; --k) finish_without_terms(k);
    const index_t kmin = imax(iy0, first);
    if (k >= kmin) {
      // The outputs that have all nh terms, with x contiguous, go to the
      // interior kernel; the edges, where the terms are cut off by the ends
      // of x, other increments of x and short interiors (up to 16 outputs)
      // take the blocks above.
      const index_t lo = imax(kmin, x.origin + he), hi = imin(k, xe + h.origin);
      if (x.step == 1 && hi - lo >= 16) {
        k = edge(k, hi + 1, inch, plateau);
        fir_interior(InteriorFir<T>{x.at(lo - he), h.at(he), h.step, he - h.origin + 1, y.at(lo), y.step,
                                    hi - lo + 1, alpha, beta});
        k = lo - 1;
      }
      k = edge(k, kmin, inch, plateau);
    }
    for (; k >= iy0; --k) finish_without_terms(k);
  }
};

// Step 2 of the filter: y = beta * y without filtering.
template <typename T> void scale(T *y, int incy, int ny, T beta) {
  if (beta == 1) return;
  const std::ptrdiff_t s = incy;
  T *p = y;
  if (beta == 0) {
    for (int j = 0; j < ny; ++j, p -= s) *p = 0;
  } else {
    for (int j = 0; j < ny; ++j, p -= s) *p = beta * *p;
  }
}

template <typename T>
void fir(const T *x, int incx, int ix0, int nx, const T *h, int inch, int ih0, int nh, T *y, int incy,
         int iy0, int ny, T alpha, T beta) {
  if (ny <= 0) return;
  if (nx <= 0 || nh <= 0 || alpha == 0) {
    // Element iy0 + ny - 1 downwards, as the filtered outputs go.
    scale(y + (std::ptrdiff_t(ny) - 1) * incy, incy, ny, beta);
    return;
  }
  Fir<T> f{Sequence<const T, 1>(x, incx, ix0), Sequence<const T, 1>(h, inch, ih0),
           Sequence<T, 1>(y, incy, iy0), index_t(ix0) + nx - 1, index_t(ih0) + nh - 1, alpha, beta};
  f.run(iy0, index_t(iy0) + ny - 1, inch, imin(nx, nh));
}

}  // namespace
}  // namespace numera_filter

extern "C" {

void sfir1d_(const float *x, const int *incx, const int *ix0, const int *nx, const float *h, const int *inch,
             const int *ih0, const int *nh, float *y, const int *incy, const int *iy0, const int *ny,
             const float *alpha, const float *beta) {
  if (*ny <= 0) return;
  numera_filter::fir<float>(x, *incx, *ix0, *nx, h, *inch, *ih0, *nh, y, *incy, *iy0, *ny, *alpha, *beta);
}

void dfir1d_(const double *x, const int *incx, const int *ix0, const int *nx, const double *h,
             const int *inch, const int *ih0, const int *nh, double *y, const int *incy, const int *iy0,
             const int *ny, const double *alpha, const double *beta) {
  if (*ny <= 0) return;
  numera_filter::fir<double>(x, *incx, *ix0, *nx, h, *inch, *ih0, *nh, y, *incy, *iy0, *ny, *alpha, *beta);
}

}  // extern "C"
