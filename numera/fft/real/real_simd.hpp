// Vectorised inner loops of the real radix-2 ... 5 passes (internal).
//
// The inner loop of a special pass runs over the groups k and the odd
// positions i = 3, 5, ..., m; these functions do that whole loop, the
// positions in vectors of the widest lanes and the rest one at a time,
// every element with the operations of the scalar formulas in their order.
// Forward (Final: the unpacked final form, view positions P > 0 stored at
// P + 1): in A(i, k, j) extents (m, L, p), out B(i, j, k) extents (m, p, L).
// Backward (First: the unpacked first form, read at P + 1): in A(i, j, k)
// extents (m, p, L), out B(i, k, j) extents (m, L, p).  w[j]: twiddle
// sub-block j + 1.
#ifndef NUMERA_FFT_REAL_SIMD_HPP
#define NUMERA_FFT_REAL_SIMD_HPP

#include <cstddef>

#include "numera/fft/isa/levels.hpp"

namespace numera_fft {

#define NUMERA_DECLARE_REAL_INNER(NS)                                                                       \
  namespace NS {                                                                                            \
  template <typename R, bool Final>                                                                         \
  void real_forward_inner(int p, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w); \
  template <typename R, bool First>                                                                         \
  void real_backward_inner(int p, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w); \
  template <typename R>                                                                                     \
  void real_forward_m1(int p, std::ptrdiff_t L, const R *in, R *out);                                       \
  template <typename R>                                                                                     \
  void real_backward_m1(int p, std::ptrdiff_t L, const R *in, R *out);                                      \
  template <typename R>                                                                                     \
  void real_forward4_m4(std::ptrdiff_t L, const R *in, R *out, const R *const *w);                          \
  template <typename R>                                                                                     \
  void real_backward4_m4(std::ptrdiff_t L, const R *in, R *out, const R *const *w);                         \
  template <typename R>                                                                                     \
  bool real_forward4_odd(std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w);       \
  template <typename R>                                                                                     \
  bool real_backward4_odd(std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w);      \
  template <typename R>                                                                                     \
  bool real_forward3_odd(std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w);       \
  template <typename R>                                                                                     \
  bool real_backward3_odd(std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w);      \
  template <typename R>                                                                                     \
  bool real_forward_general4(std::ptrdiff_t p, std::ptrdiff_t L4, R dcp, R dsp, const R *in, R *out,        \
                             const R *const *w);                                                            \
  template <typename R>                                                                                     \
  bool real_backward_general4(std::ptrdiff_t p, std::ptrdiff_t L4, R dcp, R dsp, const R *in, R *out,       \
                              const R *const *w);                                                           \
  template <typename R>                                                                                     \
  bool real_forward44(std::ptrdiff_t L, const R *in, R *out, const R *const *w);                            \
  template <typename R>                                                                                     \
  bool real_backward44(std::ptrdiff_t L, const R *in, R *out, const R *const *w);                           \
  template <typename R>                                                                                     \
  bool real_forward53(std::ptrdiff_t L, const R *in, R *out, const R *const *w);                            \
  template <typename R>                                                                                     \
  bool real_backward35(std::ptrdiff_t L, const R *in, R *out, const R *const *w);                           \
  template <typename R>                                                                                     \
  bool real_forward533(std::ptrdiff_t L, const R *in, R *out, const R *const *w5, const R *const *w15);     \
  template <typename R>                                                                                     \
  bool real_backward335(std::ptrdiff_t L, const R *in, R *out, const R *const *w15, const R *const *w5);    \
  template <typename R>                                                                                     \
  bool real_forward42(std::ptrdiff_t M, const R *in, R *out, const R *const *w4, const R *w2);              \
  template <typename R>                                                                                     \
  bool real_backward24(std::ptrdiff_t M, const R *in, R *out, const R *const *w4, const R *w2);             \
  template <typename R>                                                                                     \
  bool real_forward44w(std::ptrdiff_t M, const R *in, R *out, const R *const *w4, const R *const *wl);      \
  template <typename R>                                                                                     \
  bool real_backward44w(std::ptrdiff_t M, const R *in, R *out, const R *const *w4, const R *const *wl);     \
  }
NUMERA_DECLARE_REAL_INNER(isa_scalar)
NUMERA_DECLARE_REAL_INNER(isa_sse2)
NUMERA_DECLARE_REAL_INNER(isa_avx2)
NUMERA_DECLARE_REAL_INNER(isa_avx512)
#undef NUMERA_DECLARE_REAL_INNER

template <typename R, bool Final>
void real_forward_inner_at(Level isa, int p, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out,
                           const R *const *w) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_forward_inner<R, Final>(p, m, L, in, out, w); break;
    case Level::avx2: isa_avx2::real_forward_inner<R, Final>(p, m, L, in, out, w); break;
    case Level::sse2: isa_sse2::real_forward_inner<R, Final>(p, m, L, in, out, w); break;
    default: isa_scalar::real_forward_inner<R, Final>(p, m, L, in, out, w); break;
  }
}

