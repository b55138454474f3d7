// Work memory of the 2-D transforms: how FFT_MAXMEM is read, the strategy
// and block width each budget gives, the bytes the transforms really
// allocate, and what they do when the allocation fails.
#include <numera/fft/fft.h>

#include "numera/fft/plane/fft2d_plans.hpp"
#include "numera/fft/plane/many_vector_drivers.hpp"
#include "numera/fft/tables/work_budget.hpp"
#include "numera/fft/tables/work_memory.hpp"

#include "fft/allocation_recorder.hpp"
#include "fft/fft2d_support.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using numera_fft::ComplexStrategy;

using fft2d_test::Environment;
using fft_memory_test::AllocationRecorder;

TEST(Fft2dBudget, ReadingFftMaxmem) {
  struct Case { const char *value; int budget; };
  const Case cases[] = {
      {nullptr, 10000000},  {"", 10000000},           {"junk", 10000000},       {"-", 10000000},
      {"  +", 10000000},    {"64kB", 64},             {"  \t123", 123},         {"+12", 12},
      {"0", 0},             {"-5000", -5000},         {"2147483647", INT_MAX},  {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},           {"-2147483648", INT_MIN}, {"-99999999999", INT_MIN},
      {"007", 7},           {"12 34", 12},
  };
  for (const auto &c : cases) EXPECT_EQ(numera_fft::parse_budget(c.value), c.budget) << (c.value ? c.value : "unset");
  Environment b("5e6", 4);
  EXPECT_EQ(numera_fft::work_budget(), 5);
  unsetenv("FFT_MAXMEM");
  EXPECT_EQ(numera_fft::work_budget(), 10000000);
}

TEST(Fft2dBudget, ComplexPlans) {
  struct Case { int nx, ny, threads, budget, element; ComplexStrategy s; long long bytes; long block; };
  const Case cases[] = {
      {1024, 1024, 4, 10000000, 8, ComplexStrategy::square_in_place, 32768, 0},
      {1024, 512, 4, 10000000, 8, ComplexStrategy::transposed_copy, 4227072, 0},
      {2048, 1024, 4, 10000000, 8, ComplexStrategy::column_blocks, 10000000, 1216},
      {2048, 1024, 4, 10000000, 16, ComplexStrategy::column_blocks, 10000000, 604},
      {1024, 1024, 4, 0, 8, ComplexStrategy::minimal_column_blocks, 65536, 4},
      {1024, 1024, 4, -1, 16, ComplexStrategy::minimal_column_blocks, 131072, 4},
      // Budgets on the boundaries of the strategies.
      {40, 24, 4, 8960, 8, ComplexStrategy::transposed_copy, 8960, 0},
      {40, 24, 4, 8959, 8, ComplexStrategy::column_blocks, 8959, 40},
      {40, 24, 4, 1536, 8, ComplexStrategy::column_blocks, 1536, 4},
      {40, 24, 4, 1535, 8, ComplexStrategy::minimal_column_blocks, 1536, 4},
      {48, 48, 4, 1536, 8, ComplexStrategy::square_in_place, 1536, 0},
      {48, 48, 4, 1535, 8, ComplexStrategy::minimal_column_blocks, 3072, 4},
      // Needs beyond the int range never fit, whatever the budget.
      {60000, 30000, 4, INT_MAX, 8, ComplexStrategy::column_blocks, INT_MAX, 8940},
  };
  for (const auto &c : cases) {
    const auto p = numera_fft::plan_complex_2d(c.nx, c.ny, c.threads, c.budget, c.element);
    EXPECT_EQ(p.strategy, c.s) << c.nx << "x" << c.ny << " budget " << c.budget;
    EXPECT_EQ(p.bytes, c.bytes) << c.nx << "x" << c.ny << " budget " << c.budget;
    if (c.block) {
      EXPECT_EQ(p.block, c.block) << c.nx << "x" << c.ny << " budget " << c.budget;
    }
  }
}

