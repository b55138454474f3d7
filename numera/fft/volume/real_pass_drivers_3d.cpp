// Real 3-D pass drivers.  sxyzf_/sxyzb_ (packed spectrum) and
// sxyzfu_/sxyzbu_ (unpacked spectrum), with their d twins, transform a
// whole array(ld1, ld2, nz) in two parallel passes: a plane pass (a 2-D
// real transform of every x-y plane) and a line pass (every z line of one
// y position).  Forward runs planes then lines, backward lines then planes
// with each pass mirrored.  cszfft_/zdzfft_ transform the z lines of one
// packed x position whose y direction holds a packed real spectrum.
//
// Strided y and z lines are gathered into the thread's buffer and
// scattered back; the complex x positions of a plane or of a y position
// are moved in one transpose each way.  The plane and line bodies take
// their work slice by the running thread's index (distinct for concurrent
// bodies, below min(T, iterations)); the z-line chunks by their number.
// Leading dimensions are signed distances.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"
#include "numera/fft/plane/batched_lines.hpp"
#include "numera/fft/plane/claimed_ranges.hpp"
#include "numera/fft/volume/copied_lines.hpp"
#include "numera/fft/volume/fft3d_transposes.hpp"
#include "numera/fft/volume/lane_block.hpp"
#include "numera/fft/precision.hpp"

#include <algorithm>
#include <cstddef>

using namespace numera_fft;

