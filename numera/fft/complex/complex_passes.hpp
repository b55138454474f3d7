// Passes and driver of the complex mixed-radix transforms (internal).
//
// Arrays are interleaved complex values (real part first) seen as arrays of
// reals.  In a pass with inner length m, group count L and radix p the input
// is read as in(t, j, k) = value t + m*j + m*p*k and the output written as
// out(t, k, j) = value t + m*k + m*L*j.  Twiddle sub-block j (j >= 1) of the
// stage holds m values w_j(t); Fwd selects the forward transform
// (exp(-2 pi i jk/n)), otherwise the backward one.
#ifndef NUMERA_FFT_COMPLEX_PASSES_HPP
#define NUMERA_FFT_COMPLEX_PASSES_HPP

#include "numera/fft/isa/levels.hpp"

namespace numera_fft {

// One radix-p pass (p = 2, 3, 4, 5) at one instruction-set level; w[j] is
// twiddle sub-block j + 1 of the stage.
#define NUMERA_DECLARE_RADIX(NS)                                                                    \
  namespace NS {                                                                                    \
  template <typename R, bool Fwd>                                                                   \
  void complex_radix(int p, long m, long L, const R *in, R *out, const R *const *w);                \
  }
NUMERA_DECLARE_RADIX(isa_scalar)
NUMERA_DECLARE_RADIX(isa_sse2)
NUMERA_DECLARE_RADIX(isa_avx2)
NUMERA_DECLARE_RADIX(isa_avx512)
#undef NUMERA_DECLARE_RADIX

template <typename R, bool Fwd>
void radix_pass_at(Level isa, int p, long m, long L, const R *in, R *out, const R *const *w);

template <typename R, bool Fwd>
void pass2(long m, long L, const R *in, R *out, const R *w1);
template <typename R, bool Fwd>
void pass3(long m, long L, const R *in, R *out, const R *w1, const R *w2);
template <typename R, bool Fwd>
void pass4(long m, long L, const R *in, R *out, const R *w1, const R *w2, const R *w3);
template <typename R, bool Fwd>
void pass5(long m, long L, const R *in, R *out, const R *w1, const R *w2, const R *w3,
           const R *w4);

// General pass for an odd prime p >= 7: reads first, uses second as scratch.
// Returns 1 when the result is left in second, 0 when it is back in first.
template <typename R, bool Fwd>
int pass_general(long m, int p, long L, R *first, R *second, const R *w);
// The same at a given instruction-set level (the same bits at every level).
template <typename R, bool Fwd>
int pass_general_at(Level isa, long m, int p, long L, R *first, R *second, const R *w);

// The whole transform of n > 1 values in c, with n values of scratch in
// work, the twiddle area tw and the factor list (n, nf, f1 ... fnf), the
// radix passes at the given instruction-set level (the kernels' entries
// choose the driver by size: complex_transform_sized).
template <typename R, bool Fwd>
void complex_transform_at(Level isa, long n, R *c, R *work, const R *tw, const int *factors);

}  // namespace numera_fft

#endif
