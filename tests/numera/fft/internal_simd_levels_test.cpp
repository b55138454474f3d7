// The vectorised passes give the same bits at every instruction-set level
// the processor runs (scalar, SSE2, AVX2, AVX-512): each level is compared
// with the scalar one, the complex transforms on lengths whose stages take
// every vector path (inner runs along t, groups along k, m = 1,
// remainders), the real inner loops on every short inner length.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include <cstring>
#include <string>
#include <vector>

#include "numera/fft/complex/complex_passes.hpp"
#include "numera/fft/real/real_passes.hpp"
#include "numera/fft/real/real_simd.hpp"

#include "simd_levels_support.hpp"

namespace {

using numera_fft::Level;

using simd_levels::data;

// Each level the processor runs, against the scalar level.
class SimdLevels : public ::testing::TestWithParam<Level> {};
INSTANTIATE_TEST_SUITE_P(Levels, SimdLevels, ::testing::ValuesIn(simd_levels::levels()),
                         [](const ::testing::TestParamInfo<Level> &info) {
                           return std::string(platform_isa::level_name(info.param));
                         });

template <typename R> void init(int n, R *save);
template <> void init<float>(int n, float *save) { cffti_(&n, save); }
template <> void init<double>(int n, double *save) { zffti_(&n, save); }

// Whole complex transforms at each length, the level against scalar.
template <typename R, bool Fwd> void complex_levels_agree(Level isa, std::initializer_list<int> lengths) {
  for (int n : lengths) {
    std::vector<R> save(2 * (static_cast<std::size_t>(n) + 15));
    init<R>(n, save.data());
    const int *factors = reinterpret_cast<const int *>(save.data() + 2 * n);
    const std::vector<R> x = data<R>(2 * static_cast<std::size_t>(n), static_cast<unsigned>(n));
    std::vector<R> want = x, work(2 * static_cast<std::size_t>(n));
    numera_fft::complex_transform_at<R, Fwd>(Level::scalar, n, want.data(), work.data(), save.data(), factors);
    std::vector<R> got = x;
    numera_fft::complex_transform_at<R, Fwd>(isa, n, got.data(), work.data(), save.data(), factors);
    EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * got.size()), 0)
        << "n = " << n << (Fwd ? ", forward" : ", backward");
  }
}

// Lengths of radix-2 ... 5 stages.
constexpr std::initializer_list<int> kRadixLengths = {2,   3,   4,   5,   6,    8,    12,   15,   16,   20,
                                                       24,  30,  32,  45,  60,   64,   96,   100,  125,  128,
                                                       192, 243, 256, 360, 384,  625,  1000, 1024, 1536, 2048,
                                                       3000, 3136, 4096, 6144, 15625};

TEST_P(SimdLevels, ComplexTransformsAgreeBitForBit) {
  complex_levels_agree<float, true>(GetParam(), kRadixLengths);
  complex_levels_agree<float, false>(GetParam(), kRadixLengths);
  complex_levels_agree<double, true>(GetParam(), kRadixLengths);
  complex_levels_agree<double, false>(GetParam(), kRadixLengths);
}

// Single radix-2 ... 5 passes called directly, on every inner length up to
// the widest vector and group counts that leave remainders for every
// narrower vector: along t, groups in runs of m = W/2 and W/4, groups
// strided along k with their remainders.  Twiddles are arbitrary values.
template <typename R, bool Fwd> void radix_passes_agree(Level isa) {
  for (int p = 2; p <= 5; ++p)
    for (long m : {1L, 2L, 3L, 4L, 5L, 6L, 8L, 12L, 16L, 20L})
      for (long L : {1L, 2L, 3L, 5L, 9L, 17L, 33L, 46L}) {
        const std::size_t count = 2 * static_cast<std::size_t>(p * m * L);
        const std::vector<R> in = data<R>(count, static_cast<unsigned>(p * 1000 + m * 50 + L));
        const std::vector<R> tw = data<R>(2 * static_cast<std::size_t>(4 * m), static_cast<unsigned>(m + 7));
        const R *w[] = {tw.data(), tw.data() + 2 * m, tw.data() + 4 * m, tw.data() + 6 * m};
        std::vector<R> want(count);
        numera_fft::radix_pass_at<R, Fwd>(Level::scalar, p, m, L, in.data(), want.data(), w);
        std::vector<R> got(count);
        numera_fft::radix_pass_at<R, Fwd>(isa, p, m, L, in.data(), got.data(), w);
        EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * count), 0)
            << "p = " << p << ", m = " << m << ", L = " << L << (Fwd ? ", forward" : ", backward");
      }
}

