// Internal helpers of the save tables shared by the initialisers.
#ifndef NUMERA_FFT_SAVE_TABLES_HPP
#define NUMERA_FFT_SAVE_TABLES_HPP

namespace numera_fft {

// Largest number of factors any length below 2^31 has.
constexpr int kMaxFactors = 32;
// A single-precision real table leaves 15 ints for n, nf and the factors.
constexpr int kMaxRealSingleFactors = 13;

// Factors n (n >= 1) in the kernels' order: the real order tries 4, 2, 3, 5,
// the complex order 3, 4, 2, 5, then 7, 9, 11, ...; a factor 2 is moved to
// the front.  Fills f[0 .. nf-1] and returns nf (0 for n = 1).
int factorize(int n, bool complex_order, int f[kMaxFactors]);

// Number of factors of n in the real order; sffti_ refuses more than 13.
inline int real_factor_count(int n) {
  int f[kMaxFactors];
  return n >= 1 ? factorize(n, false, f) : 0;
}

}  // namespace numera_fft

#endif
