// Helpers of the 3-D transform tests: a naive 3-D DFT in long double and
// a filled table for observing which slots an initialiser writes.
#ifndef TESTS_NUMERA_FFT_FFT3D_SUPPORT_HPP
#define TESTS_NUMERA_FFT_FFT3D_SUPPORT_HPP

#include "fft/fft2d_support.hpp"

#include <cmath>
#include <complex>
#include <vector>

namespace fft3d_test {

using fft2d_test::cld;

// X(kx, ky, kz) = sum of v(x, y, z) exp(sign 2 pi i (x kx/nx + y ky/ny + z kz/nz)),
// v a function of (x, y, z); result indexed kx + nx*(ky + ny*kz).  The sum
// is taken one dimension at a time (a plain DFT along x, then y, then z),
// all in long double.
template <typename F> std::vector<cld> naive_dft3(int nx, int ny, int nz, int sign, F v) {
  const long double two_pi = 6.283185307179586476925286766559L;
  const std::size_t sx = 1, sy = static_cast<std::size_t>(nx), sz = sy * static_cast<std::size_t>(ny);
  std::vector<cld> a(sz * static_cast<std::size_t>(nz));
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) a[x * sx + y * sy + z * sz] = v(x, y, z);
  // One pass: the DFT of length n along the lines of stride `step`.
  auto pass = [&](int n, std::size_t step) {
    std::vector<cld> w(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const long double ang = sign * two_pi * static_cast<long double>(k) / n;
      w[k] = cld(std::cos(ang), std::sin(ang));
    }
    std::vector<cld> line(static_cast<std::size_t>(n)), out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      if ((i / step) % static_cast<std::size_t>(n) != 0) continue;  // i: first element of a line
      for (int j = 0; j < n; ++j) line[j] = a[i + j * step];
      for (int k = 0; k < n; ++k) {
        cld s = 0;
        for (int j = 0; j < n; ++j) s += line[j] * w[(static_cast<long>(j) * k) % n];
        out[i + k * step] = s;
      }
    }
    a.swap(out);
  };
  pass(nx, sx);
  pass(ny, sy);
  pass(nz, sz);
  return a;
}

// A table buffer whose every element starts as a value of its own, so that
// a slot copied from another slot differs from one built in place.
template <typename R> std::vector<R> marked(std::size_t n) {
  std::vector<R> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<R>(-1000.0 - static_cast<double>(i));
  return v;
}

}  // namespace fft3d_test

#endif
