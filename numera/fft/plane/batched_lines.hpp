// Batched complex lines (internal): many 1-D complex transforms of one
// length n at once, with the vector lanes running ACROSS the lines.
//
// A line set is `count` complex lines of n values in one array of reals:
//
//   value i of line l  at  a + l*ls + i*es     (ls, es in reals, signed)
//
// y lines of a plane and z lines of an array lie side by side (ls = 2,
// each load of W lanes is W contiguous complex values); x lines or vectors
// further apart have ls > 2 and are gathered lane by lane on the first pass
// and scattered on the last one.
//
// Every lane does exactly what cfftf_/cfftb_ (zfftf_/zfftb_) do for its own
// line: the factors of the save table in their order, the same radix-2 ...
// 5 butterflies (complex_simd_passes.hpp) with the same twiddles (one value
// broadcast to all lanes), the same rotation rule (none in passes with
// inner length 1).  The 1-D driver's ping-pong between data and work and
// its final copy only move values, so the result of every line is the
// one-call-per-line result bit for bit, whatever the batch width or the
// instruction-set level.  The first pass reads the lines where they lie,
// intermediate passes run in scratch, the last pass writes back in place.
//
// Scratch: the caller's region when it is large enough for a batch of full
// vectors, else a stack buffer of the engine's own (below 16 KiB).
// Refused (batched_lines returns false and leaves the array untouched; the
// caller keeps its one-call-per-line path): lengths with a factor above 5
// (the general odd-prime pass; batched_lines_supported is false), line sets
// whose values overlap (|es| < count*|ls| and |ls| < n*|es|), and lengths
// too long for the scratch at hand to take the level's second-widest
// vector of lines (the widest at SSE2 and the scalar level).
#ifndef NUMERA_FFT_BATCHED_LINES_HPP
#define NUMERA_FFT_BATCHED_LINES_HPP

#include "numera/fft/isa/levels.hpp"

#include <cstddef>

namespace numera_fft {

// True when the lines of length n with 1-D table save (cffti_/zffti_) can
// be batched: every factor is 2, 3, 4 or 5 (n <= 1 counts as supported:
// nothing to do).
template <typename R> bool batched_lines_supported(int n, const R *save);

// Transforms the line set (n, count, a, ls, es) forward (Fwd) or backward
// with the table save of length n.  work/work_reals: an optional scratch
// region (may be null / 0).  Returns false, touching nothing, when the
// length is not supported.
template <typename R, bool Fwd>
bool batched_lines(int n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *save, R *work,
                   std::ptrdiff_t work_reals);

// The same at a given instruction-set level (tests; Level::scalar runs one
// lane at a time).
template <typename R, bool Fwd>
bool batched_lines_at(Level isa, int n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *save,
                      R *work, std::ptrdiff_t work_reals);

// Job form: job == -1 forward, otherwise backward.
template <typename R>
inline bool batched_lines_job(int job, int n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es,
                              const R *save, R *work, std::ptrdiff_t work_reals) {
  return job == -1 ? batched_lines<R, true>(n, count, a, ls, es, save, work, work_reals)
                   : batched_lines<R, false>(n, count, a, ls, es, save, work, work_reals);
}

// Per-level engines (batched_lines_engine.hpp in isa/batched_lines_<level>.cpp)
// on the table's twiddles and factor list; they assume a supported length
// n > 1 and return false only when no scratch fits one line.
#define NUMERA_DECLARE_BATCHED(NS)                                                                         \
  namespace NS {                                                                                           \
  template <typename R, bool Fwd>                                                                          \
  bool batched_lines(long n, long count, R *a, std::ptrdiff_t ls, std::ptrdiff_t es, const R *tw,          \
                     const int *factors, R *work, std::ptrdiff_t work_reals);                              \
  }
NUMERA_DECLARE_BATCHED(isa_scalar)
NUMERA_DECLARE_BATCHED(isa_sse2)
NUMERA_DECLARE_BATCHED(isa_avx2)
NUMERA_DECLARE_BATCHED(isa_avx512)
#undef NUMERA_DECLARE_BATCHED

// Explicit instantiations of one level's engine (in its file).
#define NUMERA_BATCHED_INSTANTIATE(NS)                                                                   \
  template bool numera_fft::NS::batched_lines<float, true>(long, long, float *, std::ptrdiff_t,          \
                                                           std::ptrdiff_t, const float *, const int *,   \
                                                           float *, std::ptrdiff_t);                     \
  template bool numera_fft::NS::batched_lines<float, false>(long, long, float *, std::ptrdiff_t,         \
                                                            std::ptrdiff_t, const float *, const int *,  \
                                                            float *, std::ptrdiff_t);                    \
  template bool numera_fft::NS::batched_lines<double, true>(long, long, double *, std::ptrdiff_t,        \
                                                            std::ptrdiff_t, const double *, const int *, \
                                                            double *, std::ptrdiff_t);                   \
  template bool numera_fft::NS::batched_lines<double, false>(long, long, double *, std::ptrdiff_t,       \
                                                             std::ptrdiff_t, const double *,             \
                                                             const int *, double *, std::ptrdiff_t);

}  // namespace numera_fft

#endif
