// Interior outputs of the real 1-D FIR filter with AVX2 vectors.
#include "numera/filter/fir_1d_real_interior.hpp"

#include <cstddef>
#include <cstring>

#pragma GCC push_options
#pragma GCC target("avx2")
#include "numera/filter/fir_1d_real_interior_kernel.hpp"

namespace numera_filter {
namespace isa_avx2 {

void fir_interior(const InteriorFir<float> &f) { interior<float, 32>(f); }
void fir_interior(const InteriorFir<double> &f) { interior<double, 32>(f); }

}  // namespace isa_avx2
}  // namespace numera_filter

#pragma GCC pop_options
