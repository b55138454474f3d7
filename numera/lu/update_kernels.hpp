// The trailing-update kernels behind numbank_dgemm0_ and numbank_dtrsm0_,
// chosen once per process by the processor's instruction-set level and FMA.  Every
// variant subtracts each element's products one at a time in increasing
// order of the inner index; the fused variants round each
// multiply-subtract once (FMA), the generic one twice.  All ways of working
// of the LU call the same chosen variant, so their results do not depend on
// which way ran beyond the order the algorithms fix.
#ifndef NUMERA_LU_UPDATE_KERNELS_HPP
#define NUMERA_LU_UPDATE_KERNELS_HPP

#include "platform/isa/isa.hpp"

namespace numera_lu_fma {

// The level of the variant in use, fixed at the first call: avx512 or avx2
// where the processor also has FMA (the fused variants), otherwise sse2 (the
// generic, baseline variant).
platform_isa::Level kernel_level();

// C (m x n) -= A (m x k) * B (k x n), column-major, leading dimensions.
void gemm(int m, int n, int k, const double *a, long lda, const double *b, long ldb,
          double *c, long ldc);
// B (m x n) := inv(L) * B, L unit lower triangular m x m.
void trsm(int m, int n, const double *l, long ldl, double *b, long ldb);

// Packing buffers.  Large multiplies copy their operands into contiguous
// buffers first (same bits, fewer cache misses).  The kernels own no
// memory and keep their own stack small, so the buffers come from the
// caller: dgetrf_ allocates one of kPackBytes per thread with its other work
// and lends it to the thread for the length of the call.  A thread without
// one multiplies unpacked.
constexpr unsigned long kPackBytes = (128 * 64 + 128 * 24) * sizeof(double) + 64;

// Lends `buffer` (kPackBytes, any alignment; null: none) to the calling
// thread's multiplies until the scope ends, then restores the previous one.
class PackScope {
public:
  explicit PackScope(void *buffer);
  ~PackScope();
  PackScope(const PackScope &) = delete;
  PackScope &operator=(const PackScope &) = delete;

private:
  void *previous_;
};

}  // namespace numera_lu_fma

#endif
