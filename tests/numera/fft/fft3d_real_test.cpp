// Three-dimensional real transforms, packed and unpacked: the layouts of
// the spectrum against a naive 3-D DFT for every nx, ny, nz in 1 ... 6,
// identical bits under both strategies and any thread count, signed
// leading dimensions, round trips, the save tables and the messages.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include "fft/fft3d_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace fft2d_test;
using namespace fft3d_test;

template <typename R> struct Real3d;
template <> struct Real3d<float> {
  static float *init(bool u, int nx, int ny, int nz, float *s) {
    return u ? sfft3dui(nx, ny, nz, s) : sfft3di(nx, ny, nz, s);
  }
  static int run(bool u, int job, int nx, int ny, int nz, float *a, int ld1, int ld2, const float *s) {
    return u ? sfft3du(job, nx, ny, nz, a, ld1, ld2, s) : sfft3d(job, nx, ny, nz, a, ld1, ld2, s);
  }
  static void real_table(int n, float *s) { sffti_(&n, s); }
  static void complex_table(int n, float *s) { cffti_(&n, s); }
  static constexpr long double tol = 3e-7L;
  static constexpr const char *name = "sfft3d";
  static constexpr const char *uname = "sfft3du";
  static constexpr const char *iname = "sfft3di";
  static constexpr const char *uiname = "sfft3dui";
};
template <> struct Real3d<double> {
  static double *init(bool u, int nx, int ny, int nz, double *s) {
    return u ? dfft3dui(nx, ny, nz, s) : dfft3di(nx, ny, nz, s);
  }
  static int run(bool u, int job, int nx, int ny, int nz, double *a, int ld1, int ld2, const double *s) {
    return u ? dfft3du(job, nx, ny, nz, a, ld1, ld2, s) : dfft3d(job, nx, ny, nz, a, ld1, ld2, s);
  }
  static void real_table(int n, double *s) { dffti_(&n, s); }
  static void complex_table(int n, double *s) { zffti_(&n, s); }
  static constexpr long double tol = 1e-15L;
  static constexpr const char *name = "dfft3d";
  static constexpr const char *uname = "dfft3du";
  static constexpr const char *iname = "dfft3di";
  static constexpr const char *uiname = "dfft3dui";
};

// An array(ld1, ld2, nz) with the rows, columns and planes the layout
// needs (2*(nx/2 + 1) reals a row for the unpacked one) and some padding.
struct Shape {
  bool unpacked;
  int nx, ny, nz, ld1, ld2;
  Shape(bool u, int x, int y, int z, int pad1 = 1, int pad2 = 1)
      : unpacked(u), nx(x), ny(y), nz(z), ld1(row() + pad1), ld2(y + pad2) {}
  int row() const { return unpacked ? 2 * (nx / 2 + 1) : nx; }
  std::size_t size() const { return static_cast<std::size_t>(ld1) * ld2 * nz; }
  std::size_t at(int x, int y, int z) const { return x + static_cast<std::size_t>(ld1) * (y + static_cast<std::size_t>(ld2) * z); }
};

// The value the spectrum layout keeps at (x, y, z), from X indexed
// kx + nx*(ky + ny*kz).
long double layout_value(const Shape &s, const std::vector<cld> &X, int x, int y, int z) {
  auto spec = [&](int kx, int ky, int kz) { return X[kx + static_cast<std::size_t>(s.nx) * (ky + static_cast<std::size_t>(s.ny) * kz)]; };
  if (s.unpacked) return x % 2 == 0 ? spec(x / 2, y, z).real() : spec(x / 2, y, z).imag();
  const int m = (s.nx - 1) / 2;
  if (x >= 1 && x <= 2 * m) return x % 2 ? spec((x + 1) / 2, y, z).real() : spec(x / 2, y, z).imag();
  const int kx = x == 0 ? 0 : s.nx / 2;  // x = nx-1 for even nx: the Nyquist position
  const int p = (s.ny - 1) / 2;
  if (y >= 1 && y <= 2 * p) return y % 2 ? spec(kx, (y + 1) / 2, z).real() : spec(kx, y / 2, z).imag();
  const int ky = y == 0 ? 0 : s.ny / 2;
  const int q = (s.nz - 1) / 2;
  if (z >= 1 && z <= 2 * q) return z % 2 ? spec(kx, ky, (z + 1) / 2).real() : spec(kx, ky, z / 2).imag();
  return spec(kx, ky, z == 0 ? 0 : s.nz / 2).real();
}

