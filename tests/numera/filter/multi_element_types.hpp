// Test support for the many-sequence and 2-D filters: the element
// arithmetic of the four data types as El<E>, bit comparison, random data,
// and the routines of each type gathered in one table.
#ifndef TESTS_NUMERA_FILTER_MULTI_ELEMENT_TYPES_HPP
#define TESTS_NUMERA_FILTER_MULTI_ELEMENT_TYPES_HPP

#include <numera/filter/filter.h>

#include "element_arithmetic.hpp"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace filter2d_test {

template <typename E> using El = filter_elements::Arithmetic<E>;

template <typename E> bool same_bits(const E &a, const E &b) { return std::memcmp(&a, &b, sizeof(E)) == 0; }

template <typename E> bool same_bits(const std::vector<E> &a, const std::vector<E> &b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(E)) == 0);
}

// Distance of a from b relative to max(1, |b|).
template <typename E> double rel_diff(const E &a, const E &b) {
  const double dr = El<E>::re(a) - El<E>::re(b), di = El<E>::im(a) - El<E>::im(b);
  const double mag = std::hypot(El<E>::re(b), El<E>::im(b));
  return std::hypot(dr, di) / (mag > 1 ? mag : 1);
}

template <typename E> std::vector<E> random_elements(std::size_t n, unsigned seed, double lo = -1, double hi = 1) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<E> v(n);
  for (auto &e : v) {
    const double re = u(rng);
    e = El<E>::make(re, El<E>::complex ? u(rng) : 0);
  }
  return v;
}

template <typename E> E quiet_nan() {
  const double n = std::nan("");
  return El<E>::make(n, n);
}

// The routines of one type, Fortran-callable forms.
template <typename E> struct Routines;

#define FILTER2D_TEST_ROUTINES(E, p)                          \
  template <> struct Routines<E> {                            \
    static constexpr auto fir1d = p##fir1d_;                  \
    static constexpr auto cor1d = p##cor1d_;                  \
    static constexpr auto iir1d = p##iir1d_;                  \
    static constexpr auto firm1d = p##firm1d_;                \
    static constexpr auto corm1d = p##corm1d_;                \
    static constexpr auto iirm1d = p##iirm1d_;                \
    static constexpr auto fir2d = p##fir2d_;                  \
    static constexpr auto cor2d = p##cor2d_;                  \
    static constexpr auto iir2d = p##iir2d_;                  \
    static constexpr auto one_iir2d = one_##p##iir2d_;        \
    static constexpr auto para_iir2d = para_##p##iir2d_;      \
    static constexpr auto iir2d_sub = p##iir2d_sub_;          \
  };
FILTER2D_TEST_ROUTINES(float, s)
FILTER2D_TEST_ROUTINES(double, d)
FILTER2D_TEST_ROUTINES(numera_complex, c)
FILTER2D_TEST_ROUTINES(numera_zomplex, z)
#undef FILTER2D_TEST_ROUTINES

}  // namespace filter2d_test

#endif
