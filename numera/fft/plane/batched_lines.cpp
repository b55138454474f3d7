// Batched complex lines: the length check and the run-time choice of the
// instruction-set level (isa/batched_lines_<level>.cpp).
#include "numera/fft/plane/batched_lines.hpp"

namespace numera_fft {

namespace {

// The factor list of a complex table of length n sits behind its 2n twiddle
// reals: (n, nf, f1 ... fnf) as ints.
template <typename R> const int *factor_list(int n, const R *save) {
  return reinterpret_cast<const int *>(save + 2 * static_cast<std::ptrdiff_t>(n));
}

// True when no two values of the line set share a real: either the lines
// interleave (each line's values further apart than the whole set of line
// starts) or they lie in separate blocks.  Overlapping sets are left to
// the callers' one-line-at-a-time paths, whose results depend on the order.
bool disjoint(long n, long count, std::ptrdiff_t ls, std::ptrdiff_t es) {
  const std::ptrdiff_t a = ls < 0 ? -ls : ls, b = es < 0 ? -es : es;
  if (count == 1) return b >= 2;
  return (a >= 2 && b / count >= a) || (b >= 2 && a / n >= b);
}

}  // namespace

template <typename R> bool batched_lines_supported(int n, const R *save) {
  if (n <= 1) return true;
  const int *f = factor_list(n, save);
  for (int s = 0; s < f[1]; ++s)
    if (f[2 + s] < 2 || f[2 + s] > 5) return false;
  return true;
}

template <typename R, bool Fwd>
bool batched_lines_at(Level isa, int n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *save,
                      R *work, std::ptrdiff_t work_reals) {
  if (n <= 1 || count < 1) return true;
  if (!batched_lines_supported(n, save) || !disjoint(n, count, ls, es)) return false;
  const int *f = factor_list(n, save);
  switch (isa) {
    case Level::avx512: return isa_avx512::batched_lines<R, Fwd>(n, count, a, ls, es, save, f, work, work_reals);
    case Level::avx2: return isa_avx2::batched_lines<R, Fwd>(n, count, a, ls, es, save, f, work, work_reals);
    case Level::sse2: return isa_sse2::batched_lines<R, Fwd>(n, count, a, ls, es, save, f, work, work_reals);
    default: return isa_scalar::batched_lines<R, Fwd>(n, count, a, ls, es, save, f, work, work_reals);
  }
}

template <typename R, bool Fwd>
bool batched_lines(int n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *save, R *work,
                   std::ptrdiff_t work_reals) {
  static const Level isa = detected_level();
  return batched_lines_at<R, Fwd>(isa, n, count, a, ls, es, save, work, work_reals);
}

template bool batched_lines_supported<float>(int, const float *);
template bool batched_lines_supported<double>(int, const double *);
#define NUMERA_INSTANTIATE(R, F)                                                                          \
  template bool batched_lines_at<R, F>(Level, int, long, R *, std::ptrdiff_t, std::ptrdiff_t, const R *, R *, \
                                       std::ptrdiff_t);                                                   \
  template bool batched_lines<R, F>(int, long, R *, std::ptrdiff_t, std::ptrdiff_t, const R *, R *,       \
                                    std::ptrdiff_t);
NUMERA_INSTANTIATE(float, true)
NUMERA_INSTANTIATE(float, false)
NUMERA_INSTANTIATE(double, true)
NUMERA_INSTANTIATE(double, false)
#undef NUMERA_INSTANTIATE

}  // namespace numera_fft
