// 1-D all-pole filter, complex data: ciir1d_, ziir1d_.
//
// As the real filter, output by output upwards from j0:
//   s = u(j);  s = s - a(ia0 + m) * y(j - m) for m = c ... 1;  y(j) = r * s,
// each complex term formed whole and subtracted part by part, and r the
// complex quotient (1, 0) / a(ia0) of ciir1d_div_ / ziir1d_div_.
#include "numera/filter/filter.h"
#include "numera/filter/filter_sequence.hpp"

namespace numera_filter {
namespace {

template <typename T> struct CIir {
  Sequence<const T, 2> x;
  const T *a;  // a(ia0 + m) at a + m * as
  std::ptrdiff_t as;
  Sequence<T, 2> y;
  index_t ia0, j0, last_input;
  int na;
  Cx<T> r;

  void one(index_t j) const {
    Cx<T> s = j <= last_input ? cload(x.at(j + ia0)) : Cx<T>{0, 0};
    const index_t c = imin(na - 1, j - j0);
    const T *ap = a + c * as, *yp = y.at(j - c);
    for (index_t m = c; m >= 1; --m, ap -= as, yp += y.step) {
      const Cx<T> p = cmul(cload(ap), cload(yp));
      s.re = s.re - p.re;
      s.im = s.im - p.im;
    }
    cstore(y.at(j), cmul(r, s));
  }
};

template <typename T, typename Div>
void ciir(const T *x, int incx, int ix0, int nx, const T *a, int inca, int ia0, int na, T *y, int incy,
          int iy0, int ny, Div div) {
  if (na < 1) {
    // No coefficients: nothing to solve, y receives the shifted input
    // unscaled (the rule of the 2-D filter for na < 1); a is not read.
    if (ny <= 0) return;
    const index_t xe = index_t(ix0) + nx - 1;
    const Sequence<const T, 2> xs(x, incx, ix0);
    const Sequence<T, 2> ys(y, incy, iy0);
    for (index_t j = iy0; j <= index_t(iy0) + ny - 1; ++j) {
      const index_t k = j + ia0;
      cstore(ys.at(j), k >= ix0 && k <= xe ? cload(xs.at(k)) : Cx<T>{0, 0});
    }
    return;
  }
  const Cx<T> lead = cload(a);
  if (cis_zero(lead)) return;
  const Cx<T> r = div(lead);
  if (ny <= 0) return;
  const index_t ye = index_t(iy0) + ny - 1;
  const index_t j0 = imax(index_t(ix0) - ia0, iy0);
  CIir<T> f{Sequence<const T, 2>(x, incx, ix0), a, std::ptrdiff_t(inca) * 2, Sequence<T, 2>(y, incy, iy0),
            ia0, j0, index_t(ix0) + nx - 1 - ia0, na, r};
  index_t j = iy0;
  for (; j <= ye && j < j0; ++j) cstore(f.y.at(j), Cx<T>{0, 0});
  for (; j <= ye; ++j) f.one(j);
}

}  // namespace
}  // namespace numera_filter

extern "C" {

void ciir1d_(const numera_complex *x, const int *incx, const int *ix0, const int *nx, const numera_complex *a,
             const int *inca, const int *ia0, const int *na, numera_complex *y, const int *incy, const int *iy0,
             const int *ny) {
  numera_filter::ciir<float>(reinterpret_cast<const float *>(x), *incx, *ix0, *nx,
                             reinterpret_cast<const float *>(a), *inca, *ia0, *na, reinterpret_cast<float *>(y),
                             *incy, *iy0, *ny, [](numera_filter::Cx<float> q) {
                               const numera_complex one = {1, 0}, d = {q.re, q.im};
                               const numera_complex r = ciir1d_div_(&one, &d);
                               return numera_filter::Cx<float>{r.re, r.im};
                             });
}

void ziir1d_(const numera_zomplex *x, const int *incx, const int *ix0, const int *nx, const numera_zomplex *a,
             const int *inca, const int *ia0, const int *na, numera_zomplex *y, const int *incy, const int *iy0,
             const int *ny) {
  numera_filter::ciir<double>(reinterpret_cast<const double *>(x), *incx, *ix0, *nx,
                              reinterpret_cast<const double *>(a), *inca, *ia0, *na, reinterpret_cast<double *>(y),
                              *incy, *iy0, *ny, [](numera_filter::Cx<double> q) {
                                const numera_zomplex one = {1, 0}, d = {q.re, q.im};
                                const numera_zomplex r = ziir1d_div_(&one, &d);
                                return numera_filter::Cx<double>{r.re, r.im};
                              });
}

}  // extern "C"
