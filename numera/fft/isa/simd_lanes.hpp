// Lane types of the vectorised FFT passes (internal).
//
// A lane type T holds `lanes` complex values as two vectors of reals, one
// of real parts and one of imaginary parts, so that a butterfly written
// once over T::V does for every lane exactly the operations the scalar
// code does for one value (+, -, * on GCC vector types act lane by lane;
// nothing is fused, the library is built with -ffp-contract=off).
//
//   load(p, re, im)             lanes complex values from p (2*lanes reals)
//   store(p, re, im)            the inverse of load
//   load_strided(p, s, ...)     lanes complex values s reals apart
//   store_strided(p, s, ...)    the inverse of load_strided
//   load_rev(p, re, im)         lanes complex values stored in reverse:
//                               value l at p + 2*(lanes - 1 - l)
//   store_rev(p, re, im)        the inverse of load_rev
//   loadr(p), storer(p, v)      lanes consecutive reals, in memory order
//   set1(x)                     x in every lane
//
// The lanes of a vector need not hold the values in memory order, but
// every load and store of one type uses the same order, so a lane always
// pairs the data, twiddles and results of one value.
//
// The including file opens its level first (level_sse2.hpp,
// level_avx2.hpp, level_avx512.hpp), which defines NUMERA_SIMD_NS (the
// namespace the types go into, isa_<level>) and NUMERA_SIMD_LEVEL (the
// level's number, PLATFORM_ISA_SSE2 ... PLATFORM_ISA_AVX512, the values of
// platform_isa::Level; a level also gets the narrower types) after the
// `#pragma GCC target` it needs.
#ifndef NUMERA_SIMD_NS
#error "include numera/fft/isa/level_<level>.hpp before simd_lanes.hpp"
#endif

#include <immintrin.h>

#include "platform/isa/isa.hpp"