TEST(Fft2dBudget, RealPlans) {
  struct Case { bool unpacked; int nx, ny, budget, real; bool one; long long bytes; long block, columns; };
  const Case cases[] = {
      {false, 1024, 1024, 10000000, 4, true, 4227072, 511, 511},
      {false, 1024, 1024, 10000000, 8, true, 8454144, 511, 511},
      {false, 2048, 2048, 10000000, 4, false, 10000000, 604, 1023},
      {false, 2048, 2048, 10000000, 8, false, 10000000, 300, 1023},
      {true, 2048, 2048, 10000000, 4, false, 10000000, 604, 1025},
      {false, 1000, 1000, 0, 4, false, 64000, 4, 499},
      // Exactly the one-buffer size takes it; a byte less does not.
      {false, 40, 24, 4608, 4, true, 4608, 19, 19},
      {false, 40, 24, 4607, 4, false, 4607, 16, 19},
      // nx = 1, 2: no complex columns; the x pass sizes the minimum.
      {false, 2, 30, 0, 4, false, 32, 0, 0},
      {false, 1, 12, -9, 8, false, 32, 0, 0},
  };
  for (const auto &c : cases) {
    const auto p = numera_fft::plan_real_2d(c.unpacked, c.nx, c.ny, 4, c.budget, c.real);
    EXPECT_EQ(p.one_buffer, c.one) << c.nx << "x" << c.ny << " budget " << c.budget;
    EXPECT_EQ(p.bytes, c.bytes) << c.nx << "x" << c.ny << " budget " << c.budget;
    EXPECT_EQ(p.columns, c.columns) << c.nx << "x" << c.ny;
    if (c.columns) {
      EXPECT_EQ(p.block, c.block) << c.nx << "x" << c.ny << " budget " << c.budget;
    }
  }
  // Blocks wider than T hold whole multiples of T, for every budget.
  for (int budget = 0; budget < 40000; budget += 97)
    for (int threads : {1, 3, 4, 7}) {
      const auto p = numera_fft::plan_real_2d(false, 301, 50, threads, budget, 4);
      if (p.one_buffer) continue;
      EXPECT_GE(p.block, std::min(threads, 150));
      if (p.block > threads) {
        EXPECT_EQ(p.block % threads, 0) << budget << " " << threads;
      }
      EXPECT_LE(8LL * 50 * p.block + 8LL * 50 * std::min(threads, 150), p.bytes);
    }
}