// Lengths whose stages run the general odd-prime pass: prime lengths (one
// slice position, lanes over the slices), one factor 7, 11 or 13 among
// radix-2 ... 5 stages at every place in the factor list (slices of every
// length, the long ones in blocks), and several general factors.
constexpr std::initializer_list<int> kGeneralLengths = {7,   11,   13,   14,   21,   26,   28,   33,
                                                         39,  49,   77,   97,   143,  154,  182,  1009,
                                                         2310, 3003, 3328, 5632, 7168, 10007};

TEST_P(SimdLevels, GeneralPassesAgreeBitForBit) {
  complex_levels_agree<float, true>(GetParam(), kGeneralLengths);
  complex_levels_agree<float, false>(GetParam(), kGeneralLengths);
  complex_levels_agree<double, true>(GetParam(), kGeneralLengths);
  complex_levels_agree<double, false>(GetParam(), kGeneralLengths);
}

// A general complex pass called directly, with arbitrary twiddles, on
// inner lengths and group counts that give every slice length up to and
// past the vector widths and the long-slice blocks.
template <typename R, bool Fwd> void general_pass_agrees(Level isa) {
  for (int p : {7, 11, 13, 17, 31, 97})
    for (long m : {1L, 2L, 3L, 4L, 5L, 9L, 33L, 130L})
      for (long L : {1L, 2L, 3L, 7L}) {
        const std::size_t count = 2 * static_cast<std::size_t>(p * m * L);
        const std::vector<R> in = data<R>(count, static_cast<unsigned>(p * 1000 + m * 50 + L));
        const std::vector<R> tw = data<R>(2 * static_cast<std::size_t>((p - 1) * m), static_cast<unsigned>(m + p));
        auto run = [&](Level level) {
          std::vector<R> a = in, b(count, static_cast<R>(7));
          const int where = numera_fft::pass_general_at<R, Fwd>(level, m, p, L, a.data(), b.data(), tw.data());
          return where == 1 ? b : a;
        };
        const std::vector<R> want = run(Level::scalar);
        EXPECT_EQ(std::memcmp(run(isa).data(), want.data(), sizeof(R) * count), 0)
            << "p = " << p << ", m = " << m << ", L = " << L << (Fwd ? ", forward" : ", backward");
      }
}

// With one position per group (the one-sweep form of factors 7, 11 and 13
// at the vector levels): group counts on both sides of the vector widths.
template <typename R, bool Fwd> void general_pass_m1_agrees(Level isa) {
  for (int p : {7, 11, 13, 17})
    for (long L : {4L, 5L, 6L, 8L, 9L, 16L, 33L, 231L, 256L}) {
      const std::size_t count = 2 * static_cast<std::size_t>(p * L);
      const std::vector<R> in = data<R>(count, static_cast<unsigned>(p * 1000 + L));
      const std::vector<R> tw = data<R>(2 * static_cast<std::size_t>(p - 1), static_cast<unsigned>(p));
      auto run = [&](Level level) {
        std::vector<R> a = in, b(count + 2, static_cast<R>(7));  // two reals past the result
        const int where = numera_fft::pass_general_at<R, Fwd>(level, 1, p, L, a.data(), b.data(), tw.data());
        EXPECT_EQ(where, 1);
        return b;
      };
      const std::vector<R> want = run(Level::scalar);
      EXPECT_EQ(std::memcmp(run(isa).data(), want.data(), sizeof(R) * (count + 2)), 0)
          << "p = " << p << ", L = " << L << (Fwd ? ", forward" : ", backward");
    }
}

