// The O(p^2) parts of the general odd-prime passes at the vector levels
// (internal): the cosine and sine sums of the complex pass, the
// combination step of the real passes, and the zero-frequency column sums
// of both.  The scalar level is the plain loops of complex_passes.cpp and
// real_passes.hpp; every level gives the same bits, since each output keeps
// its own products and sums in the order of j.
#ifndef NUMERA_FFT_COMPLEX_GENERAL_PASS_LEVELS_HPP
#define NUMERA_FFT_COMPLEX_GENERAL_PASS_LEVELS_HPP

#include <cstddef>

#include "numera/fft/isa/levels.hpp"

namespace numera_fft {

// general_sums: with idl = 2mL reals per slice, ch holding the partner
// sums and differences (slice j at ch + idl*j) and w the stage's twiddles,
// for l = 1 .. (p-1)/2 writes slice l of cc (cosine sums) and slice p-l
// (sine sums) exactly as the complex pass's step 2 defines them.
// column_sums: y[q] += c[stride*j + q] for j = 0 .. count-1 in that order,
// q < len.
// general_partners_m1: step 1 of the complex pass with m = 1 (partner sums
// and differences, and input 0, from cc into the slices of ch).
// general_combine: step 4 (cosine and sine parts combined into ch).
// general_pass_m1: steps 1 to 4 with m = 1 for p = 7, 11, 13 in one sweep
// (false for other p).
// real_combination: the combination step of the real general passes (see
// general_combination in real_passes.hpp), x and y viewed as (mL, p).
// real_place_m1, real_gather_m1: the moves of the real general passes with
// m = 1 into and out of the rows of p values (see real_passes.hpp).
// real_forward_general_m1, real_backward_general_m1: the whole real general
// passes with m = 1 for p = 7 ... 13 in one sweep (false for other p).
#define NUMERA_DECLARE_GENERAL(NS)                                                                     \
  namespace NS {                                                                                       \
  template <typename R, bool Fwd>                                                                      \
  void general_sums(long m, int p, long L, R *cc, const R *ch, const R *w);                            \
  template <typename R>                                                                                \
  void column_sums(std::ptrdiff_t len, std::ptrdiff_t count, R *y, const R *c, std::ptrdiff_t stride); \
  template <typename R>                                                                                \
  void real_combination(std::ptrdiff_t p, std::ptrdiff_t mL, R dcp, R dsp, const R *x, R *y);          \
  template <typename R>                                                                                \
  void general_partners_m1(int p, long L, const R *cc, R *ch);                                         \
  template <typename R>                                                                                \
  void general_combine(int p, long idl, const R *cc, R *ch);                                           \
  template <typename R>                                                                                \
  void real_place_m1(std::ptrdiff_t p, std::ptrdiff_t L, const R *x, R *y);                            \
  template <typename R>                                                                                \
  void real_gather_m1(std::ptrdiff_t p, std::ptrdiff_t L, const R *x, R *y);                           \
  template <typename R, bool Fwd>                                                                      \
  bool general_pass_m1(int p, long L, const R *cc, R *ch, const R *w);                                 \
  template <typename R>                                                                                \
  bool real_forward_general_m1(std::ptrdiff_t p, std::ptrdiff_t L, R dcp, R dsp, const R *x, R *y);    \
  template <typename R>                                                                                \
  bool real_backward_general_m1(std::ptrdiff_t p, std::ptrdiff_t L, R dcp, R dsp, const R *x, R *y);   \
  }
NUMERA_DECLARE_GENERAL(isa_sse2)
NUMERA_DECLARE_GENERAL(isa_avx2)
NUMERA_DECLARE_GENERAL(isa_avx512)
#undef NUMERA_DECLARE_GENERAL

}  // namespace numera_fft

#endif
