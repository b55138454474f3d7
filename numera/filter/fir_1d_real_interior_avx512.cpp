// Interior outputs of the real 1-D FIR filter with AVX-512 vectors.
#include "numera/filter/fir_1d_real_interior.hpp"

#include <cstddef>
#include <cstring>

#pragma GCC push_options
#pragma GCC target("avx512f")
#include "numera/filter/fir_1d_real_interior_kernel.hpp"

namespace numera_filter {
namespace isa_avx512 {

void fir_interior(const InteriorFir<float> &f) { interior<float, 64>(f); }
void fir_interior(const InteriorFir<double> &f) { interior<double, 64>(f); }

}  // namespace isa_avx512
}  // namespace numera_filter

#pragma GCC pop_options
