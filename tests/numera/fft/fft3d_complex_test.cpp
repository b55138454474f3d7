// Three-dimensional complex transforms: the spectrum against a naive 3-D
// DFT, identical bits under both strategies and any thread count, signed
// leading dimensions, round trips, the save table and the messages.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include "fft/fft3d_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace fft2d_test;
using namespace fft3d_test;

template <typename R> struct Complex3d;
template <> struct Complex3d<float> {
  using C = numera_complex;
  static float *init(int nx, int ny, int nz, float *s) {
    return reinterpret_cast<float *>(cfft3di(nx, ny, nz, reinterpret_cast<C *>(s)));
  }
  static int run(int job, int nx, int ny, int nz, float *a, int ld1, int ld2, const float *s) {
    return cfft3d(job, nx, ny, nz, reinterpret_cast<C *>(a), ld1, ld2, reinterpret_cast<const C *>(s));
  }
  static void table(const int *n, float *s) { cffti_(n, s); }
  static void line(int job, const int *n, float *c, const float *s, float *w) {
    (job == -1 ? cfftf_ : cfftb_)(n, c, s, w);
  }
  static constexpr long double tol = 2e-7L;
};
template <> struct Complex3d<double> {
  using C = numera_zomplex;
  static double *init(int nx, int ny, int nz, double *s) {
    return reinterpret_cast<double *>(zfft3di(nx, ny, nz, reinterpret_cast<C *>(s)));
  }
  static int run(int job, int nx, int ny, int nz, double *a, int ld1, int ld2, const double *s) {
    return zfft3d(job, nx, ny, nz, reinterpret_cast<C *>(a), ld1, ld2, reinterpret_cast<const C *>(s));
  }
  static void table(const int *n, double *s) { zffti_(n, s); }
  static void line(int job, const int *n, double *c, const double *s, double *w) {
    (job == -1 ? zfftf_ : zfftb_)(n, c, s, w);
  }
  static constexpr long double tol = 5e-16L;
};

struct Shape {
  int nx, ny, nz, ld1, ld2;
  std::size_t reals() const { return 2 * static_cast<std::size_t>(ld1) * ld2 * nz; }
  std::size_t at(int x, int y, int z) const { return 2 * (x + static_cast<std::size_t>(ld1) * (y + static_cast<std::size_t>(ld2) * z)); }
};

template <typename R> class Complex3dTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Complex3dTest, Precisions);

// Runs one transform with a fresh table under the given budget and
// thread count; returns the transform's result.
template <typename R>
int transform(int job, const Shape &s, std::vector<R> &a, const char *budget, int threads) {
  using T = Complex3d<R>;
  R *save = T::init(s.nx, s.ny, s.nz, nullptr);
  Environment env(budget, threads);
  const int r = T::run(job, s.nx, s.ny, s.nz, a.data(), s.ld1, s.ld2, save);
  std::free(save);
  return r;
}

TYPED_TEST(Complex3dTest, AgreesWithNaiveDft) {
  using R = TypeParam;
  const Shape shapes[] = {{6, 5, 7, 6, 5}, {4, 4, 4, 4, 4}, {1, 3, 5, 1, 3}, {6, 5, 7, 8, 6}, {4, 4, 4, 5, 7}};
  for (const Shape &s : shapes)
    for (int job : {-1, 1})
      for (const char *budget : {static_cast<const char *>(nullptr), "0"}) {
        const std::vector<R> in = random_values<R>(s.reals(), 11);
        std::vector<R> a = in;
        ASSERT_EQ(transform(job, s, a, budget, 4), 0);
        const auto ref = naive_dft3(s.nx, s.ny, s.nz, job, [&](int x, int y, int z) {
          return cld(in[s.at(x, y, z)], in[s.at(x, y, z) + 1]);
        });
        const long double n = static_cast<long double>(s.nx) * s.ny * s.nz;
        long double err = 0;
        for (int z = 0; z < s.nz; ++z)
          for (int y = 0; y < s.ny; ++y)
            for (int x = 0; x < s.nx; ++x) {
              const cld r = ref[x + static_cast<std::size_t>(s.nx) * (y + static_cast<std::size_t>(s.ny) * z)];
              err = std::max(err, std::abs(cld(a[s.at(x, y, z)], a[s.at(x, y, z) + 1]) - r));
            }
        EXPECT_LE(err, Complex3d<R>::tol * n) << s.nx << "x" << s.ny << "x" << s.nz << " job " << job;
        // Padding between rows and planes is left alone.
        std::vector<R> pad_in = in, pad_out = a;
        for (int z = 0; z < s.nz; ++z)
          for (int y = 0; y < s.ny; ++y)
            for (int x = 0; x < s.nx; ++x)
              for (int k = 0; k < 2; ++k) pad_in[s.at(x, y, z) + k] = pad_out[s.at(x, y, z) + k] = 0;
        EXPECT_TRUE(same_bits(pad_in, pad_out));
      }
}