namespace numera_fft {
namespace NUMERA_SIMD_NS {

// One value per lane: the scalar code, used for remainders.
template <typename R> struct Scalar {
  using Real = R;
  using V = R;
  static constexpr int lanes = 1;
  static V set1(R x) { return x; }
  static V loadr(const R *p) { return *p; }
  static void storer(R *p, V v) { *p = v; }
  static void load(const R *p, V &re, V &im) {
    re = p[0];
    im = p[1];
  }
  static void store(R *p, V re, V im) {
    p[0] = re;
    p[1] = im;
  }
  static void load_strided(const R *p, long, V &re, V &im) { load(p, re, im); }
  static void store_strided(R *p, long, V re, V im) { store(p, re, im); }
  static void load_rev(const R *p, V &re, V &im) { load(p, re, im); }
  static void store_rev(R *p, V re, V im) { store(p, re, im); }
};

#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_SSE2
struct Sse2Double {
  using Real = double;
  using V = __m128d;
  static constexpr int lanes = 2;
  static V set1(double x) { return _mm_set1_pd(x); }
  static V loadr(const double *p) { return _mm_loadu_pd(p); }
  static void storer(double *p, V v) { _mm_storeu_pd(p, v); }
  static void split(V a, V b, V &re, V &im) {
    re = _mm_unpacklo_pd(a, b);
    im = _mm_unpackhi_pd(a, b);
  }
  static void load(const double *p, V &re, V &im) { split(_mm_loadu_pd(p), _mm_loadu_pd(p + 2), re, im); }
  static void load_strided(const double *p, long s, V &re, V &im) {
    split(_mm_loadu_pd(p), _mm_loadu_pd(p + s), re, im);
  }
  static void store(double *p, V re, V im) {
    _mm_storeu_pd(p, _mm_unpacklo_pd(re, im));
    _mm_storeu_pd(p + 2, _mm_unpackhi_pd(re, im));
  }
  static void store_strided(double *p, long s, V re, V im) {
    _mm_storeu_pd(p, _mm_unpacklo_pd(re, im));
    _mm_storeu_pd(p + s, _mm_unpackhi_pd(re, im));
  }
  static void load_rev(const double *p, V &re, V &im) { split(_mm_loadu_pd(p + 2), _mm_loadu_pd(p), re, im); }
  static void store_rev(double *p, V re, V im) { store_strided(p + 2, -2, re, im); }
};

struct Sse2Float {
  using Real = float;
  using V = __m128;
  static constexpr int lanes = 4;
  static V set1(float x) { return _mm_set1_ps(x); }
  static V loadr(const float *p) { return _mm_loadu_ps(p); }
  static void storer(float *p, V v) { _mm_storeu_ps(p, v); }
  // Two complex values (64 bits each) from p and q.
  static __m128 pair(const float *p, const float *q) {
    const __m128 lo = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
    return _mm_loadh_pi(lo, reinterpret_cast<const __m64 *>(q));
  }
  static void split(V a, V b, V &re, V &im) {
    re = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    im = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static void load(const float *p, V &re, V &im) { split(_mm_loadu_ps(p), _mm_loadu_ps(p + 4), re, im); }
  static void load_strided(const float *p, long s, V &re, V &im) {
    split(pair(p, p + s), pair(p + 2 * s, p + 3 * s), re, im);
  }
  static void store(float *p, V re, V im) {
    _mm_storeu_ps(p, _mm_unpacklo_ps(re, im));
    _mm_storeu_ps(p + 4, _mm_unpackhi_ps(re, im));
  }
  static void store_strided(float *p, long s, V re, V im) {
    const __m128 a = _mm_unpacklo_ps(re, im), b = _mm_unpackhi_ps(re, im);
    _mm_storel_pi(reinterpret_cast<__m64 *>(p), a);
    _mm_storeh_pi(reinterpret_cast<__m64 *>(p + s), a);
    _mm_storel_pi(reinterpret_cast<__m64 *>(p + 2 * s), b);
    _mm_storeh_pi(reinterpret_cast<__m64 *>(p + 3 * s), b);
  }
  static __m128 swap_pairs(__m128 a) { return _mm_shuffle_ps(a, a, _MM_SHUFFLE(1, 0, 3, 2)); }
  static void load_rev(const float *p, V &re, V &im) {
    split(swap_pairs(_mm_loadu_ps(p + 4)), swap_pairs(_mm_loadu_ps(p)), re, im);
  }
  static void store_rev(float *p, V re, V im) {
    _mm_storeu_ps(p + 4, swap_pairs(_mm_unpacklo_ps(re, im)));
    _mm_storeu_ps(p, swap_pairs(_mm_unpackhi_ps(re, im)));
  }
};
#endif

#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX2
// Lanes hold values 0, 2, 1, 3 (in-lane unpacks of two 256-bit rows).
struct Avx2Double {
  using Real = double;
  using V = __m256d;
  static constexpr int lanes = 4;
  static V set1(double x) { return _mm256_set1_pd(x); }
  static V loadr(const double *p) { return _mm256_loadu_pd(p); }
  static void storer(double *p, V v) { _mm256_storeu_pd(p, v); }
  static void split(V a, V b, V &re, V &im) {
    re = _mm256_unpacklo_pd(a, b);
    im = _mm256_unpackhi_pd(a, b);
  }
  static V two(const double *p, const double *q) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(q), 1);
  }
  static void load(const double *p, V &re, V &im) { split(_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4), re, im); }
  static void load_strided(const double *p, long s, V &re, V &im) {
    split(two(p, p + s), two(p + 2 * s, p + 3 * s), re, im);
  }
  static void store(double *p, V re, V im) {
    _mm256_storeu_pd(p, _mm256_unpacklo_pd(re, im));
    _mm256_storeu_pd(p + 4, _mm256_unpackhi_pd(re, im));
  }
  static void store_strided(double *p, long s, V re, V im) {
    const __m256d a = _mm256_unpacklo_pd(re, im), b = _mm256_unpackhi_pd(re, im);
    _mm_storeu_pd(p, _mm256_castpd256_pd128(a));
    _mm_storeu_pd(p + s, _mm256_extractf128_pd(a, 1));
    _mm_storeu_pd(p + 2 * s, _mm256_castpd256_pd128(b));
    _mm_storeu_pd(p + 3 * s, _mm256_extractf128_pd(b, 1));
  }
  static __m256d swap_halves(__m256d a) { return _mm256_permute2f128_pd(a, a, 1); }
  static void load_rev(const double *p, V &re, V &im) {
    split(swap_halves(_mm256_loadu_pd(p + 4)), swap_halves(_mm256_loadu_pd(p)), re, im);
  }
  static void store_rev(double *p, V re, V im) {
    _mm256_storeu_pd(p + 4, swap_halves(_mm256_unpacklo_pd(re, im)));
    _mm256_storeu_pd(p, swap_halves(_mm256_unpackhi_pd(re, im)));
  }
};

