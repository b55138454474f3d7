// Opens the AVX-512 level of a per-level file (<family>_avx512.cpp): every
// function defined after it is compiled for AVX-512F (the file runs only
// where the processor has it), in the namespace isa_avx512.  Include it
// after the family's own headers (which must stay baseline code), then the
// lane types.
// GCC 12's AVX-512 intrinsics start from a deliberately undefined vector,
// which -Wuninitialized reports at every use; the warning is about the
// compiler's own header, not this code.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include "platform/isa/isa.hpp"

#pragma GCC target("avx512f")
#define NUMERA_SIMD_NS isa_avx512
#define NUMERA_SIMD_LEVEL PLATFORM_ISA_AVX512
