// Instruction-set levels: the one vocabulary every library uses for code
// that is built once per level and chosen at run time, and the one CPU
// detection of the process (isa.cpp).  Hidden inside each library.
//
// Words and names:
//   level          platform_isa::Level, from scalar (one value at a time,
//                  the reference the vector forms are tested against) up
//                  to avx512; a wider level is a larger number, and every
//                  level gives the same results bit for bit.
//   per-level file <family>_<level>.cpp (batched_lines_avx2.cpp,
//                  fir_1d_real_interior_avx512.cpp): the family's body
//                  compiled for one level, in the namespace isa_<level>;
//                  in the preprocessor the level's number is
//                  PLATFORM_ISA_<LEVEL> (PLATFORM_ISA_SSE2 == 1, the value
//                  of Level::sse2).
//   choice         <family>_at(level, ...) runs the family at a level it
//                  is given (the level tests call it with each level the
//                  processor runs); the family's plain entry runs it at
//                  detected_level(), or at the widest level whose extra
//                  features it needs are there (cpu_features()).
#ifndef PLATFORM_ISA_ISA_HPP
#define PLATFORM_ISA_ISA_HPP

#define PLATFORM_ISA_SCALAR 0
#define PLATFORM_ISA_SSE2 1
#define PLATFORM_ISA_AVX2 2
#define PLATFORM_ISA_AVX512 3

namespace platform_isa {

enum class Level : int {
  scalar = PLATFORM_ISA_SCALAR,
  sse2 = PLATFORM_ISA_SSE2,
  avx2 = PLATFORM_ISA_AVX2,
  avx512 = PLATFORM_ISA_AVX512
};

// What the processor (and its operating system) runs, as far as the
// libraries' per-level code cares.
struct Features {
  bool sse2;
  bool avx2;
  bool avx512f;
  bool fma;
};

// The processor's features, detected on the first call (from any thread)
// and kept for the life of the process.
const Features &cpu_features();

// The widest of sse2, avx2 and avx512 that the processor runs.
Level detected_level();

// Whether the processor runs code built for the level.
bool level_runs(Level level);

// The level's name as in file and namespace names ("scalar", "sse2",
// "avx2", "avx512").
const char *level_name(Level level);

// How many times the detection has run in this process (tests: it must be
// one once anything asked).
long detection_runs();

}  // namespace platform_isa

#endif
