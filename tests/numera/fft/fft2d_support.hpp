// Helpers of the 2-D transform tests: random data, bitwise comparison, a
// scoped FFT_MAXMEM and thread count, and a naive 2-D DFT in long double.
#ifndef TESTS_NUMERA_FFT_FFT2D_SUPPORT_HPP
#define TESTS_NUMERA_FFT_FFT2D_SUPPORT_HPP

#include <omp.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace fft2d_test {

template <typename R> std::vector<R> random_values(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<R> v(n);
  for (auto &x : v) x = static_cast<R>(u(gen));
  return v;
}

template <typename R> bool same_bits(const std::vector<R> &a, const std::vector<R> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(R)) == 0;
}

// Sets FFT_MAXMEM (nullptr: unset) and the thread count for one scope.
class Environment {
 public:
  Environment(const char *budget, int threads) {
    if (budget)
      setenv("FFT_MAXMEM", budget, 1);
    else
      unsetenv("FFT_MAXMEM");
    omp_set_num_threads(threads);
  }
  ~Environment() {
    unsetenv("FFT_MAXMEM");
    omp_set_num_threads(1);
  }
  Environment(const Environment &) = delete;
  Environment &operator=(const Environment &) = delete;
};

using cld = std::complex<long double>;

// X(kx, ky) = sum over x, y of v(x, y) exp(sign 2 pi i (x kx / nx + y ky / ny)),
// v given as a function of (x, y); result indexed kx + nx*ky.
template <typename F> std::vector<cld> naive_dft2(int nx, int ny, int sign, F v) {
  const long double two_pi = 6.283185307179586476925286766559L;
  std::vector<cld> out(static_cast<std::size_t>(nx) * ny);
  for (int ky = 0; ky < ny; ++ky)
    for (int kx = 0; kx < nx; ++kx) {
      cld s = 0;
      for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
          const long double ang = sign * two_pi *
                                  (static_cast<long double>((static_cast<long>(x) * kx) % nx) / nx +
                                   static_cast<long double>((static_cast<long>(y) * ky) % ny) / ny);
          s += v(x, y) * cld(std::cos(ang), std::sin(ang));
        }
      out[kx + static_cast<std::size_t>(nx) * ky] = s;
    }
  return out;
}

}  // namespace fft2d_test

#endif
