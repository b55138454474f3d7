// Internal helpers of the many-vector drivers.
#ifndef NUMERA_FFT_MANY_VECTOR_DRIVERS_HPP
#define NUMERA_FFT_MANY_VECTOR_DRIVERS_HPP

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
// The vectors are not cut into one fixed group per thread: workers claim
// chunks of them from a shared counter, so a worker slowed down by the
// machine takes fewer.
enum class RowKind { complex_rows, real_rows, real_unpacked_rows };
void rows_pass(int job, int n, int m, float *a, int lda, const float *save, float *work, RowKind kind);
void rows_pass(int job, int n, int m, double *a, int lda, const double *save, double *work, RowKind kind);

}  // namespace numera_fft

#endif
