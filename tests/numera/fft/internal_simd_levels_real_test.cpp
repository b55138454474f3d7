// The radix-4 real passes with m = 4 (whole groups in vector lanes) give
// the same bits at every instruction-set level the processor runs as the
// one-group-at-a-time form, on group counts that take whole blocks and an
// overlapping last block; their pair positions also match the pair loop
// the other passes use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "numera/fft/real/real_passes.hpp"
#include "numera/fft/real/real_simd.hpp"

#include "simd_levels_support.hpp"

namespace {

using numera_fft::Level;

std::vector<Level> levels() { return simd_levels::levels(); }
using simd_levels::data;

template <typename R> void radix4_m4_levels_agree() {
  for (long L = 4; L <= 70; L += (L < 40 ? 1 : 7)) {
    const std::size_t len = static_cast<std::size_t>(16 * L + 2);  // two reals the pass must not touch
    const std::vector<R> in = data<R>(len, static_cast<unsigned>(L));
    std::vector<std::vector<R>> tw;
    for (int j = 0; j < 3; ++j) tw.push_back(data<R>(4, static_cast<unsigned>(100 + j)));
    const R *w[] = {tw[0].data(), tw[1].data(), tw[2].data()};
    for (bool forward : {true, false}) {
      auto run = [&](Level isa) {
        std::vector<R> out(len, static_cast<R>(7));
        if (forward)
          numera_fft::real_forward4_m4_at<R>(isa, L, in.data(), out.data(), w);
        else
          numera_fft::real_backward4_m4_at<R>(isa, L, in.data(), out.data(), w);
        return out;
      };
      const std::vector<R> want = run(Level::scalar);
      for (Level isa : levels())
        EXPECT_EQ(std::memcmp(run(isa).data(), want.data(), sizeof(R) * len), 0)
            << "L = " << L << ", level " << static_cast<int>(isa) << (forward ? ", forward" : ", backward");
      // The pair (positions 2 and 3 of every column) as the pair loop has it.
      std::vector<R> pairs(len, static_cast<R>(7));
      if (forward)
        numera_fft::real_forward_inner_at<R, false>(Level::scalar, 4, 4, L, in.data(), pairs.data(), w);
      else
        numera_fft::real_backward_inner_at<R, false>(Level::scalar, 4, 4, L, in.data(), pairs.data(), w);
      for (std::size_t q = 0; q < 16 * static_cast<std::size_t>(L); q += 4)
        EXPECT_EQ(std::memcmp(&pairs[q + 1], &want[q + 1], 2 * sizeof(R)), 0)
            << "L = " << L << ", column " << q / 4 << (forward ? ", forward" : ", backward");
    }
  }
}

TEST(SimdLevelsReal, Radix4WithFourPositionsAgreesBitForBit) {
  radix4_m4_levels_agree<float>();
  radix4_m4_levels_agree<double>();
}

// The radix-4 passes with a short odd m (groups in the lanes, position 1
// with them) against the one-group-at-a-time form: the pair loop at the
// scalar level for the pairs, the position-1 step of the pass written out
// for the rest; at every level, the scalar one included.
template <typename R> void radix4_odd_levels_agree(long m) {
  for (long L = 4; L <= 70; L += (L < 40 ? 1 : 7)) {
    const std::size_t len = static_cast<std::size_t>(4 * m * L + 2);
    const std::vector<R> in = data<R>(len, static_cast<unsigned>(m * 1000 + L));
    std::vector<std::vector<R>> tw;
    for (int j = 0; j < 3; ++j) tw.push_back(data<R>(static_cast<std::size_t>(m), static_cast<unsigned>(200 + j)));
    const R *w[] = {tw[0].data(), tw[1].data(), tw[2].data()};
    for (bool forward : {true, false}) {
      std::vector<R> want(len, static_cast<R>(7));
      if (forward)
        numera_fft::real_forward_inner_at<R, false>(Level::scalar, 4, m, L, in.data(), want.data(), w);
      else
        numera_fft::real_backward_inner_at<R, false>(Level::scalar, 4, m, L, in.data(), want.data(), w);
      for (long k = 0; k < L; ++k) {
        if (forward) {  // A(1, k, j) at m*k + m*L*(j - 1); B(i, j, k) at (i - 1) + m*(j - 1) + 4*m*k
          auto a = [&](int j) { return in[static_cast<std::size_t>(m * k + m * L * (j - 1))]; };
          R *b = &want[static_cast<std::size_t>(4 * m * k)];
          const R tr1 = a(2) + a(4);
          const R tr2 = a(1) + a(3);
          b[0] = tr1 + tr2;
          b[4 * m - 1] = tr2 - tr1;
          b[2 * m - 1] = a(1) - a(3);
          b[2 * m] = a(4) - a(2);
        } else {  // A(i, j, k) at (i - 1) + m*(j - 1) + 4*m*k; B(1, k, j) at m*k + m*L*(j - 1)
          const R *a = &in[static_cast<std::size_t>(4 * m * k)];
          auto b = [&](int j) -> R & { return want[static_cast<std::size_t>(m * k + m * L * (j - 1))]; };
          const R tr1 = a[0] - a[4 * m - 1];
          const R tr2 = a[0] + a[4 * m - 1];
          const R tr3 = a[2 * m - 1] + a[2 * m - 1];
          const R tr4 = a[2 * m] + a[2 * m];
          b(1) = tr2 + tr3;
          b(2) = tr1 - tr4;
          b(3) = tr2 - tr3;
          b(4) = tr1 + tr4;
        }
      }
      for (Level isa : simd_levels::levels(Level::scalar)) {
        std::vector<R> out(len, static_cast<R>(7));
        const bool taken = forward ? numera_fft::real_forward4_odd_at<R>(isa, m, L, in.data(), out.data(), w)
                                   : numera_fft::real_backward4_odd_at<R>(isa, m, L, in.data(), out.data(), w);
        ASSERT_TRUE(taken) << "m = " << m;
        EXPECT_EQ(std::memcmp(out.data(), want.data(), sizeof(R) * len), 0)
            << "m = " << m << ", L = " << L << ", level " << static_cast<int>(isa)
            << (forward ? ", forward" : ", backward");
      }
    }
  }
}

TEST(SimdLevelsReal, Radix4WithShortOddPositionsAgreesBitForBit) {
  for (long m : {7L, 11L, 13L}) {
    radix4_odd_levels_agree<float>(m);
    radix4_odd_levels_agree<double>(m);
  }
}

// A radix-3 stage with odd m over L groups at the scalar level: the pair
// loop, and the position-1 step written out.
template <typename R> void radix3_stage_scalar(bool forward, long m, long L, const R *in, R *out, const R *const *w) {
  const R taur = static_cast<R>(-0.5), taui = static_cast<R>(0.866025403784439);
  if (forward) {
    numera_fft::real_forward_inner_at<R, false>(Level::scalar, 3, m, L, in, out, w);
    for (long k = 0; k < L; ++k) {  // A(1, k, j) at m*k + m*L*(j - 1); B(i, j, k) at (i - 1) + m*(j - 1) + 3m*k
      auto a = [&](int j) { return in[m * k + m * L * (j - 1)]; };
      R *b = out + 3 * m * k;
      const R cr2 = a(2) + a(3);
      b[0] = a(1) + cr2;
      b[2 * m] = taui * (a(3) - a(2));
      b[2 * m - 1] = a(1) + taur * cr2;
    }
  } else {
    numera_fft::real_backward_inner_at<R, false>(Level::scalar, 3, m, L, in, out, w);
    for (long k = 0; k < L; ++k) {  // A(i, j, k) at (i - 1) + m*(j - 1) + 3m*k; B(1, k, j) at m*k + m*L*(j - 1)
      const R *a = in + 3 * m * k;
      auto b = [&](int j) -> R & { return out[m * k + m * L * (j - 1)]; };
      const R tr2 = a[2 * m - 1] + a[2 * m - 1];
      const R cr2 = a[0] + taur * tr2;
      b(1) = a[0] + tr2;
      const R ci3 = taui * (a[2 * m] + a[2 * m]);
      b(2) = cr2 - ci3;
      b(3) = cr2 + ci3;
    }
  }
}

// The radix-3 passes in floats with a short odd m the same way: the pair
// loop at the scalar level and the position-1 step written out, against
// the groups in the lanes at every level.
template <typename R> void radix3_odd_levels_agree(long m) {
  for (long L = 4; L <= 70; L += (L < 40 ? 1 : 7)) {
    const std::size_t len = static_cast<std::size_t>(3 * m * L + 2);
    const std::vector<R> in = data<R>(len, static_cast<unsigned>(m * 1000 + L + 77));
    std::vector<std::vector<R>> tw;
    for (int j = 0; j < 2; ++j) tw.push_back(data<R>(static_cast<std::size_t>(m), static_cast<unsigned>(250 + j)));
    const R *w[] = {tw[0].data(), tw[1].data()};
    for (bool forward : {true, false}) {
      std::vector<R> want(len, static_cast<R>(7));
      radix3_stage_scalar<R>(forward, m, L, in.data(), want.data(), w);
      for (Level isa : simd_levels::levels(Level::scalar)) {
        std::vector<R> out(len, static_cast<R>(7));
        const bool taken = forward ? numera_fft::real_forward3_odd_at<R>(isa, m, L, in.data(), out.data(), w)
                                   : numera_fft::real_backward3_odd_at<R>(isa, m, L, in.data(), out.data(), w);
        ASSERT_TRUE(taken) << "m = " << m;
        EXPECT_EQ(std::memcmp(out.data(), want.data(), sizeof(R) * len), 0)
            << "m = " << m << ", L = " << L << ", level " << static_cast<int>(isa)
            << (forward ? ", forward" : ", backward");
      }
    }
  }
}

TEST(SimdLevelsReal, Radix3WithShortOddPositionsAgreesBitForBit) {
  for (long m : {9L, 15L}) radix3_odd_levels_agree<float>(m);
  // Other m, and doubles, are left to the pair loop.
  std::vector<float> fbuf(3 * 7 * 4 + 2, 7.0f);
  const float *fw[] = {fbuf.data(), fbuf.data()};
  EXPECT_FALSE(numera_fft::real_forward3_odd_at<float>(Level::sse2, 7, 4, fbuf.data(), fbuf.data(), fw));
  EXPECT_FALSE(numera_fft::real_backward3_odd_at<float>(Level::sse2, 7, 4, fbuf.data(), fbuf.data(), fw));
  std::vector<double> dbuf(3 * 15 * 4 + 2, 7.0);
  const double *dw[] = {dbuf.data(), dbuf.data()};
  for (Level isa : simd_levels::levels(Level::scalar)) {
    EXPECT_FALSE(numera_fft::real_forward3_odd_at<double>(isa, 15, 4, dbuf.data(), dbuf.data(), dw));
    EXPECT_FALSE(numera_fft::real_backward3_odd_at<double>(isa, 15, 4, dbuf.data(), dbuf.data(), dw));
  }
}

// The forward m = 1 and m = 4 radix-4 stages in one sweep (backward m = 4
// and m = 1) against the two stages one after the other at the scalar
// level, through a buffer, on group counts that take whole blocks, an
// overlapping last block and the narrower vectors; the scalar level keeps
// the two sweeps.
template <typename R> void radix44_levels_agree() {
  for (long L = 2; L <= 70; L += (L < 40 ? 1 : 7)) {
    const std::size_t len = static_cast<std::size_t>(16 * L + 2);  // two reals the stages must not touch
    const std::vector<R> in = data<R>(len, static_cast<unsigned>(300 + L));
    std::vector<std::vector<R>> tw;
    for (int j = 0; j < 3; ++j) tw.push_back(data<R>(4, static_cast<unsigned>(400 + j)));
    const R *w[] = {tw[0].data(), tw[1].data(), tw[2].data()};
    for (bool forward : {true, false}) {
      std::vector<R> mid(len, static_cast<R>(7)), want(len, static_cast<R>(7));
      if (forward) {
        numera_fft::real_forward_m1_at<R>(Level::scalar, 4, 4 * L, in.data(), mid.data());
        numera_fft::real_forward4_m4_at<R>(Level::scalar, L, mid.data(), want.data(), w);
      } else {
        numera_fft::real_backward4_m4_at<R>(Level::scalar, L, in.data(), mid.data(), w);
        numera_fft::real_backward_m1_at<R>(Level::scalar, 4, 4 * L, mid.data(), want.data());
      }
      EXPECT_FALSE(forward ? numera_fft::real_forward44_at<R>(Level::scalar, L, in.data(), mid.data(), w)
                           : numera_fft::real_backward44_at<R>(Level::scalar, L, in.data(), mid.data(), w));
      const long narrowest = sizeof(R) == 4 ? 4 : 2;  // the SSE2 vectors' groups
      for (Level isa : levels()) {
        std::vector<R> out(len, static_cast<R>(7));
        const bool taken = forward ? numera_fft::real_forward44_at<R>(isa, L, in.data(), out.data(), w)
                                   : numera_fft::real_backward44_at<R>(isa, L, in.data(), out.data(), w);
        EXPECT_EQ(taken, L >= narrowest) << "L = " << L << ", level " << static_cast<int>(isa);
        if (taken) {
          EXPECT_EQ(std::memcmp(out.data(), want.data(), sizeof(R) * len), 0)
              << "L = " << L << ", level " << static_cast<int>(isa) << (forward ? ", forward" : ", backward");
        }
      }
    }
  }
}

TEST(SimdLevelsReal, TwoRadix4StagesInOneSweepAgreeBitForBit) {
  radix44_levels_agree<float>();
  radix44_levels_agree<double>();
}

// The forward radix-5 stage with m = 1 and radix-3 stage with m = 5 in one
// sweep (backward radix 3 with m = 5, then radix 5 with m = 1) against the
// two stages at the scalar level through a buffer: the m = 1 pass, and the
// radix-3 pair loop with the position-1 step written out.
template <typename R> void radix53_levels_agree() {
  for (long L = 2; L <= 70; L += (L < 40 ? 1 : 7)) {
    const std::size_t len = static_cast<std::size_t>(15 * L + 2);
    const std::vector<R> in = data<R>(len, static_cast<unsigned>(500 + L));
    std::vector<std::vector<R>> tw;
    for (int j = 0; j < 2; ++j) tw.push_back(data<R>(5, static_cast<unsigned>(600 + j)));
    const R *w[] = {tw[0].data(), tw[1].data()};
    const R taur = static_cast<R>(-0.5), taui = static_cast<R>(0.866025403784439);
    for (bool forward : {true, false}) {
      std::vector<R> mid(len, static_cast<R>(7)), want(len, static_cast<R>(7));
      if (forward) {
        numera_fft::real_forward_m1_at<R>(Level::scalar, 5, 3 * L, in.data(), mid.data());
        numera_fft::real_forward_inner_at<R, false>(Level::scalar, 3, 5, L, mid.data(), want.data(), w);
        for (long k = 0; k < L; ++k) {  // A(1, k, j) at 5*k + 5*L*(j - 1); B(i, j, k) at (i - 1) + 5*(j - 1) + 15*k
          auto a = [&](int j) { return mid[static_cast<std::size_t>(5 * k + 5 * L * (j - 1))]; };
          R *b = &want[static_cast<std::size_t>(15 * k)];
          const R cr2 = a(2) + a(3);
          b[0] = a(1) + cr2;
          b[10] = taui * (a(3) - a(2));
          b[9] = a(1) + taur * cr2;
        }
      } else {
        numera_fft::real_backward_inner_at<R, false>(Level::scalar, 3, 5, L, in.data(), mid.data(), w);
        for (long k = 0; k < L; ++k) {  // A(i, j, k) at (i - 1) + 5*(j - 1) + 15*k; B(1, k, j) at 5*k + 5*L*(j - 1)
          const R *a = &in[static_cast<std::size_t>(15 * k)];
          auto b = [&](int j) -> R & { return mid[static_cast<std::size_t>(5 * k + 5 * L * (j - 1))]; };
          const R tr2 = a[9] + a[9];
          const R cr2 = a[0] + taur * tr2;
          b(1) = a[0] + tr2;
          const R ci3 = taui * (a[10] + a[10]);
          b(2) = cr2 - ci3;
          b(3) = cr2 + ci3;
        }
        numera_fft::real_backward_m1_at<R>(Level::scalar, 5, 3 * L, mid.data(), want.data());
      }
      EXPECT_FALSE(forward ? numera_fft::real_forward53_at<R>(Level::scalar, L, in.data(), mid.data(), w)
                           : numera_fft::real_backward35_at<R>(Level::scalar, L, in.data(), mid.data(), w));
      const long narrowest = sizeof(R) == 4 ? 4 : 2;
      for (Level isa : levels()) {
        std::vector<R> out(len, static_cast<R>(7));
        const bool taken = forward ? numera_fft::real_forward53_at<R>(isa, L, in.data(), out.data(), w)
                                   : numera_fft::real_backward35_at<R>(isa, L, in.data(), out.data(), w);
        EXPECT_EQ(taken, L >= narrowest) << "L = " << L << ", level " << static_cast<int>(isa);
        if (taken) {
          EXPECT_EQ(std::memcmp(out.data(), want.data(), sizeof(R) * len), 0)
              << "L = " << L << ", level " << static_cast<int>(isa) << (forward ? ", forward" : ", backward");
        }
      }
    }
  }
}

TEST(SimdLevelsReal, Radix5AndRadix3StagesInOneSweepAgreeBitForBit) {
  radix53_levels_agree<float>();
  radix53_levels_agree<double>();
}

// The forward radix-5 stage with m = 1 and the radix-3 stages with m = 5
// and m = 15 in one sweep (backward radix 3 with m = 15 and 5, then radix
// 5 with m = 1) against the three stages at the scalar level through
// buffers, over group counts that fill whole blocks, overlap a last one,
// take the narrower vectors (90 is two groups) or are too few for any
// vector, where the sweep is refused and writes nothing.
template <typename R> void radix533_levels_agree() {
  for (long L = 1; L <= 45; L += (L < 20 ? 1 : 5)) {
    const std::size_t n = static_cast<std::size_t>(45 * L);
    const std::size_t len = n + 2;  // two reals the stages must not touch
    const std::vector<R> in = data<R>(len, static_cast<unsigned>(1500 + L));
    std::vector<std::vector<R>> tw;
    for (int j = 0; j < 2; ++j) tw.push_back(data<R>(5, static_cast<unsigned>(1600 + j)));
    for (int j = 0; j < 2; ++j) tw.push_back(data<R>(15, static_cast<unsigned>(1700 + j)));
    const R *w5[] = {tw[0].data(), tw[1].data()};
    const R *w15[] = {tw[2].data(), tw[3].data()};
    for (bool forward : {true, false}) {
      std::vector<R> mid1(len, static_cast<R>(7)), mid2(len, static_cast<R>(7)), want(len, static_cast<R>(7));
      if (forward) {
        numera_fft::real_forward_m1_at<R>(Level::scalar, 5, 9 * L, in.data(), mid1.data());
        radix3_stage_scalar<R>(true, 5, 3 * L, mid1.data(), mid2.data(), w5);
        radix3_stage_scalar<R>(true, 15, L, mid2.data(), want.data(), w15);
      } else {
        radix3_stage_scalar<R>(false, 15, L, in.data(), mid1.data(), w15);
        radix3_stage_scalar<R>(false, 5, 3 * L, mid1.data(), mid2.data(), w5);
        numera_fft::real_backward_m1_at<R>(Level::scalar, 5, 9 * L, mid2.data(), want.data());
      }
      auto sweep = [&](Level isa, R *out) {
        return forward ? numera_fft::real_forward533_at<R>(isa, L, in.data(), out, w5, w15)
                       : numera_fft::real_backward335_at<R>(isa, L, in.data(), out, w15, w5);
      };
      std::vector<R> out(len, static_cast<R>(7));
      EXPECT_FALSE(sweep(Level::scalar, out.data()));
      const long narrowest = sizeof(R) == 4 ? 4 : 2;
      for (Level isa : levels()) {
        std::fill(out.begin(), out.end(), static_cast<R>(7));
        const bool taken = sweep(isa, out.data());
        EXPECT_EQ(taken, L >= narrowest) << "L = " << L << ", level " << static_cast<int>(isa);
        if (taken) {
          EXPECT_EQ(std::memcmp(out.data(), want.data(), sizeof(R) * len), 0)
              << "L = " << L << ", level " << static_cast<int>(isa) << (forward ? ", forward" : ", backward");
        } else {
          EXPECT_EQ(out, std::vector<R>(len, static_cast<R>(7))) << "L = " << L << ": written though not taken";
        }
      }
    }
  }
}

TEST(SimdLevelsReal, Radix5AndTwoRadix3StagesInOneSweepAgreeBitForBit) {
  radix533_levels_agree<float>();
  radix533_levels_agree<double>();
}

// A two-stage sweep at every level against want, the two passes at the
// scalar level: the scalar level never takes it; where a level takes it
// (when and only when even_only allows M and its pairs fill the SSE2
// vectors' lanes) the bits agree, and where it does not it writes nothing.
template <typename R, class Sweep>
void expect_sweep_levels(long M, bool forward, bool even_only, std::size_t len, const std::vector<R> &want,
                         Sweep &&sweep) {
  std::vector<R> out(len, static_cast<R>(7));
  EXPECT_FALSE(sweep(Level::scalar, out.data()));
  const long narrowest = sizeof(R) == 4 ? 4 : 2;  // the SSE2 vectors' pairs
  for (Level isa : levels()) {
    std::fill(out.begin(), out.end(), static_cast<R>(7));
    const bool taken = sweep(isa, out.data());
    EXPECT_EQ(taken, (!even_only || M % 2 == 0) && (M - 1) / 2 >= narrowest)
        << "M = " << M << ", level " << static_cast<int>(isa);
    if (taken) {
      EXPECT_EQ(std::memcmp(out.data(), want.data(), sizeof(R) * len), 0)
          << "M = " << M << ", level " << static_cast<int>(isa) << (forward ? ", forward" : ", backward");
    } else {
      EXPECT_EQ(out, std::vector<R>(len, static_cast<R>(7))) << "M = " << M << ": written though not taken";
    }
  }
}

// The forward radix-4 stage over two groups and the radix-2 stage after it
// in one sweep (backward radix 2, then radix 4), against the two passes at
// the scalar level through a buffer (the passes' first and last positions,
// then their pair loops at the scalar level over them), for even and odd M
// whose pairs fill whole vectors, overlap a last one or take a narrower
// one, and M too short for any vector, which the sweep leaves to the two
// passes.
class Radix42Levels : public ::testing::TestWithParam<long> {};

template <typename R> void radix42_levels_agree(long M) {
  const std::size_t n = static_cast<std::size_t>(8 * M);
  const std::size_t len = n + 2;  // two reals the stages must not touch
  const std::vector<R> in = data<R>(len, static_cast<unsigned>(700 + M));
  std::vector<std::vector<R>> tw;
  for (int j = 0; j < 3; ++j) tw.push_back(data<R>(static_cast<std::size_t>(M), static_cast<unsigned>(800 + j)));
  const std::vector<R> w2 = data<R>(static_cast<std::size_t>(4 * M), 900u);
  const R *w4[] = {tw[0].data(), tw[1].data(), tw[2].data()};
  for (bool forward : {true, false}) {
    std::vector<R> mid(len, static_cast<R>(7)), want(len, static_cast<R>(7));
    if (forward) {
      numera_fft::radf4<R, false>(M, 2, in.data(), mid.data(), w4[0], w4[1], w4[2]);
      numera_fft::real_forward_inner_at<R, false>(Level::scalar, 4, M, 2, in.data(), mid.data(), w4);
      const R *w[] = {w2.data()};
      numera_fft::radf2<R, false>(4 * M, 1, mid.data(), want.data(), w2.data());
      numera_fft::real_forward_inner_at<R, false>(Level::scalar, 2, 4 * M, 1, mid.data(), want.data(), w);
    } else {
      const R *w[] = {w2.data()};
      numera_fft::radb2<R, false>(4 * M, 1, in.data(), mid.data(), w2.data());
      numera_fft::real_backward_inner_at<R, false>(Level::scalar, 2, 4 * M, 1, in.data(), mid.data(), w);
      numera_fft::radb4<R, false>(M, 2, mid.data(), want.data(), w4[0], w4[1], w4[2]);
      numera_fft::real_backward_inner_at<R, false>(Level::scalar, 4, M, 2, mid.data(), want.data(), w4);
    }
    auto sweep = [&](Level isa, R *out) {
      return forward ? numera_fft::real_forward42_at<R>(isa, M, in.data(), out, w4, w2.data())
                     : numera_fft::real_backward24_at<R>(isa, M, in.data(), out, w4, w2.data());
    };
    expect_sweep_levels<R>(M, forward, false, len, want, sweep);
  }
}

TEST_P(Radix42Levels, Radix4OverTwoGroupsAndRadix2InOneSweepAgreeBitForBit) {
  radix42_levels_agree<float>(GetParam());
  radix42_levels_agree<double>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ColumnLengths, Radix42Levels,
                         ::testing::Values(3L, 4L, 5L, 6L, 7L, 8L, 9L, 10L, 11L, 12L, 14L, 16L, 18L, 20L, 24L,
                                           27L, 32L, 34L, 36L, 40L, 45L, 64L, 66L, 75L, 128L, 256L));

// The forward radix-4 stage over four groups and the radix-4 stage over
// one group after it in one sweep (backward the same two in the other
// order), against the two passes at the scalar level through a buffer, for
// even M whose pairs fill whole vectors, overlap a last one or take a
// narrower one; odd M and M too short for any vector the sweep leaves to
// the two passes, writing nothing.
class Radix44wLevels : public ::testing::TestWithParam<long> {};

template <typename R> void radix44w_levels_agree(long M) {
  const std::size_t n = static_cast<std::size_t>(16 * M);
  const std::size_t len = n + 2;  // two reals the stages must not touch
  const std::vector<R> in = data<R>(len, static_cast<unsigned>(300 + M));
  std::vector<std::vector<R>> tw;
  for (int j = 0; j < 3; ++j) tw.push_back(data<R>(static_cast<std::size_t>(M), static_cast<unsigned>(400 + j)));
  for (int j = 0; j < 3; ++j)
    tw.push_back(data<R>(static_cast<std::size_t>(4 * M), static_cast<unsigned>(500 + j)));
  const R *w4[] = {tw[0].data(), tw[1].data(), tw[2].data()};
  const R *wl[] = {tw[3].data(), tw[4].data(), tw[5].data()};
  for (bool forward : {true, false}) {
    std::vector<R> mid(len, static_cast<R>(7)), want(len, static_cast<R>(7));
    if (forward) {
      numera_fft::radf4<R, false>(M, 4, in.data(), mid.data(), w4[0], w4[1], w4[2]);
      numera_fft::real_forward_inner_at<R, false>(Level::scalar, 4, M, 4, in.data(), mid.data(), w4);
      numera_fft::radf4<R, false>(4 * M, 1, mid.data(), want.data(), wl[0], wl[1], wl[2]);
      numera_fft::real_forward_inner_at<R, false>(Level::scalar, 4, 4 * M, 1, mid.data(), want.data(), wl);
    } else {
      numera_fft::radb4<R, false>(4 * M, 1, in.data(), mid.data(), wl[0], wl[1], wl[2]);
      numera_fft::real_backward_inner_at<R, false>(Level::scalar, 4, 4 * M, 1, in.data(), mid.data(), wl);
      numera_fft::radb4<R, false>(M, 4, mid.data(), want.data(), w4[0], w4[1], w4[2]);
      numera_fft::real_backward_inner_at<R, false>(Level::scalar, 4, M, 4, mid.data(), want.data(), w4);
    }
    auto sweep = [&](Level isa, R *out) {
      return forward ? numera_fft::real_forward44w_at<R>(isa, M, in.data(), out, w4, wl)
                     : numera_fft::real_backward44w_at<R>(isa, M, in.data(), out, w4, wl);
    };
    expect_sweep_levels<R>(M, forward, true, len, want, sweep);
  }
}

TEST_P(Radix44wLevels, Radix4OverFourGroupsAndRadix4InOneSweepAgreeBitForBit) {
  radix44w_levels_agree<float>(GetParam());
  radix44w_levels_agree<double>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(ColumnLengths, Radix44wLevels,
                         ::testing::Values(2L, 4L, 5L, 6L, 8L, 9L, 10L, 12L, 14L, 16L, 18L, 20L, 24L, 32L, 34L,
                                           45L, 64L, 66L, 128L, 256L));

}  // namespace
