// Work memory of the 3-D transforms: the strategy each budget selects, seen
// through the bytes really allocated; the sizes of the tables the
// initialisers allocate; and what the transforms report when an
// allocation fails, in their own block or inside a 2-D plane transform.
#include <numera/fft/fft.h>

#include "numera/fft/volume/fft3d_plans.hpp"
#include "numera/fft/tables/work_memory.hpp"

#include "fft/allocation_recorder.hpp"
#include "fft/fft2d_support.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using fft2d_test::Environment;
using fft_memory_test::AllocationRecorder;

std::vector<float> values(std::size_t n) {
  std::vector<float> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<float>((i * 37) % 101) / 50.0f - 1.0f;
  return v;
}

std::vector<double> dvalues(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<double>((i * 37) % 101) / 50.0 - 1.0;
  return v;
}

// The allocations of one cfft3d (zfft3d for `dbl`) of nx x ny x nz.
std::vector<std::size_t> complex_allocations(bool dbl, int nx, int ny, int nz, const char *budget) {
  const std::size_t n = 2 * static_cast<std::size_t>(nx) * ny * nz;
  std::vector<float> f = values(n);
  std::vector<double> d = dvalues(n);
  numera_complex *cs = cfft3di(nx, ny, nz, nullptr);
  numera_zomplex *zs = zfft3di(nx, ny, nz, nullptr);
  Environment b(budget, 4);
  AllocationRecorder a;
  const int r = dbl ? zfft3d(-1, nx, ny, nz, reinterpret_cast<numera_zomplex *>(d.data()), nx, ny, zs)
                    : cfft3d(-1, nx, ny, nz, reinterpret_cast<numera_complex *>(f.data()), nx, ny, cs);
  EXPECT_EQ(r, 0);
  std::free(cs);
  std::free(zs);
  return a.sizes;
}

TEST(Fft3dMemory, ComplexOnePassAndPlaneByPlane) {
  // 64^3 at 4 threads: W = 4*64 values in one pass.
  EXPECT_EQ(complex_allocations(false, 64, 64, 64, nullptr), std::vector<std::size_t>{2048});
  EXPECT_EQ(complex_allocations(true, 64, 64, 64, nullptr), std::vector<std::size_t>{4096});
  // A budget of exactly the one-pass need runs one pass; one byte less
  // runs plane by plane: 2*nz*max(T, nx) values for the z lines, then one
  // block for each of the 64 plane transforms.
  EXPECT_EQ(complex_allocations(false, 64, 64, 64, "2048"), std::vector<std::size_t>{2048});
  EXPECT_EQ(complex_allocations(true, 64, 64, 64, "4096"), std::vector<std::size_t>{4096});
  for (const char *budget : {"2047", "1000"}) {
    const std::vector<std::size_t> sizes = complex_allocations(false, 64, 64, 64, budget);
    ASSERT_EQ(sizes.size(), 65u) << budget;
    EXPECT_EQ(sizes[0], 65536u) << budget;
  }
  const std::vector<std::size_t> z = complex_allocations(true, 64, 64, 64, "4095");
  ASSERT_EQ(z.size(), 65u);
  EXPECT_EQ(z[0], 131072u);
}