namespace {

template <typename R> using Kernel = void (*)(const int *, R *, const R *, R *);

// A real line of n elements `stride` apart, transformed through buf.
template <typename R> void real_line(Kernel<R> k, int n, R *line, idx stride, const R *table, R *buf, R *scratch) {
  for (idx i = 0; i < n; ++i) buf[i] = line[i * stride];
  k(&n, buf, table, scratch);
  for (idx i = 0; i < n; ++i) line[i * stride] = buf[i];
}

// Two real lines taken as one complex line: re holds the real parts, im
// the imaginary parts.
template <typename R>
void paired_line(Kernel<R> k, int n, R *re, R *im, idx stride, const R *table, R *buf, R *scratch) {
  for (idx i = 0; i < n; ++i) {
    buf[2 * i] = re[i * stride];
    buf[2 * i + 1] = im[i * stride];
  }
  k(&n, buf, table, scratch);
  for (idx i = 0; i < n; ++i) {
    re[i * stride] = buf[2 * i];
    im[i * stride] = buf[2 * i + 1];
  }
}

// The lines of real_line (paired_line) at two x positions, `off` reals
// apart, gathered and scattered in one loop each (two lines' loads in
// flight per element instead of one), each transformed by its own kernel
// call; buf holds both lines (2n reals, 4n paired), scratch lies behind.
template <typename R>
void real_lines_at_two(Kernel<R> k, int n, R *line, idx off, idx stride, const R *table, R *buf, R *scratch) {
  R *b = buf + n;
  for (idx i = 0; i < n; ++i) {
    buf[i] = line[i * stride];
    b[i] = line[i * stride + off];
  }
  k(&n, buf, table, scratch);
  k(&n, b, table, scratch);
  for (idx i = 0; i < n; ++i) {
    line[i * stride] = buf[i];
    line[i * stride + off] = b[i];
  }
}

template <typename R>
void paired_lines_at_two(Kernel<R> k, int n, R *re, R *im, idx off, idx stride, const R *table, R *buf,
                         R *scratch) {
  R *b = buf + 2 * idx{n};
  for (idx i = 0; i < n; ++i) {
    buf[2 * i] = re[i * stride];
    buf[2 * i + 1] = im[i * stride];
    b[2 * i] = re[i * stride + off];
    b[2 * i + 1] = im[i * stride + off];
  }
  k(&n, buf, table, scratch);
  k(&n, b, table, scratch);
  for (idx i = 0; i < n; ++i) {
    re[i * stride] = buf[2 * i];
    im[i * stride] = buf[2 * i + 1];
    re[i * stride + off] = b[2 * i];
    im[i * stride + off] = b[2 * i + 1];
  }
}

// `count` complex lines of length n: complex value i of line k at
// first + 2k + i*ld (reals).  The lines lie side by side and go through
// the chain of volume::lines_side_by_side (copied_lines.hpp; area: the
// thread's work slice, of area_reals, free for scratch); lengths the
// engine refuses are transposed into buf (line k contiguous at 2*k*n),
// transformed and put back.
template <typename R>
void complex_lines(bool forward, Kernel<R> k, int n, int count, R *first, idx ld, const R *table, R *buf,
                   R *scratch, R *area, idx area_reals) {
  if (count < 1) return;
  if (volume::lines_side_by_side<R>(forward ? -1 : 1, n, count, first, ld, table, area, area_reals)) return;
  transpose_out(count, n, first, ld, buf, 2 * idx{n});
  for (idx j = 0; j < count; ++j) k(&n, buf + 2 * j * n, table, scratch);
  transpose_out(n, count, buf, 2 * idx{n}, first, ld);
}

struct Shape {
  int nx, ny, nz;
  idx row, plane;  // ld1 and ld1*ld2, in reals
  int m;           // complex x positions: (nx-1)/2 packed, nx/2+1 unpacked
};

template <typename R> struct Pass {
  Shape s;
  bool forward;
  R *array;
  const R *xr, *yr, *yc, *zr, *zc;  // sub-tables (yr, zr: packed only)
  R *work;
};

// ---- packed layout ----

template <typename R> void packed_plane_body(long first, long count, long, long thread_word, void *ctx) {
  const auto &c = *static_cast<const Pass<R> *>(ctx);
  const Shape &s = c.s;
  const idx nx = s.nx, ny = s.ny, m = s.m;
  const idx area = (nx + 1) * (ny + 1);
  R *buf = c.work + static_cast<idx>(thread_word & 0xff) * area;
  R *scratch = buf + (m > 0 ? 2 * m * ny : ny);
  const Kernel<R> real = c.forward ? Prec<R>::real_forward : Prec<R>::real_backward;
  const Kernel<R> cplx = c.forward ? Prec<R>::complex_forward : Prec<R>::complex_backward;
  for (long it = first; it < first + count; ++it) {
    R *p = c.array + (it - 1) * s.plane;
    if (c.forward)
      for (idx y = 0; y < ny; ++y) real(&s.nx, p + y * s.row, c.xr, scratch);
    real_line(real, s.ny, p, s.row, c.yr, buf, scratch);
    complex_lines(c.forward, cplx, s.ny, s.m, p + 1, s.row, c.yc, buf, scratch, buf, area);
    if (nx % 2 == 0) real_line(real, s.ny, p + nx - 1, s.row, c.yr, buf, scratch);
    if (!c.forward)
      for (idx y = 0; y < ny; ++y) real(&s.nx, p + y * s.row, c.xr, scratch);
  }
}

template <typename R> void packed_line_body(long first, long count, long, long thread_word, void *ctx) {
  const auto &c = *static_cast<const Pass<R> *>(ctx);
  const Shape &s = c.s;
  const idx nx = s.nx, ny = s.ny, nz = s.nz, m = s.m;
  const idx f = std::max<idx>(nx + 1, 4);
  R *buf = c.work + static_cast<idx>(thread_word & 0xff) * f * nz;
  const idx area = f * nz;
  R *scratch = buf + (m > 0 ? 2 * m * nz : 2 * nz);
  const Kernel<R> real = c.forward ? Prec<R>::real_forward : Prec<R>::real_backward;
  const Kernel<R> cplx = c.forward ? Prec<R>::complex_forward : Prec<R>::complex_backward;
  for (long j = first; j < first + count; ++j) {
    R *line = c.array + (j - 1) * s.row;  // (1, j, 1)
    // Even nx with at least two complex x positions: the lines at x = 0
    // and nx-1 together (the slice holds both in front of the scratch).
    const bool two = nx % 2 == 0 && m >= 2;
    if (two && (j == 1 || (j == ny && ny % 2 == 0))) {
      real_lines_at_two(real, s.nz, line, nx - 1, s.plane, c.zr, buf, scratch);
    } else if (two && j % 2 == 0) {
      paired_lines_at_two(cplx, s.nz, line, line + s.row, nx - 1, s.plane, c.zc, buf, scratch);
    } else if (j == 1 || (j == ny && ny % 2 == 0)) {
      real_line(real, s.nz, line, s.plane, c.zr, buf, scratch);
      if (nx % 2 == 0) real_line(real, s.nz, line + nx - 1, s.plane, c.zr, buf, scratch);
    } else if (j % 2 == 0) {
      paired_line(cplx, s.nz, line, line + s.row, s.plane, c.zc, buf, scratch);
      if (nx % 2 == 0) paired_line(cplx, s.nz, line + nx - 1, line + s.row + nx - 1, s.plane, c.zc, buf, scratch);
    }
    complex_lines(c.forward, cplx, s.nz, s.m, line + 1, s.plane, c.zc, buf, scratch, buf, area);
  }
}

// ---- unpacked layout ----

template <typename R> void unpacked_plane_body(long first, long count, long, long thread_word, void *ctx) {
  const auto &c = *static_cast<const Pass<R> *>(ctx);
  const Shape &s = c.s;
  const idx ny = s.ny, m = s.m;
  const idx area = 2 * ny * (m + 1);
  R *scratch = c.work + static_cast<idx>(thread_word & 0xff) * area;
  R *buf = scratch + 2 * ny;
  const Kernel<R> real = c.forward ? Prec<R>::real_forward_unpacked : Prec<R>::real_backward_unpacked;
  const Kernel<R> cplx = c.forward ? Prec<R>::complex_forward : Prec<R>::complex_backward;
  for (long it = first; it < first + count; ++it) {
    R *p = c.array + (it - 1) * s.plane;
    if (c.forward)
      for (idx y = 0; y < ny; ++y) real(&s.nx, p + y * s.row, c.xr, scratch);
    complex_lines(c.forward, cplx, s.ny, s.m, p, s.row, c.yc, buf, scratch, scratch, area);
    if (!c.forward)
      for (idx y = 0; y < ny; ++y) real(&s.nx, p + y * s.row, c.xr, scratch);
  }
}

template <typename R> void unpacked_line_body(long first, long count, long, long thread_word, void *ctx) {
  const auto &c = *static_cast<const Pass<R> *>(ctx);
  const Shape &s = c.s;
  const idx nz = s.nz, m = s.m;
  const idx area = 2 * nz * (m + 1);
  R *scratch = c.work + static_cast<idx>(thread_word & 0xff) * area;
  R *buf = scratch + 2 * nz;
  const Kernel<R> cplx = c.forward ? Prec<R>::complex_forward : Prec<R>::complex_backward;
  for (long j = first; j < first + count; ++j)
    complex_lines(c.forward, cplx, s.nz, s.m, c.array + (j - 1) * s.row, s.plane, c.zc, buf, scratch, scratch,
                  area);
}

// Both passes in one team, started once; the members meet at the team's
// barrier between them.  Each pass's planes (or y positions) are claimed
// by ranges (claimed_ranges.hpp); member w (0-based) runs them under
// thread index w, so only the first min(T, items) members of a pass take
// part in it, as the work was sized.  Which member transforms a plane or
// y position never changes its bits.
struct TwoPasses {
  void *ctx;
  mp_body body[2];
  long members[2];
  Ranges items[2];
};

void two_passes_member(int worker, int, mp_team *t, void *ctx) {
  auto &p = *static_cast<TwoPasses *>(ctx);
  const long me = worker - 1;
  for (int k = 0; k < 2; ++k) {
    if (k == 1) mp_team_barrier_(t);
    if (me < p.members[k]) p.items[k].run(me, [&](long it) { p.body[k](it + 1, 1, 0, me, p.ctx); });
  }
}

// The two loops, first (n1 iterations of b1) then second; in one team when
// one can be had.
void two_loops(mp_body b1, long n1, mp_body b2, long n2, void *ctx) {
  const long threads = mp_numthreads_();
  TwoPasses p;
  p.ctx = ctx;
  p.body[0] = b1;
  p.body[1] = b2;
  p.members[0] = std::min(threads, std::max(n1, 0L));
  p.members[1] = std::min(threads, std::max(n2, 0L));
  p.items[0].reset(std::max(n1, 0L), p.members[0]);
  p.items[1].reset(std::max(n2, 0L), p.members[1]);
  const long size = std::max(p.members[0], p.members[1]);
  if (size > 1 && !mp_in_doacross_loop_() && __mp_team_region_(static_cast<int>(size), two_passes_member, &p) == size)
    return;
  if (n1 > 0) __mp_simple_sched_(1, n1, 1, b1, ctx);
  if (n2 > 0) __mp_simple_sched_(1, n2, 1, b2, ctx);
}

template <typename R>
void drive(bool unpacked, bool forward, int nx, int ny, int nz, R *array, int ld1, int ld2, const R *save,
           R *work) {
  const idx x = nx, y = ny, z = nz;
  Pass<R> c{{nx, ny, nz, idx{ld1}, idx{ld1} * ld2, unpacked ? (nx + 2) / 2 : (nx - 1) / 2},
            forward, array, save, nullptr, nullptr, nullptr, nullptr, work};
  if (unpacked) {
    c.yc = save + x + 15;
    c.zc = save + x + 2 * y + 45;
  } else {
    c.yr = save + x + 15;
    c.yc = save + x + y + 30;
    c.zr = save + x + 3 * y + 60;
    c.zc = save + x + 3 * y + z + 75;
  }
  const mp_body planes = unpacked ? unpacked_plane_body<R> : packed_plane_body<R>;
  const mp_body lines = unpacked ? unpacked_line_body<R> : packed_line_body<R>;
  if (forward)
    two_loops(planes, nz, lines, ny, &c);
  else
    two_loops(lines, ny, planes, nz, &c);
}

// ---- z lines of one packed x position ----

template <typename R> struct Groups {
  int nz, ny, groups, chunks;
  idx row, plane;
  Kernel<R> real, cplx;
  R *array;
  const R *zr, *zc;
  R *work;
};

// Group 1: the real line at y position 1; groups 2 .. p+1: the pairs of y
// positions (2g-2, 2g-1); for even ny the last group: the real line at ny.
template <typename R> void group_body(long first, long count, long, long, void *ctx) {
  const auto &c = *static_cast<const Groups<R> *>(ctx);
  const idx nz = c.nz;
  for (long k = first; k < first + count; ++k) {
    R *buf = c.work + 4 * (k - 1) * nz;
    R *scratch = buf + 2 * nz;
    const long lo = (k - 1) * c.groups / c.chunks + 1, hi = k * c.groups / c.chunks;
    for (long g = lo; g <= hi; ++g) {
      if (g == 1) {
        real_line(c.real, c.nz, c.array, c.plane, c.zr, buf, scratch);
      } else if (2 * g - 2 < c.ny) {
        R *re = c.array + (2 * g - 3) * c.row;  // y position 2g-2, from 1
        paired_line(c.cplx, c.nz, re, re + c.row, c.plane, c.zc, buf, scratch);
      } else {
        real_line(c.real, c.nz, c.array + (idx{c.ny} - 1) * c.row, c.plane, c.zr, buf, scratch);
      }
    }
  }
}

template <typename R>
void packed_zlines(int job, int nz, int ny, R *array, int ld1, int ld2, const R *save, R *work) {
  if (ny < 1) return;
  const int groups = 1 + (ny - 1) / 2 + (ny % 2 == 0 ? 1 : 0);
  const int chunks = std::min(groups, mp_numthreads_());
  const bool fwd = job == -1;
  Groups<R> c{nz, ny, groups, chunks, idx{ld1}, idx{ld1} * ld2,
              fwd ? Prec<R>::real_forward : Prec<R>::real_backward, fwd ? Prec<R>::complex_forward : Prec<R>::complex_backward,
              array, save, save + idx{nz} + 15, work};
  __mp_simple_sched_(1, chunks, 1, group_body<R>, &c);
}

}  // namespace

