// Internal helpers of the many-vector drivers.
#ifndef NUMERA_FFT_MANY_VECTOR_DRIVERS_HPP
#define NUMERA_FFT_MANY_VECTOR_DRIVERS_HPP

#include "numera/fft/plane/claimed_ranges.hpp"

#include <atomic>
#include <cstddef>

namespace numera_fft {

// Vectors of group k (1 <= k <= p) out of m: from (k-1)*m/p + 1 to k*m/p,
// counted from 1.  The groups are contiguous, non-empty for m >= p, cover
// 1..m once and differ in size by at most one.
inline void vector_group(long k, long m, long p, long *first, long *last) {
  *first = (k - 1) * m / p + 1;
  *last = k * m / p;
}

// The rows pass of the 2-D and 3-D transforms: the m contiguous vectors of
// length n, lda elements apart, each transformed in place exactly as the
// many-vector driver with unit increment transforms it (the same kernel or
// batched-lines call on the same values, so the same bits), with the work
// slices of that driver's `work` (one per worker, min(T, m) of them).
// The vectors are not cut into one fixed group per thread: each worker
// claims the chunks of its own range first and then helps the others with
// theirs (claimed_ranges.hpp), so a worker slowed down by the machine
// takes fewer.
enum class RowKind { complex_rows, real_rows, real_unpacked_rows };

// The rows pass as a job that the members of a team run (the 2-D
// transforms run it in the team of their y pass, or through rows_job_body
// in a parallel loop of its own).  prepare() sets it up for `threads` threads:
// `members` = min(threads, m) of them (at least one) take rows; member(me)
// runs member me's share (0 <= me; members beyond `members` do nothing)
// with work slice me.  Every member must have returned before the rows
// are used.
template <typename R> struct RowsJob {
  void (*kernel)(const int *, R *, const R *, R *);
  int batched;  // complex rows: -1 forward, 1 backward through the batch; 0 real
  int n;
  long m;
  R *a;
  std::ptrdiff_t ld;  // reals from one row to the next
  std::ptrdiff_t w;   // reals per element
  const R *save;
  R *work;
  std::ptrdiff_t slice;  // reals of one member's scratch
  long members, chunk;
  Ranges chunks;
  std::atomic<long> starts{0};  // members started, for rows_job_body's loop

  void prepare(int job, int n, int m, R *a, int lda, const R *save, R *work, RowKind kind, long threads);
  void member(long me);
};

// A parallel-loop body (platform/mp) over a RowsJob: each run is one
// member, numbered in the order the runs start.
template <typename R> void rows_job_body(long first, long count, long, long, void *ctx) {
  auto &r = *static_cast<RowsJob<R> *>(ctx);
  for (long k = first; k < first + count; ++k) r.member(r.starts.fetch_add(1));
}

}  // namespace numera_fft

#endif
