// Two-dimensional real transforms in C form, packed (sfft2d, dfft2d) and
// unpacked (sfft2du, dfft2du) spectrum, and their initialisers.
//
// The rows go through the real many-vector driver.  Along y, the packed
// form transforms the zero-frequency column (and, for even nx, the Nyquist
// column) as real sequences, with the 1-D real kernels on a gathered copy,
// and the columns of kx = 1 .. (nx-1)/2 as complex sequences; the unpacked form transforms all nx/2 + 1 columns as
// complex sequences.  Complex columns are gathered block by block into
// contiguous memory with the tiled transposes, transformed by the complex
// driver and scattered back.  Forward runs x then y, backward y then x.
#include <numera/fft/fft.h>

#include "mp/mp.hpp"
#include "numera/fft/argument_checks.hpp"
#include "numera/fft/fft2d_plans.hpp"
#include "numera/fft/save_tables.hpp"
#include "numera/fft/work_budget.hpp"
#include "numera/fft/work_memory.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace numera_fft;

namespace {

using idx = std::ptrdiff_t;

template <typename R> struct Ops;
template <> struct Ops<float> {
  static constexpr const char *init_name = "sfft2di";
  static constexpr const char *packed_name = "sfft2d";
  static constexpr const char *unpacked_name = "sfft2du";
  // The factor lists of the y tables (real and complex) have room for 13
  // factors in single precision.
  static constexpr int max_factors = kMaxRealSingleFactors;
  static void real_init(const int *n, float *s) { sffti_(n, s); }
  static void complex_init(const int *n, float *s) { cffti_(n, s); }
  static void rows(const int *job, const int *n, const int *m, float *a, const int *lda, const float *s, float *w) {
    const int one = 1;
    smp1dfft_(job, n, m, a, &one, lda, s, w);
  }
  static void rows_u(const int *job, const int *n, const int *m, float *a, const int *lda, const float *s,
                     float *w) {
    const int one = 1;
    smp1dfftu_(job, n, m, a, &one, lda, s, w);
  }
  static void columns(const int *job, const int *n, const int *m, float *a, const float *s, float *w) {
    const int one = 1;
    cmp1dfft_(job, n, m, a, &one, n, s, w);
  }
  static void rect(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb) {
    csrectrans_(m, n, a, lda, b, ldb);
  }
  static void fwd(const int *n, float *a, const float *s, float *w) { sfftf_(n, a, s, w); }
  static void bwd(const int *n, float *a, const float *s, float *w) { sfftb_(n, a, s, w); }
};
template <> struct Ops<double> {
  static constexpr const char *init_name = "dfft2di";
  static constexpr const char *packed_name = "dfft2d";
  static constexpr const char *unpacked_name = "dfft2du";
  static constexpr int max_factors = kMaxFactors;
  static void real_init(const int *n, double *s) { dffti_(n, s); }
  static void complex_init(const int *n, double *s) { zffti_(n, s); }
  static void rows(const int *job, const int *n, const int *m, double *a, const int *lda, const double *s,
                   double *w) {
    const int one = 1;
    dmp1dfft_(job, n, m, a, &one, lda, s, w);
  }
  static void rows_u(const int *job, const int *n, const int *m, double *a, const int *lda, const double *s,
                     double *w) {
    const int one = 1;
    dmp1dfftu_(job, n, m, a, &one, lda, s, w);
  }
  static void columns(const int *job, const int *n, const int *m, double *a, const double *s, double *w) {
    const int one = 1;
    zmp1dfft_(job, n, m, a, &one, n, s, w);
  }
  static void rect(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb) {
    zdrectrans_(m, n, a, lda, b, ldb);
  }
  static void fwd(const int *n, double *a, const double *s, double *w) { dfftf_(n, a, s, w); }
  static void bwd(const int *n, double *a, const double *s, double *w) { dfftb_(n, a, s, w); }
};

int complex_factor_count(int n) {
  int f[kMaxFactors];
  return factorize(n, true, f);
}

// Checks shared by both initialisers; true when the table can be built.
template <typename R> bool initialisable(int nx, int ny) {
  const char *name = Ops<R>::init_name;
  if (nx < 1 || ny < 1) {
    report_bad_lengths(name, false);
    return false;
  }
  // A factor list longer than the table's integer room would be left
  // unwritten (x) or written past the y tables.
  if (real_factor_count(nx) > Ops<R>::max_factors) {
    report_too_many_factors(name, "nx", Ops<R>::max_factors);
    return false;
  }
  if (complex_factor_count(ny) > Ops<R>::max_factors) {
    report_too_many_factors(name, "ny", Ops<R>::max_factors);
    return false;
  }
  return true;
}

// Packed table: real table for nx at 0, real table for ny at nx + 15,
// complex table for ny (2ny + 15 reals) at nx + ny + 30.
template <typename R> R *initialise_packed(int nx, int ny, R *save) {
  if (!initialisable<R>(nx, ny)) return nullptr;
  const std::size_t x = static_cast<std::size_t>(nx), y = static_cast<std::size_t>(ny);
  if (!save) {
    save = static_cast<R *>(allocate((x + 3 * y + 45) * sizeof(R)));
    if (!save) return nullptr;
  }
  Ops<R>::real_init(&nx, save);
  if (ny == nx)
    std::memcpy(save + x + 15, save, (x + 15) * sizeof(R));
  else
    Ops<R>::real_init(&ny, save + x + 15);
  Ops<R>::complex_init(&ny, save + x + y + 30);
  return save;
}

// Unpacked table: real table for nx at 0, complex table for ny at nx + 15.
template <typename R> R *initialise_unpacked(int nx, int ny, R *save) {
  if (!initialisable<R>(nx, ny)) return nullptr;
  const std::size_t x = static_cast<std::size_t>(nx), y = static_cast<std::size_t>(ny);
  if (!save) {
    save = static_cast<R *>(allocate((x + 2 * y + 30) * sizeof(R)));
    if (!save) return nullptr;
  }
  Ops<R>::real_init(&nx, save);
  Ops<R>::complex_init(&ny, save + x + 15);
  return save;
}

// A real column along y: element y at col[y*lda], lda with its sign.  It
// is gathered into the second half of `scratch` (2*ny reals), transformed
// there with the first half as the kernel's work, and scattered back: the
// arithmetic of the 1-D real transform, which itself takes only positive
// strides.
template <typename R> void real_column(int job, int ny, R *col, int lda, const R *table, R *scratch) {
  const idx n = ny, step = lda;
  R *data = scratch + n;
  for (idx y = 0; y < n; ++y) data[y] = col[y * step];
  if (job == -1)
    Ops<R>::fwd(&ny, data, table, scratch);
  else
    Ops<R>::bwd(&ny, data, table, scratch);
  for (idx y = 0; y < n; ++y) col[y * step] = data[y];
}

// The complex columns kx = 0 .. cols-1 whose first element is at real
// offset `offset` + 2*kx, blk at a time.
template <typename R>
void complex_columns(int job, int ny, R *array, int lda, idx offset, const R *ytab, R *work, const RealPlan &plan) {
  const int ld = 2 * ny;
  R *scratch = work + plan.y_work;
  for (long start = 0; start < plan.columns; start += plan.block) {
    const int cnt = static_cast<int>(plan.columns - start < plan.block ? plan.columns - start : plan.block);
    R *first = array + offset + 2 * static_cast<idx>(start);
    Ops<R>::rect(&cnt, &ny, first, &lda, work, &ld);
    Ops<R>::columns(&job, &ny, &cnt, work, ytab, scratch);
    Ops<R>::rect(&ny, &cnt, work, &ld, first, &lda);
  }
}

template <typename R> int packed(int job, int nx, int ny, R *array, int lda, const R *save) {
  const char *name = Ops<R>::packed_name;
  const int bad = check_job_lengths(name, name, job, nx, ny);
  warn_short_leading(name, "LDA", lda, "NX", nx);
  if (bad) return bad;

  const int threads = mp_numthreads_();
  const RealPlan plan = plan_real_2d(false, nx, ny, threads, work_budget(), sizeof(R));
  // Both blocks are taken before anything is touched, so a failed
  // allocation leaves the array as it was.
  R *work = static_cast<R *>(allocate(static_cast<std::size_t>(plan.bytes)));
  R *column = work ? static_cast<R *>(allocate(2 * static_cast<std::size_t>(ny) * sizeof(R))) : nullptr;
  if (!column) {
    std::free(work);
    return kNoMemory;
  }
  const R *xtab = save;
  const R *yreal = save + nx + 15;
  const R *ycomplex = save + static_cast<idx>(nx) + ny + 30;

  if (job == -1) Ops<R>::rows(&job, &nx, &ny, array, &lda, xtab, work + plan.x_work);
  real_column(job, ny, array, lda, yreal, column);
  complex_columns(job, ny, array, lda, 1, ycomplex, work, plan);
  if (nx % 2 == 0) real_column(job, ny, array + nx - 1, lda, yreal, column);
  if (job != -1) Ops<R>::rows(&job, &nx, &ny, array, &lda, xtab, work + plan.x_work);
  std::free(column);
  std::free(work);
  return 0;
}

template <typename R> int unpacked(int job, int nx, int ny, R *array, int lda, const R *save) {
  const char *name = Ops<R>::unpacked_name;
  const int bad = check_job_lengths(name, name, job, nx, ny);
  const long long row = 2 * ((static_cast<long long>(nx) + 2) / 2);
  if (std::llabs(static_cast<long long>(lda)) < row)
    std::fprintf(stderr, "Warning in \"%s\" : For size %d, LDA=%d should be larger than (%d)\n", name, nx, lda,
                 static_cast<int>(row));
  if (bad) return bad;

  const int threads = mp_numthreads_();
  const RealPlan plan = plan_real_2d(true, nx, ny, threads, work_budget(), sizeof(R));
  R *work = static_cast<R *>(allocate(static_cast<std::size_t>(plan.bytes)));
  if (!work) return kNoMemory;
  const R *xtab = save;
  const R *ycomplex = save + nx + 15;

  if (job == -1) Ops<R>::rows_u(&job, &nx, &ny, array, &lda, xtab, work + plan.x_work);
  complex_columns(job, ny, array, lda, 0, ycomplex, work, plan);
  if (job != -1) Ops<R>::rows_u(&job, &nx, &ny, array, &lda, xtab, work + plan.x_work);
  std::free(work);
  return 0;
}

}  // namespace

extern "C" {

float *sfft2di(int nx, int ny, float *save) { return initialise_packed<float>(nx, ny, save); }
float *sfft2dui(int nx, int ny, float *save) { return initialise_unpacked<float>(nx, ny, save); }
double *dfft2di(int nx, int ny, double *save) { return initialise_packed<double>(nx, ny, save); }
double *dfft2dui(int nx, int ny, double *save) { return initialise_unpacked<double>(nx, ny, save); }

int sfft2d(int job, int nx, int ny, float *array, int lda, const float *save) {
  return packed<float>(job, nx, ny, array, lda, save);
}
int sfft2du(int job, int nx, int ny, float *array, int lda, const float *save) {
  return unpacked<float>(job, nx, ny, array, lda, save);
}
int dfft2d(int job, int nx, int ny, double *array, int lda, const double *save) {
  return packed<double>(job, nx, ny, array, lda, save);
}
int dfft2du(int job, int nx, int ny, double *array, int lda, const double *save) {
  return unpacked<double>(job, nx, ny, array, lda, save);
}

}  // extern "C"
