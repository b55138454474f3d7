// One-dimensional complex transforms (cfft1di, cfft1d, csfft1d, the z forms
// and the Fortran-callable forms beside them): initialisers that build
// (and on request allocate) the save table, and transforms of interleaved
// and split complex data with a stride.
#include <numera/fft/fft.h>

#include "numera/fft/tables/argument_checks.hpp"
#include "numera/fft/tables/work_memory.hpp"
#include "numera/fft/precision.hpp"

#include <cstdlib>

using namespace numera_fft;

namespace {

// save: n + 15 complex values.
template <typename R>
R *initialise(const char *routine, int n, R *save) {
  if (n < 1) {
    report_bad_argument(routine, "n");
    return nullptr;
  }
  if (!save) {
    save = static_cast<R *>(allocate(sizeof(R) * 2 * (static_cast<std::size_t>(n) + 15)));
    if (!save) return nullptr;
  }
  Prec<R>::complex_init(&n, save);
  return save;
}

template <typename R>
void run(int job, const int *n, R *data, const R *save, R *work) {
  if (job == -1)
    Prec<R>::complex_forward(n, data, save, work);
  else
    Prec<R>::complex_backward(n, data, save, work);
}

// Interleaved data: value j at complex element j * inc.  With inc > 1 the
// values are gathered behind the work array and scattered back.
template <typename R>
int interleaved(const char *routine, int job, int n, R *array, int inc, const R *save) {
  const int bad = check_job_n_inc(routine, job, n, inc);
  if (bad) return bad;
  const std::size_t len = static_cast<std::size_t>(n);
  R *block = static_cast<R *>(allocate(sizeof(R) * 2 * len * (inc == 1 ? 1 : 2)));
  if (!block) return kNoMemory;
  if (inc == 1) {
    run(job, &n, array, save, block);
  } else {
    R *data = block + 2 * len;
    const std::size_t step = 2 * static_cast<std::size_t>(inc);
    for (std::size_t j = 0; j < len; ++j) {
      data[2 * j] = array[j * step];
      data[2 * j + 1] = array[j * step + 1];
    }
    run(job, &n, data, save, block);
    for (std::size_t j = 0; j < len; ++j) {
      array[j * step] = data[2 * j];
      array[j * step + 1] = data[2 * j + 1];
    }
  }
  std::free(block);
  return 0;
}

// Split data: value j has its real part at array[j * inc] and its
// imaginary part at array[j * inc + off].
template <typename R>
int split(const char *routine, int job, int n, R *array, int off, int inc, const R *save) {
  const int bad = check_job_n_inc(routine, job, n, inc);
  if (bad) return bad;
  const std::size_t len = static_cast<std::size_t>(n);
  R *block = static_cast<R *>(allocate(sizeof(R) * 4 * len));
  if (!block) return kNoMemory;
  R *data = block + 2 * len;
  const std::ptrdiff_t step = inc, im = off;
  for (std::size_t j = 0; j < len; ++j) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) * step;
    data[2 * j] = array[at];
    data[2 * j + 1] = array[at + im];
  }
  run(job, &n, data, save, block);
  for (std::size_t j = 0; j < len; ++j) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) * step;
    array[at] = data[2 * j];
    array[at + im] = data[2 * j + 1];
  }
  std::free(block);
  return 0;
}

float *real_view(numera_complex *p) { return reinterpret_cast<float *>(p); }
double *real_view(numera_zomplex *p) { return reinterpret_cast<double *>(p); }
const float *real_view(const numera_complex *p) { return reinterpret_cast<const float *>(p); }
const double *real_view(const numera_zomplex *p) { return reinterpret_cast<const double *>(p); }

}  // namespace

extern "C" {

numera_complex *cfft1di(int n, numera_complex *save) {
  return reinterpret_cast<numera_complex *>(initialise<float>("cfft1di", n, real_view(save)));
}
numera_zomplex *zfft1di(int n, numera_zomplex *save) {
  return reinterpret_cast<numera_zomplex *>(initialise<double>("zfft1di", n, real_view(save)));
}

int cfft1d(int job, int n, numera_complex *array, int inc, const numera_complex *save) {
  return interleaved<float>("cfft1d", job, n, real_view(array), inc, real_view(save));
}
int zfft1d(int job, int n, numera_zomplex *array, int inc, const numera_zomplex *save) {
  return interleaved<double>("zfft1d", job, n, real_view(array), inc, real_view(save));
}

int csfft1d(int job, int n, float *array, int off, int inc, const numera_complex *save) {
  return split<float>("csfft1d", job, n, array, off, inc, real_view(save));
}
int zdfft1d(int job, int n, double *array, int off, int inc, const numera_zomplex *save) {
  return split<double>("zdfft1d", job, n, array, off, inc, real_view(save));
}

// The Fortran-callable forms: each reads its scalars through their
// references and returns what the C form returns; cfft1di_/zfft1di_ hand
// the caller's table to the builders.
void cfft1di_(const int *n, numera_complex *save) { cffti_(n, &save->re); }
void zfft1di_(const int *n, numera_zomplex *save) { zffti_(n, &save->re); }
int cfft1d_(const int *job, const int *n, numera_complex *array, const int *inc, const numera_complex *save) {
  return cfft1d(*job, *n, array, *inc, save);
}
int zfft1d_(const int *job, const int *n, numera_zomplex *array, const int *inc, const numera_zomplex *save) {
  return zfft1d(*job, *n, array, *inc, save);
}
int csfft1d_(const int *job, const int *n, float *array, const int *off, const int *inc,
             const numera_complex *save) {
  return csfft1d(*job, *n, array, *off, *inc, save);
}
int zdfft1d_(const int *job, const int *n, double *array, const int *off, const int *inc,
             const numera_zomplex *save) {
  return zdfft1d(*job, *n, array, *off, *inc, save);
}

}  // extern "C"