extern "C" {

void sxyzf_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
            const float *save, float *work) {
  drive<float>(false, true, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void sxyzb_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
            const float *save, float *work) {
  drive<float>(false, false, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void sxyzfu_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
             const float *save, float *work) {
  drive<float>(true, true, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void sxyzbu_(const int *nx, const int *ny, const int *nz, float *array, const int *ld1, const int *ld2,
             const float *save, float *work) {
  drive<float>(true, false, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void dxyzf_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1, const int *ld2,
            const double *save, double *work) {
  drive<double>(false, true, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void dxyzb_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1, const int *ld2,
            const double *save, double *work) {
  drive<double>(false, false, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void dxyzfu_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1, const int *ld2,
             const double *save, double *work) {
  drive<double>(true, true, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void dxyzbu_(const int *nx, const int *ny, const int *nz, double *array, const int *ld1, const int *ld2,
             const double *save, double *work) {
  drive<double>(true, false, *nx, *ny, *nz, array, *ld1, *ld2, save, work);
}
void cszfft_(const int *job, const int *nz, const int *ny, float *array, const int *ld1, const int *ld2,
             const float *save, float *work) {
  packed_zlines<float>(*job, *nz, *ny, array, *ld1, *ld2, save, work);
}
void zdzfft_(const int *job, const int *nz, const int *ny, double *array, const int *ld1, const int *ld2,
             const double *save, double *work) {
  packed_zlines<double>(*job, *nz, *ny, array, *ld1, *ld2, save, work);
}

}  // extern "C"
