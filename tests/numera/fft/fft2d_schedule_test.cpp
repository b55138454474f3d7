// The 2-D transforms against the plain serial order of their own 1-D
// kernels -- every row with the x kernel, then every column gathered,
// transformed with the y kernel and scattered back (columns first when
// backward) -- bit for bit, at several thread counts and budgets, on
// shapes whose column counts are not multiples of the sub-block widths,
// with padded leading dimensions.
#include <numera/fft/fft.h>

#include "fft/fft2d_support.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fft2d_test::Environment;
using fft2d_test::random_values;
using fft2d_test::same_bits;

template <typename R> struct K;
template <> struct K<float> {
  static void c(int job, const int *n, float *a, const float *s, float *w) {
    job == -1 ? cfftf_(n, a, s, w) : cfftb_(n, a, s, w);
  }
  static void r(int job, const int *n, float *a, const float *s, float *w) {
    job == -1 ? sfftf_(n, a, s, w) : sfftb_(n, a, s, w);
  }
  static void u(int job, const int *n, float *a, const float *s, float *w) {
    job == -1 ? sfftfu_(n, a, s, w) : sfftbu_(n, a, s, w);
  }
};
template <> struct K<double> {
  static void c(int job, const int *n, double *a, const double *s, double *w) {
    job == -1 ? zfftf_(n, a, s, w) : zfftb_(n, a, s, w);
  }
  static void r(int job, const int *n, double *a, const double *s, double *w) {
    job == -1 ? dfftf_(n, a, s, w) : dfftb_(n, a, s, w);
  }
  static void u(int job, const int *n, double *a, const double *s, double *w) {
    job == -1 ? dfftfu_(n, a, s, w) : dfftbu_(n, a, s, w);
  }
};

// Complex column of ny values, element y at a[y*ld] (ld in reals).
template <typename R> void complex_column(int job, int ny, R *a, long ld, const R *table) {
  std::vector<R> v(2 * ny), w(2 * ny);
  for (int y = 0; y < ny; ++y) v[2 * y] = a[y * ld], v[2 * y + 1] = a[y * ld + 1];
  K<R>::c(job, &ny, v.data(), table, w.data());
  for (int y = 0; y < ny; ++y) a[y * ld] = v[2 * y], a[y * ld + 1] = v[2 * y + 1];
}

template <typename R> void real_column(int job, int ny, R *a, long ld, const R *table) {
  std::vector<R> v(ny), w(ny);
  for (int y = 0; y < ny; ++y) v[y] = a[y * ld];
  K<R>::r(job, &ny, v.data(), table, w.data());
  for (int y = 0; y < ny; ++y) a[y * ld] = v[y];
}

// form 0 complex, 1 packed real, 2 unpacked real; lda in the transform's
// own units (complex elements for form 0, reals otherwise).
template <typename R> void reference(int form, int job, int nx, int ny, R *a, int lda, const R *save) {
  const long ld = form == 0 ? 2L * lda : lda;
  std::vector<R> w(4 * (nx + 2));
  auto rows = [&] {
    for (int y = 0; y < ny; ++y) {
      R *row = a + y * ld;
      if (form == 0) K<R>::c(job, &nx, row, save, w.data());
      if (form == 1) K<R>::r(job, &nx, row, save, w.data());
      if (form == 2) K<R>::u(job, &nx, row, save, w.data());
    }
  };
  auto columns = [&] {
    if (form == 0) {
      for (int x = 0; x < nx; ++x) complex_column(job, ny, a + 2 * x, ld, save + 2 * (nx + 15));
    } else if (form == 1) {
      const R *yreal = save + nx + 15, *ycomplex = save + nx + ny + 30;
      real_column(job, ny, a, ld, yreal);
      for (int kx = 1; kx <= (nx - 1) / 2; ++kx) complex_column(job, ny, a + 2 * kx - 1, ld, ycomplex);
      if (nx % 2 == 0) real_column(job, ny, a + nx - 1, ld, yreal);
    } else {
      for (int kx = 0; kx <= nx / 2; ++kx) complex_column(job, ny, a + 2 * kx, ld, save + nx + 15);
    }
  };
  if (job == -1 || form == 0) {
    rows();
    columns();
  } else {
    columns();
    rows();
  }
}

template <typename R> R *init(int form, int nx, int ny);
template <> float *init<float>(int form, int nx, int ny) {
  if (form == 0) return reinterpret_cast<float *>(cfft2di(nx, ny, nullptr));
  return form == 1 ? sfft2di(nx, ny, nullptr) : sfft2dui(nx, ny, nullptr);
}
template <> double *init<double>(int form, int nx, int ny) {
  if (form == 0) return reinterpret_cast<double *>(zfft2di(nx, ny, nullptr));
  return form == 1 ? dfft2di(nx, ny, nullptr) : dfft2dui(nx, ny, nullptr);
}

int run(int form, int job, int nx, int ny, float *a, int lda, const float *save) {
  if (form == 0)
    return cfft2d(job, nx, ny, reinterpret_cast<numera_complex *>(a), lda,
                  reinterpret_cast<const numera_complex *>(save));
  return form == 1 ? sfft2d(job, nx, ny, a, lda, save) : sfft2du(job, nx, ny, a, lda, save);
}
int run(int form, int job, int nx, int ny, double *a, int lda, const double *save) {
  if (form == 0)
    return zfft2d(job, nx, ny, reinterpret_cast<numera_zomplex *>(a), lda,
                  reinterpret_cast<const numera_zomplex *>(save));
  return form == 1 ? dfft2d(job, nx, ny, a, lda, save) : dfft2du(job, nx, ny, a, lda, save);
}