// Both strategies and every thread count run the same kernels on the same
// values.  The shapes cover nx = ny = nz, nz = ny != nx, nz = nx != ny and
// three distinct sizes.
TYPED_TEST(Complex3dTest, StrategiesAndThreadCountsGiveIdenticalBits) {
  using R = TypeParam;
  const Shape shapes[] = {{8, 8, 8, 8, 8}, {5, 7, 7, 6, 8}, {6, 4, 6, 6, 4}, {6, 5, 7, 7, 5}, {1, 1, 5, 1, 1}};
  for (const Shape &s : shapes)
    for (int job : {-1, 1}) {
      const std::vector<R> in = random_values<R>(s.reals(), 5);
      std::vector<R> ref = in;
      ASSERT_EQ(transform(job, s, ref, "2000000000", 1), 0);
      for (const char *budget : {"0", "2000000000"})
        for (int threads : {1, 2, 4, 15}) {
          std::vector<R> a = in;
          ASSERT_EQ(transform(job, s, a, budget, threads), 0);
          EXPECT_TRUE(same_bits(a, ref)) << s.nx << "x" << s.ny << "x" << s.nz << " budget " << budget
                                         << " threads " << threads << " job " << job;
        }
    }
}

// The 1-D kernel over every x line, then every y line, then every z line,
// each line gathered into a contiguous copy: the bits the 3-D transform
// must give.
template <typename R> void line_by_line(int job, const Shape &s, std::vector<R> &a) {
  using T = Complex3d<R>;
  const int lengths[] = {s.nx, s.ny, s.nz};
  for (int axis = 0; axis < 3; ++axis) {
    const int n = lengths[axis];
    std::vector<R> save(2 * (static_cast<std::size_t>(n) + 15) + 64), line(2 * n), work(2 * n);
    T::table(&n, save.data());
    const int m1 = axis == 0 ? s.ny : s.nx, m2 = axis == 2 ? s.ny : s.nz;
    for (int j = 0; j < m2; ++j)
      for (int i = 0; i < m1; ++i) {
        const auto at = [&](int k) {
          return axis == 0 ? s.at(k, i, j) : axis == 1 ? s.at(i, k, j) : s.at(i, j, k);
        };
        for (int k = 0; k < n; ++k) std::copy_n(&a[at(k)], 2, &line[2 * k]);
        T::line(job, &n, line.data(), save.data(), work.data());
        for (int k = 0; k < n; ++k) std::copy_n(&line[2 * k], 2, &a[at(k)]);
      }
  }
}

// Every shape, both directions, on 1 and 3 threads: the transform in one
// call against the 1-D kernel applied line by line.
template <typename R, std::size_t N> void expect_kernel_bits(const Shape (&shapes)[N], unsigned seed) {
  for (const Shape &s : shapes)
    for (int job : {-1, 1}) {
      const std::vector<R> in = random_values<R>(s.reals(), seed);
      std::vector<R> want = in;
      line_by_line(job, s, want);
      for (int threads : {1, 3}) {
        std::vector<R> a = in;
        ASSERT_EQ(transform(job, s, a, nullptr, threads), 0);
        EXPECT_TRUE(same_bits(a, want)) << s.nx << "x" << s.ny << "x" << s.nz << " ld " << s.ld1 << "," << s.ld2
                                        << " threads " << threads << " job " << job;
      }
    }
}

