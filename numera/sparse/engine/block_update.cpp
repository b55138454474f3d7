// The many-target update kernel: its instruction-set choice and its scalar
// level, the reference of the vector levels (isa/block_update_<level>.cpp).
#include "numera/sparse/engine/block_update.hpp"

#include "numera/sparse/engine/engine.hpp"

namespace numera_sparse {

namespace {

// Each target in turn, the source columns in order, so that every value
// receives its products one at a time in source column order: the order
// of the one- and two-target loops of the plain level.
void block_update_scalar(const BlockUpdate &u) {
    for (int j = 0; j < u.nt; j++) {
        double *d = u.D + (u.packed ? packed_column(j, u.ldd) : static_cast<std::ptrdiff_t>(j) * u.ldd);
        const int lo = u.lower ? j : 0;
        for (int q = 0; q < u.nq; q++) {
            const std::ptrdiff_t o = packed_column(q, u.lda);
            const double *a = u.A + o;
            const double coef = u.P[o + q] * u.X[o + j];
            for (int i = lo; i < u.m; i++) d[i] -= a[i] * coef;
        }
    }
}

}  // namespace

void block_update_at(platform_isa::Level level, const BlockUpdate &u) {
    if (u.m <= 0 || u.nt <= 0 || u.nq <= 0) return;
    switch (level) {
    case platform_isa::Level::avx512: numera_sparse_fma::isa_avx512::block_update(u); break;
    case platform_isa::Level::avx2: numera_sparse_fma::isa_avx2::block_update(u); break;
    default: block_update_scalar(u);
    }
}

void block_update(const BlockUpdate &u) { block_update_at(kernel_level(), u); }

}  // namespace numera_sparse