template <typename R, bool First>
void real_backward_inner_at(Level isa, int p, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out,
                            const R *const *w) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_backward_inner<R, First>(p, m, L, in, out, w); break;
    case Level::avx2: isa_avx2::real_backward_inner<R, First>(p, m, L, in, out, w); break;
    case Level::sse2: isa_sse2::real_backward_inner<R, First>(p, m, L, in, out, w); break;
    default: isa_scalar::real_backward_inner<R, First>(p, m, L, in, out, w); break;
  }
}

// A whole special pass with m = 1 (and L >= 2, so neither the final nor
// the first form): its only step, over all groups.
template <typename R> void real_forward_m1_at(Level isa, int p, std::ptrdiff_t L, const R *in, R *out) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_forward_m1<R>(p, L, in, out); break;
    case Level::avx2: isa_avx2::real_forward_m1<R>(p, L, in, out); break;
    case Level::sse2: isa_sse2::real_forward_m1<R>(p, L, in, out); break;
    default: isa_scalar::real_forward_m1<R>(p, L, in, out); break;
  }
}
template <typename R> void real_backward_m1_at(Level isa, int p, std::ptrdiff_t L, const R *in, R *out) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_backward_m1<R>(p, L, in, out); break;
    case Level::avx2: isa_avx2::real_backward_m1<R>(p, L, in, out); break;
    case Level::sse2: isa_sse2::real_backward_m1<R>(p, L, in, out); break;
    default: isa_scalar::real_backward_m1<R>(p, L, in, out); break;
  }
}

// A whole radix-4 pass with m = 4 and L >= 2 groups (neither the final
// nor the first form), every group's butterflies in one go; w[j]: twiddle
// sub-block j + 1.
template <typename R>
void real_forward4_m4_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_forward4_m4<R>(L, in, out, w); break;
    case Level::avx2: isa_avx2::real_forward4_m4<R>(L, in, out, w); break;
    case Level::sse2: isa_sse2::real_forward4_m4<R>(L, in, out, w); break;
    default: isa_scalar::real_forward4_m4<R>(L, in, out, w); break;
  }
}
template <typename R>
void real_backward4_m4_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: isa_avx512::real_backward4_m4<R>(L, in, out, w); break;
    case Level::avx2: isa_avx2::real_backward4_m4<R>(L, in, out, w); break;
    case Level::sse2: isa_sse2::real_backward4_m4<R>(L, in, out, w); break;
    default: isa_scalar::real_backward4_m4<R>(L, in, out, w); break;
  }
}

// A whole radix-4 pass with a short odd m (the ones the kernel takes:
// false for others, nothing done) and L >= 4 groups (neither the final
// nor the first form), whole groups in the vector lanes.
template <typename R>
bool real_forward4_odd_at(Level isa, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward4_odd<R>(m, L, in, out, w);
    case Level::avx2: return isa_avx2::real_forward4_odd<R>(m, L, in, out, w);
    case Level::sse2: return isa_sse2::real_forward4_odd<R>(m, L, in, out, w);
    default: return isa_scalar::real_forward4_odd<R>(m, L, in, out, w);
  }
}
template <typename R>
bool real_backward4_odd_at(Level isa, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward4_odd<R>(m, L, in, out, w);
    case Level::avx2: return isa_avx2::real_backward4_odd<R>(m, L, in, out, w);
    case Level::sse2: return isa_sse2::real_backward4_odd<R>(m, L, in, out, w);
    default: return isa_scalar::real_backward4_odd<R>(m, L, in, out, w);
  }
}

