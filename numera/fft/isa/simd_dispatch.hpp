// Instruction-set levels of the vectorised FFT passes (internal).  Every
// level gives the same results bit for bit; the widest one the processor
// runs is chosen at run time.
#ifndef NUMERA_FFT_SIMD_DISPATCH_HPP
#define NUMERA_FFT_SIMD_DISPATCH_HPP

namespace numera_fft {

enum class Isa : int { scalar = 0, sse2 = 1, avx2 = 2, avx512 = 3 };

// The widest level this processor (and its operating system) runs.
Isa detected_isa();

}  // namespace numera_fft

#endif