template <typename R> std::vector<R> real_input(const Shape &s, unsigned seed) {
  std::vector<R> a = random_values<R>(s.size(), seed);
  return a;
}

template <typename R> int run(const Shape &s, int job, std::vector<R> &a, const char *budget, int threads,
                              R *origin = nullptr, int ld1 = 0, int ld2 = 0) {
  R *save = Real3d<R>::init(s.unpacked, s.nx, s.ny, s.nz, nullptr);
  Environment env(budget, threads);
  const int r = origin ? Real3d<R>::run(s.unpacked, job, s.nx, s.ny, s.nz, origin, ld1, ld2, save)
                       : Real3d<R>::run(s.unpacked, job, s.nx, s.ny, s.nz, a.data(), s.ld1, s.ld2, save);
  std::free(save);
  return r;
}

template <typename R> class Real3dTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Real3dTest, Precisions);

// Forward: the spectrum of a naive DFT in the packed and unpacked layouts;
// backward from that exact spectrum: nx*ny*nz times the input; and the
// bits of both strategies agree.
TYPED_TEST(Real3dTest, EverySizeUpToSixAgreesWithNaiveDft) {
  using R = TypeParam;
  for (int nx = 1; nx <= 6; ++nx)
    for (int ny = 1; ny <= 6; ++ny)
      for (int nz = 1; nz <= 6; ++nz) {
        const Shape probe(false, nx, ny, nz);
        const std::vector<R> in = real_input<R>(probe, nx * 100 + ny * 10 + nz);
        const auto X = naive_dft3(nx, ny, nz, -1, [&](int x, int y, int z) { return cld(in[probe.at(x, y, z)], 0); });
        const long double n = static_cast<long double>(nx) * ny * nz;
        for (bool unpacked : {false, true}) {
          const Shape s(unpacked, nx, ny, nz, nx % 3, nz % 2);
          std::vector<R> data(s.size(), R(0.5));
          for (int z = 0; z < nz; ++z)
            for (int y = 0; y < ny; ++y)
              for (int x = 0; x < nx; ++x) data[s.at(x, y, z)] = in[probe.at(x, y, z)];
          std::vector<R> a = data;
          ASSERT_EQ(run(s, -1, a, nullptr, 2), 0);
          long double err = 0;
          for (int z = 0; z < nz; ++z)
            for (int y = 0; y < ny; ++y)
              for (int x = 0; x < s.row(); ++x)
                err = std::max(err, std::abs(a[s.at(x, y, z)] - layout_value(s, X, x, y, z)));
          EXPECT_LE(err, Real3d<R>::tol * n) << nx << "x" << ny << "x" << nz << (unpacked ? " unpacked" : " packed");

          std::vector<R> b = data;
          ASSERT_EQ(run(s, -1, b, "0", 2), 0);
          EXPECT_TRUE(same_bits(a, b)) << nx << "x" << ny << "x" << nz << (unpacked ? " unpacked" : " packed");

          std::vector<R> spectrum = data;
          for (int z = 0; z < nz; ++z)
            for (int y = 0; y < ny; ++y)
              for (int x = 0; x < s.row(); ++x) spectrum[s.at(x, y, z)] = static_cast<R>(layout_value(s, X, x, y, z));
          ASSERT_EQ(run(s, 1, spectrum, nx % 2 ? "0" : nullptr, 2), 0);
          err = 0;
          for (int z = 0; z < nz; ++z)
            for (int y = 0; y < ny; ++y)
              for (int x = 0; x < nx; ++x) err = std::max(err, std::abs(spectrum[s.at(x, y, z)] - n * in[probe.at(x, y, z)]));
          EXPECT_LE(err, Real3d<R>::tol * n * n) << nx << "x" << ny << "x" << nz << (unpacked ? " unpacked" : " packed");
        }
      }
}

