// Positions in the two profile forms of the skyline solver (internal): the
// plain form (rows increasing, diagonal last) and the reversed form
// (diagonal first, rows decreasing).  Positions are 1-based as in idiag.
#ifndef NUMERA_SPARSE_SKYLINE_PROFILE_FORM_HPP
#define NUMERA_SPARSE_SKYLINE_PROFILE_FORM_HPP

#include <cpuid.h>

#include <cstddef>
#include <cstdint>

namespace numera_skyline {

struct PlainForm {
  static constexpr bool reversed = false;
  // Position of entry (i, j), f(j) <= i <= j.
  static std::ptrdiff_t pos(const int *idiag, int i, int j) {
    return static_cast<std::ptrdiff_t>(idiag[j - 1]) - (j - i);
  }
  // Height of column j, its diagonal included.
  static int height(const int *idiag, int j) { return j == 1 ? 1 : idiag[j - 1] - idiag[j - 2]; }
};

struct ReversedForm {
  static constexpr bool reversed = true;
  static std::ptrdiff_t pos(const int *idiag, int i, int j) {
    return static_cast<std::ptrdiff_t>(idiag[j - 1]) + (j - i);
  }
  static int height(const int *idiag, int j) { return idiag[j] - idiag[j - 1]; }
};

// Entry (i, j) of the profile array a.
template <class Form>
inline double &entry(double *a, const int *idiag, int i, int j) {
  return a[Form::pos(idiag, i, j) - 1];
}

// The fixed block layout of the driver: 96-column blocks, runs of 8 columns.
constexpr int kBlock = 96;
constexpr int kRun = 8;
// Per-helper argument words of the driver: room for 32 helpers.
constexpr int kMaxProcs = 33;

// Whether the processor runs AVX2 / AVX-512 (checked once).  The kernels'
// wider variants give the same results as the plain ones: only the width of the
// vectors changes, never an entry's order of operations.
inline bool has_avx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}
inline bool has_avx512() {
  static const bool yes = __builtin_cpu_supports("avx512f");
  return yes;
}

// Whether the processor has the prefetch-for-write instruction (checked once).
inline bool has_prefetchw() {
  static const bool yes = [] {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PRFCHW) != 0;
  }();
  return yes;
}

// Asks for the cache lines of bytes at p .. p+bytes-1 in a writable state,
// without waiting for them.  A band vector's lines were read by the other
// processes two blocks before; each store to such a line has to take it
// back from their caches first, and done one store at a time that stalls
// the writer.  Asked for at the start of a task, the lines arrive while
// the task computes.  Changes no value.
inline void prefetch_for_write(const void *p, std::size_t bytes) {
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{63};
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(p) + bytes;
  if (has_prefetchw()) {
    for (std::uintptr_t c = begin; c < end; c += 64)
      asm volatile("prefetchw %0" : : "m"(*reinterpret_cast<const char *>(c)));
  } else {
    for (std::uintptr_t c = begin; c < end; c += 64)
      __builtin_prefetch(reinterpret_cast<const char *>(c), 1, 3);
  }
}

// Ends the program for a process count outside 1 .. 33.
[[noreturn]] void refuse_process_count(int nproc);
// Ends the program for a failed work-array allocation.
[[noreturn]] void refuse_allocation();

}  // namespace numera_skyline

#endif
