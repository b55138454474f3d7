// Opens the AVX2 level of a per-level file (<family>_avx2.cpp): every
// function defined after it is compiled for AVX2 (the file runs only where
// the processor has it), in the namespace isa_avx2.  Include it after the
// family's own headers (which must stay baseline code), then the lane types.
#include <immintrin.h>

#include "platform/isa/isa.hpp"

#pragma GCC target("avx2")
#define NUMERA_SIMD_NS isa_avx2
#define NUMERA_SIMD_LEVEL PLATFORM_ISA_AVX2