TEST_P(SimdLevels, GeneralPassAgreesBitForBit) {
  general_pass_m1_agrees<float, true>(GetParam());
  general_pass_m1_agrees<float, false>(GetParam());
  general_pass_m1_agrees<double, true>(GetParam());
  general_pass_m1_agrees<double, false>(GetParam());
  general_pass_agrees<float, true>(GetParam());
  general_pass_agrees<float, false>(GetParam());
  general_pass_agrees<double, true>(GetParam());
  general_pass_agrees<double, false>(GetParam());
}

// The combination step and the zero-frequency column sums of the real
// general passes, for the primes 7 ... 97 (and 1009) and column lengths on
// both sides of the lane and block forms.
template <typename R> void real_general_agrees(Level isa) {
  for (long p : {7L, 11L, 13L, 17L, 19L, 23L, 29L, 31L, 37L, 41L, 43L, 47L, 53L, 59L, 61L, 67L, 71L, 73L, 79L, 83L,
                 89L, 97L, 1009L})
    for (long mL : {1L, 2L, 3L, 4L, 5L, 7L, 8L, 9L, 13L, 16L, 17L, 33L, 64L, 100L, 257L, 300L}) {
      if (p == 1009 && mL > 9) continue;
      const std::size_t len = static_cast<std::size_t>(p * mL);
      const std::vector<R> x = data<R>(len, static_cast<unsigned>(p * 100 + mL));
      const R arg = numera_fft::RealConst<R>::angle(static_cast<int>(p));
      const R dcp = numera_fft::RealConst<R>::cos_of(arg), dsp = numera_fft::RealConst<R>::sin_of(arg);
      auto run = [&](Level level) {
        std::vector<R> y(len, static_cast<R>(7));
        numera_fft::general_combination_at<R>(level, p, mL, dcp, dsp, x.data(), y.data());
        std::vector<R> z = x;
        numera_fft::general_column_sums_at<R>(level, mL, (p - 1) / 2, y.data(), z.data() + mL);
        return y;
      };
      const std::vector<R> want = run(Level::scalar);
      EXPECT_EQ(std::memcmp(run(isa).data(), want.data(), sizeof(R) * len), 0) << "p = " << p << ", mL = " << mL;
    }
}

TEST_P(SimdLevels, RealGeneralCombinationAgreesBitForBit) {
  real_general_agrees<float>(GetParam());
  real_general_agrees<double>(GetParam());
}

// The moves of the real general passes with m = 1 (rows of p values out of
// and into p columns of L): the same bits at every level for group counts
// on both sides of the four-row blocks and factors whose rows take one to
// many groups of four places, and the backward moves undo the forward
// ones (every column but the first doubled).
template <typename R> void real_moves_agree(Level isa) {
  for (long p : {7L, 11L, 13L, 17L, 31L, 97L})
    for (long L : {1L, 2L, 3L, 4L, 5L, 7L, 8L, 9L, 16L, 33L, 256L}) {
      const std::size_t len = static_cast<std::size_t>(p * L);
      const std::vector<R> x = data<R>(len, static_cast<unsigned>(p * 100 + L));
      auto place = [&](Level level) {
        std::vector<R> y(len + 2, static_cast<R>(7));  // two reals the moves must not touch
        numera_fft::real_place_m1_at<R>(level, p, L, x.data(), y.data());
        return y;
      };
      const std::vector<R> rows = place(Level::scalar);
      EXPECT_EQ(std::memcmp(place(isa).data(), rows.data(), sizeof(R) * (len + 2)), 0) << "p = " << p << ", L = " << L;
      auto gather = [&](Level level) {
        std::vector<R> y(len + 2, static_cast<R>(7));
        numera_fft::real_gather_m1_at<R>(level, p, L, rows.data(), y.data());
        return y;
      };
      const std::vector<R> back = gather(Level::scalar);
      EXPECT_EQ(std::memcmp(gather(isa).data(), back.data(), sizeof(R) * (len + 2)), 0) << "p = " << p << ", L = " << L;
      for (std::size_t q = 0; q < len; ++q)
        ASSERT_EQ(back[q], q < static_cast<std::size_t>(L) ? x[q] : x[q] + x[q]) << "p = " << p << ", L = " << L;
      EXPECT_EQ(back[len], static_cast<R>(7));
      EXPECT_EQ(back[len + 1], static_cast<R>(7));
    }
}

