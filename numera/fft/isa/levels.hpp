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

}  // namespace numera_fft

#endif