// The allocations the transforms make at 4 threads.
TEST(Fft2dBudget, ComplexTransformsAllocateWhatThePlanSays) {
  struct Case { int nx, ny; const char *budget; bool dbl; std::size_t bytes; };
  const Case cases[] = {
      {1024, 1024, nullptr, false, 32768}, {1024, 512, nullptr, false, 4227072},
      {2048, 1024, nullptr, false, 10000000}, {2048, 1024, nullptr, true, 10000000},
      {1024, 1024, "0", false, 65536},
  };
  for (const auto &c : cases) {
    Environment b(c.budget, 4);
    const std::size_t elems = static_cast<std::size_t>(c.nx) * c.ny;
    int rc;
    AllocationRecorder alloc;
    if (c.dbl) {
      std::vector<numera_zomplex> a(elems, numera_zomplex{1.0, 0.0});
      numera_zomplex *save = zfft2di(c.nx, c.ny, nullptr);
      alloc.sizes.clear();
      rc = zfft2d(-1, c.nx, c.ny, a.data(), c.nx, save);
      EXPECT_EQ(a[0].re, static_cast<double>(elems));
      std::free(save);
    } else {
      std::vector<numera_complex> a(elems, numera_complex{1.0f, 0.0f});
      numera_complex *save = cfft2di(c.nx, c.ny, nullptr);
      alloc.sizes.clear();
      rc = cfft2d(-1, c.nx, c.ny, a.data(), c.nx, save);
      EXPECT_EQ(a[0].re, static_cast<float>(elems));
      std::free(save);
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(alloc.sizes, std::vector<std::size_t>{c.bytes}) << c.nx << "x" << c.ny;
  }
}

TEST(Fft2dBudget, RealTransformsAllocateWhatThePlanSays) {
  struct Case { int nx, ny; const char *budget; int form; std::size_t bytes; };
  // form 0 sfft2d, 1 dfft2d, 2 sfft2du.  The packed forms also take a
  // block of 2*ny reals for the zero-frequency and Nyquist columns.
  const Case cases[] = {
      {1024, 1024, nullptr, 0, 4227072}, {1024, 1024, nullptr, 1, 8454144}, {2048, 2048, nullptr, 0, 10000000},
      {1000, 1000, "0", 0, 64000},       {64, 64, "0", 2, 4096},
  };
  for (const auto &c : cases) {
    Environment b(c.budget, 4);
    const int lda = c.form == 2 ? c.nx + 2 : c.nx;
    const std::size_t elems = static_cast<std::size_t>(lda) * c.ny;
    AllocationRecorder alloc;
    int rc;
    std::vector<std::size_t> want{c.bytes};
    if (c.form == 1) {
      std::vector<double> a(elems, 1.0);
      double *save = dfft2di(c.nx, c.ny, nullptr);
      alloc.sizes.clear();
      rc = dfft2d(-1, c.nx, c.ny, a.data(), lda, save);
      want.push_back(16u * c.ny);
      std::free(save);
    } else {
      std::vector<float> a(elems, 1.0f);
      float *save = c.form == 2 ? sfft2dui(c.nx, c.ny, nullptr) : sfft2di(c.nx, c.ny, nullptr);
      alloc.sizes.clear();
      rc = c.form == 2 ? sfft2du(-1, c.nx, c.ny, a.data(), lda, save) : sfft2d(-1, c.nx, c.ny, a.data(), lda, save);
      if (c.form == 0) want.push_back(8u * c.ny);
      std::free(save);
    }
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(alloc.sizes, want) << c.nx << "x" << c.ny << " form " << c.form;
  }
}

// Null saves make the initialisers allocate exactly their table.
TEST(Fft2dBudget, TableSizes) {
  AllocationRecorder alloc;
  std::free(cfft2di(10, 6, nullptr));
  std::free(zfft2di(10, 6, nullptr));
  std::free(sfft2di(10, 6, nullptr));
  std::free(sfft2dui(10, 6, nullptr));
  std::free(dfft2di(10, 6, nullptr));
  std::free(dfft2dui(10, 6, nullptr));
  const std::vector<std::size_t> want{16 * 8 + 240, 16 * 16 + 480, (10 + 18 + 45) * 4,
                                      (10 + 12 + 30) * 4, (10 + 18 + 45) * 8, (10 + 12 + 30) * 8};
  EXPECT_EQ(alloc.sizes, want);
  float mine[80];
  alloc.sizes.clear();
  EXPECT_EQ(sfft2di(10, 6, mine), mine);
  EXPECT_EQ(cfft2di(10, 6, reinterpret_cast<numera_complex *>(mine)), reinterpret_cast<numera_complex *>(mine));
  EXPECT_TRUE(alloc.sizes.empty());
}

// A failed allocation: initialisers give NULL, transforms -4 with the data
// untouched.
TEST(Fft2dBudget, FailedAllocation) {
  float *ssave = sfft2di(12, 10, nullptr), *usave = sfft2dui(12, 10, nullptr);
  numera_complex *csave = cfft2di(12, 10, nullptr);
  double *dsave = dfft2di(12, 10, nullptr);
  {
    AllocationRecorder failing(1);
    EXPECT_EQ(cfft2di(12, 10, nullptr), nullptr);
    EXPECT_EQ(zfft2di(12, 10, nullptr), nullptr);
    EXPECT_EQ(sfft2di(12, 10, nullptr), nullptr);
    EXPECT_EQ(sfft2dui(12, 10, nullptr), nullptr);
    EXPECT_EQ(dfft2di(12, 10, nullptr), nullptr);
    EXPECT_EQ(dfft2dui(12, 10, nullptr), nullptr);
  }
  // The packed real forms take two blocks; either failing leaves the data.
  for (int succeed : {0, 1})
    for (const char *budget : {static_cast<const char *>(nullptr), "0"}) {
      Environment b(budget, 4);
      std::vector<float> a(2 * 14 * 10, 0.5f);
      std::vector<double> d(14 * 10, 0.25);
      AllocationRecorder failing(succeed + 1);
      if (succeed == 0) {
        EXPECT_EQ(cfft2d(-1, 12, 10, reinterpret_cast<numera_complex *>(a.data()), 12, csave), -4);
        EXPECT_EQ(sfft2du(1, 12, 10, a.data(), 14, usave), -4);
      }
      failing.sizes.clear();
      EXPECT_EQ(sfft2d(-1, 12, 10, a.data(), 14, ssave), -4);
      failing.sizes.clear();
      EXPECT_EQ(dfft2d(1, 12, 10, d.data(), 14, dsave), -4);
      EXPECT_EQ(a, std::vector<float>(a.size(), 0.5f));
      EXPECT_EQ(d, std::vector<double>(d.size(), 0.25));
    }
  std::free(ssave);
  std::free(usave);
  std::free(csave);
  std::free(dsave);
}

// Groups of the many-vector drivers: contiguous, non-empty, covering every
// vector once, sizes within one of each other.
TEST(Fft2dBudget, VectorGroups) {
  long first, last;
  const long want[4][2] = {{1, 2}, {3, 5}, {6, 7}, {8, 10}};
  for (long k = 1; k <= 4; ++k) {
    numera_fft::vector_group(k, 10, 4, &first, &last);
    EXPECT_EQ(first, want[k - 1][0]);
    EXPECT_EQ(last, want[k - 1][1]);
  }
  for (long m = 1; m <= 60; ++m)
    for (long p = 1; p <= std::min(m, 17L); ++p) {
      long next = 1, smallest = m, largest = 0;
      for (long k = 1; k <= p; ++k) {
        numera_fft::vector_group(k, m, p, &first, &last);
        EXPECT_EQ(first, next);
        smallest = std::min(smallest, last - first + 1);
        largest = std::max(largest, last - first + 1);
        next = last + 1;
      }
      EXPECT_EQ(next, m + 1);
      EXPECT_GE(smallest, 1);
      EXPECT_LE(largest - smallest, 1);
    }
}

}  // namespace