TEST_P(SimdLevels, RealGeneralMovesAgreeBitForBit) {
  real_moves_agree<float>(GetParam());
  real_moves_agree<double>(GetParam());
}

// The whole real general passes with m = 1 (the vector levels run factors
// 7 ... 13 in one sweep, the scalar level step after step): the result of
// each level against the scalar one, for group counts on both sides of
// the four-group blocks, and factors on both sides of the one-sweep form.
template <typename R> void real_general_m1_agrees(Level isa) {
  for (long p : {7L, 9L, 11L, 13L, 17L, 31L})
    for (long L : {1L, 2L, 3L, 4L, 5L, 7L, 8L, 9L, 16L, 33L, 231L, 256L}) {
      const std::size_t len = static_cast<std::size_t>(p * L);
      const std::vector<R> in = data<R>(len, static_cast<unsigned>(p * 1000 + L));
      const R arg = numera_fft::RealConst<R>::angle(static_cast<int>(p));
      const R dcp = numera_fft::RealConst<R>::cos_of(arg), dsp = numera_fft::RealConst<R>::sin_of(arg);
      for (bool forward : {true, false}) {
        auto run = [&](Level level) {
          std::vector<R> x = in, y(len + 2, static_cast<R>(7));  // two reals past the result
          if (forward) {
            numera_fft::radfg_m1_at<R>(level, p, L, dcp, dsp, x.data(), y.data());
            return y;
          }
          std::vector<R> rows(len + 2, static_cast<R>(7));
          std::copy(in.begin(), in.end(), rows.begin());
          numera_fft::radbg_m1_at<R>(level, p, L, dcp, dsp, rows.data(), y.data());
          return y;
        };
        const std::vector<R> want = run(Level::scalar);
        EXPECT_EQ(std::memcmp(run(isa).data(), want.data(), sizeof(R) * (len + 2)), 0)
            << "p = " << p << ", L = " << L << (forward ? ", forward" : ", backward");
      }
    }
}

TEST_P(SimdLevels, RealGeneralPassesWithOnePositionAgreeBitForBit) {
  real_general_m1_agrees<float>(GetParam());
  real_general_m1_agrees<double>(GetParam());
}

// The general pass with m = 1 and the radix-4 pass with m = p next to it,
// run as one at the vector levels: against the two scalar passes one
// after the other, for radix-4 group counts on both sides of the lane
// counts (with a last block overlapping the one before) and arbitrary
// twiddles.
template <typename R> void real_general4_agrees(Level isa) {
  for (long p : {7L, 11L, 13L})
    for (long L4 : {4L, 5L, 7L, 8L, 9L, 16L, 33L, 64L}) {
      const std::size_t len = static_cast<std::size_t>(4 * p * L4);
      const std::vector<R> in = data<R>(len, static_cast<unsigned>(p * 1000 + L4));
      const std::vector<R> tw = data<R>(static_cast<std::size_t>(3 * p), static_cast<unsigned>(p + 3));
      const R *w[] = {tw.data(), tw.data() + p, tw.data() + 2 * p};
      const R arg = numera_fft::RealConst<R>::angle(static_cast<int>(p));
      const R dcp = numera_fft::RealConst<R>::cos_of(arg), dsp = numera_fft::RealConst<R>::sin_of(arg);
      for (bool forward : {true, false}) {
        std::vector<R> want(len + 2, static_cast<R>(7)), mid(len), x = in;
        if (forward) {
          numera_fft::radfg_m1_at<R>(Level::scalar, p, 4 * L4, dcp, dsp, x.data(), mid.data());
          ASSERT_TRUE(numera_fft::real_forward4_odd_at<R>(Level::scalar, p, L4, mid.data(), want.data(), w));
        } else {
          ASSERT_TRUE(numera_fft::real_backward4_odd_at<R>(Level::scalar, p, L4, in.data(), mid.data(), w));
          numera_fft::radbg_m1_at<R>(Level::scalar, p, 4 * L4, dcp, dsp, mid.data(), want.data());
        }
        std::vector<R> got(len + 2, static_cast<R>(7));  // two reals past the result
        const bool ran = forward ? numera_fft::real_forward_general4_at<R>(isa, p, L4, dcp, dsp, in.data(),
                                                                           got.data(), w)
                                 : numera_fft::real_backward_general4_at<R>(isa, p, L4, dcp, dsp, in.data(),
                                                                            got.data(), w);
        ASSERT_TRUE(ran);
        EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * (len + 2)), 0)
            << "p = " << p << ", L4 = " << L4 << (forward ? ", forward" : ", backward");
      }
    }
}