// The same for the radix-3 pass (floats, m = 9, 15; L >= 4).
template <typename R>
bool real_forward3_odd_at(Level isa, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward3_odd<R>(m, L, in, out, w);
    case Level::avx2: return isa_avx2::real_forward3_odd<R>(m, L, in, out, w);
    case Level::sse2: return isa_sse2::real_forward3_odd<R>(m, L, in, out, w);
    default: return isa_scalar::real_forward3_odd<R>(m, L, in, out, w);
  }
}
template <typename R>
bool real_backward3_odd_at(Level isa, std::ptrdiff_t m, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward3_odd<R>(m, L, in, out, w);
    case Level::avx2: return isa_avx2::real_backward3_odd<R>(m, L, in, out, w);
    case Level::sse2: return isa_sse2::real_backward3_odd<R>(m, L, in, out, w);
    default: return isa_scalar::real_backward3_odd<R>(m, L, in, out, w);
  }
}

// The forward general pass of p = 7, 11 or 13 with m = 1 over 4*L4 groups
// and the radix-4 pass with m = p after it, as one (in: the general pass's
// input, out: the radix-4 pass's result, w[j] its twiddle sub-blocks),
// and backward the radix-4 pass with m = p over L4 groups and the general
// pass after it (in: the radix-4 pass's input, out: the general pass's
// result).  L4 >= 4.  Only the vector levels run them (false at the
// scalar level and for other p: nothing done).
template <typename R>
bool real_forward_general4_at(Level isa, std::ptrdiff_t p, std::ptrdiff_t L4, R dcp, R dsp, const R *in, R *out,
                              const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward_general4<R>(p, L4, dcp, dsp, in, out, w);
    case Level::avx2: return isa_avx2::real_forward_general4<R>(p, L4, dcp, dsp, in, out, w);
    case Level::sse2: return isa_sse2::real_forward_general4<R>(p, L4, dcp, dsp, in, out, w);
    default: return false;
  }
}
template <typename R>
bool real_backward_general4_at(Level isa, std::ptrdiff_t p, std::ptrdiff_t L4, R dcp, R dsp, const R *in, R *out,
                               const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward_general4<R>(p, L4, dcp, dsp, in, out, w);
    case Level::avx2: return isa_avx2::real_backward_general4<R>(p, L4, dcp, dsp, in, out, w);
    case Level::sse2: return isa_sse2::real_backward_general4<R>(p, L4, dcp, dsp, in, out, w);
    default: return false;
  }
}

// The first two forward stages (m = 1 with 4*L groups, then m = 4 with L
// groups), or the last two backward ones (m = 4 with L groups, then m = 1),
// of a transform whose last two factors are 4, in one sweep from in to
// out: what the two passes give through a buffer between them, bit for
// bit.  w[j]: twiddle sub-block j + 1 of the m = 4 stage.  False (nothing
// done) where the level keeps the two sweeps (the scalar level, or too
// few groups for its vectors).
template <typename R>
bool real_forward44_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward44<R>(L, in, out, w);
    case Level::avx2: return isa_avx2::real_forward44<R>(L, in, out, w);
    case Level::sse2: return isa_sse2::real_forward44<R>(L, in, out, w);
    default: return isa_scalar::real_forward44<R>(L, in, out, w);
  }
}
template <typename R>
bool real_backward44_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward44<R>(L, in, out, w);
    case Level::avx2: return isa_avx2::real_backward44<R>(L, in, out, w);
    case Level::sse2: return isa_sse2::real_backward44<R>(L, in, out, w);
    default: return isa_scalar::real_backward44<R>(L, in, out, w);
  }
}

// The same for the last two factors 3 and 5: forward the radix-5 stage
// with m = 1 (3*L groups) and the radix-3 stage with m = 5 (L groups),
// backward the radix-3 stage with m = 5 (L groups) and the radix-5 stage
// with m = 1 (3*L groups).  w[j]: twiddle sub-block j + 1 of the radix-3
// stage.
template <typename R>
bool real_forward53_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward53<R>(L, in, out, w);
    case Level::avx2: return isa_avx2::real_forward53<R>(L, in, out, w);
    case Level::sse2: return isa_sse2::real_forward53<R>(L, in, out, w);
    default: return isa_scalar::real_forward53<R>(L, in, out, w);
  }
}
template <typename R>
bool real_backward35_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward35<R>(L, in, out, w);
    case Level::avx2: return isa_avx2::real_backward35<R>(L, in, out, w);
    case Level::sse2: return isa_sse2::real_backward35<R>(L, in, out, w);
    default: return isa_scalar::real_backward35<R>(L, in, out, w);
  }
}

