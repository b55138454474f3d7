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

}  // namespace numera_fft

#endif
