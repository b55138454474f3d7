// Interior outputs of the real 1-D FIR filter: choice of the instruction
// set at run time.  The kernels are in fir_1d_real_interior_kernel.hpp.
#include "numera/filter/fir_1d_real_interior.hpp"

namespace numera_filter {
namespace {

template <typename T> void run(const InteriorFir<T> &f, FirIsa isa) {
  switch (isa) {
    case FirIsa::Avx512: fir_interior_avx512(f); break;
    case FirIsa::Avx2: fir_interior_avx2(f); break;
    default: fir_interior_sse2(f); break;
  }
}

FirIsa best_isa() {
  if (fir_isa_available(FirIsa::Avx512)) return FirIsa::Avx512;
  if (fir_isa_available(FirIsa::Avx2)) return FirIsa::Avx2;
  return FirIsa::Sse2;
}

}  // namespace

bool fir_isa_available(FirIsa isa) {
  __builtin_cpu_init();
  switch (isa) {
    case FirIsa::Avx512: return __builtin_cpu_supports("avx512f");
    case FirIsa::Avx2: return __builtin_cpu_supports("avx2");
    default: return true;
  }
}

void fir_interior(const InteriorFir<float> &f, FirIsa isa) { run(f, isa); }
void fir_interior(const InteriorFir<double> &f, FirIsa isa) { run(f, isa); }

void fir_interior(const InteriorFir<float> &f) {
  static const FirIsa isa = best_isa();
  run(f, isa);
}
void fir_interior(const InteriorFir<double> &f) {
  static const FirIsa isa = best_isa();
  run(f, isa);
}

}  // namespace numera_filter