// The same for the last three factors 3, 3 and 5: forward the radix-5
// stage with m = 1 (9*L groups) and the radix-3 stages with m = 5 (3*L
// groups) and m = 15 (L groups), backward the radix-3 stages with m = 15
// and m = 5 and the radix-5 stage with m = 1.  w5[j], w15[j]: twiddle
// sub-block j + 1 of the radix-3 stage with m = 5 and m = 15.
template <typename R>
bool real_forward533_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w5,
                        const R *const *w15) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward533<R>(L, in, out, w5, w15);
    case Level::avx2: return isa_avx2::real_forward533<R>(L, in, out, w5, w15);
    case Level::sse2: return isa_sse2::real_forward533<R>(L, in, out, w5, w15);
    default: return isa_scalar::real_forward533<R>(L, in, out, w5, w15);
  }
}
template <typename R>
bool real_backward335_at(Level isa, std::ptrdiff_t L, const R *in, R *out, const R *const *w15,
                         const R *const *w5) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward335<R>(L, in, out, w15, w5);
    case Level::avx2: return isa_avx2::real_backward335<R>(L, in, out, w15, w5);
    case Level::sse2: return isa_sse2::real_backward335<R>(L, in, out, w15, w5);
    default: return isa_scalar::real_backward335<R>(L, in, out, w15, w5);
  }
}

// The last two forward stages of a transform whose first two factors are
// 2 and 4, a radix-4 stage with m = M over two groups and the
// radix-2 stage with m = 4M over one (packed, not the final form), in one
// sweep from in (the radix-4 stage's input) to out (the radix-2 stage's
// result); backward the first two, the radix-2 stage with m = 4M (not the
// first form) and the radix-4 stage with m = M over two groups.  w4[j]:
// twiddle sub-block j + 1 of the radix-4 stage, w2 the radix-2 stage's
// twiddles.  What the two passes give through a buffer between them, bit
// for bit; false (nothing done) at the scalar level or where a column's
// (M - 1)/2 pairs fit no vector of the level.
template <typename R>
bool real_forward42_at(Level isa, std::ptrdiff_t M, const R *in, R *out, const R *const *w4, const R *w2) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward42<R>(M, in, out, w4, w2);
    case Level::avx2: return isa_avx2::real_forward42<R>(M, in, out, w4, w2);
    case Level::sse2: return isa_sse2::real_forward42<R>(M, in, out, w4, w2);
    default: return isa_scalar::real_forward42<R>(M, in, out, w4, w2);
  }
}
template <typename R>
bool real_backward24_at(Level isa, std::ptrdiff_t M, const R *in, R *out, const R *const *w4, const R *w2) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward24<R>(M, in, out, w4, w2);
    case Level::avx2: return isa_avx2::real_backward24<R>(M, in, out, w4, w2);
    case Level::sse2: return isa_sse2::real_backward24<R>(M, in, out, w4, w2);
    default: return isa_scalar::real_backward24<R>(M, in, out, w4, w2);
  }
}

// The last two forward stages of a transform whose first two factors are
// 4 and 4, a radix-4 stage with m = M over four groups and the radix-4
// stage with m = 4M over one (packed, not the final form), in one sweep
// from in to out; backward the first two in the other order.  w4[j]:
// twiddle sub-block j + 1 of the m = M stage, wl[j] that of the m = 4M
// stage.  What the two passes give through a buffer between them, bit for
// bit; false (nothing done) at the scalar level, for an odd M or where a
// column's (M - 1)/2 pairs fit no vector of the level.
template <typename R>
bool real_forward44w_at(Level isa, std::ptrdiff_t M, const R *in, R *out, const R *const *w4,
                        const R *const *wl) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_forward44w<R>(M, in, out, w4, wl);
    case Level::avx2: return isa_avx2::real_forward44w<R>(M, in, out, w4, wl);
    case Level::sse2: return isa_sse2::real_forward44w<R>(M, in, out, w4, wl);
    default: return isa_scalar::real_forward44w<R>(M, in, out, w4, wl);
  }
}
template <typename R>
bool real_backward44w_at(Level isa, std::ptrdiff_t M, const R *in, R *out, const R *const *w4,
                         const R *const *wl) {
  switch (isa) {
    case Level::avx512: return isa_avx512::real_backward44w<R>(M, in, out, w4, wl);
    case Level::avx2: return isa_avx2::real_backward44w<R>(M, in, out, w4, wl);
    case Level::sse2: return isa_sse2::real_backward44w<R>(M, in, out, w4, wl);
    default: return isa_scalar::real_backward44w<R>(M, in, out, w4, wl);
  }
}

}  // namespace numera_fft

#endif
