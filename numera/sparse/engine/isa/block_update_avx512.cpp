// The many-target update kernel in AVX-512 vectors with fused multiply-add
// (run only where the processor has both; chosen at run time): blocks of
// 8 targets by 24 rows in registers.
#include <immintrin.h>

#include <cstddef>

#include "numera/sparse/engine/block_update.hpp"

#pragma GCC push_options
#pragma GCC target("avx512f,avx2,fma")

namespace numera_sparse_fma {
namespace isa_avx512 {

struct Vec {
    using type = __m512d;
    static constexpr int W = 8;
    static type load(const double *p) { return _mm512_loadu_pd(p); }
    static void store(double *p, type v) { _mm512_storeu_pd(p, v); }
    static type set1(double v) { return _mm512_set1_pd(v); }
    static type fnmadd(type a, type b, type c) { return _mm512_fnmadd_pd(a, b, c); }
};
constexpr int kRowVectors = 3;
#define NUMERA_BLOCK_TARGETS 8
constexpr int kTargets = NUMERA_BLOCK_TARGETS;

#include "numera/sparse/engine/isa/block_update_body.hpp"

#undef NUMERA_BLOCK_TARGETS

}  // namespace isa_avx512
}  // namespace numera_sparse_fma

#pragma GCC pop_options
