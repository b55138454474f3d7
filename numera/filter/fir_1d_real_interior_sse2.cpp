// Interior outputs of the real 1-D FIR filter with SSE2 (every x86-64 processor) vectors.
#include "numera/filter/fir_1d_real_interior.hpp"

#include <cstddef>
#include <cstring>

#include "numera/filter/fir_1d_real_interior_kernel.hpp"

namespace numera_filter {
namespace isa_sse2 {

void fir_interior(const InteriorFir<float> &f) { interior<float, 16>(f); }
void fir_interior(const InteriorFir<double> &f) { interior<double, 16>(f); }

}  // namespace isa_sse2
}  // namespace numera_filter