// Lines whose elements lie a multiple of 4 KiB apart (z lines of planes of
// 512 complex values, y lines of rows of 512) are moved through a block of
// adjacent lines and back, the 40 and 72 lines of the first two shapes in
// chunks the last of which is narrower; every line still gets the 1-D
// kernel's bits.
TYPED_TEST(Complex3dTest, LinesFarApartGiveTheKernelsBits) {
  using R = TypeParam;
  const Shape shapes[] = {{40, 8, 128, 64, 8}, {72, 4, 64, 128, 4}, {16, 30, 64, 16, 32}, {8, 12, 6, 512, 12}};
  expect_kernel_bits<R>(shapes, 9);
}

// Long lines of the one-pass strategy: rows longer than 64 go to the 1-D
// kernel row by row; y and z lines up to 256 long get a scratch block wide
// enough for the engine's widest vectors (square planes and slices, whose
// work area is one line); z lines of 200 to 256 a multiple of 4 KiB apart
// go to the engine where they lie instead of being copied; 384 a multiple
// of 4 KiB apart are still copied through the stack, 512 and 1024 through
// the front of the thread's work area in chunks of 256 or 128 bytes a row
// (the last chunk narrower).  Lengths with factors 3 and 5 among them;
// every line gets the 1-D kernel's bits.
TYPED_TEST(Complex3dTest, LongLinesGiveTheKernelsBits) {
  using R = TypeParam;
  const Shape shapes[] = {
      {256, 1, 256, 256, 2},    // x rows of 256, z lines of 256 a plane of 4 KiB (float) apart
      {256, 256, 1, 256, 256},  // y lines of 256 of a square plane
      {240, 240, 2, 240, 240},  // 240 = 3*5*16 along x and y
      {200, 3, 200, 256, 4},    // z lines of 200, planes of 1024 complex values
      {80, 72, 3, 81, 72},      // rows past 64, 72 y lines: not a multiple of the lanes
      {8, 4, 384, 8, 64},       // z lines of 384 a plane of 512 complex values apart
      {48, 2, 512, 64, 8},      // z lines of 512 copied through the work area, 256 bytes a row
      {30, 2, 1024, 32, 16},    // z lines of 1024 through the work area, 128 bytes a row (float)
  };
  expect_kernel_bits<R>(shapes, 13);
}

// Short lines through the lane block: rows up to 64 long moved into the
// engine's lane layout a vector of rows at a time (row counts that leave a
// narrower last group, padded rows), and lines side by side whose count
// leaves more than half a vector over (15, 30, 45 and 6 lines in single
// precision, 15 in double) with that rest padded to a full vector; lengths
// with factors 3 and 5, a row length the engine refuses (56 = 8*7); the
// last chunk of lines copied out of lines a multiple of 4 KiB apart padded
// the same way.
TYPED_TEST(Complex3dTest, ShortLinesThroughTheLaneBlockGiveTheKernelsBits) {
  using R = TypeParam;
  const Shape shapes[] = {
      {64, 64, 8, 64, 64},   // square planes: rows of 64 in full groups
      {60, 13, 10, 61, 14},  // rows of 60, 13 of them, padded rows and planes
      {15, 16, 12, 15, 16},  // 15 y and z lines: a rest of 7 (float) or 3 (double)
      {30, 6, 32, 32, 6},    // 6 rows: one narrower group; 30 lines side by side
      {6, 5, 25, 6, 5},      // fewer lines side by side than a vector
      {45, 8, 16, 45, 8},    // 45 lines: a rest of 5 (float)
      {56, 9, 4, 56, 9},     // rows the engine refuses go to the kernel
      {31, 4, 64, 128, 4},   // z lines copied a plane of 512 values apart, the last chunk padded
  };
  expect_kernel_bits<R>(shapes, 17);
}

TYPED_TEST(Complex3dTest, ForwardThenBackwardScalesByPointCount) {
  using R = TypeParam;
  const Shape s{10, 6, 9, 11, 6};
  for (const char *budget : {static_cast<const char *>(nullptr), "0"}) {
    const std::vector<R> in = random_values<R>(s.reals(), 3);
    std::vector<R> a = in;
    ASSERT_EQ(transform(-1, s, a, budget, 4), 0);
    ASSERT_EQ(transform(1, s, a, budget, 4), 0);
    const long double n = static_cast<long double>(s.nx) * s.ny * s.nz;
    long double err = 0;
    for (int z = 0; z < s.nz; ++z)
      for (int y = 0; y < s.ny; ++y)
        for (int x = 0; x < s.nx; ++x)
          for (int k = 0; k < 2; ++k)
            err = std::max(err, std::abs(a[s.at(x, y, z) + k] - n * in[s.at(x, y, z) + k]));
    EXPECT_LE(err, Complex3d<R>::tol * n * n);
  }
}