TYPED_TEST(Real3dTest, ForwardThenBackwardScalesByPointCount) {
  using R = TypeParam;
  for (int nx = 1; nx <= 6; ++nx)
    for (int ny = 1; ny <= 6; ++ny)
      for (int nz = 1; nz <= 6; ++nz)
        for (bool unpacked : {false, true}) {
          const Shape s(unpacked, nx, ny, nz, 0, 0);
          const std::vector<R> in = real_input<R>(s, 7);
          std::vector<R> a = in;
          ASSERT_EQ(run(s, -1, a, nullptr, 2), 0);
          ASSERT_EQ(run(s, 1, a, nullptr, 2), 0);
          const long double n = static_cast<long double>(nx) * ny * nz;
          long double err = 0;
          for (int z = 0; z < nz; ++z)
            for (int y = 0; y < ny; ++y)
              for (int x = 0; x < nx; ++x) err = std::max(err, std::abs(a[s.at(x, y, z)] - n * in[s.at(x, y, z)]));
          EXPECT_LE(err, Real3d<R>::tol * n * n) << nx << "x" << ny << "x" << nz;
        }
}

// Every parity of nx, ny and nz, and more threads than planes or rows.
TYPED_TEST(Real3dTest, BudgetsAndThreadCountsGiveIdenticalBits) {
  using R = TypeParam;
  struct Size { int nx, ny, nz; };
  const Size sizes[] = {{1, 1, 1}, {2, 2, 2}, {5, 6, 3}, {6, 5, 4}, {3, 4, 6}, {12, 10, 9}};
  for (const Size &z : sizes)
    for (bool unpacked : {false, true})
      for (int job : {-1, 1}) {
        const Shape s(unpacked, z.nx, z.ny, z.nz);
        const std::vector<R> in = real_input<R>(s, 21);
        std::vector<R> ref = in;
        ASSERT_EQ(run(s, job, ref, "2000000000", 1), 0);
        for (const char *budget : {"0", "2000000000"})
          for (int threads : {1, 2, 4, 15}) {
            std::vector<R> a = in;
            ASSERT_EQ(run(s, job, a, budget, threads), 0);
            EXPECT_TRUE(same_bits(a, ref)) << z.nx << "x" << z.ny << "x" << z.nz << (unpacked ? " unpacked" : " packed")
                                           << " job " << job << " budget " << budget << " threads " << threads;
          }
      }
}

// The one pass (default budget, 1 and 3 threads) against the
// plane-by-plane strategy (budget 0, one thread) on each shape, both
// directions, bit for bit.
struct OnePassShape { bool unpacked; int nx, ny, nz, pad1, pad2; };
template <typename R> void expect_one_pass_bits(std::initializer_list<OnePassShape> shapes, unsigned seed) {
  for (const OnePassShape &z : shapes)
    for (int job : {-1, 1}) {
      const Shape s(z.unpacked, z.nx, z.ny, z.nz, z.pad1, z.pad2);
      const std::vector<R> in = real_input<R>(s, seed);
      std::vector<R> ref = in;
      ASSERT_EQ(run(s, job, ref, "0", 1), 0);
      for (int threads : {1, 3}) {
        std::vector<R> a = in;
        ASSERT_EQ(run(s, job, a, nullptr, threads), 0);
        EXPECT_TRUE(same_bits(a, ref)) << z.nx << "x" << z.ny << "x" << z.nz << (z.unpacked ? " unpacked" : " packed")
                                       << " job " << job << " threads " << threads;
      }
    }
}

// Long z lines a multiple of 4 KiB apart (planes of 64 x 16 reals), which
// the one pass copies through the front of its work area, against the
// plane-by-plane strategy, whose z lines go to the engine where they lie.
TYPED_TEST(Real3dTest, LongZLinesFarApartGiveIdenticalBits) {
  expect_one_pass_bits<TypeParam>({{false, 64, 2, 512, 0, 14}, {true, 62, 3, 384, 0, 13}}, 23);
}

// Complex x positions whose count leaves more than half a vector over
// (31, 15, 5 and 7 packed or unpacked positions), which the one pass runs
// with that rest padded to a full vector, against the plane-by-plane
// strategy; with padded rows and planes, and z lines of 128 and 64 copied
// out of planes of 1024 reals (the last chunk padded).
TYPED_TEST(Real3dTest, PaddedLastLinesGiveIdenticalBits) {
  expect_one_pass_bits<TypeParam>({{false, 64, 8, 16, 1, 1},
                                   {false, 31, 6, 10, 1, 1},
                                   {false, 12, 5, 8, 1, 1},
                                   {true, 60, 5, 8, 1, 1},
                                   {true, 12, 4, 64, 1, 1},
                                   {false, 64, 4, 128, 0, 12},
                                   {false, 32, 4, 64, 0, 28}},
                                  29);
}

