// The many-target update kernel in AVX2 vectors with fused multiply-add
// (run only where the processor has both; chosen at run time): blocks of
// 4 targets by 12 rows in registers.
#include <immintrin.h>

#include <cstddef>

#include "numera/sparse/engine/block_update.hpp"

#pragma GCC push_options
#pragma GCC target("avx2,fma")

namespace numera_sparse_fma {
namespace isa_avx2 {

struct Vec {
    using type = __m256d;
    static constexpr int W = 4;
    static type load(const double *p) { return _mm256_loadu_pd(p); }
    static void store(double *p, type v) { _mm256_storeu_pd(p, v); }
    static type set1(double v) { return _mm256_set1_pd(v); }
    static type fnmadd(type a, type b, type c) { return _mm256_fnmadd_pd(a, b, c); }
};
constexpr int kRowVectors = 3;
#define NUMERA_BLOCK_TARGETS 4
constexpr int kTargets = NUMERA_BLOCK_TARGETS;

#include "numera/sparse/engine/isa/block_update_body.hpp"

#undef NUMERA_BLOCK_TARGETS

}  // namespace isa_avx2
}  // namespace numera_sparse_fma

#pragma GCC pop_options
