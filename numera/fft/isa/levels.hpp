// Instruction-set levels as the FFT code names them: the library's one
// vocabulary (platform/isa/isa.hpp) brought into numera_fft.  Every level
// gives the same results bit for bit; a family's plain entry runs at the
// widest level the processor runs, its <family>_at form at a given one.
#ifndef NUMERA_FFT_ISA_LEVELS_HPP
#define NUMERA_FFT_ISA_LEVELS_HPP

#include "platform/isa/isa.hpp"

namespace numera_fft {

using platform_isa::detected_level;
using platform_isa::Level;

// Values of R in the widest vector of a level: the complex values a vector
// pass or the batched-lines engine runs side by side there.
template <typename R> constexpr long lanes_of(Level isa) {
  const long per16 = 16 / static_cast<long>(sizeof(R));  // values in 16 bytes
  switch (isa) {
    case Level::avx512: return 4 * per16;
    case Level::avx2: return 2 * per16;
    case Level::sse2: return per16;
    default: return 1;
  }
}

}  // namespace numera_fft

#endif
