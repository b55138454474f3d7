// The vectorised passes give the same bits at every instruction-set level
// the processor runs (scalar, SSE2, AVX2, AVX-512): each level is compared
// with the scalar one on lengths whose stages take every vector path
// (inner runs along t, groups along k, m = 1, remainders).
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "numera/fft/complex_passes.hpp"

namespace {

using numera_fft::Isa;

std::vector<Isa> levels() {
  std::vector<Isa> v;
  for (int l = 1; l <= static_cast<int>(numera_fft::detected_isa()); ++l) v.push_back(static_cast<Isa>(l));
  return v;
}

template <typename R> std::vector<R> data(std::size_t count, unsigned seed) {
  std::vector<R> v(count);
  unsigned s = seed * 2654435761u + 12345u;
  for (auto &x : v) {
    s = s * 1103515245u + 12345u;
    x = static_cast<R>(static_cast<int>(s >> 8) - (1 << 23)) / static_cast<R>(1 << 23);
  }
  return v;
}

template <typename R> void init(int n, R *save);
template <> void init<float>(int n, float *save) { cffti_(&n, save); }
template <> void init<double>(int n, double *save) { zffti_(&n, save); }

template <typename R, bool Fwd> void complex_levels_agree() {
  for (int n : {2, 3, 4, 5, 6, 8, 12, 15, 16, 20, 24, 30, 32, 45, 60, 64, 96, 100, 125, 128, 192, 243, 256, 360,
                384, 625, 1000, 1024, 1536, 2048, 3000, 3136, 4096, 6144, 15625}) {
    std::vector<R> save(2 * (static_cast<std::size_t>(n) + 15));
    init<R>(n, save.data());
    const int *factors = reinterpret_cast<const int *>(save.data() + 2 * n);
    const std::vector<R> x = data<R>(2 * static_cast<std::size_t>(n), static_cast<unsigned>(n));
    std::vector<R> want = x, work(2 * static_cast<std::size_t>(n));
    numera_fft::complex_transform_at<R, Fwd>(Isa::scalar, n, want.data(), work.data(), save.data(), factors);
    for (Isa isa : levels()) {
      std::vector<R> got = x;
      numera_fft::complex_transform_at<R, Fwd>(isa, n, got.data(), work.data(), save.data(), factors);
      EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * got.size()), 0)
          << "n = " << n << ", level " << static_cast<int>(isa) << (Fwd ? ", forward" : ", backward");
    }
  }
}

TEST(SimdLevels, ComplexTransformsAgreeBitForBit) {
  complex_levels_agree<float, true>();
  complex_levels_agree<float, false>();
  complex_levels_agree<double, true>();
  complex_levels_agree<double, false>();
}

}  // namespace
