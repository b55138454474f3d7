// Element arithmetic of the filter tests for the four data types, as the
// library defines it: each real product rounded on its own, complex
// products as (ar*br - ai*bi, ar*bi + ai*br), sums and differences part by
// part.  Arithmetic<E> gives the operations on elements of type E.
#ifndef TESTS_NUMERA_FILTER_ELEMENT_ARITHMETIC_HPP
#define TESTS_NUMERA_FILTER_ELEMENT_ARITHMETIC_HPP

#include <numera/filter/filter.h>

#include <cmath>

namespace filter_elements {

template <typename R> struct RealArithmetic {
  typedef R Real;
  static constexpr bool complex = false;
  static R make(double re, double = 0) { return static_cast<R>(re); }
  static double re(R v) { return v; }
  static double im(R) { return 0; }
  static R mul(R a, R b) { return a * b; }
  static R add(R a, R b) { return a + b; }
  static R sub(R a, R b) { return a - b; }
  static bool is0(R a) { return a == 0; }
  static bool is1(R a) { return a == 1; }
  static R recip(R a) { return R(1) / a; }
  static bool isnan(R a) { return std::isnan(a); }
  static bool finite(R a) { return std::isfinite(a); }
};

template <typename C, typename R> struct ComplexArithmetic {
  typedef R Real;
  static constexpr bool complex = true;
  static C make(double re, double im = 0) { return C{static_cast<R>(re), static_cast<R>(im)}; }
  static double re(C v) { return v.re; }
  static double im(C v) { return v.im; }
  static C mul(C a, C b) { return C{a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
  static C add(C a, C b) { return C{a.re + b.re, a.im + b.im}; }
  static C sub(C a, C b) { return C{a.re - b.re, a.im - b.im}; }
  static bool is0(C a) { return a.re == 0 && a.im == 0; }
  static bool is1(C a) { return a.re == 1 && a.im == 0; }
  // The unscaled quotient (1, 0) / a of a leading coefficient, for a with
  // |a|^2 normal.
  static C recip(C a) {
    const R d = a.re * a.re + a.im * a.im;
    const R one = 1, zero = 0;
    return C{(one * a.re + zero * a.im) / d, (zero * a.re - one * a.im) / d};
  }
  static bool isnan(C a) { return std::isnan(a.re) || std::isnan(a.im); }
  static bool finite(C a) { return std::isfinite(a.re) && std::isfinite(a.im); }
};

template <typename E> struct Arithmetic;
template <> struct Arithmetic<float> : RealArithmetic<float> {};
template <> struct Arithmetic<double> : RealArithmetic<double> {};
template <> struct Arithmetic<numera_complex> : ComplexArithmetic<numera_complex, float> {};
template <> struct Arithmetic<numera_zomplex> : ComplexArithmetic<numera_zomplex, double> {};

}  // namespace filter_elements

#endif
