// Three-dimensional complex transforms (cfft3d, zfft3d), their initialisers
// and the Fortran-callable forms beside them.  Two strategies, chosen by
// the work-memory budget:
//   one pass        the pass driver cxyz_/zxyz_ transforms every plane
//                   (x and y lines) and then every x-z slice (z lines),
//                   with per-thread regions of one block of W values;
//   plane by plane  cfft2d/zfft2d on each plane (each budgets itself),
//                   then the z lines of each column x through the
//                   many-vector driver.
// Both run the same 1-D kernels on the same values, x and y before z, so
// the bits of the result do not depend on the choice.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"
#include "numera/fft/tables/argument_checks.hpp"
#include "numera/fft/volume/fft3d_drivers.hpp"
#include "numera/fft/volume/fft3d_plans.hpp"
#include "numera/fft/tables/work_budget.hpp"
#include "numera/fft/tables/work_memory.hpp"
#include "numera/fft/precision.hpp"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

using namespace numera_fft;

namespace {

using idx = std::ptrdiff_t;

// Table: 1-D tables for nx, ny, nz in slots of n + 15 complex values; a
// slot whose length equals an earlier one is a byte copy of it.
template <typename R> R *initialise(int nx, int ny, int nz, R *save) {
  if (nx < 1 || ny < 1 || nz < 1) {
    report_bad_lengths("NAME3DI", true);
    return nullptr;
  }
  const std::size_t x = static_cast<std::size_t>(nx), y = static_cast<std::size_t>(ny),
                    z = static_cast<std::size_t>(nz);
  if (!save) {
    save = static_cast<R *>(allocate(2 * (x + y + z + 45) * sizeof(R)));
    if (!save) return nullptr;
  }
  R *sx = save, *sy = save + 2 * (x + 15), *sz = save + 2 * (x + y + 30);
  Prec<R>::complex_init(&nx, sx);
  if (ny == nx)
    std::memcpy(sy, sx, 2 * (x + 15) * sizeof(R));
  else
    Prec<R>::complex_init(&ny, sy);
  if (nz == nx)
    std::memcpy(sz, sx, 2 * (x + 15) * sizeof(R));
  else if (nz == ny)
    std::memcpy(sz, sy, 2 * (y + 15) * sizeof(R));
  else
    Prec<R>::complex_init(&nz, sz);
  return save;
}

// Plane by plane: the 2-D transform of each plane, then the z lines.
// The z-line block is allocated before anything is touched.
template <typename R>
int plane_by_plane(int job, int nx, int ny, int nz, R *array, int ld1, int ld2, const R *save, int threads) {
  const long long values = complex_3d_z_lines(nx, nz, threads);
  R *work = static_cast<R *>(allocate(static_cast<std::size_t>(values) * 2 * sizeof(R)));
  if (!work) return kNoMemory;
  const idx plane = idx{ld1} * ld2;  // complex values
  for (idx z = 0; z < nz; ++z) {
    const int status = Prec<R>::complex_2d(job, nx, ny, array + 2 * z * plane, ld1, save);
    if (status < 0) {
      std::free(work);
      return status;
    }
  }
  const R *ztab = save + 2 * (idx{nx} + ny + 30);
  if (plane >= INT_MIN && plane <= INT_MAX) {
    // The many-vector driver walks a negative stride from the vector's far
    // end, so it is handed the far end: element l stays at l*plane.
    const int inc = static_cast<int>(plane);
    const idx start = plane < 0 ? (idx{nz} - 1) * plane : 0;
    for (idx x = 0; x < nx; ++x) Prec<R>::complex_many(&job, &nz, &ny, array + 2 * (x + start), &inc, &ld1, ztab, work);
  } else {
    complex_z_lines(job, nz, ny, nx, array, 2 * idx{ld1}, 2 * plane, ztab, work);
  }
  std::free(work);
  return 0;
}

template <typename R> int transform(int job, int nx, int ny, int nz, R *array, int ld1, int ld2, const R *save) {
  const int bad = check_job_lengths("NAME3D", "NAME3DI", job, nx, ny, nz);
  warn_short_leading("NAME3D", "LD1", ld1, "NX", nx);
  warn_short_leading("NAME3D", "LD2", ld2, "Ny", ny);  // "Ny" as the message has always read
  if (bad) return bad;

  const int threads = mp_numthreads_();
  const long long budget = work_budget();
  const long long bytes = complex_3d_one_pass(nx, ny, nz, threads) * 2 * static_cast<long long>(sizeof(R));
  if (budget < bytes) return plane_by_plane(job, nx, ny, nz, array, ld1, ld2, save, threads);

  R *work = static_cast<R *>(allocate(static_cast<std::size_t>(bytes)));
  if (!work) return kNoMemory;
  Prec<R>::complex_xyz(&job, &nx, &ny, &nz, array, &ld1, &ld2, save, work);
  std::free(work);
  return 0;
}

}  // namespace

extern "C" {

numera_complex *cfft3di(int nx, int ny, int nz, numera_complex *save) {
  return reinterpret_cast<numera_complex *>(initialise<float>(nx, ny, nz, reinterpret_cast<float *>(save)));
}
numera_zomplex *zfft3di(int nx, int ny, int nz, numera_zomplex *save) {
  return reinterpret_cast<numera_zomplex *>(initialise<double>(nx, ny, nz, reinterpret_cast<double *>(save)));
}
int cfft3d(int job, int nx, int ny, int nz, numera_complex *array, int ld1, int ld2, const numera_complex *save) {
  return transform<float>(job, nx, ny, nz, reinterpret_cast<float *>(array), ld1, ld2,
                          reinterpret_cast<const float *>(save));
}
int zfft3d(int job, int nx, int ny, int nz, numera_zomplex *array, int ld1, int ld2, const numera_zomplex *save) {
  return transform<double>(job, nx, ny, nz, reinterpret_cast<double *>(array), ld1, ld2,
                           reinterpret_cast<const double *>(save));
}

// The Fortran-callable forms: each reads its scalars through their
// references and returns what the C form returns.
numera_complex *cfft3di_(const int *nx, const int *ny, const int *nz, numera_complex *save) {
  return cfft3di(*nx, *ny, *nz, save);
}
numera_zomplex *zfft3di_(const int *nx, const int *ny, const int *nz, numera_zomplex *save) {
  return zfft3di(*nx, *ny, *nz, save);
}
int cfft3d_(const int *job, const int *nx, const int *ny, const int *nz, numera_complex *array, const int *ld1,
            const int *ld2, const numera_complex *save) {
  return cfft3d(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}
int zfft3d_(const int *job, const int *nx, const int *ny, const int *nz, numera_zomplex *array, const int *ld1,
            const int *ld2, const numera_zomplex *save) {
  return zfft3d(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}

}  // extern "C"
