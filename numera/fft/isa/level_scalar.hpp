// The scalar level of a per-level file (<family>_sse2.cpp, after the lane
// types): the SSE2 level's bodies run with every vector width one value,
// in the namespace isa_scalar (the reference the vector levels are tested
// against).
#ifndef NUMERA_FFT_ISA_LEVEL_SCALAR_HPP
#define NUMERA_FFT_ISA_LEVEL_SCALAR_HPP

namespace numera_fft {
namespace isa_scalar {

template <typename R> struct Lanes {
  using T = isa_sse2::Scalar<R>;
  using H = T;
  using Q = T;
};
template <typename R> using FusedLanes = Lanes<R>;

}  // namespace isa_scalar
}  // namespace numera_fft

#endif
