// Kernels of the interior outputs of the real 1-D FIR filter, vectorised
// across outputs.  Included by one source file per instruction set, after
// its "#pragma GCC target", so that the whole kernel is compiled for that
// set; everything here has internal linkage, and the file includes nothing,
// so no code compiled for a wider set can leak into the rest of the library.
//
// A block holds NV vectors of L consecutive outputs, one running sum per
// lane.  Every output of the interior has the same nh terms in the same
// order, so the block adds, for p = 0 ... nh - 1, the product of x[o + t + p]
// and coefficient p to the sum of lane t.  Each output thus adds exactly its
// own terms in its own order, each product rounded, and the result is bit
// for bit that of the plain loop whatever the vector width.  Eight vector
// sums per block hide the latency of the additions.
//
// The caller includes <cstddef>, <cstring> and fir_1d_real_interior.hpp
// before the pragma.
#ifndef NUMERA_FILTER_FIR_1D_REAL_INTERIOR_KERNEL_HPP
#define NUMERA_FILTER_FIR_1D_REAL_INTERIOR_KERNEL_HPP

namespace numera_filter {
namespace {

#define FIR_INLINE inline __attribute__((always_inline))

template <typename T, int Bytes> struct Lanes {
  typedef T V __attribute__((vector_size(Bytes)));
  static constexpr int n = Bytes / int(sizeof(T));
  // Broadcast: the scalar operand of a vector operation is copied to every
  // lane, and adding -0 changes no value (the compiler drops the addition).
  static FIR_INLINE void splat(V &v, T a) { v = a + -V{}; }
  static FIR_INLINE void load(V &v, const T *p) { std::memcpy(&v, p, sizeof v); }
  static FIR_INLINE void store(T *p, const V &v) { std::memcpy(p, &v, sizeof v); }
};

template <typename T> FIR_INLINE void finish(const InteriorFir<T> &f, T *yp, T s) {
  if (f.beta == 0)
    *yp = f.alpha * s;
  else
    *yp = f.beta * *yp + f.alpha * s;
}

// Outputs o ... o + NV * L - 1.
template <typename T, int Bytes, int NV> FIR_INLINE void block(const InteriorFir<T> &f, std::ptrdiff_t o) {
  typedef Lanes<T, Bytes> A;
  typedef typename A::V V;
  constexpr int L = A::n;
  V acc[NV];
  for (int v = 0; v < NV; ++v) A::splat(acc[v], T(0));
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

template <typename T> FIR_INLINE void one(const InteriorFir<T> &f, std::ptrdiff_t o) {
  T s = 0;
  const T *xp = f.x + o, *hp = f.h;
  for (std::ptrdiff_t p = 0; p < f.nh; ++p, ++xp, hp -= f.hstep) s += *xp * *hp;
  finish(f, f.y + o * f.ystep, s);
}

template <typename T, int Bytes> FIR_INLINE void interior(const InteriorFir<T> &f) {
  constexpr int L = Lanes<T, Bytes>::n;
  std::ptrdiff_t o = f.n;
  for (; o >= 8 * L; o -= 8 * L) block<T, Bytes, 8>(f, o - 8 * L);
  if (o >= 4 * L) block<T, Bytes, 4>(f, o -= 4 * L);
  if (o >= 2 * L) block<T, Bytes, 2>(f, o -= 2 * L);
  if (o >= L) block<T, Bytes, 1>(f, o -= L);
  while (o > 0) one(f, --o);
}

}  // namespace
}  // namespace numera_filter

#undef FIR_INLINE

#endif
