// Fused radix-2 ... 5 complex passes (internal).
//
// A block of s consecutive radix-2 ... 5 passes q ... q+s-1 of the
// complex transform, with P the product of their radices, splits into
// independent units.  With L the group count of pass q and me the inner
// length of pass q+s-1, unit (k, r) (k < L, r < me) reads the P values
// r + me*(a + P*k) (a < P) of the block's input and writes the P values
// r + me*(k + L*b) (b < P) of its output; in between, every pass of the
// block touches only that unit's values, which form a Stockham transform
// of length P of their own: local pass i has inner length m_i / me and
// group count p_q * ... * p_{q+i-1}, and its butterfly at local inner
// position h uses the twiddles of global position r + me*h.  So a unit runs
// exactly the butterflies the passes run, each on the same inputs with the
// same twiddles, and the block costs one sweep through memory instead of s
// (the intermediate values stay in a stack buffer of at most 16 KiB).
#ifndef NUMERA_FFT_COMPLEX_FUSED_PASSES_HPP
#define NUMERA_FFT_COMPLEX_FUSED_PASSES_HPP

#include "numera/fft/isa/levels.hpp"

namespace numera_fft {

// Largest product of the radices of one fused block, and most passes in it.
constexpr int kFusedMaxPoints = 64;
constexpr int kFusedMaxPasses = 6;

// One fused block at one instruction-set level: s passes of radices p[i],
// inner length me of the last pass, group count L of the first; reads in,
// writes out (the same array only with L = 1, where every unit loads all
// its values before it stores any, at the positions it read; otherwise
// never the same).  w[4*i + j] is twiddle sub-block j + 1 of pass i of the
// block.
#define NUMERA_DECLARE_FUSED(NS)                                                                     \
  namespace NS {                                                                                     \
  template <typename R, bool Fwd>                                                                    \
  void complex_fused(int s, const int *p, long me, long L, const R *in, R *out, const R *const *w); \
  }
NUMERA_DECLARE_FUSED(isa_scalar)
NUMERA_DECLARE_FUSED(isa_sse2)
NUMERA_DECLARE_FUSED(isa_avx2)
NUMERA_DECLARE_FUSED(isa_avx512)
#undef NUMERA_DECLARE_FUSED

// Whether a block of the two radices p0, p1 has a kernel of its own at the
// vector levels (as the closing pair, last inner length 1, or as the
// opening pair, one group): 4*4, 4*2, 2*4, 5*5, 4*5, 5*4, 3*4, 4*3.
inline bool fused_pair_has_kernel(int p0, int p1) {
  switch (10 * p0 + p1) {
    case 44: case 42: case 24: case 55: case 45: case 54: case 34: case 43: return true;
    default: return false;
  }
}

template <typename R, bool Fwd>
void fused_block_at(Level isa, int s, const int *p, long me, long L, const R *in, R *out, const R *const *w);

// The whole transform (as complex_transform_at) with consecutive radix-2
// ... 5 passes run in fused blocks, chosen so that the sweeps through
// memory are few and the result ends in c without a final copy where
// possible.
template <typename R, bool Fwd>
void complex_fused_transform_at(Level isa, long n, R *c, R *work, const R *tw, const int *factors);

// The transform at the processor's level: fused blocks for lengths whose
// data spill out of the second-level cache, the plain passes otherwise.
template <typename R, bool Fwd>
void complex_transform_sized(long n, R *c, R *work, const R *tw, const int *factors);

// The same at the given instruction-set level.
template <typename R, bool Fwd>
void complex_transform_sized_at(Level isa, long n, R *c, R *work, const R *tw, const int *factors);

}  // namespace numera_fft

#endif
