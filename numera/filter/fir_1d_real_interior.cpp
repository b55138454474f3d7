// Interior outputs of the real 1-D FIR filter, vectorised across outputs.
//
// A block holds NV vectors of L consecutive outputs, one running sum per
// lane.  Every output of the interior has the same nh terms, taken in the
// same order, so the block simply walks the coefficients: at each step one
// coefficient is broadcast and multiplied with the NV windows of x that the
// lanes need, and each product is added to its lane's sum.  Each output thus
// adds exactly its own terms in its own order, with each product rounded,
// and the result is bit for bit that of the plain loop whatever the vector
// width.  Eight independent sums per block hide the latency of the adds.
#include "numera/filter/fir_1d_real_interior.hpp"

#include <cstring>

namespace numera_filter {
namespace {

#define NUMERA_INLINE inline __attribute__((always_inline))

template <typename T, int Bytes> struct Lanes {
  typedef T V __attribute__((vector_size(Bytes)));
  static constexpr int n = Bytes / int(sizeof(T));
  static NUMERA_INLINE void splat(V &v, T a) {
    for (int i = 0; i < n; ++i) v[i] = a;
  }
  static NUMERA_INLINE void load(V &v, const T *p) { std::memcpy(&v, p, sizeof v); }
  static NUMERA_INLINE void store(T *p, const V &v) { std::memcpy(p, &v, sizeof v); }
};

template <typename T> NUMERA_INLINE void finish(const InteriorFir<T> &f, T *yp, T s) {
  if (f.beta == 0)
    *yp = f.alpha * s;
  else
    *yp = f.beta * *yp + f.alpha * s;
}

// Lane sums of the block of outputs o ... o + NV * L - 1, one coefficient
// after the other: each step loads the NV windows of x the lanes need.
template <typename T, int Bytes, int NV>
NUMERA_INLINE void sums_by_tap(const InteriorFir<T> &f, std::ptrdiff_t o, typename Lanes<T, Bytes>::V *acc) {
  typedef Lanes<T, Bytes> A;
  typedef typename A::V V;
  constexpr int L = A::n;
  const T *xp = f.x + o, *hp = f.h;
  for (std::ptrdiff_t p = 0; p < f.nh; ++p, ++xp, hp -= f.hstep) {
    V hv;
    A::splat(hv, *hp);
#pragma GCC unroll 8
    for (int v = 0; v < NV; ++v) {
      V xv;
      A::load(xv, xp + v * L);
      acc[v] = acc[v] + xv * hv;
    }
  }
}

// The same sums, one window of x after the other: window q = x[o + q ...]
// is loaded once and serves vector v with tap p = q - v * L, for every v
// that has that tap.  Vector v still takes its taps in increasing order.
template <typename T, int Bytes, int NV, bool Guard>
NUMERA_INLINE void window_step(const InteriorFir<T> &f, std::ptrdiff_t o, std::ptrdiff_t q,
                               typename Lanes<T, Bytes>::V *acc) {
  typedef Lanes<T, Bytes> A;
  typedef typename A::V V;
  constexpr int L = A::n;
  V xv;
  A::load(xv, f.x + o + q);
  const T *hq = f.h - q * f.hstep;
#pragma GCC unroll 8
  for (int v = 0; v < NV; ++v) {
    const std::ptrdiff_t p = q - v * L;
    if (Guard && (p < 0 || p >= f.nh)) continue;
    V hv;
    A::splat(hv, hq[v * L * f.hstep]);
    acc[v] = acc[v] + xv * hv;
  }
}

template <typename T, int Bytes, int NV>
NUMERA_INLINE void sums_by_window(const InteriorFir<T> &f, std::ptrdiff_t o, typename Lanes<T, Bytes>::V *acc) {
  constexpr std::ptrdiff_t L = Lanes<T, Bytes>::n, full = (NV - 1) * L;
  const std::ptrdiff_t end = full + f.nh;
  std::ptrdiff_t q = 0;
  for (; q < full && q < end; ++q) window_step<T, Bytes, NV, true>(f, o, q, acc);
  for (; q < f.nh; ++q) window_step<T, Bytes, NV, false>(f, o, q, acc);
  for (; q < end; ++q) window_step<T, Bytes, NV, true>(f, o, q, acc);
}

// Outputs o ... o + NV * L - 1.
template <typename T, int Bytes, int NV> NUMERA_INLINE void block(const InteriorFir<T> &f, std::ptrdiff_t o) {
  typedef Lanes<T, Bytes> A;
  typedef typename A::V V;
  constexpr int L = A::n;
  V acc[NV];
  for (int v = 0; v < NV; ++v) A::splat(acc[v], T(0));
  if (WINDOWS)
    sums_by_window<T, Bytes, NV>(f, o, acc);
  else
    sums_by_tap<T, Bytes, NV>(f, o, acc);
  T *yp = f.y + o * f.ystep;
  if (f.ystep == 1) {
    V alpha, beta;
    A::splat(alpha, f.alpha);
    A::splat(beta, f.beta);
    for (int v = 0; v < NV; ++v) {
      V out;
      if (f.beta == 0) {
        out = alpha * acc[v];
      } else {
        A::load(out, yp + v * L);
        out = beta * out + alpha * acc[v];
      }
      A::store(yp + v * L, out);
    }
  } else {
    // Top down, each old y read just before its output is written: outputs
    // that share one element (increment 0) chain as in the plain loop.
    T s[NV * L];
    std::memcpy(s, acc, sizeof s);
    for (int t = NV * L - 1; t >= 0; --t) finish(f, yp + t * f.ystep, s[t]);
  }
}

template <typename T> NUMERA_INLINE void one(const InteriorFir<T> &f, std::ptrdiff_t o) {
  T s = 0;
  const T *xp = f.x + o, *hp = f.h;
  for (std::ptrdiff_t p = 0; p < f.nh; ++p, ++xp, hp -= f.hstep) s += *xp * *hp;
  finish(f, f.y + o * f.ystep, s);
}

template <typename T, int Bytes> NUMERA_INLINE void interior(const InteriorFir<T> &f) {
  constexpr int L = Lanes<T, Bytes>::n;
  std::ptrdiff_t o = f.n;
  for (; o >= 8 * L; o -= 8 * L) block<T, Bytes, 8>(f, o - 8 * L);
  if (o >= 4 * L) block<T, Bytes, 4>(f, o -= 4 * L);
  if (o >= 2 * L) block<T, Bytes, 2>(f, o -= 2 * L);
  if (o >= L) block<T, Bytes, 1>(f, o -= L);
  while (o > 0) one(f, --o);
}

template <typename T> void interior_sse2(const InteriorFir<T> &f) { interior<T, 16>(f); }
template <typename T> __attribute__((target("avx2"))) void interior_avx2(const InteriorFir<T> &f) {
  interior<T, 32>(f);
}
template <typename T> __attribute__((target("avx512f"))) void interior_avx512(const InteriorFir<T> &f) {
  interior<T, 64>(f);
}

template <typename T> void run(const InteriorFir<T> &f, FirIsa isa) {
  switch (isa) {
    case FirIsa::Avx512: interior_avx512(f); break;
    case FirIsa::Avx2: interior_avx2(f); break;
    default: interior_sse2(f); break;
  }
}

FirIsa best_isa() {
  if (fir_isa_available(FirIsa::Avx512)) return FirIsa::Avx512;
  if (fir_isa_available(FirIsa::Avx2)) return FirIsa::Avx2;
  return FirIsa::Sse2;
}

}  // namespace

bool fir_isa_available(FirIsa isa) {
  __builtin_cpu_init();
  switch (isa) {
    case FirIsa::Avx512: return __builtin_cpu_supports("avx512f");
    case FirIsa::Avx2: return __builtin_cpu_supports("avx2");
    default: return true;
  }
}

void fir_interior(const InteriorFir<float> &f, FirIsa isa) { run(f, isa); }
void fir_interior(const InteriorFir<double> &f, FirIsa isa) { run(f, isa); }

void fir_interior(const InteriorFir<float> &f) {
  static const FirIsa isa = best_isa();
  run(f, isa);
}
void fir_interior(const InteriorFir<double> &f) {
  static const FirIsa isa = best_isa();
  run(f, isa);
}

}  // namespace numera_filter
