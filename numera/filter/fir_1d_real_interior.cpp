// Interior outputs of the real 1-D FIR filter: the choice of the
// instruction-set level at run time (platform/isa/isa.hpp).  The kernels
// are in fir_1d_real_interior_kernel.hpp, one body per level in
// fir_1d_real_interior_<level>.cpp.
#include "numera/filter/fir_1d_real_interior.hpp"

namespace numera_filter {
namespace {

using platform_isa::Level;

template <typename T> void run(Level level, const InteriorFir<T> &f) {
  switch (level) {
    case Level::avx512: isa_avx512::fir_interior(f); break;
    case Level::avx2: isa_avx2::fir_interior(f); break;
    default: isa_sse2::fir_interior(f); break;
  }
}

}  // namespace

void fir_interior_at(Level level, const InteriorFir<float> &f) { run(level, f); }
void fir_interior_at(Level level, const InteriorFir<double> &f) { run(level, f); }

void fir_interior(const InteriorFir<float> &f) { run(platform_isa::detected_level(), f); }
void fir_interior(const InteriorFir<double> &f) { run(platform_isa::detected_level(), f); }

}  // namespace numera_filter
