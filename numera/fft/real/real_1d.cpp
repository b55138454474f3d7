// One-dimensional real transforms (sfft1di, sfft1d, sfft1du, the d forms and
// the Fortran-callable forms beside them): the initialisers, which build
// (and on request allocate) the real save table, and the packed (sfft1d,
// dfft1d) and unpacked (sfft1du, dfft1du) transforms of strided data.  One
// table serves both spectrum layouts.
#include <numera/fft/fft.h>

#include "numera/fft/tables/argument_checks.hpp"
#include "numera/fft/tables/save_tables.hpp"
#include "numera/fft/tables/work_memory.hpp"
#include "numera/fft/precision.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

using namespace numera_fft;

namespace {

// save: n + 15 reals.
template <typename R>
R *initialise(const char *routine, int n, R *save) {
  if (n < 1) {
    report_bad_argument(routine, "n");
    return nullptr;
  }
  // A factor list that does not fit the table is refused before anything
  // is allocated or written.
  if (real_factor_count(n) > Prec<R>::max_real_factors) {
    std::fprintf(stderr, "Error in \"%s\" \n\"n\" should have at most %d factors\n", routine,
                 Prec<R>::max_real_factors);
    return nullptr;
  }
  if (!save) {
    save = static_cast<R *>(allocate(sizeof(R) * (static_cast<std::size_t>(n) + 15)));
    if (!save) return nullptr;
  }
  Prec<R>::real_init(&n, save);
  return save;
}

// Packed: the work array is n reals; with inc > 1 the data are gathered
// into the n reals behind it and scattered back.
template <typename R>
int packed(const char *routine, int job, int n, R *array, int inc, const R *save) {
  const int bad = check_job_n_inc(routine, job, n, inc);
  if (bad) return bad;
  const std::size_t len = static_cast<std::size_t>(n);
  R *block = static_cast<R *>(allocate(sizeof(R) * len * (inc == 1 ? 1 : 2)));
  if (!block) return kNoMemory;
  R *data = inc == 1 ? array : block + len;
  const std::size_t step = static_cast<std::size_t>(inc);
  if (inc != 1)
    for (std::size_t j = 0; j < len; ++j) data[j] = array[j * step];
  if (job == -1)
    Prec<R>::real_forward(&n, data, save, block);
  else
    Prec<R>::real_backward(&n, data, save, block);
  if (inc != 1)
    for (std::size_t j = 0; j < len; ++j) array[j * step] = data[j];
  std::free(block);
  return 0;
}

// Unpacked: the spectrum takes u = 2*((n + 2)/2) reals; the work array is
// n + 2 reals and, with inc > 1, n + 2 more hold the gathered data.
template <typename R>
int unpacked(const char *routine, int job, int n, R *array, int inc, const R *save) {
  const int bad = check_job_n_inc(routine, job, n, inc);
  if (bad) return bad;
  const std::size_t len = static_cast<std::size_t>(n);
  const std::size_t u = 2 * ((len + 2) / 2);
  const std::size_t gather = job == -1 ? len : u;
  const std::size_t scatter = job == -1 ? u : len;
  R *block = static_cast<R *>(allocate(sizeof(R) * (len + 2) * (inc == 1 ? 1 : 2)));
  if (!block) return kNoMemory;
  R *data = inc == 1 ? array : block + len + 2;
  const std::size_t step = static_cast<std::size_t>(inc);
  if (inc != 1)
    for (std::size_t j = 0; j < gather; ++j) data[j] = array[j * step];
  if (job == -1)
    Prec<R>::real_forward_unpacked(&n, data, save, block);
  else
    Prec<R>::real_backward_unpacked(&n, data, save, block);
  if (inc != 1)
    for (std::size_t j = 0; j < scatter; ++j) array[j * step] = data[j];
  std::free(block);
  return 0;
}

}  // namespace

extern "C" {

float *sfft1di(int n, float *save) { return initialise("sfft1di", n, save); }
double *dfft1di(int n, double *save) { return initialise("dfft1di", n, save); }

int sfft1d(int job, int n, float *array, int inc, float *save) {
  return packed("sfft1d", job, n, array, inc, save);
}
int dfft1d(int job, int n, double *array, int inc, double *save) {
  return packed("dfft1d", job, n, array, inc, save);
}
int sfft1du(int job, int n, float *array, int inc, float *save) {
  return unpacked("sfft1du", job, n, array, inc, save);
}
int dfft1du(int job, int n, double *array, int inc, double *save) {
  return unpacked("dfft1du", job, n, array, inc, save);
}

// The Fortran-callable forms: each reads its scalars through their
// references and returns what the C form returns; the unpacked
// initialisers build the table both layouts share.
float *sfft1di_(const int *n, float *save) { return sfft1di(*n, save); }
float *sfft1dui_(const int *n, float *save) { return sfft1di(*n, save); }
double *dfft1di_(const int *n, double *save) { return dfft1di(*n, save); }
double *dfft1dui_(const int *n, double *save) { return dfft1di(*n, save); }
int sfft1d_(const int *job, const int *n, float *array, const int *inc, float *save) {
  return sfft1d(*job, *n, array, *inc, save);
}
int sfft1du_(const int *job, const int *n, float *array, const int *inc, float *save) {
  return sfft1du(*job, *n, array, *inc, save);
}
int dfft1d_(const int *job, const int *n, double *array, const int *inc, double *save) {
  return dfft1d(*job, *n, array, *inc, save);
}
int dfft1du_(const int *job, const int *n, double *array, const int *inc, double *save) {
  return dfft1du(*job, *n, array, *inc, save);
}

}  // extern "C"