// Thin arrays with complex y and z lines of 129 to 256: the thread's work
// slice is smaller than a batch of the engine's widest vectors needs, so
// the one pass gives the engine a stack block as its scratch (packed and
// unpacked, lengths with factors 3 and 5).
TYPED_TEST(Real3dTest, LinesGivenAStackBlockGiveIdenticalBits) {
  expect_one_pass_bits<TypeParam>({{false, 8, 160, 200, 1, 1}, {true, 6, 240, 150, 1, 1}, {false, 7, 256, 3, 0, 0}},
                                  31);
}

// Signed distances: the same values laid out with a negative ld1 (and ld2)
// give the same bits as with positive ones, in both strategies.
TYPED_TEST(Real3dTest, NegativeLeadingDimensionsAreSignedDistances) {
  using R = TypeParam;
  struct Sign { int s1, s2; };
  for (bool unpacked : {false, true})
    for (const Sign sg : {Sign{-1, 1}, Sign{-1, -1}, Sign{1, -1}})
      for (const char *budget : {"0", "2000000000"})
        for (int job : {-1, 1}) {
          const Shape s(unpacked, 6, 5, 4);
          const std::vector<R> in = real_input<R>(s, 31);
          std::vector<R> ref = in;
          ASSERT_EQ(run(s, job, ref, budget, 4), 0);
          const int ld1 = sg.s1 * s.ld1, ld2 = sg.s2 * s.ld2;
          const std::ptrdiff_t span = static_cast<std::ptrdiff_t>(s.size());
          std::vector<R> buf(2 * span + s.ld1, R(0));
          R *origin = buf.data() + span;
          auto at = [&](int x, int y, int z) {
            return origin + x + static_cast<std::ptrdiff_t>(ld1) * (y + static_cast<std::ptrdiff_t>(ld2) * z);
          };
          for (int z = 0; z < s.nz; ++z)
            for (int y = 0; y < s.ny; ++y)
              for (int x = 0; x < s.row(); ++x) *at(x, y, z) = in[s.at(x, y, z)];
          std::vector<R> unused;
          ASSERT_EQ(run(s, job, unused, budget, 4, origin, ld1, ld2), 0);
          bool same = true;
          for (int z = 0; z < s.nz; ++z)
            for (int y = 0; y < s.ny; ++y)
              for (int x = 0; x < s.row(); ++x) same = same && *at(x, y, z) == ref[s.at(x, y, z)];
          EXPECT_TRUE(same) << (unpacked ? "unpacked" : "packed") << " ld1 " << ld1 << " ld2 " << ld2 << " budget "
                            << budget << " job " << job;
        }
}

// A caller's own parallel region: each of its threads transforms its own
// small array, and the drivers' loops run serially under the caller's
// thread numbers, which exceed the work slices sized for the sizes.
TYPED_TEST(Real3dTest, CallsFromInsideTheCallersParallelRegion) {
  using R = TypeParam;
  for (bool unpacked : {false, true}) {
    const Shape s(unpacked, 2, 2, 2, 0, 0);
    const std::vector<R> in = real_input<R>(s, 8);
    R *save = Real3d<R>::init(unpacked, s.nx, s.ny, s.nz, nullptr);
    Environment env(nullptr, 6);
    std::vector<R> ref = in;
    ASSERT_EQ(Real3d<R>::run(unpacked, -1, s.nx, s.ny, s.nz, ref.data(), s.ld1, s.ld2, save), 0);
    std::vector<std::vector<R>> out(6, in);
    std::vector<int> result(6, 1);
#pragma omp parallel num_threads(6)
    {
      const int me = omp_get_thread_num();
      result[me] = Real3d<R>::run(unpacked, -1, s.nx, s.ny, s.nz, out[me].data(), s.ld1, s.ld2, save);
    }
    for (int t = 0; t < 6; ++t) {
      EXPECT_EQ(result[t], 0);
      EXPECT_TRUE(same_bits(out[t], ref)) << t << (unpacked ? " unpacked" : " packed");
    }
    std::free(save);
  }
}

