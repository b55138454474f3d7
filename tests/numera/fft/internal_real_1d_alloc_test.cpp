// Work memory of the one-dimensional real C forms, observed through the
// allocation hook: the sizes asked for, and a failed allocation.
#include <numera/fft/fft.h>

#include "fft/allocation_recorder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

class RealAllocation : public ::testing::Test {
 protected:
  fft_memory_test::AllocationRecorder recorder;
};

TEST_F(RealAllocation, InitialisersAllocateTheTableSize) {
  float *s8 = sfft1di(8, nullptr);
  double *d8 = dfft1di(8, nullptr);
  float *s1 = sfft1di(1, nullptr);
  double *d1 = dfft1di(1, nullptr);
  EXPECT_EQ(recorder.sizes, (std::vector<std::size_t>{92, 184, 64, 128}));
  for (void *p : {static_cast<void *>(s8), static_cast<void *>(d8), static_cast<void *>(s1),
                  static_cast<void *>(d1)})
    std::free(p);
  recorder.sizes.clear();
  std::vector<float> own(8 + 15);
  EXPECT_EQ(sfft1di(8, own.data()), own.data());
  EXPECT_TRUE(recorder.sizes.empty());
}

// sfft1d: 4n bytes (inc = 1) or 8n (inc > 1); sfft1du: 4n + 8 or 8n + 16;
// the double forms twice as much.  Counts use 64-bit sizes.
TEST_F(RealAllocation, TransformsAllocateOneBlockOfThePartSize) {
  const int n = 12;
  float *s = sfft1di(n, nullptr);
  double *d = dfft1di(n, nullptr);
  std::vector<float> fa(3 * (n + 2));
  std::vector<double> da(3 * (n + 2));
  for (int job : {-1, 1}) {
    recorder.sizes.clear();
    ASSERT_EQ(sfft1d(job, n, fa.data(), 1, s), 0);
    ASSERT_EQ(sfft1d(job, n, fa.data(), 3, s), 0);
    ASSERT_EQ(sfft1du(job, n, fa.data(), 1, s), 0);
    ASSERT_EQ(sfft1du(job, n, fa.data(), 2, s), 0);
    ASSERT_EQ(dfft1d(job, n, da.data(), 1, d), 0);
    ASSERT_EQ(dfft1d(job, n, da.data(), 3, d), 0);
    ASSERT_EQ(dfft1du(job, n, da.data(), 1, d), 0);
    ASSERT_EQ(dfft1du(job, n, da.data(), 2, d), 0);
    EXPECT_EQ(recorder.sizes, (std::vector<std::size_t>{4 * n, 8 * n, 4 * n + 8, 8 * n + 16, 8 * n, 16 * n,
                                                 8 * n + 16, 16 * n + 32}));
  }
  std::free(s);
  std::free(d);
}

// A failed allocation: the initialiser returns NULL, a transform returns -4
// and leaves the data as they were; nothing is printed.
TEST_F(RealAllocation, FailedAllocationIsReportedAndTouchesNothing) {
  recorder.fail_at = 1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sfft1di(8, nullptr), nullptr);
  EXPECT_EQ(dfft1di(8, nullptr), nullptr);
  recorder.fail_at = 0;
  float *s = sfft1di(8, nullptr);
  double *d = dfft1di(8, nullptr);
  recorder.fail_at = 1;
  std::vector<float> fa(30, 1.5f);
  std::vector<double> da(30, 2.5);
  for (int inc : {1, 3})
    for (int job : {-1, 1}) {
      EXPECT_EQ(sfft1d(job, 8, fa.data(), inc, s), -4);
      EXPECT_EQ(sfft1du(job, 8, fa.data(), inc, s), -4);
      EXPECT_EQ(dfft1d(job, 8, da.data(), inc, d), -4);
      EXPECT_EQ(dfft1du(job, 8, da.data(), inc, d), -4);
    }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  for (float v : fa) EXPECT_EQ(v, 1.5f);
  for (double v : da) EXPECT_EQ(v, 2.5);
  std::free(s);
  std::free(d);
}

}  // namespace
