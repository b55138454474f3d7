// The interior kernel of the real FIR filter on every instruction set the
// processor has (the public filter uses only the widest), against a plain
// loop in the defined order, to the bit.  The lengths reach every block width
// (8, 4, 2 and 1 vectors of up to 16 lanes) and the outputs left over.
#include "numera/filter/fir_1d_real_interior.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using platform_isa::Level;
using numera_filter::InteriorFir;

template <typename T> void plain(const InteriorFir<T> &f) {
  for (std::ptrdiff_t o = f.n - 1; o >= 0; --o) {
    T s = 0;
    for (std::ptrdiff_t p = 0; p < f.nh; ++p) s += f.x[o + p] * f.h[-p * f.hstep];
    T *yp = f.y + o * f.ystep;
    *yp = f.beta == 0 ? f.alpha * s : f.beta * *yp + f.alpha * s;
  }
}

template <typename T> bool same_bits(const std::vector<T> &a, const std::vector<T> &b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(T)) != 0) return false;
  return true;
}

template <typename T> class FirInterior : public ::testing::Test {};
typedef ::testing::Types<float, double> RealTypes;
TYPED_TEST_SUITE(FirInterior, RealTypes);

TYPED_TEST(FirInterior, EveryInstructionSetMatchesThePlainLoop) {
  typedef TypeParam T;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-4, 4);
  const T nan = std::numeric_limits<T>::quiet_NaN();
  for (Level isa : {Level::sse2, Level::avx2, Level::avx512}) {
    if (!platform_isa::level_runs(isa)) continue;
    for (int c = 0; c < 300; ++c) {
      const std::ptrdiff_t n = std::uniform_int_distribution<int>(0, 300)(rng);
      const std::ptrdiff_t nh = std::uniform_int_distribution<int>(1, 40)(rng);
      static const std::ptrdiff_t hsteps[] = {1, -1, 3}, ysteps[] = {1, 1, -1, 0, 2};
      const std::ptrdiff_t hstep = hsteps[c % 3], ystep = ysteps[c % 5];
      static const T scalars[] = {0, 1, T(-0.75), nan};
      const T alpha = scalars[(c / 3) % 4], beta = scalars[(c / 7) % 4];
      std::vector<T> x(n + nh - 1), h(3 * nh);
      for (T &e : x) e = T(u(rng));
      for (T &e : h) e = T(u(rng));
      if (c % 11 == 0 && !x.empty()) x[c % x.size()] = std::numeric_limits<T>::infinity();
      const std::ptrdiff_t ny = ystep == 0 ? 1 : n * std::abs(ystep) + 1;
      std::vector<T> want(ny), got;
      for (T &e : want) e = T(u(rng));
      got = want;
      const T *h0 = hstep > 0 ? h.data() + (nh - 1) * hstep : h.data();
      T *yw = ystep < 0 ? want.data() + ny - 1 : want.data(), *yg = ystep < 0 ? got.data() + ny - 1 : got.data();
      plain(InteriorFir<T>{x.data(), h0, hstep, nh, yw, ystep, n, alpha, beta});
      numera_filter::fir_interior_at(isa, InteriorFir<T>{x.data(), h0, hstep, nh, yg, ystep, n, alpha, beta});
      ASSERT_TRUE(same_bits(got, want)) << "level " << platform_isa::level_name(isa) << " case " << c << ": n " << n << " nh " << nh
                                        << " hstep " << hstep << " ystep " << ystep;
    }
  }
}

// y(o) in the storage of x[o + nh - 1 + d], d >= 0, as the in-place filter
// calls the kernel: every block reads its x before it writes.
TYPED_TEST(FirInterior, OutputOverItsOwnInput) {
  typedef TypeParam T;
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> u(-4, 4);
  for (Level isa : {Level::sse2, Level::avx2, Level::avx512}) {
    if (!platform_isa::level_runs(isa)) continue;
    for (std::ptrdiff_t n : {1, 37, 128, 300}) {
      for (std::ptrdiff_t nh : {1, 5, 33}) {
        for (std::ptrdiff_t d : {0, 2}) {
          std::vector<T> h(nh), x(n + nh - 1 + d);
          for (T &e : h) e = T(u(rng));
          for (T &e : x) e = T(u(rng));
          std::vector<T> want = x, got = x, in = x;
          plain(InteriorFir<T>{in.data(), h.data() + nh - 1, 1, nh, want.data() + nh - 1 + d, 1, n, T(1.5), T(0.5)});
          numera_filter::fir_interior_at(
              isa, InteriorFir<T>{got.data(), h.data() + nh - 1, 1, nh, got.data() + nh - 1 + d, 1, n, T(1.5), T(0.5)});
          ASSERT_TRUE(same_bits(got, want))
              << "level " << platform_isa::level_name(isa) << " n " << n << " nh " << nh << " d " << d;
        }
      }
    }
  }
}

}  // namespace
