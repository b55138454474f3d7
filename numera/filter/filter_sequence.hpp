// Filter sequences as the 1-D kernels walk them: element k of a sequence
// lies (k - origin) * increment elements from the element the array argument
// points at.  Indices are carried in 64 bits so that origin + length and the
// index differences of extreme 32-bit arguments cannot overflow.
#ifndef NUMERA_FILTER_FILTER_SEQUENCE_HPP
#define NUMERA_FILTER_FILTER_SEQUENCE_HPP

#include <cstddef>
#include <cstdint>

namespace numera_filter {

typedef std::int64_t index_t;

inline index_t imin(index_t a, index_t b) { return a < b ? a : b; }
inline index_t imax(index_t a, index_t b) { return a > b ? a : b; }

// A sequence of elements of S scalars each (1 for real, 2 for complex data).
template <typename T, int S> struct Sequence {
  T *base;
  std::ptrdiff_t step;  // in scalars: increment * S
  index_t origin;

  Sequence(T *p, int inc, int org) : base(p), step(std::ptrdiff_t(inc) * S), origin(org) {}
  T *at(index_t k) const { return base + (k - origin) * step; }
};

// Complex values as two scalars, and the complex product of the library:
// (pr*qr - pi*qi, pr*qi + pi*qr), each real product rounded.
template <typename T> struct Cx {
  T re, im;
};
template <typename T> inline Cx<T> cload(const T *p) { return Cx<T>{p[0], p[1]}; }
template <typename T> inline void cstore(T *p, Cx<T> v) { p[0] = v.re; p[1] = v.im; }
template <typename T> inline Cx<T> cmul(Cx<T> p, Cx<T> q) {
  return Cx<T>{p.re * q.re - p.im * q.im, p.re * q.im + p.im * q.re};
}
template <typename T> inline bool cis_zero(Cx<T> v) { return v.re == 0 && v.im == 0; }
template <typename T> inline bool cis_one(Cx<T> v) { return v.re == 1 && v.im == 0; }

}  // namespace numera_filter

#endif