// Negative leading dimensions are signed distances: the data at
// x + ld1*(y + ld2*z) from the pointer passed give the same bits as the
// same data stored with positive ones, under both strategies.
TYPED_TEST(Complex3dTest, NegativeLeadingDimensionsAreSignedDistances) {
  using R = TypeParam;
  const int nx = 6, ny = 5, nz = 4;
  struct Lds { int ld1, ld2; };
  for (const Lds lds : {Lds{-7, 5}, Lds{7, -6}, Lds{-6, -5}})
    for (const char *budget : {"0", "2000000000"}) {
      const Shape pos{nx, ny, nz, std::abs(lds.ld1), std::abs(lds.ld2)};
      const std::vector<R> in = random_values<R>(pos.reals(), 9);
      std::vector<R> ref = in;
      ASSERT_EQ(transform(-1, pos, ref, budget, 4), 0);

      // Lay the same values out with the signed distances, from the middle
      // of a buffer large enough for every sign.
      const std::ptrdiff_t span = static_cast<std::ptrdiff_t>(pos.reals());
      std::vector<R> buf(2 * span + 2 * nx + 2, R(0));
      R *origin = buf.data() + span;
      auto at = [&](int x, int y, int z) {
        return origin + 2 * (x + static_cast<std::ptrdiff_t>(lds.ld1) * (y + static_cast<std::ptrdiff_t>(lds.ld2) * z));
      };
      for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
          for (int x = 0; x < nx; ++x)
            for (int k = 0; k < 2; ++k) at(x, y, z)[k] = in[pos.at(x, y, z) + k];
      R *save = Complex3d<R>::init(nx, ny, nz, nullptr);
      {
        Environment env(budget, 4);
        ASSERT_EQ(Complex3d<R>::run(-1, nx, ny, nz, origin, lds.ld1, lds.ld2, save), 0);
      }
      std::free(save);
      bool same = true;
      for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
          for (int x = 0; x < nx; ++x)
            for (int k = 0; k < 2; ++k) same = same && at(x, y, z)[k] == ref[pos.at(x, y, z) + k];
      EXPECT_TRUE(same) << "ld1 " << lds.ld1 << " ld2 " << lds.ld2 << " budget " << budget;
    }
}

// A caller's own parallel region: each of its threads transforms its own
// small array, and the drivers' loops run serially under the caller's
// thread numbers, which exceed the work regions sized for the sizes.
TYPED_TEST(Complex3dTest, CallsFromInsideTheCallersParallelRegion) {
  using R = TypeParam;
  const Shape s{2, 2, 2, 2, 2};
  const std::vector<R> in = random_values<R>(s.reals(), 4);
  R *save = Complex3d<R>::init(s.nx, s.ny, s.nz, nullptr);
  Environment env(nullptr, 6);
  std::vector<R> ref = in;
  ASSERT_EQ(Complex3d<R>::run(-1, s.nx, s.ny, s.nz, ref.data(), s.ld1, s.ld2, save), 0);
  std::vector<std::vector<R>> out(6, in);
  std::vector<int> result(6, 1);
#pragma omp parallel num_threads(6)
  {
    const int me = omp_get_thread_num();
    result[me] = Complex3d<R>::run(-1, s.nx, s.ny, s.nz, out[me].data(), s.ld1, s.ld2, save);
  }
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(result[t], 0);
    EXPECT_TRUE(same_bits(out[t], ref)) << t;
  }
  std::free(save);
}

