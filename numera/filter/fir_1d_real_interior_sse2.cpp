// Interior outputs of the real 1-D FIR filter with SSE2 (every x86-64 processor) vectors.
#include "numera/filter/fir_1d_real_interior.hpp"

#include <cstddef>
#include <cstring>

#include "numera/filter/fir_1d_real_interior_kernel.hpp"

namespace numera_filter {

void fir_interior_sse2(const InteriorFir<float> &f) { interior<float, 16>(f); }
void fir_interior_sse2(const InteriorFir<double> &f) { interior<double, 16>(f); }

}  // namespace numera_filter
