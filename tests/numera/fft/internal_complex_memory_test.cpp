// Memory of the complex C forms: the block sizes asked for (in 64 bits),
// nothing asked for when a check fails, and a failed allocation reported
// without touching the data.
#include <numera/fft/fft.h>

#include "fft/allocation_recorder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class ComplexMemory : public testing::Test {
 protected:
  std::vector<std::size_t> take() { return requests.take(); }
  fft_memory_test::AllocationRecorder requests;
};

using Sizes = std::vector<std::size_t>;

TEST_F(ComplexMemory, InitialisersAllocateTheTableOnlyWhenAskedTo) {
  struct Case {
    int n;
    std::size_t single, dbl;
  };
  for (const Case &c : {Case{8, 184, 368}, Case{1, 128, 256}, Case{1000, 8120, 16240}}) {
    numera_complex *s = cfft1di(c.n, nullptr);
    numera_zomplex *z = zfft1di(c.n, nullptr);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(take(), (Sizes{c.single, c.dbl})) << "n=" << c.n;
    EXPECT_EQ(cfft1di(c.n, s), s);
    EXPECT_EQ(zfft1di(c.n, z), z);
    EXPECT_TRUE(take().empty());
    std::free(s);
    std::free(z);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(cfft1di(0, nullptr), nullptr);
  EXPECT_EQ(zfft1di(-4, nullptr), nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(take().empty());
}

TEST_F(ComplexMemory, TransformsAllocateOneWorkBlock) {
  const int n = 12;
  numera_complex *s = cfft1di(n, nullptr);
  numera_zomplex *z = zfft1di(n, nullptr);
  take();
  std::vector<numera_complex> c(3 * n);
  std::vector<numera_zomplex> d(3 * n);
  ASSERT_EQ(cfft1d(-1, n, c.data(), 1, s), 0);
  ASSERT_EQ(cfft1d(1, n, c.data(), 3, s), 0);
  ASSERT_EQ(csfft1d(-1, n, reinterpret_cast<float *>(c.data()), 1, 2, s), 0);
  ASSERT_EQ(zfft1d(-1, n, d.data(), 1, z), 0);
  ASSERT_EQ(zfft1d(1, n, d.data(), 2, z), 0);
  ASSERT_EQ(zdfft1d(-1, n, reinterpret_cast<double *>(d.data()), n, 1, z), 0);
  EXPECT_EQ(take(), (Sizes{8 * n, 16 * n, 16 * n, 16 * n, 32 * n, 32 * n}));

  testing::internal::CaptureStderr();
  EXPECT_EQ(cfft1d(0, 0, c.data(), 0, s), -3);
  EXPECT_EQ(csfft1d(-1, 5, reinterpret_cast<float *>(c.data()), 1, -2, s), -1);
  EXPECT_EQ(zfft1d(2, n, d.data(), 1, z), -1);
  EXPECT_EQ(zdfft1d(1, 0, reinterpret_cast<double *>(d.data()), 1, 1, z), -1);
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(take().empty());
  std::free(s);
  std::free(z);
}

// Byte counts are formed in 64 bits: lengths whose blocks pass 2^31 or
// 2^32 bytes ask for the full size (the hook refuses, so nothing is
// allocated and nothing is touched).
TEST_F(ComplexMemory, LargeLengthsAskForTheFullByteCount) {
  requests.fail_at = 1;
  const int n = 1 << 28;
  EXPECT_EQ(cfft1di(n, nullptr), nullptr);
  EXPECT_EQ(zfft1di(n, nullptr), nullptr);
  numera_zomplex dummy[2] = {{1, 2}, {3, 4}};
  double split[4] = {5, 6, 7, 8};
  EXPECT_EQ(zfft1d(-1, n, dummy, 2, dummy), -4);
  EXPECT_EQ(zdfft1d(-1, n, split, 1, 2, dummy), -4);
  const std::uint64_t un = n;
  EXPECT_EQ(take(), (Sizes{8 * un + 120, 16 * un + 240, 32 * un, 32 * un}));
  EXPECT_EQ(dummy[0].re, 1);
  EXPECT_EQ(split[3], 8);
}

// A failed allocation: the initialiser returns null, a transform returns
// -4 and leaves the data as it was.
TEST_F(ComplexMemory, FailedAllocationIsReported) {
  const int n = 8;
  numera_complex *s = cfft1di(n, nullptr);
  numera_zomplex *z = zfft1di(n, nullptr);
  requests.fail_at = 1;
  EXPECT_EQ(cfft1di(n, nullptr), nullptr);
  EXPECT_EQ(zfft1di(n, nullptr), nullptr);
  std::vector<numera_complex> c(2 * n, numera_complex{1.25f, -3.0f});
  std::vector<numera_zomplex> d(2 * n, numera_zomplex{1.25, -3.0});
  const auto c0 = c;
  const auto d0 = d;
  for (int inc : {1, 2}) {
    EXPECT_EQ(cfft1d(-1, n, c.data(), inc, s), -4);
    EXPECT_EQ(csfft1d(1, n, reinterpret_cast<float *>(c.data()), 1, inc, s), -4);
    EXPECT_EQ(zfft1d(-1, n, d.data(), inc, z), -4);
    EXPECT_EQ(zdfft1d(1, n, reinterpret_cast<double *>(d.data()), 1, inc, z), -4);
  }
  EXPECT_EQ(std::memcmp(c.data(), c0.data(), sizeof(numera_complex) * c.size()), 0);
  EXPECT_EQ(std::memcmp(d.data(), d0.data(), sizeof(numera_zomplex) * d.size()), 0);
  std::free(s);
  std::free(z);
}

}  // namespace
