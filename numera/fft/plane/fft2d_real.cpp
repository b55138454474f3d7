// Two-dimensional real transforms in C form, packed (sfft2d, dfft2d) and
// unpacked (sfft2du, dfft2du) spectrum, their initialisers and the
// Fortran-callable forms beside them.
//
// The rows go through the real many-vector driver.  Along y, the packed
// form transforms the zero-frequency column (and, for even nx, the Nyquist
// column) as real sequences, with the 1-D real kernels on a gathered copy,
// and the columns of kx = 1 .. (nx-1)/2 as complex sequences; the unpacked
// form transforms all nx/2 + 1 columns as complex sequences.  The y pass
// is one parallel loop (fft2d_columns.hpp): narrow sub-blocks of complex
// columns are gathered with the tiled transposes, transformed by the 1-D
// complex kernel while they sit in cache and scattered back, and the real
// columns are items of the same loop.  Forward runs x then y, backward y
// then x.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"
#include "numera/fft/tables/argument_checks.hpp"
#include "numera/fft/plane/fft2d_columns.hpp"
#include "numera/fft/plane/fft2d_plans.hpp"
#include "numera/fft/plane/many_vector_drivers.hpp"
#include "numera/fft/tables/save_tables.hpp"
#include "numera/fft/tables/work_budget.hpp"
#include "numera/fft/tables/work_memory.hpp"
#include "numera/fft/precision.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace numera_fft;

namespace {

using idx = std::ptrdiff_t;

int complex_factor_count(int n) {
  int f[kMaxFactors];
  return factorize(n, true, f);
}

// Checks shared by both initialisers; true when the table can be built.
template <typename R> bool initialisable(int nx, int ny) {
  const char *name = Prec<R>::real_2d_init_name;
  if (nx < 1 || ny < 1) {
    report_bad_lengths(name, false);
    return false;
  }
  // A factor list longer than the table's integer room would be left
  // unwritten (x) or written past the y tables.
  if (real_factor_count(nx) > Prec<R>::max_real_factors) {
    report_too_many_factors(name, "nx", Prec<R>::max_real_factors);
    return false;
  }
  if (complex_factor_count(ny) > Prec<R>::max_real_factors) {
    report_too_many_factors(name, "ny", Prec<R>::max_real_factors);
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
  Prec<R>::real_init(&nx, save);
  if (ny == nx)
    std::memcpy(save + x + 15, save, (x + 15) * sizeof(R));
  else
    Prec<R>::real_init(&ny, save + x + 15);
  Prec<R>::complex_init(&ny, save + x + y + 30);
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
  Prec<R>::real_init(&nx, save);
  Prec<R>::complex_init(&ny, save + x + 15);
  return save;
}

// The y pass: the complex columns kx = 0 .. cols-1 whose first element is
// at real offset `offset` + 2*kx, and the packed forms' real columns, in
// one parallel loop over sub-blocks of columns (fft2d_columns.hpp), in the
// same team as the x pass `rows` (before it forward, after it backward).  The
// first plan.block columns of the work block are the gather room, the
// min(T, cols) slices after them the kernels' scratch.
template <typename R>
void y_pass(int job, int ny, R *array, int lda, idx offset, const R *ytab, R *work, const RealPlan &plan,
            R *real_first, R *real_last, R *buffer, const R *yreal, RowsJob<R> &rows) {
  ColumnPass<R> c{};
  c.job = job;
  c.ny = ny;
  c.first = array + offset;
  c.ld = lda;
  c.columns = plan.columns;
  c.table = ytab;
  c.block = work;
  c.block_columns = plan.block;
  c.scratch = work + plan.y_work;
  c.slices = std::min<long>(mp_numthreads_(), plan.columns);
  c.real_first = real_first;
  c.real_last = real_last;
  c.real_buffer = buffer;
  c.real_table = yreal;
  // Forward: rows, then columns; backward: columns, then rows.
  column_pass_with_rows(c, rows, job == -1);
}

template <typename R> int packed(int job, int nx, int ny, R *array, int lda, const R *save) {
  const char *name = Prec<R>::real_2d_name;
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

  RowsJob<R> rows;
  rows.prepare(job, nx, ny, array, lda, xtab, work + plan.x_work, RowKind::real_rows, threads);
  y_pass(job, ny, array, lda, 1, ycomplex, work, plan, array, nx % 2 == 0 ? array + nx - 1 : nullptr, column, yreal,
         rows);
  std::free(column);
  std::free(work);
  return 0;
}

template <typename R> int unpacked(int job, int nx, int ny, R *array, int lda, const R *save) {
  const char *name = Prec<R>::real_2d_unpacked_name;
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

  RowsJob<R> rows;
  rows.prepare(job, nx, ny, array, lda, xtab, work + plan.x_work, RowKind::real_unpacked_rows, threads);
  y_pass<R>(job, ny, array, lda, 0, ycomplex, work, plan, nullptr, nullptr, nullptr, nullptr, rows);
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

// The Fortran-callable forms: each reads its scalars through their
// references and returns what the C form returns.
float *sfft2di_(const int *nx, const int *ny, float *save) { return sfft2di(*nx, *ny, save); }
float *sfft2dui_(const int *nx, const int *ny, float *save) { return sfft2dui(*nx, *ny, save); }
double *dfft2di_(const int *nx, const int *ny, double *save) { return dfft2di(*nx, *ny, save); }
double *dfft2dui_(const int *nx, const int *ny, double *save) { return dfft2dui(*nx, *ny, save); }
int sfft2d_(const int *job, const int *nx, const int *ny, float *array, const int *lda, const float *save) {
  return sfft2d(*job, *nx, *ny, array, *lda, save);
}
int sfft2du_(const int *job, const int *nx, const int *ny, float *array, const int *lda, const float *save) {
  return sfft2du(*job, *nx, *ny, array, *lda, save);
}
int dfft2d_(const int *job, const int *nx, const int *ny, double *array, const int *lda, const double *save) {
  return dfft2d(*job, *nx, *ny, array, *lda, save);
}
int dfft2du_(const int *job, const int *nx, const int *ny, double *array, const int *lda, const double *save) {
  return dfft2du(*job, *nx, *ny, array, *lda, save);
}

}  // extern "C"
