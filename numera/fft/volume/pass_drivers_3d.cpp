// Complex 3-D pass drivers: cxyz_/zxyz_ transform a whole nx x ny x nz
// complex array in two parallel loops (planes: x and y lines; then rows:
// z lines); cczfft_/zzzfft_ transform complex z lines held as (re, im)
// pairs in a real array, for the real 3-D transforms.
//
// Every kernel call sees a contiguous sequence: x lines lie contiguous,
// y and z lines are made contiguous by a transpose (in place when the
// plane or x-z slice is square, else through the thread's work region).
// The plane and row bodies pick their work region by the running thread's
// index; the runtime gives concurrent bodies distinct indexes below
// min(T, iterations), which is what the caller sized the work for.
// Leading dimensions are signed distances.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"
#include "numera/fft/plane/batched_lines.hpp"
#include "numera/fft/plane/claimed_ranges.hpp"
#include "numera/fft/volume/copied_lines.hpp"
#include "numera/fft/volume/fft3d_drivers.hpp"
#include "numera/fft/volume/fft3d_transposes.hpp"
#include "numera/fft/volume/lane_block.hpp"
#include "numera/fft/precision.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>

using namespace numera_fft;

namespace {

// Everything below counts reals: complex offsets are doubled.
template <typename R> struct Xyz {
  void (*kernel)(const int *, R *, const R *, R *);
  bool forward;
  int nx, ny, nz;
  R *array;
  idx row, plane;  // distances between rows and planes
  const R *xt, *yt, *zt;
  R *work;
};

// The n-long lines of an nx x n slice s whose elements along the lines lie
// ld reals apart (the nx lines themselves start 2 reals apart): transposed
// so that each line is contiguous -- in place when n = nx, else into
// region (2 nx n reals) -- transformed with scratch kw, and transposed back.
template <typename R>
void strided_lines(void (*kernel)(const int *, R *, const R *, R *), int nx, int n, R *s, idx ld, const R *table,
                   R *region, R *kw) {
  if (n == nx) {
    transpose_square(nx, s, ld);
    for (idx x = 0; x < nx; ++x) kernel(&n, s + x * ld, table, kw);
    transpose_square(nx, s, ld);
  } else {
    transpose_out(nx, n, s, ld, region, 2 * idx{n});
    for (idx x = 0; x < nx; ++x) kernel(&n, region + 2 * x * n, table, kw);
    transpose_out(n, nx, region, 2 * idx{n}, s, ld);
  }
}

// Rows longer than this go to the 1-D kernel one by one: for them it beats
// the engine, whose batches gather and scatter each vector across rows.
constexpr int kKernelRows = 64;

// The nx lines of length n side by side from s (elements ld reals apart):
// through the chain of volume::lines_side_by_side when the engine takes
// the length, else one kernel call per line through a transpose
// (strided_lines).  free_reals: the thread's work area the chain may use
// as scratch.
template <typename R>
void side_by_side(const Xyz<R> &c, int n, R *s, idx ld, const R *table, R *region, R *kw, R *area,
                  idx free_reals) {
  if (!volume::lines_side_by_side<R>(c.forward ? -1 : 1, n, c.nx, s, ld, table, area, free_reals))
    strided_lines(c.kernel, c.nx, n, s, ld, table, region, kw);
}

template <typename R> void plane_body(long first, long count, long, long thread_word, void *ctx) {
  const auto &c = *static_cast<const Xyz<R> *>(ctx);
  const idx t = static_cast<idx>(thread_word & 0xff);
  const idx nx = c.nx, ny = c.ny;
  // Square planes need only the kernel's scratch (2 nx reals per thread);
  // others a region for the transposed plane, the scratch behind it.
  const bool square = nx == ny;
  const idx area = square ? 2 * nx : 2 * (nx + 1) * (ny + 1);
  R *region = square ? nullptr : c.work + t * area;
  R *kw = square ? c.work + t * area : region + 2 * nx * ny;
  for (long it = first; it < first + count; ++it) {
    R *p = c.array + (it - 1) * c.plane;
    // x lines: the rows of the plane, batched with one row per lane when
    // they are short (moved into the engine's lane layout through a small
    // block where it holds them, else gathered by the engine), else (or
    // when the engine refuses the length) one kernel call per row.
    const int job = c.forward ? -1 : 1;
    if (nx > kKernelRows ||
        !(volume::rows_through_lanes<R>(job, c.nx, ny, p, c.row, c.xt, c.work + t * area, area) ||
          volume::lines_with_room<R>(job, c.nx, ny, p, c.row, 2, c.xt, c.work + t * area, area)))
      for (idx y = 0; y < ny; ++y) c.kernel(&c.nx, p + y * c.row, c.xt, kw);
    side_by_side(c, c.ny, p, c.row, c.yt, region, kw, c.work + t * area, area);
  }
}

// The x-z slice of row y: nx x nz, leading dimension the plane distance.
template <typename R> void row_body(long first, long count, long, long thread_word, void *ctx) {
  const auto &c = *static_cast<const Xyz<R> *>(ctx);
  const idx t = static_cast<idx>(thread_word & 0xff);
  const idx nx = c.nx, nz = c.nz;
  const bool square = nz == nx;
  const idx area = square ? 2 * nz : 2 * nz * (nx + 1);
  R *region = square ? nullptr : c.work + t * area;
  R *kw = square ? c.work + t * area : region + 2 * nx * nz;
  for (long it = first; it < first + count; ++it)
    side_by_side(c, c.nz, c.array + (it - 1) * c.row, c.plane, c.zt, region, kw, c.work + t * area, area);
}

// Both loops in one team, started once; the members meet at the team's
// barrier between them.  Each loop's planes (rows) are claimed by ranges
// (claimed_ranges.hpp).  Member w (0-based) uses work region w, so only the first min(T, nz) members take planes and
// the first min(T, ny) rows, as the work was sized.  Which member
// transforms a plane or row never changes its bits.
template <typename R> struct XyzTeam {
  const Xyz<R> *c;
  long planes_members, rows_members;
  Ranges planes, rows;
};

template <typename R> void xyz_member(int worker, int, mp_team *t, void *ctx) {
  auto &x = *static_cast<XyzTeam<R> *>(ctx);
  const long me = worker - 1;
  void *c = const_cast<Xyz<R> *>(x.c);
  if (me < x.planes_members) x.planes.run(me, [&](long it) { plane_body<R>(it + 1, 1, 0, me, c); });
  mp_team_barrier_(t);
  if (me < x.rows_members) x.rows.run(me, [&](long it) { row_body<R>(it + 1, 1, 0, me, c); });
}

template <typename R>
void xyz(int job, int nx, int ny, int nz, R *array, int ld1, int ld2, const R *save, R *work) {
  const idx x = nx, y = ny;
  Xyz<R> c{job == -1 ? Prec<R>::complex_forward : Prec<R>::complex_backward, job == -1,
           nx, ny, nz, array, 2 * idx{ld1}, 2 * idx{ld1} * ld2,
           save, save + 2 * (x + 15), save + 2 * (x + y + 30), work};
  const long threads = mp_numthreads_();
  XyzTeam<R> team;
  team.c = &c;
  team.planes_members = std::min<long>(threads, std::max(nz, 0));
  team.rows_members = std::min<long>(threads, std::max(ny, 0));
  team.planes.reset(nz, team.planes_members);
  team.rows.reset(ny, team.rows_members);
  const long size = std::max(team.planes_members, team.rows_members);
  if (size > 1 && !mp_in_doacross_loop_() &&
      __mp_team_region_(static_cast<int>(size), xyz_member<R>, &team) == size)
    return;
  // A team could not be had (nested call, thread limits): the two loops.
  if (nz > 0) __mp_simple_sched_(1, nz, 1, plane_body<R>, &c);
  if (ny > 0) __mp_simple_sched_(1, ny, 1, row_body<R>, &c);
}

struct ZLines {
  int nz, ny, nc, chunks;
  idx row, plane;  // in reals
};

template <typename R> struct ZLoop {
  ZLines g;
  void (*kernel)(const int *, R *, const R *, R *);
  bool forward;
  R *array;
  const R *save;
  R *work;
};

// Chunk c: rows (c-1)*ny/nt + 1 .. c*ny/nt, work slice 4*nz reals from
// 4*(c-1)*nz.  The nc lines of a row lie side by side and are batched
// (the slice as scratch if it is large enough); lengths the batch refuses
// are gathered one by one into the slice, the kernel's scratch behind.
template <typename R> void zline_body(long first, long count, long, long, void *ctx) {
  const auto &c = *static_cast<const ZLoop<R> *>(ctx);
  const idx nz = c.g.nz;
  for (long k = first; k < first + count; ++k) {
    R *seq = c.work + 4 * (k - 1) * nz;
    R *kw = seq + 2 * nz;
    const long lo = (k - 1) * c.g.ny / c.g.chunks, hi = k * c.g.ny / c.g.chunks;
    for (long y = lo; y < hi; ++y) {
      R *row = c.array + y * c.g.row;
      if (batched_lines_job<R>(c.forward ? -1 : 1, c.g.nz, c.g.nc, row, 2, c.g.plane, c.save, seq, 4 * nz))
        continue;
      for (idx j = 0; j < c.g.nc; ++j) {
        R *v = row + 2 * j;
        for (idx l = 0; l < nz; ++l) {
          seq[2 * l] = v[l * c.g.plane];
          seq[2 * l + 1] = v[l * c.g.plane + 1];
        }
        c.kernel(&c.g.nz, seq, c.save, kw);
        for (idx l = 0; l < nz; ++l) {
          v[l * c.g.plane] = seq[2 * l];
          v[l * c.g.plane + 1] = seq[2 * l + 1];
        }
      }
    }
  }
}

template <typename R>
void zlines(int job, int nz, int ny, int nc, R *array, idx row, idx plane, const R *save, R *work) {
  int nt = mp_numthreads_();
  if (nt > ny) nt = ny;
  if (nt <= 0) return;
  ZLoop<R> c{{nz, ny, nc, nt, row, plane}, job == -1 ? Prec<R>::complex_forward : Prec<R>::complex_backward, job == -1, array, save,
             work};
  __mp_simple_sched_(1, nt, 1, zline_body<R>, &c);
}

}  // namespace

