// Test support for the 2-D filters: 2-D arrays laid out in tight buffers
// (any sign of increment and line distance, so that a stray access shows
// under AddressSanitizer), and naive 2-D FIR and correlation written from
// their definitions, with a test per term, in the defined order of additions:
// each output line meets its input lines from the highest second index down,
// each line addition is 1 * y + alpha * s, s summed in increasing order of
// the input's first index.
#ifndef TESTS_NUMERA_FILTER_FIR2D_REFERENCE_HPP
#define TESTS_NUMERA_FILTER_FIR2D_REFERENCE_HPP

#include <vector>

#include "multi_element_types.hpp"

namespace filter2d_test {

template <typename E> struct Array2 {
  int inc = 1, ld = 1, i0 = 0, n = 0, j0 = 0, m = 0;
  std::vector<E> buf;
  long base = 0;

  Array2() = default;
  Array2(int inc_, int ld_, int i0_, int n_, int j0_, int m_, unsigned seed, double lo = -1, double hi = 1)
      : inc(inc_), ld(ld_), i0(i0_), n(n_), j0(j0_), m(m_) {
    const long si = n > 0 ? long(n - 1) * inc : 0, sj = m > 0 ? long(m - 1) * ld : 0;
    const long low = (si < 0 ? si : 0) + (sj < 0 ? sj : 0), high = (si > 0 ? si : 0) + (sj > 0 ? sj : 0);
    buf = random_elements<E>(std::size_t(high - low + 1), seed, lo, hi);
    base = -low;
  }
  E *p() { return buf.data() + base; }
  const E *p() const { return buf.data() + base; }
  bool has(long i, long j) const { return i >= i0 && i < long(i0) + n && j >= j0 && j < long(j0) + m; }
  long off(long i, long j) const { return base + (i - i0) * inc + (j - j0) * ld; }
  E &at(long i, long j) { return buf[std::size_t(off(i, j))]; }
  const E &at(long i, long j) const { return buf[std::size_t(off(i, j))]; }
  long ie() const { return long(i0) + n - 1; }
  long je() const { return long(j0) + m - 1; }
};

// y(i, j) = beta * y(i, j) + alpha * sum h(l, k) * x(i - l, j - k).
template <typename E>
void reference_fir2d(const Array2<E> &x, const Array2<E> &h, Array2<E> &y, E alpha, E beta) {
  typedef El<E> O;
  const E zero = O::make(0), one = O::make(1);
  const bool b0 = O::re(beta) == 0 && O::im(beta) == 0, b1 = O::re(beta) == 1 && O::im(beta) == 0;
  for (long j = y.j0; j <= y.je(); ++j)
    for (long i = y.i0; i <= y.ie(); ++i) {
      if (b0)
        y.at(i, j) = zero;
      else if (!b1)
        y.at(i, j) = O::mul(beta, y.at(i, j));
    }
  if (O::re(alpha) == 0 && O::im(alpha) == 0) return;
  for (long j = y.j0; j <= y.je(); ++j)
    for (long k = h.j0; k <= h.je(); ++k) {
      if (!(j - k >= x.j0 && j - k <= x.je())) continue;
      for (long i = y.i0; i <= y.ie(); ++i) {
        E s = zero;
        bool terms = false;
        for (long ii = x.i0; ii <= x.ie(); ++ii)
          if (h.has(i - ii, k)) {
            s = O::add(s, O::mul(x.at(ii, j - k), h.at(i - ii, k)));
            terms = true;
          }
        y.at(i, j) = terms ? O::add(O::mul(one, y.at(i, j)), O::mul(alpha, s)) : O::mul(one, y.at(i, j));
      }
    }
}

// y(i, j) = sum h(l, k) * x(i + l, j + k), old y ignored.
template <typename E> void reference_cor2d(const Array2<E> &x, const Array2<E> &h, Array2<E> &y) {
  typedef El<E> O;
  const E zero = O::make(0), one = O::make(1);
  for (long j = y.j0; j <= y.je(); ++j)
    for (long i = y.i0; i <= y.ie(); ++i) y.at(i, j) = zero;
  for (long j = y.j0; j <= y.je(); ++j)
    for (long k = h.je(); k >= h.j0; --k) {
      if (!(j + k >= x.j0 && j + k <= x.je())) continue;
      for (long i = y.i0; i <= y.ie(); ++i) {
        E s = zero;
        bool terms = false;
        for (long ii = x.i0; ii <= x.ie(); ++ii)
          if (h.has(ii - i, k)) {
            s = O::add(s, O::mul(x.at(ii, j + k), h.at(ii - i, k)));
            terms = true;
          }
        y.at(i, j) = terms ? O::add(O::mul(one, y.at(i, j)), O::mul(one, s)) : O::mul(one, y.at(i, j));
      }
    }
}

}  // namespace filter2d_test

#endif