TEST_P(SimdLevels, RealGeneralAndRadix4PassesAgreeBitForBit) {
  real_general4_agrees<float>(GetParam());
  real_general4_agrees<double>(GetParam());
}

TEST_P(SimdLevels, ComplexRadixPassesAgreeBitForBit) {
  radix_passes_agree<float, true>(GetParam());
  radix_passes_agree<float, false>(GetParam());
  radix_passes_agree<double, true>(GetParam());
  radix_passes_agree<double, false>(GetParam());
}

// The inner loops of the real passes, called directly on data arrays
// larger than the views (positions the view does not cover must stay).
// 130 groups: many vectors of groups along k, each through all its pairs,
// and an overlapping last one at every width.
template <typename R, bool Flag> void real_levels_agree(Level isa) {
  for (int p = 2; p <= 5; ++p)
    for (long m = 3; m <= 75; m += (m < 40 ? 1 : 9))
      for (long L : {1L, 2L, 3L, 5L, 9L, 17L, 33L, 130L}) {
        const std::size_t len = static_cast<std::size_t>(m * p * L + 2);
        const std::vector<R> in = data<R>(len, static_cast<unsigned>(m * 100 + p * 10 + L));
        std::vector<std::vector<R>> tw;
        for (int j = 0; j < p - 1; ++j) tw.push_back(data<R>(static_cast<std::size_t>(m), static_cast<unsigned>(j)));
        const R *w[] = {tw[0].data(), p > 2 ? tw[1].data() : nullptr, p > 3 ? tw[2].data() : nullptr,
                        p > 4 ? tw[3].data() : nullptr};
        for (bool forward : {true, false}) {
          auto run = [&](Level isa) {
            std::vector<R> out(len, static_cast<R>(7));
            if (forward)
              numera_fft::real_forward_inner_at<R, Flag>(isa, p, m, L, in.data(), out.data(), w);
            else
              numera_fft::real_backward_inner_at<R, Flag>(isa, p, m, L, in.data(), out.data(), w);
            return out;
          };
          const std::vector<R> want = run(Level::scalar);
          const std::vector<R> got = run(isa);
          EXPECT_EQ(std::memcmp(got.data(), want.data(), sizeof(R) * len), 0)
              << "p = " << p << ", m = " << m << ", L = " << L << (forward ? ", forward" : ", backward");
        }
      }
}

// Stages with m = 1: the vectors run along the groups.
template <typename R> void real_groups_agree(Level isa) {
  for (int p = 2; p <= 5; ++p)
    for (long L = 2; L <= 70; L += (L < 40 ? 1 : 7)) {
      const std::size_t len = static_cast<std::size_t>(p * L);
      const std::vector<R> in = data<R>(len, static_cast<unsigned>(p * 1000 + L));
      for (bool forward : {true, false}) {
        auto run = [&](Level isa) {
          std::vector<R> out(len, static_cast<R>(7));
          if (forward)
            numera_fft::real_forward_m1_at<R>(isa, p, L, in.data(), out.data());
          else
            numera_fft::real_backward_m1_at<R>(isa, p, L, in.data(), out.data());
          return out;
        };
        const std::vector<R> want = run(Level::scalar);
        EXPECT_EQ(std::memcmp(run(isa).data(), want.data(), sizeof(R) * len), 0)
            << "p = " << p << ", L = " << L << (forward ? ", forward" : ", backward");
      }
    }
}

TEST_P(SimdLevels, RealInnerLoopsAgreeBitForBit) {
  real_groups_agree<float>(GetParam());
  real_groups_agree<double>(GetParam());
  real_levels_agree<float, false>(GetParam());
  real_levels_agree<float, true>(GetParam());
  real_levels_agree<double, false>(GetParam());
  real_levels_agree<double, true>(GetParam());
}

}  // namespace
