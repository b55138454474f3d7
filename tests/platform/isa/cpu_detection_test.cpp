// The CPU detection of platform/isa: run once per process however many
// threads ask at once, and the levels it reports agree with the features.
#include "platform/isa/isa.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using platform_isa::Level;

TEST(CpuDetection, RunsOncePerProcessWhateverManyThreadsAsk) {
  std::vector<std::thread> threads;
  std::vector<Level> seen(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&seen, t] {
      for (int i = 0; i < 1000; ++i) {
        seen[t] = platform_isa::detected_level();
        (void)platform_isa::cpu_features();
        (void)platform_isa::level_runs(Level::avx2);
      }
    });
  for (std::thread &th : threads) th.join();
  EXPECT_EQ(platform_isa::detection_runs(), 1);
  for (Level l : seen) EXPECT_EQ(l, platform_isa::detected_level());
}

TEST(CpuDetection, LevelFollowsTheFeatures) {
  const platform_isa::Features &f = platform_isa::cpu_features();
  EXPECT_TRUE(f.sse2);  // every x86-64 processor
  const Level want = f.avx512f ? Level::avx512 : f.avx2 ? Level::avx2 : Level::sse2;
  EXPECT_EQ(platform_isa::detected_level(), want);
  EXPECT_TRUE(platform_isa::level_runs(Level::scalar));
  EXPECT_TRUE(platform_isa::level_runs(Level::sse2));
  EXPECT_EQ(platform_isa::level_runs(Level::avx2), f.avx2 || f.avx512f);
  EXPECT_EQ(platform_isa::level_runs(Level::avx512), f.avx512f);
}

TEST(CpuDetection, LevelNamesAreTheFileAndNamespaceSuffixes) {
  EXPECT_STREQ(platform_isa::level_name(Level::scalar), "scalar");
  EXPECT_STREQ(platform_isa::level_name(Level::sse2), "sse2");
  EXPECT_STREQ(platform_isa::level_name(Level::avx2), "avx2");
  EXPECT_STREQ(platform_isa::level_name(Level::avx512), "avx512");
  // The preprocessor numbers are the enum's values.
  EXPECT_EQ(static_cast<int>(Level::sse2), PLATFORM_ISA_SSE2);
  EXPECT_EQ(static_cast<int>(Level::avx2), PLATFORM_ISA_AVX2);
  EXPECT_EQ(static_cast<int>(Level::avx512), PLATFORM_ISA_AVX512);
}

}  // namespace