// Slots of n + 15 complex values for nx, ny, nz; a slot for a length seen
// before is a byte copy of the earlier slot, whatever the builder leaves
// unwritten in it.
TYPED_TEST(Complex3dTest, TableSlotsAreBuiltOrCopied) {
  using R = TypeParam;
  struct Case { int nx, ny, nz; char y_from, z_from; };  // 'b' built, 'x'/'y' copied from that slot
  const Case cases[] = {{8, 8, 8, 'x', 'x'}, {6, 10, 10, 'b', 'y'}, {6, 10, 6, 'b', 'x'},
                        {6, 6, 9, 'x', 'b'}, {5, 7, 9, 'b', 'b'},   {1, 1, 1, 'x', 'x'}};
  for (const Case &c : cases) {
    const std::size_t x = c.nx, y = c.ny, z = c.nz;
    const std::size_t ox = 0, oy = 2 * (x + 15), oz = 2 * (x + y + 30), total = 2 * (x + y + z + 45);
    std::vector<R> table = marked<R>(total);
    ASSERT_EQ(Complex3d<R>::init(c.nx, c.ny, c.nz, table.data()), table.data());
    auto built = [&](int n, std::size_t off) {
      std::vector<R> expect = marked<R>(total);
      Complex3d<R>::table(&n, expect.data() + off);
      return std::vector<R>(expect.begin() + off, expect.begin() + off + 2 * (n + 15));
    };
    auto slot = [&](std::size_t off, std::size_t n) {
      return std::vector<R>(table.begin() + off, table.begin() + off + 2 * (n + 15));
    };
    EXPECT_TRUE(same_bits(slot(ox, x), built(c.nx, ox)));
    EXPECT_TRUE(same_bits(slot(oy, y), c.y_from == 'b' ? built(c.ny, oy) : slot(ox, x)));
    const std::vector<R> zexp = c.z_from == 'b' ? built(c.nz, oz) : c.z_from == 'x' ? slot(ox, x) : slot(oy, y);
    EXPECT_TRUE(same_bits(slot(oz, z), zexp)) << c.nx << " " << c.ny << " " << c.nz;
  }
}

TYPED_TEST(Complex3dTest, InitialiserRefusesSizesBelowOne) {
  using R = TypeParam;
  struct Case { int nx, ny, nz; };
  for (const Case c : {Case{0, 4, 4}, Case{4, -1, 4}, Case{4, 4, 0}}) {
    std::vector<R> table = marked<R>(64);
    const std::vector<R> before = table;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Complex3d<R>::init(c.nx, c.ny, c.nz, table.data()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error in \"NAME3DI\" \n\"nx\", \"ny\" and \"nz\" should be strictly positive\n");
    EXPECT_TRUE(same_bits(table, before));
  }
}

TYPED_TEST(Complex3dTest, ArgumentChecksAndWarnings) {
  using R = TypeParam;
  R *save = Complex3d<R>::init(4, 3, 2, nullptr);
  std::vector<R> a = random_values<R>(2 * 6 * 5 * 4, 1);
  const std::vector<R> before = a;
  struct Case { int job, nx, ny, nz, ld1, ld2, result; std::string text; };
  const std::string job_msg = "Error in \"NAME3D\" \n\"job\" should be +1 or -1\n";
  const std::string size_msg = "Error in \"NAME3DI\" \n\"nx\", \"ny\" and \"nz\" should be strictly positive\n";
  const Case cases[] = {
      {2, 4, 3, 0, 4, 3, -2, job_msg + size_msg},
      {0, 4, 3, 2, 4, 3, -1, job_msg},
      {1, -4, 3, 2, 4, 3, -1, size_msg},
      {0, 4, 3, 2, 3, 2, -1,
       job_msg + "Warning in \"NAME3D\" ABS(LD1=3) should be larger than (NX=4)\n" +
           "Warning in \"NAME3D\" ABS(LD2=2) should be larger than (Ny=3)\n"},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Complex3d<R>::run(c.job, c.nx, c.ny, c.nz, a.data(), c.ld1, c.ld2, save), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    EXPECT_TRUE(same_bits(a, before));
  }
  // A short ld2 warns but is no failure; a negative ld1 of sufficient
  // size prints nothing.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Complex3d<R>::run(-1, 4, 3, 2, a.data(), 4, 2, save), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning in \"NAME3D\" ABS(LD2=2) should be larger than (Ny=3)\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Complex3d<R>::run(-1, 4, 3, 2, a.data() + 2 * 4 * 3 * 2, -4, 3, save), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::free(save);
}

}  // namespace
