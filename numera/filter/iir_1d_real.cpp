// 1-D all-pole filter, real data: siir1d_, diir1d_.
//
// Outputs j = j0 ... ye, j0 = max(ix0 - ia0, iy0), in increasing order:
//   s = u(j);  s = s - a(ia0 + m) * y(j - m) for m = c, c - 1, ..., 1;
//   y(j) = r * s,  c = min(na - 1, j - j0),  r = 1 / a(ia0),
// where u(j) = x(j + ia0) up to the end of x and 0 beyond.  Outputs before
// j0 are set to zero.  Older outputs are read back from y's storage.
//
// Speed: filters of up to 16 coefficients keep the last na - 1 outputs in
// registers once every output has all its terms, so that the chain from one
// output to the next (product, difference, scaling) never waits for a store
// to be read back; the registers hold exactly what was stored.  Longer
// filters run four consecutive outputs j ... j + 3 together.  The terms of
// the outputs older than the block, which all four have, are subtracted in
// one vector pass that loads each older output and each coefficient once;
// the oldest terms that only the lower outputs have are subtracted before
// it, and the block's own outputs are finished in order after it.  Each
// output keeps its terms and their order, so the result is that of the
// plain loop.  With increment 0 of y all outputs share one element, and
// each is computed alone from what that element holds.
#include "numera/filter/filter.h"
#include "numera/filter/filter_sequence.hpp"
#include "numera/filter/sse2_lanes.hpp"

#include <cstring>

