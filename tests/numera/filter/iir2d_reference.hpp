// Test support for the 2-D all-pole filter: the shifted input, and the two
// orders of summation written out naively from their definitions.
//   wavefront order: y(p, q) = (u - s) * r, s one running sum over the
//     earlier lines from the farthest, each from the farthest row;
//   line order: each earlier line's 1-D convolution is summed on its own
//     and subtracted as 1 * y + (-1) * s, the farthest line first; then the
//     line is solved along the first index, oldest output first, times r.
#ifndef TESTS_NUMERA_FILTER_IIR2D_REFERENCE_HPP
#define TESTS_NUMERA_FILTER_IIR2D_REFERENCE_HPP

#include <algorithm>

#include "fir2d_reference.hpp"

namespace filter2d_test {

// Coefficients g(l, k) = a(ia0 + l, ja0 + k).
template <typename E> struct Coefficients {
  const Array2<E> &a;
  E g(long l, long k) const { return a.at(a.i0 + l, a.j0 + k); }
};

// y over its range receives u(i, j) = x(i + ia0, j + ja0), zero outside x.
template <typename E> void shifted_input(const Array2<E> &x, const Array2<E> &a, Array2<E> &y) {
  for (long j = y.j0; j <= y.je(); ++j)
    for (long i = y.i0; i <= y.ie(); ++i)
      y.at(i, j) = x.has(i + a.i0, j + a.j0) ? x.at(i + a.i0, j + a.j0) : El<E>::make(0);
}

// First index and line of y where the shifted input can begin.
template <typename E> long first_row(const Array2<E> &x, const Array2<E> &a, const Array2<E> &y) {
  return std::min(std::max(long(x.i0) - a.i0, long(y.i0)), y.ie() + 1);
}
template <typename E> long first_line(const Array2<E> &x, const Array2<E> &a, const Array2<E> &y) {
  return std::min(std::max(long(x.j0) - a.j0, long(y.j0)), y.je() + 1);
}

template <typename E> void reference_iir2d_wavefront(const Array2<E> &x, const Array2<E> &a, Array2<E> &y) {
  typedef El<E> O;
  shifted_input(x, a, y);
  if (a.n < 1 || a.m < 1) return;
  const Coefficients<E> c{a};
  const E r = O::recip(c.g(0, 0));
  const long i1 = first_row(x, a, y), j1 = first_line(x, a, y);
  for (long j = j1; j <= y.je(); ++j)
    for (long i = i1; i <= y.ie(); ++i) {
      E s = O::make(0);
      for (long k = std::min<long>(a.m - 1, j - j1); k >= 0; --k)
        for (long l = std::min<long>(a.n - 1, i - i1); l >= (k == 0 ? 1 : 0); --l)
          s = O::add(s, O::mul(c.g(l, k), y.at(i - l, j - k)));
      y.at(i, j) = O::mul(O::sub(y.at(i, j), s), r);
    }
}

template <typename E> void reference_iir2d_lines(const Array2<E> &x, const Array2<E> &a, Array2<E> &y) {
  typedef El<E> O;
  shifted_input(x, a, y);
  if (a.n < 1 || a.m < 1) return;
  const Coefficients<E> c{a};
  const E one = O::make(1), minus_one = O::make(-1), zero = O::make(0);
  const bool undivided = O::re(c.g(0, 0)) == 0 && O::im(c.g(0, 0)) == 0;
  const E r = undivided ? zero : O::recip(c.g(0, 0));
  const long j1 = first_line(x, a, y);
  for (long j = j1; j <= y.je(); ++j) {
    for (long q = std::max(j1, j - a.m + 1); q < j; ++q)
      for (long i = y.i0; i <= y.ie(); ++i) {
        E s = zero;
        for (long ii = std::max<long>(y.i0, i - a.n + 1); ii <= i; ++ii)
          s = O::add(s, O::mul(y.at(ii, q), c.g(i - ii, j - q)));
        y.at(i, j) = O::add(O::mul(one, y.at(i, j)), O::mul(minus_one, s));
      }
    if (undivided) continue;
    for (long i = y.i0; i <= y.ie(); ++i) {
      E s = y.at(i, j);
      for (long m = std::min<long>(a.n - 1, i - y.i0); m >= 1; --m) s = O::sub(s, O::mul(c.g(m, 0), y.at(i - m, j)));
      y.at(i, j) = O::mul(r, s);
    }
  }
}

}  // namespace filter2d_test

#endif
