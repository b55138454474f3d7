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
// v a function of (x, y, z); result indexed kx + nx*(ky + ny*kz).
template <typename F> std::vector<cld> naive_dft3(int nx, int ny, int nz, int sign, F v) {
  const long double two_pi = 6.283185307179586476925286766559L;
  std::vector<cld> in(static_cast<std::size_t>(nx) * ny * nz);
  for (int z = 0; z < nz; ++z)
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) in[x + static_cast<std::size_t>(nx) * (y + static_cast<std::size_t>(ny) * z)] = v(x, y, z);
  std::vector<cld> out(in.size());
  for (int kz = 0; kz < nz; ++kz)
    for (int ky = 0; ky < ny; ++ky)
      for (int kx = 0; kx < nx; ++kx) {
        cld s = 0;
        std::size_t i = 0;
        for (int z = 0; z < nz; ++z)
          for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x, ++i) {
              const long double ang = sign * two_pi *
                                      (static_cast<long double>((x * kx) % nx) / nx +
                                       static_cast<long double>((y * ky) % ny) / ny +
                                       static_cast<long double>((z * kz) % nz) / nz);
              s += in[i] * cld(std::cos(ang), std::sin(ang));
            }
        out[kx + static_cast<std::size_t>(nx) * (ky + static_cast<std::size_t>(ny) * kz)] = s;
      }
  return out;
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
