// 16-byte vectors of the real 1-D filters' shared-load blocks (SSE2, the
// baseline instruction set; nothing here is compiled for a wider one): four
// float or two double lanes, one running sum per output.
#ifndef NUMERA_FILTER_SSE2_LANES_HPP
#define NUMERA_FILTER_SSE2_LANES_HPP

#include <cstddef>
#include <cstring>

namespace numera_filter {

typedef int sse2_mask4 __attribute__((vector_size(16)));
typedef long long sse2_mask2 __attribute__((vector_size(16)));

template <typename T> struct Sse2Lanes;
template <> struct Sse2Lanes<float> {
  typedef float v __attribute__((vector_size(16)));
  static constexpr int n = 4;
  static v reverse(v a) { return __builtin_shuffle(a, sse2_mask4{3, 2, 1, 0}); }
  static v gather(const float *p, std::ptrdiff_t s) { return v{p[0], p[s], p[2 * s], p[3 * s]}; }
  static v splat(float a) { return v{a, a, a, a}; }
};
template <> struct Sse2Lanes<double> {
  typedef double v __attribute__((vector_size(16)));
  static constexpr int n = 2;
  static v reverse(v a) { return __builtin_shuffle(a, sse2_mask2{1, 0}); }
  static v gather(const double *p, std::ptrdiff_t s) { return v{p[0], p[s]}; }
  static v splat(double a) { return v{a, a}; }
};

// Lane group g of a sequence of coefficients: lane t holds p[(g * n + t) * s].
// M is the increment when it is 1 (a plain load) or -1 (a load of the
// lanes in reverse and a shuffle), 0 for any other increment (one load per
// lane).
template <int M, typename T>
inline typename Sse2Lanes<T>::v sse2_lane_group(const T *p, std::ptrdiff_t s, int g) {
  typedef Sse2Lanes<T> L;
  typename L::v r;
  if constexpr (M == 1) {
    std::memcpy(&r, p + g * L::n, sizeof r);
  } else if constexpr (M == -1) {
    std::memcpy(&r, p - (g * L::n + L::n - 1), sizeof r);
    r = L::reverse(r);
  } else {
    r = L::gather(p + g * L::n * s, s);
  }
  return r;
}

}  // namespace numera_filter

#endif