// Which sub-tables are built and which are copies: a copy carries the
// whole source slot, also what its builder left unwritten, so a table
// handed in with every element marked tells the two apart.
TYPED_TEST(Real3dTest, PackedTableRules) {
  using R = TypeParam;
  // Sources: 'b' built, 'x' copy of the x real table, 'y' copy of the y table
  // of the same kind.
  struct Case { int nx, ny, nz; char yr, zr, zc; };
  const Case cases[] = {{6, 6, 6, 'x', 'x', 'b'}, {5, 8, 8, 'b', 'y', 'y'}, {6, 8, 6, 'b', 'x', 'b'},
                        {6, 6, 9, 'x', 'b', 'b'}, {4, 5, 7, 'b', 'b', 'b'}, {1, 1, 1, 'x', 'x', 'b'}};
  for (const Case &c : cases) {
    const std::size_t x = c.nx, y = c.ny, z = c.nz;
    const std::size_t oxr = 0, oyr = x + 15, oyc = x + y + 30, ozr = x + 3 * y + 60, ozc = x + 3 * y + z + 75;
    const std::size_t room = x + 3 * y + 3 * z + 150;
    std::vector<R> t = marked<R>(room);
    ASSERT_EQ(Real3d<R>::init(false, c.nx, c.ny, c.nz, t.data()), t.data());
    auto slot = [&](std::size_t off, std::size_t len) { return std::vector<R>(t.begin() + off, t.begin() + off + len); };
    auto built = [&](bool cplx, int n, std::size_t off) {
      std::vector<R> e = marked<R>(room);
      if (cplx)
        Real3d<R>::complex_table(n, e.data() + off);
      else
        Real3d<R>::real_table(n, e.data() + off);
      const std::size_t len = cplx ? 2 * static_cast<std::size_t>(n) + 30 : n + 15;
      return std::vector<R>(e.begin() + off, e.begin() + off + len);
    };
    const std::string where = std::to_string(c.nx) + " " + std::to_string(c.ny) + " " + std::to_string(c.nz);
    EXPECT_TRUE(same_bits(slot(oxr, x + 15), built(false, c.nx, oxr))) << where;
    EXPECT_TRUE(same_bits(slot(oyr, y + 15), c.yr == 'b' ? built(false, c.ny, oyr) : slot(oxr, x + 15))) << where;
    EXPECT_TRUE(same_bits(slot(oyc, 2 * y + 30), built(true, c.ny, oyc))) << where;
    const std::vector<R> zr = c.zr == 'b' ? built(false, c.nz, ozr) : c.zr == 'x' ? slot(oxr, x + 15) : slot(oyr, y + 15);
    EXPECT_TRUE(same_bits(slot(ozr, z + 15), zr)) << where;
    EXPECT_TRUE(same_bits(slot(ozc, 2 * z + 30), c.zc == 'b' ? built(true, c.nz, ozc) : slot(oyc, 2 * y + 30))) << where;
    // The last 45 elements of the allocated room are left alone.
    const std::vector<R> fresh = marked<R>(room);
    EXPECT_TRUE(std::equal(t.end() - 45, t.end(), fresh.end() - 45)) << where;
  }
}

TYPED_TEST(Real3dTest, UnpackedTableBuildsEverySubTable) {
  using R = TypeParam;
  for (const int n : {1, 6, 7}) {
    const std::size_t s = n;
    const std::size_t room = 5 * s + 75;
    std::vector<R> t = marked<R>(room);
    ASSERT_EQ(Real3d<R>::init(true, n, n, n, t.data()), t.data());
    std::vector<R> e = marked<R>(room);
    Real3d<R>::real_table(n, e.data());
    Real3d<R>::complex_table(n, e.data() + s + 15);
    Real3d<R>::complex_table(n, e.data() + 3 * s + 45);
    EXPECT_TRUE(same_bits(t, e)) << n;
  }
}

