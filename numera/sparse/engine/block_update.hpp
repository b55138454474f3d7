// The many-target update kernel of the numeric factorisations (hidden):
// many target columns updated by a group of columns of one packed source
// block, with the targets blocked in registers while the source columns
// stream.  Choice in block_update.cpp (with the scalar level), vector
// levels in isa/block_update_<level>.cpp.
#ifndef NUMERA_SPARSE_ENGINE_BLOCK_UPDATE_HPP
#define NUMERA_SPARSE_ENGINE_BLOCK_UPDATE_HPP

#include <cstddef>

#include "platform/isa/isa.hpp"

namespace numera_sparse {

// Offset of column c in a packed lower block whose column 0 holds ld
// values (each later column one value shorter), minus c: row r (r >= c)
// of column c is at [packed_column(c, ld) + r].  A supernode's storage and
// the dense trailing triangle are such blocks; the block from column k0 of
// one is again one, at packed_column(k0, ld) with ld - k0.
inline std::ptrdiff_t packed_column(std::ptrdiff_t c, std::ptrdiff_t ld) { return c * ld - c * (c + 1) / 2; }

// One update of nt target columns by nq source columns:
//
//   D_j[i] -= sum_{q = 0 .. nq-1} A_q[i] * (d_q * X_q[j]),
//
// for j = 0 .. nt-1 and rows i = 0 .. m-1 (i = j .. m-1 when `lower`),
// where, with o_q = packed_column(q, lda): A_q[i] = A[o_q + i] (the source
// rows), X_q[j] = X[o_q + j] (the source values in the targets' own rows),
// d_q = P[o_q + q] (the pivots), all in one packed source layout; target j
// starts at D + j * ldd (a rectangle) or, when `packed`, at D +
// packed_column(j, ldd) (columns of ldd, ldd - 1, ... values, each
// starting at its own row j; needs `lower`).  Only the values named are
// read or written.
struct BlockUpdate {
    int m = 0;
    int nt = 0;
    int nq = 0;
    const double *A = nullptr;
    const double *X = nullptr;
    const double *P = nullptr;
    std::ptrdiff_t lda = 0;
    double *D = nullptr;
    std::ptrdiff_t ldd = 0;
    bool packed = false;
    bool lower = false;
};

// The update at the level of the sparse kernels (kernel_level()).
void block_update(const BlockUpdate &u);
// The update at a given level (scalar, avx2 or avx512; the processor must
// run it).  The scalar level subtracts the products from each value one at
// a time in source column order, each coefficient d_q * X_q[j] rounded
// first; the vector levels block rows and targets and fuse the multiply
// and subtraction.
void block_update_at(platform_isa::Level level, const BlockUpdate &u);

}  // namespace numera_sparse

namespace numera_sparse_fma {
namespace isa_avx2 {
void block_update(const numera_sparse::BlockUpdate &u);
}
namespace isa_avx512 {
void block_update(const numera_sparse::BlockUpdate &u);
}
}  // namespace numera_sparse_fma

#endif