template <typename R> void check_all() {
  // lda 0: the row length plus 3.
  struct Shape { int nx, ny, lda; };
  // Square ones take the in-place path in the complex form: up to 512
  // columns, with a team or with rows a multiple of 4 KiB apart, in groups
  // of a cache line's width (a last group narrower; beyond 256 rows a
  // group of double values takes the large stack block); 521 x 521 in
  // double with a team in groups of half a line; else (600 x 600 and 1030 x 1030 with a
  // team, too) the fused stripes, with a last stripe narrower than 16; the
  // others the column sub-blocks.  The squares with rows of a multiple of
  // 4 KiB in the complex form (512 complex values; 256 in double) move
  // their whole tiles through buffers in the stripes (600 x 600, its last
  // stripe of 8 columns in place).  On 3 and 8
  // threads 300 x 40 and 256 x 20 take sub-blocks narrowed so that every
  // member's range holds about as many columns.  On one thread the squares
  // in groups take them in turn through two blocks (groups of 8 columns in
  // both precisions), the scatter of one group in the loop of the next
  // one's gather: 130 x 130, 134 x 134 and 5 x 5 on rows of 512 end in a
  // narrower group (2, 6 and 5 columns).
  const Shape shapes[] = {{300, 40, 0},  {97, 33, 0},     {64, 130, 0},    {130, 130, 0},   {33, 33, 0},
                          {2, 17, 0},    {5, 3, 0},       {290, 290, 0},   {128, 128, 512}, {120, 120, 512},
                          {96, 96, 256}, {256, 256, 256}, {5, 5, 0},       {320, 320, 512}, {512, 512, 512},
                          {500, 500, 0}, {521, 521, 0},   {600, 600, 1024}, {256, 20, 0},
                          {1030, 1030, 0}, {130, 130, 512}, {134, 134, 512}, {5, 5, 512}};
  const char *budgets[] = {nullptr, "0", "20000", "300000"};
  for (int form = 0; form < 3; ++form)
    for (const Shape &s : shapes) {
      const int pad = 3;
      const int lda = s.lda > 0 && form != 2 ? s.lda
                      : form == 0 || form == 1 ? s.nx + pad
                                               : 2 * (s.nx / 2 + 1) + pad;
      const std::size_t reals = static_cast<std::size_t>(form == 0 ? 2 * lda : lda) * s.ny;
      R *save = init<R>(form, s.nx, s.ny);
      ASSERT_NE(save, nullptr);
      for (int job : {-1, 1}) {
        const auto in = random_values<R>(reals, 7u * s.nx + s.ny + (job == 1 ? 1u : 0u));
        auto want = in;
        reference(form, job, s.nx, s.ny, want.data(), lda, save);
        for (int threads : {1, 3, 8})
          for (const char *budget : budgets) {
            Environment env(budget, threads);
            auto got = in;
            ASSERT_EQ(run(form, job, s.nx, s.ny, got.data(), lda, save), 0);
            EXPECT_TRUE(same_bits(got, want)) << "form " << form << " job " << job << " " << s.nx << "x" << s.ny
                                              << " threads " << threads << " budget "
                                              << (budget ? budget : "default");
          }
      }
      std::free(save);
    }
}

// Called from inside the caller's own parallel region, where no team of
// their own can be started, the transforms run their loops in the calling
// thread: every thread's array gets the serial order's bits (256 x 256
// double: rows 4 KiB apart, each thread alone through the square's
// two-block groups).
template <typename R> void check_nested() {
  struct Shape { int nx, ny; };
  const Shape shapes[] = {{130, 130}, {300, 40}, {17, 2}, {256, 256}};
  const int team = 4;
  for (int form = 0; form < 3; ++form)
    for (const Shape &s : shapes) {
      const int lda = form == 2 ? 2 * (s.nx / 2 + 1) : s.nx;
      const std::size_t reals = static_cast<std::size_t>(form == 0 ? 2 * lda : lda) * s.ny;
      R *save = init<R>(form, s.nx, s.ny);
      ASSERT_NE(save, nullptr);
      for (int job : {-1, 1}) {
        const auto in = random_values<R>(reals, 11u * s.nx + s.ny);
        auto want = in;
        reference(form, job, s.nx, s.ny, want.data(), lda, save);
        Environment env(nullptr, team);
        std::vector<std::vector<R>> got(team, in);
        std::vector<int> result(team, 1);
#pragma omp parallel num_threads(team)
        {
          const int me = omp_get_thread_num();
          result[me] = run(form, job, s.nx, s.ny, got[me].data(), lda, save);
        }
        for (int t = 0; t < team; ++t) {
          EXPECT_EQ(result[t], 0);
          EXPECT_TRUE(same_bits(got[t], want)) << "form " << form << " job " << job << " " << s.nx << "x" << s.ny
                                               << " thread " << t;
        }
      }
      std::free(save);
    }
}

TEST(Fft2dSchedule, SingleMatchesTheSerialKernelOrder) { check_all<float>(); }
TEST(Fft2dSchedule, DoubleMatchesTheSerialKernelOrder) { check_all<double>(); }
TEST(Fft2dSchedule, SingleNestedCallsMatchTheSerialKernelOrder) { check_nested<float>(); }
TEST(Fft2dSchedule, DoubleNestedCallsMatchTheSerialKernelOrder) { check_nested<double>(); }

}  // namespace
