// The fused complex passes give the same bits as the plain passes one
// value at a time, at every instruction-set level the processor runs: the
// whole transforms on lengths whose blocks take every unit path (vectors
// along the inner positions and along the groups, narrower vectors and
// single units for what is left, last inner length 1), with even and odd
// pass counts, the first pass in place, general odd-prime passes between
// blocks, and single blocks called directly on every radix list up to the
// largest block.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "numera/fft/complex/complex_fused_passes.hpp"
#include "numera/fft/complex/complex_passes.hpp"

#include "simd_levels_support.hpp"

namespace {

using numera_fft::Level;

using simd_levels::data;

// Each level the processor runs, from the scalar one up, against the plain
// passes at the scalar level.
class SimdLevelsFused : public ::testing::TestWithParam<Level> {};
INSTANTIATE_TEST_SUITE_P(Levels, SimdLevelsFused, ::testing::ValuesIn(simd_levels::levels(Level::scalar)),
                         [](const ::testing::TestParamInfo<Level> &info) {
                           return std::string(platform_isa::level_name(info.param));
                         });

template <typename R> void init(int n, R *save);
template <> void init<float>(int n, float *save) { cffti_(&n, save); }
template <> void init<double>(int n, double *save) { zffti_(&n, save); }

template <typename R, bool Fwd> void fused_transforms_agree(Level isa, const std::vector<int> &lengths) {
  for (int n : lengths) {
    std::vector<R> save(2 * (static_cast<std::size_t>(n) + 15));
    init<R>(n, save.data());
    const int *factors = reinterpret_cast<const int *>(save.data() + 2 * n);
    const std::vector<R> x = data<R>(2 * static_cast<std::size_t>(n), static_cast<unsigned>(n));
    std::vector<R> want = x, work(2 * static_cast<std::size_t>(n));
    numera_fft::complex_transform_at<R, Fwd>(Level::scalar, n, want.data(), work.data(), save.data(), factors);
    std::vector<R> got = x;
    numera_fft::complex_fused_transform_at<R, Fwd>(isa, n, got.data(), work.data(), save.data(), factors);
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * got.size()), 0)
        << "n = " << n << (Fwd ? ", forward" : ", backward");
    got = x;
    numera_fft::complex_transform_sized_at<R, Fwd>(isa, n, got.data(), work.data(), save.data(), factors);
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * got.size()), 0)
        << "sized, n = " << n << (Fwd ? ", forward" : ", backward");
  }
}

template <typename R> void both_directions_agree(Level isa, const std::vector<int> &lengths) {
  fused_transforms_agree<R, true>(isa, lengths);
  fused_transforms_agree<R, false>(isa, lengths);
}

// Among them lengths whose first pass (radix 2, 3, 4 and 5) runs in place
// to spare the final copy at one level or another: 8192, 6561, 65536, 3125,
// and below the fused driver's sizes the even pass counts that close with
// one block after a first pass in place: 200, 240, 256, 500, 3000, 4096,
// 4800 (448, 1056 and 3250 have one factor 7, 11 or 13).
TEST_P(SimdLevelsFused, TransformsAgreeBitForBit) {
  const std::vector<int> lengths = {2,     4,     6,     8,     9,     12,    16,    27,     30,     32,   60,
                                    64,    81,    100,   120,   125,   128,   243,   256,    360,    375,  512,
                                    720,   1000,  1024,  2048,  2187,  3000,  3125,  4096,   6561,   448,  1056,
                                    3250,  8192,  10000, 15625, 16384, 32768, 46656, 65536, 100000, 131072,
                                    200,   240,   500,   4800};
  both_directions_agree<float>(GetParam(), lengths);
  both_directions_agree<double>(GetParam(), lengths);
}

// The largest lengths the benchmarks time, whose data lie far beyond the
// caches: 2^19 (first radix 2) and 2^20 (radix 4 throughout).
TEST_P(SimdLevelsFused, LargestLengthsAgreeBitForBit) {
  const std::vector<int> lengths = {1 << 19, 1 << 20};
  both_directions_agree<float>(GetParam(), lengths);
  both_directions_agree<double>(GetParam(), lengths);
}

