// Two-dimensional complex transforms in C form (cfft2d, zfft2d) and their
// initialisers.  The rows are transformed in place by the many-vector
// driver; the columns are brought into contiguous memory by transposes,
// in one of four ways chosen by the work-memory budget:
//   square in place        nx = ny: transpose in place, rows again, back;
//   transposed copy        the whole transpose in the work block;
//   column blocks          as many columns as the budget holds at a time;
//   minimal column blocks  T columns at a time, beyond the budget.
// Every way runs the same 1-D kernels on the same values, so the bits of
// the result do not depend on the choice.
#include <numera/fft/fft.h>

#include "mp/mp.hpp"
#include "numera/fft/argument_checks.hpp"
#include "numera/fft/fft2d_plans.hpp"
#include "numera/fft/work_budget.hpp"
#include "numera/fft/work_memory.hpp"

#include <cstddef>
#include <cstdlib>
#include <cstring>

using namespace numera_fft;

namespace {

using idx = std::ptrdiff_t;

template <typename R> struct Ops;
template <> struct Ops<float> {
  using C = numera_complex;
  static void init(const int *n, float *s) { cffti_(n, s); }
  static void many(const int *job, const int *n, const int *m, float *a, const int *lda, const float *s, float *w) {
    const int one = 1;
    cmp1dfft_(job, n, m, a, &one, lda, s, w);
  }
  static void square(const int *n, float *a, const int *lda) { csqrtrans_(n, a, lda); }
  static void rect(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb) {
    crectrans_(m, n, a, lda, b, ldb);
  }
};
template <> struct Ops<double> {
  using C = numera_zomplex;
  static void init(const int *n, double *s) { zffti_(n, s); }
  static void many(const int *job, const int *n, const int *m, double *a, const int *lda, const double *s,
                   double *w) {
    const int one = 1;
    zmp1dfft_(job, n, m, a, &one, lda, s, w);
  }
  static void square(const int *n, double *a, const int *lda) { zsqrtrans_(n, a, lda); }
  static void rect(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb) {
    zrectrans_(m, n, a, lda, b, ldb);
  }
};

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
  Ops<R>::init(&nx, save);
  R *second = save + 2 * (static_cast<idx>(nx) + 15);
  if (ny == nx)
    std::memcpy(second, save, 2 * (static_cast<std::size_t>(nx) + 15) * sizeof(R));
  else
    Ops<R>::init(&ny, second);
  return save;
}

// Columns s .. s+w-1 at a time, b wide, through the buffer at the start of
// the work block; the y pass's scratch follows at complex element `copy`.
template <typename R>
void column_blocks(int job, int nx, int ny, R *array, int lda, const R *ytab, R *work, long b, long long copy) {
  R *scratch = work + 2 * copy;
  for (long s = 0; s < nx; s += b) {
    const int w = static_cast<int>(nx - s < b ? nx - s : b);
    R *first = array + 2 * static_cast<idx>(s);
    Ops<R>::rect(&w, &ny, first, &lda, work, &ny);
    Ops<R>::many(&job, &ny, &w, work, &ny, ytab, scratch);
    Ops<R>::rect(&ny, &w, work, &ny, first, &lda);
  }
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
      Ops<R>::many(&job, &nx, &ny, array, &lda, xtab, work);
      Ops<R>::square(&nx, array, &lda);
      Ops<R>::many(&job, &nx, &nx, array, &lda, ytab, work);
      Ops<R>::square(&nx, array, &lda);
      break;
    case ComplexStrategy::transposed_copy: {
      R *scratch = work + 2 * plan.copy;
      Ops<R>::many(&job, &nx, &ny, array, &lda, xtab, scratch);
      Ops<R>::rect(&nx, &ny, array, &lda, work, &ny);
      Ops<R>::many(&job, &ny, &nx, work, &ny, ytab, scratch);
      Ops<R>::rect(&ny, &nx, work, &ny, array, &lda);
      break;
    }
    case ComplexStrategy::column_blocks:
    case ComplexStrategy::minimal_column_blocks:
      Ops<R>::many(&job, &nx, &ny, array, &lda, xtab, work);
      column_blocks(job, nx, ny, array, lda, ytab, work, plan.block, plan.copy);
      break;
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

}  // extern "C"