namespace numera_fft {

void complex_z_lines(int job, int nz, int ny, int nc, float *array, idx row, idx plane, const float *save,
                     float *work) {
  zlines<float>(job, nz, ny, nc, array, row, plane, save, work);
}
void complex_z_lines(int job, int nz, int ny, int nc, double *array, idx row, idx plane, const double *save,
                     double *work) {
  zlines<double>(job, nz, ny, nc, array, row, plane, save, work);
}

}  // namespace numera_fft

extern "C" {

void cxyz_(const int *job, const int *nx, const int *ny, const int *nz, float *array, const int *ld1,
           const int *ld2, const float *save, float *work) {
  xyz<float>(*job, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void zxyz_(const int *job, const int *nx, const int *ny, const int *nz, double *array, const int *ld1,
           const int *ld2, const double *save, double *work) {
  xyz<double>(*job, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void cczfft_(const int *job, const int *nz, const int *ny, const int *nc, float *array, const int *ld1,
             const int *ld2, const float *save, float *work) {
  zlines<float>(*job, *nz, *ny, *nc, array, *ld1, idx{*ld1} * *ld2, save, work);
}
void zzzfft_(const int *job, const int *nz, const int *ny, const int *nc, double *array, const int *ld1,
             const int *ld2, const double *save, double *work) {
  zlines<double>(*job, *nz, *ny, *nc, array, *ld1, idx{*ld1} * *ld2, save, work);
}

}  // extern "C"