// One block of radices p (a prefix of the transform of length P * me * L
// in the middle of its pass list) against its passes run one by one.
template <typename R, bool Fwd> void block_agrees(Level isa, const std::vector<int> &p, long me, long L) {
  long P = 1;
  for (int q : p) P *= q;
  const long n = P * me * L;
  const std::size_t len = static_cast<std::size_t>(2 * n);
  const std::vector<R> in = data<R>(len, static_cast<unsigned>(n + p.size()));
  // Twiddles: any values, m per sub-block, one table per pass.
  std::vector<std::vector<R>> tw;
  std::vector<const R *> ws;
  long m = P * me, l = L;
  for (std::size_t i = 0; i < p.size(); ++i) {
    m /= p[i];
    tw.push_back(data<R>(static_cast<std::size_t>(2 * m * (p[i] - 1)), static_cast<unsigned>(17 * i + 3)));
    for (int j = 0; j < 4; ++j) ws.push_back(tw.back().data() + 2 * m * (j < p[i] - 1 ? j : 0));
  }
  std::vector<R> want = in, tmp(len);
  {
    std::vector<R> a = in;
    R *cur = a.data(), *oth = tmp.data();
    m = P * me;
    l = L;
    for (std::size_t i = 0; i < p.size(); ++i) {
      m /= p[i];
      numera_fft::radix_pass_at<R, Fwd>(Level::scalar, p[i], m, l, cur, oth, ws.data() + 4 * i);
      std::swap(cur, oth);
      l *= p[i];
    }
    want.assign(cur, cur + len);
  }
  std::vector<R> got(len, static_cast<R>(7));
  numera_fft::fused_block_at<R, Fwd>(isa, static_cast<int>(p.size()), p.data(), me, L, in.data(), got.data(),
                                     ws.data());
  EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * len), 0)
      << "block of " << p.size() << " passes from radix " << p[0] << ", me = " << me << ", L = " << L
      << (Fwd ? ", forward" : ", backward");
  // With one group a block may also run in place (the opening pair of a
  // transform does).
  if (L == 1) {
    got = in;
    numera_fft::fused_block_at<R, Fwd>(isa, static_cast<int>(p.size()), p.data(), me, L, got.data(), got.data(),
                                       ws.data());
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * len), 0)
        << "in place, block of " << p.size() << " passes from radix " << p[0] << ", me = " << me
        << (Fwd ? ", forward" : ", backward");
  }
}

template <typename R> void blocks_agree(Level isa) {
  // The pairs 4*4, 4*2, 2*4, 5*5, 4*5, 5*4, 3*4 and 4*3 also take the
  // pairs' own kernels: with me = 1 the closing one (and its remainders at
  // L = 19), with L = 1 the opening one (remainders at me = 5, 13, 31).
  const std::vector<std::vector<int>> lists = {
      {2},       {3},       {4},    {5},    {4, 4},    {3, 5},    {5, 2},             {2, 4, 4},
      {4, 4, 4}, {3, 3, 3}, {5, 3, 4}, {4, 2, 5}, {2, 2, 2, 2, 2, 2}, {3, 4, 5}, {4, 2}, {2, 4},
      {5, 5},    {4, 5},    {5, 4}, {3, 4}, {4, 3}};
  for (const auto &p : lists)
    for (long me : {1L, 2L, 3L, 5L, 8L, 13L, 16L, 31L})
      for (long L : {1L, 3L, 8L, 19L, 32L}) {
        block_agrees<R, true>(isa, p, me, L);
        block_agrees<R, false>(isa, p, me, L);
      }
}

TEST_P(SimdLevelsFused, BlocksAgreeBitForBit) {
  blocks_agree<float>(GetParam());
  blocks_agree<double>(GetParam());
}

}  // namespace
