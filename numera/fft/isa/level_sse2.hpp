// Opens the SSE2 level of a per-level file (<family>_sse2.cpp): the level's
// namespace (isa_sse2) and number for simd_lanes.hpp.  SSE2 is the x86-64
// baseline, so no target option is needed.  Include it after the family's
// own headers, then the lane types.
#include <immintrin.h>

#include "platform/isa/isa.hpp"

#define NUMERA_SIMD_NS isa_sse2
#define NUMERA_SIMD_LEVEL PLATFORM_ISA_SSE2
