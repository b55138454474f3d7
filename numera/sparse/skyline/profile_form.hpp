// Positions in the two profile forms of the skyline solver (internal): the
// plain form (rows increasing, diagonal last) and the reversed form
// (diagonal first, rows decreasing).  Positions are 1-based as in idiag.
#ifndef NUMERA_SPARSE_SKYLINE_PROFILE_FORM_HPP
#define NUMERA_SPARSE_SKYLINE_PROFILE_FORM_HPP

#include <cstddef>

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

// Ends the program for a process count outside 1 .. 33.
[[noreturn]] void refuse_process_count(int nproc);
// Ends the program for a failed work-array allocation.
[[noreturn]] void refuse_allocation();

}  // namespace numera_skyline

#endif
