// Complex quotients ciir1d_div_, ziir1d_div_: p / q.
//
// The quotient is ((pr*qr + pi*qi) / d, (pi*qr - pr*qi) / d) with
// d = qr*qr + qi*qi, to the bit, whenever d is finite and normal.  That form
// loses everything once d overflows or underflows (in single precision
// already for |q| near 1e19 or 1e-19), although p / q may be well inside
// the range; then Smith's method is used instead, which divides by the
// larger part of q first and so never squares |q|.
#include "numera/filter/filter.h"
#include "numera/filter/filter_sequence.hpp"

#include <cmath>
#include <limits>

namespace numera_filter {
namespace {

template <typename T> Cx<T> quotient(Cx<T> p, Cx<T> q) {
  const T d = q.re * q.re + q.im * q.im;
  if (d >= std::numeric_limits<T>::min() && d <= std::numeric_limits<T>::max())
    return Cx<T>{(p.re * q.re + p.im * q.im) / d, (p.im * q.re - p.re * q.im) / d};
  if (std::fabs(q.re) >= std::fabs(q.im)) {
    const T ratio = q.im / q.re, den = q.re + q.im * ratio;
    return Cx<T>{(p.re + p.im * ratio) / den, (p.im - p.re * ratio) / den};
  }
  const T ratio = q.re / q.im, den = q.re * ratio + q.im;
  return Cx<T>{(p.re * ratio + p.im) / den, (p.im * ratio - p.re) / den};
}

}  // namespace
}  // namespace numera_filter

extern "C" {

numera_complex ciir1d_div_(const numera_complex *p, const numera_complex *q) {
  using namespace numera_filter;
  const Cx<float> r = quotient(Cx<float>{p->re, p->im}, Cx<float>{q->re, q->im});
  return numera_complex{r.re, r.im};
}

numera_zomplex ziir1d_div_(const numera_zomplex *p, const numera_zomplex *q) {
  using namespace numera_filter;
  const Cx<double> r = quotient(Cx<double>{p->re, p->im}, Cx<double>{q->re, q->im});
  return numera_zomplex{r.re, r.im};
}

}  // extern "C"
