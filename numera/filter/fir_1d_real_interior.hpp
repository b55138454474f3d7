// The outputs of the real 1-D FIR filter that have every term, for a
// contiguous x.  Output o (0 ... n-1) is
//   s(o) = x[o] * h(he) + x[o + 1] * h(he - 1) + ... + x[o + nh - 1] * h(he - nh + 1),
// added in this order (increasing index of x) to a running sum that starts
// at zero, then y(o) = alpha * s(o) (beta = 0) or beta * y(o) + alpha * s(o).
#ifndef NUMERA_FILTER_FIR_1D_REAL_INTERIOR_HPP
#define NUMERA_FILTER_FIR_1D_REAL_INTERIOR_HPP

#include <cstddef>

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
// (the in-place filter).  The first form picks the widest instruction set
// the processor has; every instruction set gives the same bits.
enum class FirIsa { Sse2, Avx2, Avx512 };
bool fir_isa_available(FirIsa isa);
void fir_interior(const InteriorFir<float> &f);
void fir_interior(const InteriorFir<double> &f);
void fir_interior(const InteriorFir<float> &f, FirIsa isa);
void fir_interior(const InteriorFir<double> &f, FirIsa isa);

// One per instruction set; the AVX ones only where the processor has it.
void fir_interior_sse2(const InteriorFir<float> &f);
void fir_interior_sse2(const InteriorFir<double> &f);
void fir_interior_avx2(const InteriorFir<float> &f);
void fir_interior_avx2(const InteriorFir<double> &f);
void fir_interior_avx512(const InteriorFir<float> &f);
void fir_interior_avx512(const InteriorFir<double> &f);

}  // namespace numera_filter

#endif
