// Test support for the 1-D filters: the routines and element arithmetic of
// the four data types, filter sequences laid out in tight buffers (so that a
// read or write outside a sequence's range shows under AddressSanitizer),
// and naive reference filters written straight from the definitions, with a
// test per term, in the defined order of additions.
#ifndef TESTS_NUMERA_FILTER_FILTER_1D_REFERENCE_HPP
#define TESTS_NUMERA_FILTER_FILTER_1D_REFERENCE_HPP

#include <numera/filter/filter.h>

#include "element_arithmetic.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace filter_test {

// ---- element arithmetic and the routines of each type ----
template <typename E> struct Ops;

#define FILTER_TEST_OPS(E, p)                                  \
  template <> struct Ops<E> : filter_elements::Arithmetic<E> { \
    static constexpr const char *name = #p;                    \
    static constexpr auto fir = p##fir1d_;                     \
    static constexpr auto cor = p##cor1d_;                     \
    static constexpr auto iir = p##iir1d_;                     \
  };
FILTER_TEST_OPS(float, s)
FILTER_TEST_OPS(double, d)
FILTER_TEST_OPS(numera_complex, c)
FILTER_TEST_OPS(numera_zomplex, z)
#undef FILTER_TEST_OPS

// Bitwise equality, any NaN equal to any NaN.
template <typename E> bool same(E a, E b) {
  typedef typename Ops<E>::Real R;
  const R *pa = reinterpret_cast<const R *>(&a), *pb = reinterpret_cast<const R *>(&b);
  for (unsigned i = 0; i < sizeof(E) / sizeof(R); ++i) {
    if (std::isnan(pa[i]) && std::isnan(pb[i])) continue;
    if (std::memcmp(&pa[i], &pb[i], sizeof(R)) != 0) return false;
  }
  return true;
}

// ---- filter sequences in tight buffers ----
template <typename E> struct Seq {
  std::vector<E> mem;
  int inc = 1, org = 0, n = 0;
  std::ptrdiff_t offset = 0;  // of the element the array argument points at

  Seq() = default;
  Seq(int n_, int inc_, int org_) : inc(inc_), org(org_), n(n_) {
    const std::ptrdiff_t span = n > 0 ? std::ptrdiff_t(n - 1) * std::abs(inc) + 1 : 0;
    mem.assign(span, Ops<E>::make(0));
    offset = inc < 0 ? span - 1 : 0;
  }
  // From values v(org), v(org + 1), ...
  static Seq of(const std::vector<E> &v, int inc = 1, int org = 0) {
    Seq s(static_cast<int>(v.size()), inc, org);
    for (int k = 0; k < s.n; ++k) s.at(org + k) = v[k];
    return s;
  }
  E *ptr() { return mem.empty() ? nullptr : mem.data() + offset; }
  E &at(std::int64_t k) { return mem[offset + (k - org) * inc]; }
  std::vector<E> values() {
    std::vector<E> v;
    for (int k = 0; k < n; ++k) v.push_back(at(org + k));
    return v;
  }
};

// Calls through the Fortran-callable forms.
template <typename E>
void fir(Seq<E> &x, Seq<E> &h, Seq<E> &y, E alpha, E beta) {
  Ops<E>::fir(x.ptr(), &x.inc, &x.org, &x.n, h.ptr(), &h.inc, &h.org, &h.n, y.ptr(), &y.inc, &y.org, &y.n,
              &alpha, &beta);
}
template <typename E> void cor(Seq<E> &x, Seq<E> &h, Seq<E> &y) {
  Ops<E>::cor(x.ptr(), &x.inc, &x.org, &x.n, h.ptr(), &h.inc, &h.org, &h.n, y.ptr(), &y.inc, &y.org, &y.n);
}
template <typename E> void iir(Seq<E> &x, Seq<E> &a, Seq<E> &y) {
  Ops<E>::iir(x.ptr(), &x.inc, &x.org, &x.n, a.ptr(), &a.inc, &a.org, &a.n, y.ptr(), &y.inc, &y.org, &y.n);
}

// ---- naive references ----
template <typename E> void fir_reference(Seq<E> &x, Seq<E> &h, Seq<E> &y, E alpha, E beta) {
  typedef Ops<E> O;
  if (y.n <= 0) return;
  const std::int64_t ye = std::int64_t(y.org) + y.n - 1;
  if (x.n <= 0 || h.n <= 0 || O::is0(alpha)) {
    if (O::is1(beta)) return;
    for (std::int64_t k = ye; k >= y.org; --k) y.at(k) = O::is0(beta) ? O::make(0) : O::mul(beta, y.at(k));
    return;
  }
  for (std::int64_t k = ye; k >= y.org; --k) {
    E s = O::make(0);
    bool terms = false;
    for (std::int64_t i = x.org; i < std::int64_t(x.org) + x.n; ++i) {
      const std::int64_t j = k - i;
      if (j < h.org || j >= std::int64_t(h.org) + h.n) continue;
      s = O::add(s, O::mul(x.at(i), h.at(j)));
      terms = true;
    }
    if (!terms)
      y.at(k) = O::is0(beta) ? O::make(0) : O::mul(beta, y.at(k));
    else if (O::is0(beta))
      y.at(k) = O::mul(alpha, s);
    else
      y.at(k) = O::add(O::mul(beta, y.at(k)), O::mul(alpha, s));
  }
}

template <typename E> void cor_reference(Seq<E> &x, Seq<E> &h, Seq<E> &y) {
  typedef Ops<E> O;
  const E one = O::make(1);
  for (std::int64_t k = std::int64_t(y.org) + y.n - 1; k >= y.org; --k) {
    E s = O::make(0);
    bool terms = false;
    for (std::int64_t i = x.org; i < std::int64_t(x.org) + x.n; ++i) {
      const std::int64_t j = i - k;
      if (j < h.org || j >= std::int64_t(h.org) + h.n) continue;
      s = O::add(s, O::mul(x.at(i), h.at(j)));
      terms = true;
    }
    y.at(k) = terms ? O::mul(one, s) : O::make(0);
  }
}

template <typename E> void iir_reference(Seq<E> &x, Seq<E> &a, Seq<E> &y) {
  typedef Ops<E> O;
  const std::int64_t xe = std::int64_t(x.org) + x.n - 1;
  if (a.n < 1) {  // no coefficients: the shifted input, unscaled
    for (std::int64_t j = y.org; j < std::int64_t(y.org) + y.n; ++j) {
      const std::int64_t k = j + a.org;
      y.at(j) = k >= x.org && k <= xe ? x.at(k) : O::make(0);
    }
    return;
  }
  if (O::is0(a.at(a.org))) return;
  const E r = O::recip(a.at(a.org));
  const std::int64_t j0 = std::max<std::int64_t>(std::int64_t(x.org) - a.org, y.org);
  for (std::int64_t j = y.org; j < std::int64_t(y.org) + y.n; ++j) {
    if (j < j0) {
      y.at(j) = O::make(0);
      continue;
    }
    E s = j + a.org <= xe ? x.at(j + a.org) : O::make(0);
    const std::int64_t c = std::min<std::int64_t>(a.n - 1, j - j0);
    for (std::int64_t m = c; m >= 1; --m) s = O::sub(s, O::mul(a.at(a.org + m), y.at(j - m)));
    y.at(j) = O::mul(r, s);
  }
}

}  // namespace filter_test

#endif
