// Three-dimensional real transforms in C form, packed (sfft3d, dfft3d) and
// unpacked (sfft3du, dfft3du) spectrum, their initialisers and the
// Fortran-callable forms beside them.  Two strategies, chosen by the
// work-memory budget:
//   one pass        the x-y-z drivers (sxyzf_, sxyzb_, sxyzfu_, sxyzbu_ and
//                   the d twins): a plane pass and a line pass over one
//                   block of per-thread slices;
//   plane by plane  the 2-D real transform of every plane (each budgets
//                   itself), and the z lines through the z-line drivers.
// Forward runs planes then z lines, backward z lines then planes.  Both
// strategies run the same 1-D kernels on the same values, so the bits of
// the result do not depend on the choice.  Leading dimensions are signed
// distances everywhere.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"
#include "numera/fft/tables/argument_checks.hpp"
#include "numera/fft/volume/fft3d_plans.hpp"
#include "numera/fft/tables/save_tables.hpp"
#include "numera/fft/tables/work_budget.hpp"
#include "numera/fft/tables/work_memory.hpp"
#include "numera/fft/precision.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace numera_fft;

namespace {

using idx = std::ptrdiff_t;

// Checks shared by both initialisers; true when the table can be built.
// A real factor list longer than the table's integer room would be left
// unwritten by the table builder; the complex slots (2n + 30 reals) hold
// any list.
template <typename R> bool initialisable(const char *name, bool unpacked, int nx, int ny, int nz) {
  if (nx < 1 || ny < 1 || nz < 1) {
    report_bad_lengths(name, true);
    return false;
  }
  const struct { const char *what; int n; } real_lengths[] = {{"nx", nx}, {"ny", ny}, {"nz", nz}};
  for (int i = 0; i < (unpacked ? 1 : 3); ++i)
    if (real_factor_count(real_lengths[i].n) > Prec<R>::max_real_factors) {
      report_too_many_factors(name, real_lengths[i].what, Prec<R>::max_real_factors);
      return false;
    }
  return true;
}

// Packed table (elements): x real at 0, y real at nx + 15, y complex at
// nx + ny + 30 (2ny + 30), z real at nx + 3ny + 60, z complex at
// nx + 3ny + nz + 75; room for nx + 3ny + 3nz + 150 when allocated here.
template <typename R> R *initialise_packed(int nx, int ny, int nz, R *save) {
  if (!initialisable<R>(Prec<R>::real_3d_init_name, false, nx, ny, nz)) return nullptr;
  const std::size_t x = static_cast<std::size_t>(nx), y = static_cast<std::size_t>(ny),
                    z = static_cast<std::size_t>(nz);
  if (!save) {
    save = static_cast<R *>(allocate((x + 3 * y + 3 * z + 150) * sizeof(R)));
    if (!save) return nullptr;
  }
  R *xr = save, *yr = save + x + 15, *yc = save + x + y + 30, *zr = save + x + 3 * y + 60,
    *zc = save + x + 3 * y + z + 75;
  Prec<R>::real_init(&nx, xr);
  if (ny == nx)
    std::memcpy(yr, xr, (x + 15) * sizeof(R));
  else
    Prec<R>::real_init(&ny, yr);
  Prec<R>::complex_init(&ny, yc);
  if (nz == nx) {
    std::memcpy(zr, xr, (x + 15) * sizeof(R));
    Prec<R>::complex_init(&nz, zc);
  } else if (nz == ny) {
    std::memcpy(zr, yr, (y + 15) * sizeof(R));
    std::memcpy(zc, yc, (2 * y + 30) * sizeof(R));
  } else {
    Prec<R>::real_init(&nz, zr);
    Prec<R>::complex_init(&nz, zc);
  }
  return save;
}

// Unpacked table: x real at 0, y complex at nx + 15, z complex at
// nx + 2ny + 45; every one built.
template <typename R> R *initialise_unpacked(int nx, int ny, int nz, R *save) {
  if (!initialisable<R>(Prec<R>::real_3d_unpacked_init_name, true, nx, ny, nz)) return nullptr;
  const std::size_t x = static_cast<std::size_t>(nx), y = static_cast<std::size_t>(ny),
                    z = static_cast<std::size_t>(nz);
  if (!save) {
    save = static_cast<R *>(allocate((x + 2 * y + 2 * z + 75) * sizeof(R)));
    if (!save) return nullptr;
  }
  Prec<R>::real_init(&nx, save);
  Prec<R>::complex_init(&ny, save + x + 15);
  Prec<R>::complex_init(&nz, save + x + 2 * y + 45);
  return save;
}

// Argument checks of the transforms; minus the number that failed.
template <typename R> int check(bool unpacked, int job, int nx, int ny, int nz, int ld1, int ld2) {
  const int bad = check_job_lengths(Prec<R>::real_3d_name, unpacked ? Prec<R>::real_3d_unpacked_name : Prec<R>::real_3d_init_name, job,
                                    nx, ny, nz);
  const char *name = unpacked ? Prec<R>::real_3d_unpacked_name : Prec<R>::real_3d_name;
  const long long row = 2 * ((static_cast<long long>(nx) + 2) / 2);  // reals of an unpacked row
  if (!unpacked)
    warn_short_leading(name, "LD1", ld1, "NX", nx);
  else if (std::llabs(static_cast<long long>(ld1)) < row)
    std::fprintf(stderr, "Warning in \"%s\" for (NX=%d) LD1=%d should be larger than (%d)\n", name, nx, ld1,
                 static_cast<int>(row));
  warn_short_leading(name, "LD2", ld2, "NY", ny);
  return bad;
}

template <typename R> int planes(bool unpacked, int job, int nx, int ny, int nz, R *array, int ld1, int ld2,
                                 const R *save) {
  const idx plane = idx{ld1} * ld2;
  for (idx z = 0; z < nz; ++z) {
    R *p = array + z * plane;
    const int status = unpacked ? Prec<R>::real_2d_unpacked(job, nx, ny, p, ld1, save) : Prec<R>::real_2d(job, nx, ny, p, ld1, save);
    if (status < 0) return status;
  }
  return 0;
}

// Plane by plane; the z-line block is allocated before anything is
// touched, and a failure of a 2-D call is passed up.
template <typename R>
int plane_by_plane(bool unpacked, int job, int nx, int ny, int nz, R *array, int ld1, int ld2, const R *save,
                   int threads) {
  const long long elements = real_3d_z_lines(unpacked, nx, ny, nz, threads);
  R *work = static_cast<R *>(allocate(static_cast<std::size_t>(elements) * sizeof(R)));
  if (!work) return kNoMemory;
  int status = 0;
  if (job == -1) status = planes(unpacked, job, nx, ny, nz, array, ld1, ld2, save);
  if (status == 0) {
    const idx x = nx, y = ny, z = nz;
    if (unpacked) {
      const int mu = (nx + 2) / 2;
      Prec<R>::complex_z(&job, &nz, &ny, &mu, array, &ld1, &ld2, save + x + 2 * y + 45, work);
    } else {
      const int m = (nx - 1) / 2;
      const R *zr = save + x + 3 * y + 60;
      Prec<R>::real_z(&job, &nz, &ny, array, &ld1, &ld2, zr, work);
      Prec<R>::complex_z(&job, &nz, &ny, &m, array + 1, &ld1, &ld2, zr + z + 15, work);
      if (nx % 2 == 0) Prec<R>::real_z(&job, &nz, &ny, array + nx - 1, &ld1, &ld2, zr, work);
    }
  }
  if (status == 0 && job != -1) status = planes(unpacked, job, nx, ny, nz, array, ld1, ld2, save);
  std::free(work);
  return status;
}

template <typename R>
int transform(bool unpacked, int job, int nx, int ny, int nz, R *array, int ld1, int ld2, const R *save) {
  const int bad = check<R>(unpacked, job, nx, ny, nz, ld1, ld2);
  if (bad) return bad;

  const int threads = mp_numthreads_();
  const long long budget = work_budget();
  const long long need = real_3d_one_pass(unpacked, nx, ny, nz, threads) * static_cast<long long>(sizeof(R));
  if (need > budget) return plane_by_plane(unpacked, job, nx, ny, nz, array, ld1, ld2, save, threads);

  R *work = static_cast<R *>(allocate(static_cast<std::size_t>(need)));
  if (!work) return kNoMemory;
  Prec<R>::real_xyz(unpacked, job == -1, &nx, &ny, &nz, array, &ld1, &ld2, save, work);
  std::free(work);
  return 0;
}

}  // namespace

