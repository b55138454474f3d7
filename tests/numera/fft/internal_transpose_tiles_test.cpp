// The tile kernels of every instruction-set level the processor runs move
// exactly the elements a plain element-by-element transpose moves, bit for
// bit, for every tile shape up to 17 x 17 (whole sub-blocks and every
// edge) and padded leading dimensions; elements outside the tiles stay.
#include "numera/fft/isa/levels.hpp"
#include "numera/fft/plane/transpose_tiles.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using numera_fft::TileKernels;
using idx = std::ptrdiff_t;

// Distinct bit patterns, NaN payloads included, so a misplaced or altered
// value is seen.
template <typename R> std::vector<R> pattern(std::size_t n, unsigned salt) {
  std::vector<R> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    if constexpr (sizeof(R) == 4) {
      const std::uint32_t u = 0x7fc00000u + static_cast<std::uint32_t>(i * 7 + salt) % 0x3fffffu;
      std::memcpy(&v[i], &u, 4);
    } else {
      const std::uint64_t u = 0x7ff8000000000000ull + (i * 7 + salt);
      std::memcpy(&v[i], &u, 8);
    }
  }
  return v;
}

template <typename R> bool same(const std::vector<R> &a, const std::vector<R> &b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(R)) == 0;
}

template <typename R> void exchange(R *x, R *y) {
  R t[2];
  std::memcpy(t, x, sizeof t);
  std::memcpy(x, y, sizeof t);
  std::memcpy(y, t, sizeof t);
}

template <typename R> struct TileLevel {
  const char *name;
  const TileKernels<R> *k;
};

template <typename R>
std::vector<TileLevel<R>> levels(const TileKernels<R> &sse2, const TileKernels<R> &avx2, const TileKernels<R> &avx512) {
  std::vector<TileLevel<R>> l{{"sse2", &sse2}};
  if (platform_isa::level_runs(numera_fft::Level::avx2)) l.push_back({"avx2", &avx2});
  if (platform_isa::level_runs(numera_fft::Level::avx512)) l.push_back({"avx512", &avx512});
  return l;
}

template <typename R> void check_level(const TileLevel<R> &lv) {
  for (idx m = 0; m <= 17; ++m)
    for (idx n = 0; n <= 17; ++n) {
      const std::string what = std::string(lv.name) + " " + std::to_string(m) + " x " + std::to_string(n);
      // Out of place: a is m x n (lda in reals), b is n x m.
      const idx lda = 2 * (m + 3), ldb = 2 * (n + 1);
      auto a = pattern<R>(static_cast<std::size_t>(lda * (n + 1)), 1);
      auto b = pattern<R>(static_cast<std::size_t>(ldb * (m + 1)), 2), want = b;
      for (idx j = 0; j < n; ++j)
        for (idx i = 0; i < m; ++i) std::memcpy(&want[2 * j + i * ldb], &a[2 * i + j * lda], 2 * sizeof(R));
      lv.k->move(m, n, a.data(), lda, b.data(), ldb);
      EXPECT_TRUE(same(b, want)) << "move " << what;

      // Exchange of the m x n block at x with the n x m block at y.
      auto x = pattern<R>(static_cast<std::size_t>(lda * (n + 1)), 3);
      auto y = pattern<R>(static_cast<std::size_t>(ldb * (m + 1)), 4);
      auto wx = x, wy = y;
      for (idx c = 0; c < n; ++c)
        for (idx r = 0; r < m; ++r) exchange(&wx[2 * r + c * lda], &wy[2 * c + r * ldb]);
      lv.k->swap(m, n, x.data(), lda, y.data(), ldb);
      EXPECT_TRUE(same(x, wx) && same(y, wy)) << "swap " << what;

      if (m == n) {
        auto d = pattern<R>(static_cast<std::size_t>(lda * (n + 1)), 5), wd = d;
        for (idx c = 0; c < n; ++c)
          for (idx r = c + 1; r < n; ++r) exchange(&wd[2 * r + c * lda], &wd[2 * c + r * lda]);
        lv.k->diagonal(n, d.data(), lda);
        EXPECT_TRUE(same(d, wd)) << "diagonal " << what;
      }
    }
}

TEST(TransposeTiles, EveryLevelMovesTheElementsOfAPlainTranspose) {
  for (const auto &lv : levels<float>(numera_fft::isa_sse2::tiles_float, numera_fft::isa_avx2::tiles_float,
                                      numera_fft::isa_avx512::tiles_float))
    check_level(lv);
  for (const auto &lv : levels<double>(numera_fft::isa_sse2::tiles_double, numera_fft::isa_avx2::tiles_double,
                                       numera_fft::isa_avx512::tiles_double))
    check_level(lv);
}

}  // namespace
