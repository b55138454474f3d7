// The outputs of the real 1-D FIR filter that have every term, for a
// contiguous x.  Output o (0 ... n-1) is
//   s(o) = x[o] * h(he) + x[o + 1] * h(he - 1) + ... + x[o + nh - 1] * h(he - nh + 1),
// added in this order (increasing index of x) to a running sum that starts
// at zero, then y(o) = alpha * s(o) (beta = 0) or beta * y(o) + alpha * s(o).
#ifndef NUMERA_FILTER_FIR_1D_REAL_INTERIOR_HPP
#define NUMERA_FILTER_FIR_1D_REAL_INTERIOR_HPP

#include <cstddef>

#include "platform/isa/isa.hpp"

namespace numera_filter {

template <typename T> struct InteriorFir {
  const T *x;            // the first term's x of output 0
  const T *h;            // h(he), every output's first coefficient
  std::ptrdiff_t hstep;  // from h(j) to h(j + 1), in elements
  std::ptrdiff_t nh;
  T *y;                  // output 0
  std::ptrdiff_t ystep;
  std::ptrdiff_t n;      // number of outputs
  T alpha, beta;
};

// Outputs go from the top down in blocks; a block reads all its x before it
// writes its y, so y may share x's storage with y(o) at x[o + d], d >= nh - 1
// (the in-place filter).  The first form runs at the widest level the
// processor runs, fir_interior_at at a given level the processor runs (the
// scalar level runs the SSE2 body); every level gives the same bits.
void fir_interior(const InteriorFir<float> &f);
void fir_interior(const InteriorFir<double> &f);
void fir_interior_at(platform_isa::Level level, const InteriorFir<float> &f);
void fir_interior_at(platform_isa::Level level, const InteriorFir<double> &f);

// The per-level bodies (fir_1d_real_interior_<level>.cpp); the AVX ones run
// only where the processor has them.
namespace isa_sse2 {
void fir_interior(const InteriorFir<float> &f);
void fir_interior(const InteriorFir<double> &f);
}  // namespace isa_sse2
namespace isa_avx2 {
void fir_interior(const InteriorFir<float> &f);
void fir_interior(const InteriorFir<double> &f);
}  // namespace isa_avx2
namespace isa_avx512 {
void fir_interior(const InteriorFir<float> &f);
void fir_interior(const InteriorFir<double> &f);
}  // namespace isa_avx512

}  // namespace numera_filter

#endif
