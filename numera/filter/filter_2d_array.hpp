// 2-D filter arrays as the 2-D routines walk them: element (i, j) lies
// (i - ix0) * inc + (j - jx0) * ld elements from the element the array
// argument points at, and line j is the filter sequence (array of line j,
// inc, ix0, n).  Indices are carried in 64 bits, so origin + length of
// extreme 32-bit arguments cannot overflow.
#ifndef NUMERA_FILTER_FILTER_2D_ARRAY_HPP
#define NUMERA_FILTER_FILTER_2D_ARRAY_HPP

#include "numera/filter/filter_sequence.hpp"

#include <cstddef>

namespace numera_filter {

// Pointer to line j of an array of elements of type E, whose line distance
// is ld elements and whose first line is j0.
template <typename E> inline E *line_of(E *array, int ld, int j0, index_t j) {
  return array + (j - j0) * std::ptrdiff_t(ld);
}

// Bounds of the 2-D all-pole filter: the shifted input
// u(i, j) = x(i + ia0, j + ja0) is zero outside [i1, i2] x [j1, j2] of y's
// range; the active region is [i1, iye] x [j1, jye].
struct Iir2dBounds {
  index_t iye, jye, i1, i2, j1, j2;

  Iir2dBounds(int ix0, int nx, int jx0, int mx, int ia0, int ja0, int iy0, int ny, int jy0, int my) {
    iye = index_t(iy0) + ny - 1;
    jye = index_t(jy0) + my - 1;
    i1 = imin(imax(index_t(ix0) - ia0, iy0), iye + 1);
    i2 = imin(index_t(ix0) + nx - 1 - ia0, iye);
    j1 = imin(imax(index_t(jx0) - ja0, jy0), jye + 1);
    j2 = imax(imin(index_t(jx0) + mx - 1 - ja0, jye), index_t(jy0) - 1);
  }
  index_t rows() const { return iye - i1 + 1; }   // np
  index_t lines() const { return jye - j1 + 1; }  // mq
};

// Fills line j of y (S scalars per element) with the shifted input u:
// zeros outside [i1, i2], x(i + ia0, j + ja0) inside.  Elements are walked
// in increasing i.
template <typename T, int S> struct ShiftedCopy {
  const T *x;
  std::ptrdiff_t xs, xl;  // x steps in scalars: along a line, between lines
  index_t ix0, jx0;
  T *y;
  std::ptrdiff_t ys, yl;
  index_t iy0, jy0;
  int ia0, ja0;
  Iir2dBounds b;

  void zero_run(T *p, index_t count) const {
    for (index_t n = 0; n < count; ++n, p += ys)
      for (int c = 0; c < S; ++c) p[c] = T(0);
  }

  void line(index_t j) const {
    T *yp = y + (j - jy0) * yl;
    const index_t ny = b.iye - iy0 + 1;
    if (j < b.j1 || j > b.j2) {
      zero_run(yp, ny);
      return;
    }
    zero_run(yp, b.i1 - iy0);
    if (b.i1 <= b.i2) {
      yp += (b.i1 - iy0) * ys;
      const T *xp = x + (b.i1 + ia0 - ix0) * xs + (j + ja0 - jx0) * xl;
      for (index_t i = b.i1; i <= b.i2; ++i, yp += ys, xp += xs)
        for (int c = 0; c < S; ++c) yp[c] = xp[c];
    }
    const index_t tail = imax(b.i1, b.i2 + 1);
    zero_run(y + (tail - iy0) * ys + (j - jy0) * yl, b.iye - tail + 1);
  }
};

template <typename T, int S>
ShiftedCopy<T, S> shifted_copy(const T *x, int incx, int ldx, int ix0, int jx0, int ia0, int ja0, T *y, int incy,
                               int ldy, int iy0, int jy0, const Iir2dBounds &b) {
  return ShiftedCopy<T, S>{x,   std::ptrdiff_t(incx) * S, std::ptrdiff_t(ldx) * S, ix0, jx0, y,
                           std::ptrdiff_t(incy) * S, std::ptrdiff_t(ldy) * S, iy0, jy0, ia0, ja0, b};
}

}  // namespace numera_filter

#endif