extern "C" {

float *sfft3di(int nx, int ny, int nz, float *save) { return initialise_packed<float>(nx, ny, nz, save); }
float *sfft3dui(int nx, int ny, int nz, float *save) { return initialise_unpacked<float>(nx, ny, nz, save); }
double *dfft3di(int nx, int ny, int nz, double *save) { return initialise_packed<double>(nx, ny, nz, save); }
double *dfft3dui(int nx, int ny, int nz, double *save) { return initialise_unpacked<double>(nx, ny, nz, save); }

int sfft3d(int job, int nx, int ny, int nz, float *array, int ld1, int ld2, const float *save) {
  return transform<float>(false, job, nx, ny, nz, array, ld1, ld2, save);
}
int sfft3du(int job, int nx, int ny, int nz, float *array, int ld1, int ld2, const float *save) {
  return transform<float>(true, job, nx, ny, nz, array, ld1, ld2, save);
}
int dfft3d(int job, int nx, int ny, int nz, double *array, int ld1, int ld2, const double *save) {
  return transform<double>(false, job, nx, ny, nz, array, ld1, ld2, save);
}
int dfft3du(int job, int nx, int ny, int nz, double *array, int ld1, int ld2, const double *save) {
  return transform<double>(true, job, nx, ny, nz, array, ld1, ld2, save);
}

// The Fortran-callable forms: each reads its scalars through their
// references and returns what the C form returns.
float *sfft3di_(const int *nx, const int *ny, const int *nz, float *save) { return sfft3di(*nx, *ny, *nz, save); }
float *sfft3dui_(const int *nx, const int *ny, const int *nz, float *save) { return sfft3dui(*nx, *ny, *nz, save); }
double *dfft3di_(const int *nx, const int *ny, const int *nz, double *save) { return dfft3di(*nx, *ny, *nz, save); }
double *dfft3dui_(const int *nx, const int *ny, const int *nz, double *save) {
  return dfft3dui(*nx, *ny, *nz, save);
}
int sfft3d_(const int *job, const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
            const float *save) {
  return sfft3d(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}
int sfft3du_(const int *job, const int *nx, const int *ny, const int *nz, float *array, const int *ld1,
             const int *ld2, const float *save) {
  return sfft3du(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}
int dfft3d_(const int *job, const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
            const int *ld2, const double *save) {
  return dfft3d(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}
int dfft3du_(const int *job, const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
             const int *ld2, const double *save) {
  return dfft3du(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}

}  // extern "C"