// Lanes hold values 0, 1, 4, 5, 2, 3, 6, 7.
struct Avx2Float {
  using Real = float;
  using V = __m256;
  static constexpr int lanes = 8;
  static V set1(float x) { return _mm256_set1_ps(x); }
  static V loadr(const float *p) { return _mm256_loadu_ps(p); }
  static void storer(float *p, V v) { _mm256_storeu_ps(p, v); }
  static __m128 pair(const float *p, const float *q) {
    const __m128 lo = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
    return _mm_loadh_pi(lo, reinterpret_cast<const __m64 *>(q));
  }
  static V four(const float *p, long s) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(pair(p, p + s)), pair(p + 2 * s, p + 3 * s), 1);
  }
  static void split(V a, V b, V &re, V &im) {
    re = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    im = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static void load(const float *p, V &re, V &im) { split(_mm256_loadu_ps(p), _mm256_loadu_ps(p + 8), re, im); }
  static void load_strided(const float *p, long s, V &re, V &im) { split(four(p, s), four(p + 4 * s, s), re, im); }
  static void store(float *p, V re, V im) {
    _mm256_storeu_ps(p, _mm256_unpacklo_ps(re, im));
    _mm256_storeu_ps(p + 8, _mm256_unpackhi_ps(re, im));
  }
  static void put_four(float *p, long s, V a) {
    const __m128 lo = _mm256_castps256_ps128(a), hi = _mm256_extractf128_ps(a, 1);
    _mm_storel_pi(reinterpret_cast<__m64 *>(p), lo);
    _mm_storeh_pi(reinterpret_cast<__m64 *>(p + s), lo);
    _mm_storel_pi(reinterpret_cast<__m64 *>(p + 2 * s), hi);
    _mm_storeh_pi(reinterpret_cast<__m64 *>(p + 3 * s), hi);
  }
  static void store_strided(float *p, long s, V re, V im) {
    put_four(p, s, _mm256_unpacklo_ps(re, im));
    put_four(p + 4 * s, s, _mm256_unpackhi_ps(re, im));
  }
  // Reverses the four 64-bit complex values of a.
  static __m256 reverse(__m256 a) { return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(a), 0x1B)); }
  static void load_rev(const float *p, V &re, V &im) {
    split(reverse(_mm256_loadu_ps(p + 8)), reverse(_mm256_loadu_ps(p)), re, im);
  }
  static void store_rev(float *p, V re, V im) {
    _mm256_storeu_ps(p + 8, reverse(_mm256_unpacklo_ps(re, im)));
    _mm256_storeu_ps(p, reverse(_mm256_unpackhi_ps(re, im)));
  }
};
#endif

#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX512
// Lanes hold values 0, 4, 1, 5, 2, 6, 3, 7.
struct Avx512Double {
  using Real = double;
  using V = __m512d;
  static constexpr int lanes = 8;
  static V set1(double x) { return _mm512_set1_pd(x); }
  static V loadr(const double *p) { return _mm512_loadu_pd(p); }
  static void storer(double *p, V v) { _mm512_storeu_pd(p, v); }
  static void split(V a, V b, V &re, V &im) {
    re = _mm512_unpacklo_pd(a, b);
    im = _mm512_unpackhi_pd(a, b);
  }
  static __m256d two(const double *p, const double *q) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(q), 1);
  }
  static V four(const double *p, long s) {
    return _mm512_insertf64x4(_mm512_zextpd256_pd512(two(p, p + s)), two(p + 2 * s, p + 3 * s), 1);
  }
  static void load(const double *p, V &re, V &im) { split(_mm512_loadu_pd(p), _mm512_loadu_pd(p + 8), re, im); }
  static void load_strided(const double *p, long s, V &re, V &im) {
    split(four(p, s), four(p + 4 * s, s), re, im);
  }
  static void store(double *p, V re, V im) {
    _mm512_storeu_pd(p, _mm512_unpacklo_pd(re, im));
    _mm512_storeu_pd(p + 8, _mm512_unpackhi_pd(re, im));
  }
  static void put_four(double *p, long s, V a) {
    const __m256d lo = _mm512_castpd512_pd256(a), hi = _mm512_extractf64x4_pd(a, 1);
    _mm_storeu_pd(p, _mm256_castpd256_pd128(lo));
    _mm_storeu_pd(p + s, _mm256_extractf128_pd(lo, 1));
    _mm_storeu_pd(p + 2 * s, _mm256_castpd256_pd128(hi));
    _mm_storeu_pd(p + 3 * s, _mm256_extractf128_pd(hi, 1));
  }
  static void store_strided(double *p, long s, V re, V im) {
    put_four(p, s, _mm512_unpacklo_pd(re, im));
    put_four(p + 4 * s, s, _mm512_unpackhi_pd(re, im));
  }
  // Reverses the four 128-bit complex values of a.
  static __m512d reverse(__m512d a) { return _mm512_shuffle_f64x2(a, a, 0x1B); }
  static void load_rev(const double *p, V &re, V &im) {
    split(reverse(_mm512_loadu_pd(p + 8)), reverse(_mm512_loadu_pd(p)), re, im);
  }
  static void store_rev(double *p, V re, V im) {
    _mm512_storeu_pd(p + 8, reverse(_mm512_unpacklo_pd(re, im)));
    _mm512_storeu_pd(p, reverse(_mm512_unpackhi_pd(re, im)));
  }
};