TEST(Fft3dMemory, ComplexPlans) {
  struct Case { int nx, ny, nz, threads; long long one_pass; };
  const Case cases[] = {
      {64, 64, 64, 4, 256},           {1024, 1024, 64, 4, 4LL * 64 * 1025},
      {1024, 512, 64, 4, 4LL * 1025 * 513}, {6, 5, 7, 15, 7 * 6 * 7},
      {8, 6, 8, 2, 2 * 9 * 7}, {5, 7, 7, 3, 3 * 6 * 8}, {1, 1, 1, 256, 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(numera_fft::complex_3d_one_pass(c.nx, c.ny, c.nz, c.threads), c.one_pass)
        << c.nx << " " << c.ny << " " << c.nz;
  // 1024 x 512 x 64 needs more than the default budget: plane by plane
  // with 1048576 bytes for the z lines.
  EXPECT_GT(8 * numera_fft::complex_3d_one_pass(1024, 512, 64, 4), 10000000);
  EXPECT_EQ(8 * numera_fft::complex_3d_z_lines(1024, 64, 4), 1048576);
  EXPECT_EQ(numera_fft::complex_3d_z_lines(2, 5, 4), 2 * 5 * 4);  // max(T, nx), not the smaller
}

// The allocations of one real transform.
std::vector<std::size_t> real_allocations(bool dbl, bool unpacked, int nx, int ny, int nz, const char *budget,
                                          int job = -1) {
  const int ld1 = unpacked ? 2 * (nx / 2 + 1) : nx;
  const std::size_t n = static_cast<std::size_t>(ld1) * ny * nz;
  std::vector<float> f = values(n);
  std::vector<double> d = dvalues(n);
  float *fs = unpacked ? sfft3dui(nx, ny, nz, nullptr) : sfft3di(nx, ny, nz, nullptr);
  double *ds = unpacked ? dfft3dui(nx, ny, nz, nullptr) : dfft3di(nx, ny, nz, nullptr);
  Environment b(budget, 4);
  AllocationRecorder a;
  int r;
  if (dbl)
    r = unpacked ? dfft3du(job, nx, ny, nz, d.data(), ld1, ny, ds) : dfft3d(job, nx, ny, nz, d.data(), ld1, ny, ds);
  else
    r = unpacked ? sfft3du(job, nx, ny, nz, f.data(), ld1, ny, fs) : sfft3d(job, nx, ny, nz, f.data(), ld1, ny, fs);
  EXPECT_EQ(r, 0);
  std::free(fs);
  std::free(ds);
  return a.sizes;
}

TEST(Fft3dMemory, RealOnePassAndPlaneByPlane) {
  // 8 x 6 x 5 at 4 threads, packed: 4 * max(9, 4) * max(4*7, 4*5) = 1008
  // bytes; plane by plane: 4*nz*min(T, max(nx, ny)) reals first.
  EXPECT_EQ(real_allocations(false, false, 8, 6, 5, nullptr), std::vector<std::size_t>{1008});
  EXPECT_EQ(real_allocations(false, false, 8, 6, 5, "1008"), std::vector<std::size_t>{1008});
  EXPECT_EQ(real_allocations(true, false, 8, 6, 5, "2016"), std::vector<std::size_t>{2016});
  for (int job : {-1, 1}) {
    // The plane transforms allocate after the z-line block.
    const std::vector<std::size_t> s = real_allocations(false, false, 8, 6, 5, "1007", job);
    ASSERT_GT(s.size(), 5u);
    EXPECT_EQ(s[0], 4u * 5 * 4 * 4);
    for (std::size_t b : s) EXPECT_NE(b, 1008u);
  }
  // Unpacked 8 x 6 x 5: 4 * 2 * (5 + 1) * max(4*6, 4*5) = 1152 bytes;
  // plane by plane 4*nz*min(T, max(ny, 10)) reals.
  EXPECT_EQ(real_allocations(false, true, 8, 6, 5, "1152"), std::vector<std::size_t>{1152});
  const std::vector<std::size_t> u = real_allocations(true, true, 8, 6, 5, "2303");
  ASSERT_GT(u.size(), 5u);
  EXPECT_EQ(u[0], 8u * 4 * 5 * 4);
  EXPECT_EQ(numera_fft::real_3d_z_lines(true, 8, 2, 5, 16), 4 * 5 * 10);
  EXPECT_EQ(numera_fft::real_3d_z_lines(false, 3, 2, 5, 2), 4 * 5 * 2);
}

TEST(Fft3dMemory, InitialisersAllocateTheirTables) {
  struct Case { int kind; int nx, ny, nz; std::size_t bytes; };  // 0 c, 1 z, 2 s, 3 s unpacked, 4 d, 5 d unpacked
  const Case cases[] = {
      {0, 5, 6, 7, (5 + 6 + 7) * 8 + 360},        {1, 5, 6, 7, (5 + 6 + 7) * 16 + 720},
      {2, 5, 6, 7, (5 + 18 + 21 + 150) * 4},      {3, 5, 6, 7, (5 + 12 + 14 + 75) * 4},
      {4, 5, 6, 7, (5 + 18 + 21 + 150) * 8},      {5, 5, 6, 7, (5 + 12 + 14 + 75) * 8},
  };
  for (const Case &c : cases) {
    void *t = nullptr;
    {
      AllocationRecorder a;
      switch (c.kind) {
        case 0: t = cfft3di(c.nx, c.ny, c.nz, nullptr); break;
        case 1: t = zfft3di(c.nx, c.ny, c.nz, nullptr); break;
        case 2: t = sfft3di(c.nx, c.ny, c.nz, nullptr); break;
        case 3: t = sfft3dui(c.nx, c.ny, c.nz, nullptr); break;
        case 4: t = dfft3di(c.nx, c.ny, c.nz, nullptr); break;
        default: t = dfft3dui(c.nx, c.ny, c.nz, nullptr); break;
      }
      EXPECT_EQ(a.sizes, std::vector<std::size_t>{c.bytes}) << c.kind;
    }
    EXPECT_NE(t, nullptr);
    std::free(t);
  }
  AllocationRecorder failing(1);
  EXPECT_EQ(cfft3di(4, 4, 4, nullptr), nullptr);
  EXPECT_EQ(zfft3di(4, 4, 4, nullptr), nullptr);
  EXPECT_EQ(sfft3di(4, 4, 4, nullptr), nullptr);
  EXPECT_EQ(sfft3dui(4, 4, 4, nullptr), nullptr);
  EXPECT_EQ(dfft3di(4, 4, 4, nullptr), nullptr);
  EXPECT_EQ(dfft3dui(4, 4, 4, nullptr), nullptr);
}

// The transform's own block failing: -4 and the data untouched, in either
// strategy.  A 2-D plane transform failing below it: its negative result is
// passed up.
TEST(Fft3dMemory, FailedAllocationsAreReported) {
  const int nx = 6, ny = 5, nz = 4;
  numera_complex *cs = cfft3di(nx, ny, nz, nullptr);
  float *ps = sfft3di(nx, ny, nz, nullptr);
  float *us = sfft3dui(nx, ny, nz, nullptr);
  const std::vector<float> in = values(2 * 8 * ny * nz);
  for (const char *budget : {static_cast<const char *>(nullptr), "0"}) {
    Environment b(budget, 4);
    std::vector<float> a = in;
    {
      AllocationRecorder failing(1);
      EXPECT_EQ(cfft3d(-1, nx, ny, nz, reinterpret_cast<numera_complex *>(a.data()), nx, ny, cs), -4);
      EXPECT_EQ(sfft3d(-1, nx, ny, nz, a.data(), nx, ny, ps), -4);
      EXPECT_EQ(sfft3du(1, nx, ny, nz, a.data(), 8, ny, us), -4);
    }
    EXPECT_EQ(std::memcmp(a.data(), in.data(), in.size() * sizeof(float)), 0);
  }
  Environment b("0", 4);
  std::vector<float> a = in;
  for (int job : {-1, 1}) {
    AllocationRecorder second(2);
    EXPECT_EQ(cfft3d(job, nx, ny, nz, reinterpret_cast<numera_complex *>(a.data()), nx, ny, cs), -4);
  }
  for (int job : {-1, 1}) {
    AllocationRecorder second(2);
    EXPECT_EQ(sfft3d(job, nx, ny, nz, a.data(), nx, ny, ps), -4);
  }
  for (int job : {-1, 1}) {
    AllocationRecorder second(2);
    EXPECT_EQ(sfft3du(job, nx, ny, nz, a.data(), 8, ny, us), -4);
  }
  std::free(cs);
  std::free(ps);
  std::free(us);
}

}  // namespace
