// Clearing and scaling of output lines, as parallel-loop bodies for
// __mp_simple_sched_: iteration i (from 1) works on the n elements of the
// line that starts (i - 1) * ld scalars after y, step scalars apart.  The
// clearing and real scaling loops are unrolled four times with the
// (n mod 4) first elements done one by one; each element is handled alone,
// so the result is that of a plain loop.
#ifndef NUMERA_FILTER_OUTPUT_SCALING_HPP
#define NUMERA_FILTER_OUTPUT_SCALING_HPP

#include "numera/filter/filter_sequence.hpp"

namespace numera_filter {

// Output lines set to zero (beta = 0).
template <typename T, int S> struct ClearLines {
  T *y;
  std::ptrdiff_t step, ld;  // scalars
  index_t n;
};
template <typename T, int S> inline void clear_lines(long first, long count, long, long, void *ctx) {
  const ClearLines<T, S> &c = *static_cast<const ClearLines<T, S> *>(ctx);
  for (long i = first; i < first + count; ++i) {
    T *p = c.y + (i - 1) * c.ld;
    index_t k = 0;
    for (; k < c.n % 4; ++k, p += c.step)
      for (int s = 0; s < S; ++s) p[s] = T(0);
    for (; k < c.n; k += 4, p += 4 * c.step)
      for (int s = 0; s < S; ++s) {
        p[s] = T(0);
        p[c.step + s] = T(0);
        p[2 * c.step + s] = T(0);
        p[3 * c.step + s] = T(0);
      }
  }
}

// Output lines multiplied by beta.
template <typename T> struct RealScaleLines {
  T *y;
  std::ptrdiff_t step, ld;
  index_t n;
  T beta;
};
template <typename T> inline void real_scale_lines(long first, long count, long, long, void *ctx) {
  const RealScaleLines<T> &c = *static_cast<const RealScaleLines<T> *>(ctx);
  const T b = c.beta;
  for (long i = first; i < first + count; ++i) {
    T *p = c.y + (i - 1) * c.ld;
    index_t k = 0;
    for (; k < c.n % 4; ++k, p += c.step) *p = b * *p;
    for (; k < c.n; k += 4, p += 4 * c.step) {
      p[0] = b * p[0];
      p[c.step] = b * p[c.step];
      p[2 * c.step] = b * p[2 * c.step];
      p[3 * c.step] = b * p[3 * c.step];
    }
  }
}

template <typename T> struct ComplexScaleLines {
  T *y;
  std::ptrdiff_t step, ld;
  index_t n;
  Cx<T> beta;
};
template <typename T> inline void complex_scale_lines(long first, long count, long, long, void *ctx) {
  const ComplexScaleLines<T> &c = *static_cast<const ComplexScaleLines<T> *>(ctx);
  for (long i = first; i < first + count; ++i) {
    T *p = c.y + (i - 1) * c.ld;
    for (index_t k = 0; k < c.n; ++k, p += c.step) cstore(p, cmul(c.beta, cload(p)));
  }
}

}  // namespace numera_filter

#endif