// Lanes hold values 0, 1, 8, 9, 2, 3, 10, 11, ... (in-lane shuffles).
struct Avx512Float {
  using Real = float;
  using V = __m512;
  static constexpr int lanes = 16;
  static V set1(float x) { return _mm512_set1_ps(x); }
  static V loadr(const float *p) { return _mm512_loadu_ps(p); }
  static void storer(float *p, V v) { _mm512_storeu_ps(p, v); }
  static __m128 pair(const float *p, const float *q) {
    const __m128 lo = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
    return _mm_loadh_pi(lo, reinterpret_cast<const __m64 *>(q));
  }
  static __m256 four(const float *p, long s) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(pair(p, p + s)), pair(p + 2 * s, p + 3 * s), 1);
  }
  static V eight(const float *p, long s) {
    const __m512d lo = _mm512_zextpd256_pd512(_mm256_castps_pd(four(p, s)));
    return _mm512_castpd_ps(_mm512_insertf64x4(lo, _mm256_castps_pd(four(p + 4 * s, s)), 1));
  }
  static void split(V a, V b, V &re, V &im) {
    re = _mm512_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    im = _mm512_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
  }
  static void load(const float *p, V &re, V &im) { split(_mm512_loadu_ps(p), _mm512_loadu_ps(p + 16), re, im); }
  static void load_strided(const float *p, long s, V &re, V &im) { split(eight(p, s), eight(p + 8 * s, s), re, im); }
  static void store(float *p, V re, V im) {
    _mm512_storeu_ps(p, _mm512_unpacklo_ps(re, im));
    _mm512_storeu_ps(p + 16, _mm512_unpackhi_ps(re, im));
  }
  static void put_four(float *p, long s, __m256 a) {
    const __m128 lo = _mm256_castps256_ps128(a), hi = _mm256_extractf128_ps(a, 1);
    _mm_storel_pi(reinterpret_cast<__m64 *>(p), lo);
    _mm_storeh_pi(reinterpret_cast<__m64 *>(p + s), lo);
    _mm_storel_pi(reinterpret_cast<__m64 *>(p + 2 * s), hi);
    _mm_storeh_pi(reinterpret_cast<__m64 *>(p + 3 * s), hi);
  }
  static void put_eight(float *p, long s, V a) {
    const __m512d d = _mm512_castps_pd(a);
    put_four(p, s, _mm256_castpd_ps(_mm512_castpd512_pd256(d)));
    put_four(p + 4 * s, s, _mm256_castpd_ps(_mm512_extractf64x4_pd(d, 1)));
  }
  static void store_strided(float *p, long s, V re, V im) {
    put_eight(p, s, _mm512_unpacklo_ps(re, im));
    put_eight(p + 8 * s, s, _mm512_unpackhi_ps(re, im));
  }
  // Reverses the eight 64-bit complex values of a.
  static __m512 reverse(__m512 a) {
    return _mm512_castpd_ps(_mm512_permutexvar_pd(_mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7), _mm512_castps_pd(a)));
  }
  static void load_rev(const float *p, V &re, V &im) {
    split(reverse(_mm512_loadu_ps(p + 16)), reverse(_mm512_loadu_ps(p)), re, im);
  }
  static void store_rev(float *p, V re, V im) {
    _mm512_storeu_ps(p + 16, reverse(_mm512_unpacklo_ps(re, im)));
    _mm512_storeu_ps(p, reverse(_mm512_unpackhi_ps(re, im)));
  }
};
#endif

// The vector widths the passes of this instruction-set level use: T the
// widest, H and Q the next two narrower ones, for runs too short for T.
template <typename R> struct Lanes;
#if NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX512
template <> struct Lanes<float> {
  using T = Avx512Float;
  using H = Avx2Float;
  using Q = Sse2Float;
};
template <> struct Lanes<double> {
  using T = Avx512Double;
  using H = Avx2Double;
  using Q = Sse2Double;
};
#elif NUMERA_SIMD_LEVEL >= PLATFORM_ISA_AVX2
template <> struct Lanes<float> {
  using T = Avx2Float;
  using H = Sse2Float;
  using Q = Scalar<float>;
};
template <> struct Lanes<double> {
  using T = Avx2Double;
  using H = Sse2Double;
  using Q = Scalar<double>;
};
#else
template <> struct Lanes<float> {
  using T = Sse2Float;
  using H = Scalar<float>;
  using Q = Scalar<float>;
};
template <> struct Lanes<double> {
  using T = Sse2Double;
  using H = Scalar<double>;
  using Q = Scalar<double>;
};
#endif

}  // namespace NUMERA_SIMD_NS
}  // namespace numera_fft