TYPED_TEST(Real3dTest, InitialiserChecks) {
  using R = TypeParam;
  using T = Real3d<R>;
  const std::string sizes = "\"nx\", \"ny\" and \"nz\" should be strictly positive\n";
  struct Case { bool unpacked; int nx, ny, nz; std::string text; };
  const Case cases[] = {
      {false, 0, 1, 1, std::string("Error in \"") + T::iname + "\" \n" + sizes},
      {true, 3, 3, -2, std::string("Error in \"") + T::uiname + "\" \n" + sizes},
  };
  for (const Case &c : cases) {
    std::vector<R> t = marked<R>(16);
    testing::internal::CaptureStderr();
    EXPECT_EQ(T::init(c.unpacked, c.nx, c.ny, c.nz, t.data()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    EXPECT_TRUE(same_bits(t, marked<R>(16)));
  }
}

// In single precision a real table has room for 13 factors; lengths with
// more (2 * 3^13 = 3188646 has 14) are refused before anything is written.
TEST(Real3dChecks, SinglePrecisionRefusesFactorListsBeyondTheTable) {
  const int big = 3188646;
  struct Case { bool unpacked; int nx, ny, nz; const char *text; };
  const Case cases[] = {
      {false, big, 2, 2, "Error in \"sfft3di\" \n\"nx\" should have at most 13 factors\n"},
      {false, 2, big, 2, "Error in \"sfft3di\" \n\"ny\" should have at most 13 factors\n"},
      {false, 2, 2, big, "Error in \"sfft3di\" \n\"nz\" should have at most 13 factors\n"},
      {true, big, 2, 2, "Error in \"sfft3dui\" \n\"nx\" should have at most 13 factors\n"},
  };
  for (const Case &c : cases) {
    std::vector<float> t = marked<float>(16);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Real3d<float>::init(c.unpacked, c.nx, c.ny, c.nz, t.data()), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    EXPECT_TRUE(same_bits(t, marked<float>(16)));
  }
}

TYPED_TEST(Real3dTest, ArgumentChecksAndWarnings) {
  using R = TypeParam;
  using T = Real3d<R>;
  const std::string job = "\" \n\"job\" should be +1 or -1\n";
  const std::string sizes = "\" \n\"nx\", \"ny\" and \"nz\" should be strictly positive\n";
  const std::string n = T::name, un = T::uname, in = T::iname;
  struct Case { bool unpacked; int job, nx, ny, nz, ld1, ld2, result; std::string text; };
  const Case cases[] = {
      {false, 0, 4, 3, 2, 4, 3, -1, "Error in \"" + n + job},
      {false, 2, 0, 3, 2, 4, 3, -2, "Error in \"" + n + job + "Error in \"" + in + sizes},
      {true, 0, 4, 3, 2, 6, 3, -1, "Error in \"" + n + job},
      {true, 1, 4, 3, 0, 6, 3, -1, "Error in \"" + un + sizes},
      {false, 0, 4, 3, 2, 3, 2, -1,
       "Error in \"" + n + job + "Warning in \"" + n + "\" ABS(LD1=3) should be larger than (NX=4)\n" +
           "Warning in \"" + n + "\" ABS(LD2=2) should be larger than (NY=3)\n"},
      {true, 0, 6, 3, 2, 7, 2, -1,
       "Error in \"" + n + job + "Warning in \"" + un + "\" for (NX=6) LD1=7 should be larger than (8)\n" +
           "Warning in \"" + un + "\" ABS(LD2=2) should be larger than (NY=3)\n"},
      {true, 0, 1, 3, 2, 1, 3, -1, "Error in \"" + n + job + "Warning in \"" + un + "\" for (NX=1) LD1=1 should be larger than (2)\n"},
      // No warning at the limits: 2*((5+2)/2) = 6, 2*((6+2)/2) = 8, 2 for nx = 1.
      {true, 0, 5, 3, 2, 6, 3, -1, "Error in \"" + n + job},
      {true, 0, 6, 3, 2, 8, 3, -1, "Error in \"" + n + job},
      {true, 0, 1, 3, 2, -2, -3, -1, "Error in \"" + n + job},
  };
  std::vector<R> a = random_values<R>(8 * 4 * 3, 2);
  const std::vector<R> before = a;
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(T::run(c.unpacked, c.job, c.nx, c.ny, c.nz, a.data(), c.ld1, c.ld2, nullptr), c.result);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    EXPECT_TRUE(same_bits(a, before));
  }
  // Warnings do not change the result value.
  R *save = T::init(false, 4, 3, 2, nullptr);
  std::vector<R> big = random_values<R>(4 * 3 * 2 + 8, 3);
  testing::internal::CaptureStderr();
  EXPECT_EQ(T::run(false, -1, 4, 3, 2, big.data(), 3, 3, save), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning in \"" + n + "\" ABS(LD1=3) should be larger than (NX=4)\n");
  std::free(save);
}

}  // namespace