namespace numera_filter {
namespace {

template <typename T> struct Iir {
  Sequence<const T, 1> x;
  const T *a;  // a(ia0 + m) is a[m * as]
  std::ptrdiff_t as;
  Sequence<T, 1> y;
  index_t ia0, xe, j0, last_input;  // last_input: the last j with u(j) from x
  int na;
  T r;

  T input(index_t j) const { return j <= last_input ? *x.at(j + ia0) : T(0); }

  // s minus the terms of output j for older outputs q = qlo ... qhi.
  void subtract(T &s, index_t j, index_t qlo, index_t qhi) const {
    const T *ap = a + (j - qlo) * as, *yp = y.at(qlo);
    for (index_t q = qlo; q <= qhi; ++q, ap -= as, yp += y.step) s = s - *ap * *yp;
  }
  index_t oldest(index_t j) const { return j - imin(na - 1, j - j0); }

  void one(index_t j) const {
    T s = input(j);
    subtract(s, j, oldest(j), j - 1);
    *y.at(j) = r * s;
  }

  template <int AM> void block(index_t j) const {
    typedef typename Sse2Lanes<T>::v V;
    constexpr int L = Sse2Lanes<T>::n, NV = 4 / L;
    index_t qs[4];
    T s[4];
    for (int t = 0; t < 4; ++t) {
      qs[t] = oldest(j + t);
      s[t] = input(j + t);
    }
    const index_t shared_lo = qs[3];
    for (int t = 0; t < 3; ++t) subtract(s[t], j + t, qs[t], imin(shared_lo, j) - 1);
    if (shared_lo <= j - 1) {
      V acc[NV];
      std::memcpy(acc, s, sizeof acc);
      // Lane t at older output q uses a(ia0 + j + t - q).
      const T *ap = a + (j - shared_lo) * as, *yp = y.at(shared_lo);
      for (index_t q = shared_lo; q < j; ++q, ap -= as, yp += y.step) {
        const V yv = Sse2Lanes<T>::splat(*yp);
#pragma GCC unroll 8
        for (int v = 0; v < NV; ++v) acc[v] = acc[v] - sse2_lane_group<AM>(ap, as, v) * yv;
      }
      std::memcpy(s, acc, sizeof acc);
    }
    for (int t = 0; t < 4; ++t) {
      subtract(s[t], j + t, imax(qs[t], j), j + t - 1);
      *y.at(j + t) = r * s[t];
    }
  }

  // Outputs j ... je, each with all its na - 1 terms (j - j0 >= na - 1).
  // The last na - 1 outputs stay in registers: the newest one, on which the
  // next output waits, is never read back from memory, so an output costs
  // little more than its chain of product, difference and scaling.
  template <int NA> void steady(index_t j, index_t je) const {
    T am[NA], yo[NA];  // am[m] = a(ia0 + m); yo[m] = y(j - m)
    for (int m = 1; m < NA; ++m) {
      am[m] = a[m * as];
      yo[m] = *y.at(j - m);
    }
    T *yp = y.at(j);
    const std::ptrdiff_t ys = y.step;
    auto output = [&](T s) {
#pragma GCC unroll 16
      for (int m = NA - 1; m >= 1; --m) s = s - am[m] * yo[m];
      const T out = r * s;
      *yp = out;
      yp += ys;
#pragma GCC unroll 16
      for (int m = NA - 1; m > 1; --m) yo[m] = yo[m - 1];
      if (NA > 1) yo[1] = out;
    };
    const index_t jx = imin(je, last_input);
    if (j <= jx) {
      const T *xp = x.at(j + ia0);
      for (; j <= jx; ++j, xp += x.step) output(*xp);
    }
    for (; j <= je; ++j) output(T(0));
  }

  template <int NA> void steady_for(index_t j, index_t je) const {
    if (na == NA)
      steady<NA>(j, je);
    else if constexpr (NA > 1)
      steady_for<NA - 1>(j, je);
  }

  template <int AM> void run_from(index_t j, index_t ye) const {
    // With increment 0 every output overwrites the one before, and each
    // output must read the storage as the outputs before it left it: one at
    // a time.  Otherwise short filters keep their older outputs in
    // registers once every output has all its terms; longer ones run blocks
    // of four, which pay off once the four outputs share older terms.
    if (y.step != 0 && na <= kMaxSteady) {
      for (; j <= ye && j - j0 < na - 1; ++j) one(j);
      if (j <= ye) steady_for<kMaxSteady>(j, ye);
      return;
    }
    if (y.step != 0) {
      for (; j + 3 <= ye; j += 4) {
        if (oldest(j + 3) < j)
          block<AM>(j);
        else
          for (int t = 0; t < 4; ++t) one(j + t);
      }
    }
    for (; j <= ye; ++j) one(j);
  }
  static constexpr int kMaxSteady = 16;
};

template <typename T>
void iir(const T *x, int incx, int ix0, int nx, const T *a, int inca, int ia0, int na, T *y, int incy, int iy0,
         int ny) {
  if (na < 1) {
    // No coefficients: nothing to solve, y receives the shifted input
    // unscaled (the rule of the 2-D filter for na < 1); a is not read.
    if (ny <= 0) return;
    const index_t xe = index_t(ix0) + nx - 1;
    const Sequence<const T, 1> xs(x, incx, ix0);
    const Sequence<T, 1> ys(y, incy, iy0);
    for (index_t j = iy0; j <= index_t(iy0) + ny - 1; ++j) {
      const index_t k = j + ia0;
      *ys.at(j) = k >= ix0 && k <= xe ? *xs.at(k) : T(0);
    }
    return;
  }
  if (a[0] == 0) return;
  const T r = T(1) / a[0];
  if (ny <= 0) return;
  const index_t ye = index_t(iy0) + ny - 1;
  const index_t j0 = imax(index_t(ix0) - ia0, iy0);
  Iir<T> f{Sequence<const T, 1>(x, incx, ix0), a, inca, Sequence<T, 1>(y, incy, iy0), ia0,
           index_t(ix0) + nx - 1, j0, index_t(ix0) + nx - 1 - ia0, na, r};
  index_t j = iy0;
  for (; j <= ye && j < j0; ++j) *f.y.at(j) = 0;
  if (j > ye) return;
  if (inca == 1)
    f.template run_from<1>(j, ye);
  else if (inca == -1)
    f.template run_from<-1>(j, ye);
  else
    f.template run_from<0>(j, ye);
}

}  // namespace
}  // namespace numera_filter

extern "C" {

void siir1d_(const float *x, const int *incx, const int *ix0, const int *nx, const float *a, const int *inca,
             const int *ia0, const int *na, float *y, const int *incy, const int *iy0, const int *ny) {
  numera_filter::iir<float>(x, *incx, *ix0, *nx, a, *inca, *ia0, *na, y, *incy, *iy0, *ny);
}

void diir1d_(const double *x, const int *incx, const int *ix0, const int *nx, const double *a,
             const int *inca, const int *ia0, const int *na, double *y, const int *incy, const int *iy0,
             const int *ny) {
  numera_filter::iir<double>(x, *incx, *ix0, *nx, a, *inca, *ia0, *na, y, *incy, *iy0, *ny);
}

}  // extern "C"
