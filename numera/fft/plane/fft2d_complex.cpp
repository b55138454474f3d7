// Two-dimensional complex transforms (cfft2d, zfft2d), their initialisers
// and the Fortran-callable forms beside them.  The rows are transformed in place by the many-vector
// driver; the columns are brought into contiguous memory by the tile
// transposes, in one of four ways chosen by the work-memory budget:
//   square in place        nx = ny: in-place transpose, columns, transpose
//                          back, fused stripe by stripe (fft2d_square.cpp);
//   transposed copy        room for the whole transpose in the work block;
//   column blocks          room for as many columns as the budget holds;
//   minimal column blocks  room for T columns, beyond the budget;
// the last three gather narrow sub-blocks of columns into that room, one
// per worker at a time, and transform them there (fft2d_columns.cpp).
// Every way runs the same 1-D kernels on the same values, so the bits of
// the result do not depend on the choice.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"
#include "numera/fft/tables/argument_checks.hpp"
#include "numera/fft/plane/fft2d_columns.hpp"
#include "numera/fft/plane/fft2d_plans.hpp"
#include "numera/fft/plane/many_vector_drivers.hpp"
#include "numera/fft/tables/work_budget.hpp"
#include "numera/fft/tables/work_memory.hpp"
#include "numera/fft/precision.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

using namespace numera_fft;

namespace {

using idx = std::ptrdiff_t;

// Table: the 1-D table for nx (nx + 15 complex values), then the one for ny.
template <typename R> R *initialise(int nx, int ny, R *save) {
  if (nx < 1 || ny < 1) {
    report_bad_lengths("NAME2DI", false);
    return nullptr;
  }
  const std::size_t reals = 2 * (static_cast<std::size_t>(nx) + static_cast<std::size_t>(ny) + 30);
  if (!save) {
    save = static_cast<R *>(allocate(reals * sizeof(R)));
    if (!save) return nullptr;
  }
  Prec<R>::complex_init(&nx, save);
  R *second = save + 2 * (static_cast<idx>(nx) + 15);
  if (ny == nx)
    std::memcpy(second, save, 2 * (static_cast<std::size_t>(nx) + 15) * sizeof(R));
  else
    Prec<R>::complex_init(&ny, second);
  return save;
}

// The x pass (`rows`), then the y pass over all nx columns, in one team
// (fft2d_columns.hpp):
// the first `block` columns of the work block are the gather room, the
// min(nx, T) slices from complex element `copy` on the kernels' scratch.
template <typename R>
void columns(int job, int nx, int ny, R *array, int lda, const R *ytab, R *work, long block, long long copy,
             RowsJob<R> &rows) {
  ColumnPass<R> c{};
  c.job = job;
  c.ny = ny;
  c.first = array;
  c.ld = 2 * static_cast<idx>(lda);
  c.columns = nx;
  c.table = ytab;
  c.block = work;
  c.block_columns = std::min<long>(block, nx);
  c.scratch = work + 2 * copy;
  c.slices = std::min(mp_numthreads_(), nx);
  column_pass_with_rows(c, rows, true);
}

// The x pass and the y pass in place (fft2d_square.cpp) in one team, with
// the min(nx, T) slices of the work block as the kernels' scratch.
template <typename R> void square(int job, int n, R *array, int lda, const R *xtab, const R *ytab, R *work) {
  const int threads = mp_numthreads_();
  RowsJob<R> rows;
  rows.prepare(job, n, n, array, lda, xtab, work, RowKind::complex_rows, threads);
  const SquarePass<R> c{job, n, array, 2 * static_cast<idx>(lda), ytab, work, std::min(threads, n)};
  square_pass_after_rows(c, rows);
}

template <typename R> int transform(int job, int nx, int ny, R *array, int lda, const R *save) {
  const int bad = check_job_lengths("NAME2D", "NAME2DI", job, nx, ny);
  warn_short_leading("NAME2D", "LDA", lda, "NX", nx);
  if (bad) return bad;

  const int threads = mp_numthreads_();
  const ComplexPlan plan = plan_complex_2d(nx, ny, threads, work_budget(), 2 * sizeof(R));
  R *work = static_cast<R *>(allocate(static_cast<std::size_t>(plan.bytes)));
  if (!work) return kNoMemory;
  const R *xtab = save;
  const R *ytab = save + 2 * (static_cast<idx>(nx) + 15);

  switch (plan.strategy) {
    case ComplexStrategy::square_in_place:
      square(job, nx, array, lda, xtab, ytab, work);
      break;
    case ComplexStrategy::transposed_copy: {
      RowsJob<R> rows;
      rows.prepare(job, nx, ny, array, lda, xtab, work + 2 * plan.copy, RowKind::complex_rows, threads);
      columns(job, nx, ny, array, lda, ytab, work, nx, plan.copy, rows);
      break;
    }
    case ComplexStrategy::column_blocks:
    case ComplexStrategy::minimal_column_blocks: {
      RowsJob<R> rows;
      rows.prepare(job, nx, ny, array, lda, xtab, work, RowKind::complex_rows, threads);
      columns(job, nx, ny, array, lda, ytab, work, plan.block, plan.copy, rows);
      break;
    }
  }
  std::free(work);
  return 0;
}

}  // namespace

extern "C" {

numera_complex *cfft2di(int nx, int ny, numera_complex *save) {
  return reinterpret_cast<numera_complex *>(initialise<float>(nx, ny, reinterpret_cast<float *>(save)));
}
numera_zomplex *zfft2di(int nx, int ny, numera_zomplex *save) {
  return reinterpret_cast<numera_zomplex *>(initialise<double>(nx, ny, reinterpret_cast<double *>(save)));
}
int cfft2d(int job, int nx, int ny, numera_complex *array, int lda, const numera_complex *save) {
  return transform<float>(job, nx, ny, reinterpret_cast<float *>(array), lda,
                          reinterpret_cast<const float *>(save));
}
int zfft2d(int job, int nx, int ny, numera_zomplex *array, int lda, const numera_zomplex *save) {
  return transform<double>(job, nx, ny, reinterpret_cast<double *>(array), lda,
                           reinterpret_cast<const double *>(save));
}

// The Fortran-callable forms: each reads its scalars through their
// references and returns what the C form returns.
numera_complex *cfft2di_(const int *nx, const int *ny, numera_complex *save) { return cfft2di(*nx, *ny, save); }
numera_zomplex *zfft2di_(const int *nx, const int *ny, numera_zomplex *save) { return zfft2di(*nx, *ny, save); }
int cfft2d_(const int *job, const int *nx, const int *ny, numera_complex *array, const int *lda,
            const numera_complex *save) {
  return cfft2d(*job, *nx, *ny, array, *lda, save);
}
int zfft2d_(const int *job, const int *nx, const int *ny, numera_zomplex *array, const int *lda,
            const numera_zomplex *save) {
  return zfft2d(*job, *nx, *ny, array, *lda, save);
}

}  // extern "C"
