// 2-D all-pole filter, wavefront form: para_siir2d_, para_diir2d_,
// para_ciir2d_, para_ziir2d_.
//
// A parallel loop over the lines of y (simple schedule) writes the shifted
// input u, as the single-thread form does.  The active region
// [i1, iye] x [j1, jye] (np rows, mq lines) is then cut into blocks of at
// most 4 x 4: nbi = (np + 3) / 4 block rows, nbj = (mq + 3) / 4 block lines.
// A block depends only on blocks at or above its rows and at or left of its
// lines, so the anti-diagonals d = I + J - 1 = 1 ... nbi + nbj - 1 run in
// order, one parallel loop each (interleaved schedule, chunk 1), the blocks
// of one anti-diagonal side by side with J increasing, each by the block
// kernel.  Every output's sum depends only on its place in the region, so
// the result is the same for any number of threads.
//
// The loops are short (a 2048 x 2048 region has 1023 of them, a few tens
// of microseconds each), so they run in one team started once per call
// whose threads meet at a barrier after each loop, rather than starting a
// team per loop; each thread prefetches the blocks it takes next.
#include "numera/filter/iir_2d_wavefront.hpp"

#include "numera/filter/filter.h"
#include "numera/filter/filter_2d_array.hpp"

#include "platform/mp/mp.hpp"

namespace numera_filter {
namespace {

template <typename E> struct BlockKernelFn {
  typedef void (*fn)(const E *, const int *, const int *, const int *, const int *, const E *, const int *,
                     const int *, const int *, const int *, E *, const int *, const int *, const int *,
                     const int *);
};

template <typename T, int S> void copy_lines(long first, long count, long, long, void *ctx) {
  const ShiftedCopy<T, S> &c = *static_cast<const ShiftedCopy<T, S> *>(ctx);
  for (long j = first; j < first + count; ++j) c.line(j);
}

template <typename E> struct Wavefront {
  const E *yr;  // region element (1, 1)
  int incy, ldy, nbi, nbj;
  const E *a;
  int inca, lda, na, ma;
  index_t np, mq;
  typename BlockKernelFn<E>::fn kernel;
  WavefrontObserver *observer;
};

// Block loop of anti-diagonal d: iteration b (from 1) takes block
// J = j_first + b - 1, I = i_first - (b - 1).  The four phases (growing,
// either plateau, shrinking) differ only in how they count and place the
// blocks.
struct Diagonal {
  long blocks, j_first, i_first;
};

inline Diagonal diagonal(long d, long nbi, long nbj) {
  if (d <= nbi && d <= nbj) return Diagonal{d, 1, d};  // growing
  if (d <= nbi) return Diagonal{nbj, 1, d};             // plateau, nbi > nbj
  if (d <= nbj) return Diagonal{nbi, d - nbi + 1, nbi}; // plateau, nbj > nbi
  return Diagonal{nbi + nbj - d, d - nbi + 1, nbi};     // shrinking
}

// Asks the cache for the elements a block will read and write: its lines
// and the ma - 1 lines before them, each from the top of the reach
// (na - 1 rows above the block) to the block's last row.  A block on a
// fresh anti-diagonal touches lines far from the previous block's, so
// without this every block would wait for memory several times in a row.
template <typename E> void prefetch_block(const Wavefront<E> &w, long I, long J) {
  const index_t ib = 4 * (I - 1) + 1, jb = 4 * (J - 1) + 1;
  const index_t p_lo = imax(1, ib - w.na + 1), p_hi = imin(ib + 3, w.np);
  const index_t q_lo = imax(1, jb - w.ma + 1), q_hi = imin(jb + 3, w.mq);
  const index_t unit = w.incy == 1 || w.incy == -1 ? 64 / index_t(sizeof(E)) : 1;
  const index_t step = unit < 1 ? 1 : unit;
  for (index_t q = q_lo; q <= q_hi; ++q) {
    const E *line = w.yr + (q - 1) * std::ptrdiff_t(w.ldy);
    for (index_t p = p_lo;; p += step) {
      if (p > p_hi) p = p_hi;
      const E *e = line + (p - 1) * std::ptrdiff_t(w.incy);
      if (q >= jb)
        __builtin_prefetch(e, 1, 3);
      else
        __builtin_prefetch(e, 0, 3);
      if (p == p_hi) break;
    }
  }
}

// Blocks of one loop that a thread prefetches ahead of the one it computes.
constexpr long kPrefetchAhead = 2;

template <typename E> void run_block(const Wavefront<E> &w, long d, const Diagonal &g, long b, int thread) {
  const long J = g.j_first + b - 1, I = g.i_first - (b - 1);
  const int ib = int(4 * (I - 1) + 1), jb = int(4 * (J - 1) + 1);
  const int nb = int(imin(4, w.np - ib + 1)), mb = int(imin(4, w.mq - jb + 1));
  if (w.observer) w.observer->block(d, b, I, J, ib, nb, jb, mb, thread);
  E *yb = const_cast<E *>(w.yr) + std::ptrdiff_t(ib - 1) * w.incy + std::ptrdiff_t(jb - 1) * w.ldy;
  w.kernel(w.yr, &w.incy, &w.ldy, &w.nbi, &w.nbj, w.a, &w.inca, &w.lda, &w.na, &w.ma, yb, &ib, &nb, &jb, &mb);
}

// Iterations first, first + stride, ... of loop d on one thread, each
// block's successors prefetched while it runs.
template <typename E>
void run_blocks(const Wavefront<E> &w, long d, const Diagonal &g, long first, long stride, int thread) {
  for (long b = first; b < first + kPrefetchAhead * stride && b <= g.blocks; b += stride)
    prefetch_block(w, g.i_first - (b - 1), g.j_first + b - 1);
  for (long b = first; b <= g.blocks; b += stride) {
    const long ahead = b + kPrefetchAhead * stride;
    if (ahead <= g.blocks) prefetch_block(w, g.i_first - (ahead - 1), g.j_first + ahead - 1);
    run_block(w, d, g, b, thread);
  }
}

// One parallel loop per anti-diagonal through the runtime's interleaved
// schedule: the way for a team that cannot be held together (a call from
// inside a parallel loop, a thread limit) or of a single thread.
template <typename E> struct LoopCtx {
  const Wavefront<E> *w;
  long d;
  Diagonal g;
};

template <typename E> void loop_iterations(long first, long count, long, long thread_word, void *ctx) {
  const LoopCtx<E> &c = *static_cast<const LoopCtx<E> *>(ctx);
  for (long b = first; b < first + count; ++b) {
    const long ahead = b + 1;
    if (ahead <= c.g.blocks) prefetch_block(*c.w, c.g.i_first - (ahead - 1), c.g.j_first + ahead - 1);
    run_block(*c.w, c.d, c.g, b, int(thread_word & 0xff));
  }
}

template <typename E> void loops_one_by_one(const Wavefront<E> &w) {
  for (long d = 1; d <= long(w.nbi) + w.nbj - 1; ++d) {
    LoopCtx<E> c{&w, d, diagonal(d, w.nbi, w.nbj)};
    if (w.observer) w.observer->block_loop(d, c.g.blocks);
    __mp_interleave_sched_(1, c.g.blocks, 1, loop_iterations<E>, 1, &c);
  }
}

// The same loops in one team held for the whole wavefront: thread t
// (0-based) of the team takes iterations t + 1, t + 1 + team, ... of each
// loop, exactly as the interleaved schedule deals them, and the team meets
// at a barrier at the end of each loop, so every loop has ended on all
// threads before the next one starts.  The observer hears of each loop in
// the caller's thread (thread 0) before any block of it runs.
template <typename E> void team_loops(int worker, int team, mp_team *t, void *ctx) {
  const Wavefront<E> &w = *static_cast<const Wavefront<E> *>(ctx);
  const int me = worker - 1;
  const long last = long(w.nbi) + w.nbj - 1;
  for (long d = 1; d <= last; ++d) {
    const Diagonal g = diagonal(d, w.nbi, w.nbj);
    if (w.observer) {
      if (me == 0) w.observer->block_loop(d, g.blocks);
      mp_team_barrier_(t);
    }
    run_blocks(w, d, g, 1 + me, team, me);
    if (d < last) mp_team_barrier_(t);
  }
}

template <typename E, typename T, int S>
void para_iir2d(const E *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const E *a, int inca, int lda,
                int ia0, int na, int ja0, int ma, E *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
                typename BlockKernelFn<E>::fn kernel, WavefrontObserver *observer) {
  if (ny < 1 || my < 1) return;
  const Iir2dBounds bounds(ix0, nx, jx0, mx, ia0, ja0, iy0, ny, jy0, my);
  const ShiftedCopy<T, S> copy = shifted_copy<T, S>(reinterpret_cast<const T *>(x), incx, ldx, ix0, jx0, ia0,
                                                    ja0, reinterpret_cast<T *>(y), incy, ldy, iy0, jy0, bounds);
  if (observer) observer->copy_loop(my);
  __mp_simple_sched_(jy0, my, 1, copy_lines<T, S>, const_cast<ShiftedCopy<T, S> *>(&copy));
  if (na < 1 || ma < 1) return;

  const index_t np = bounds.rows(), mq = bounds.lines();
  const long nbi = long((np + 3) / 4), nbj = long((mq + 3) / 4);
  if (nbi < 1 || nbj < 1) return;
  const E *yr = y + (bounds.i1 - iy0) * std::ptrdiff_t(incy) + (bounds.j1 - jy0) * std::ptrdiff_t(ldy);
  const Wavefront<E> w{yr, incy, ldy, int(nbi), int(nbj), a, inca, lda, na, ma, np, mq, kernel, observer};

  // A loop of c blocks uses min(T, c) threads; the widest loop has
  // min(nbi, nbj) blocks.
  const long widest = nbi < nbj ? nbi : nbj;
  long team = mp_numthreads_();
  if (team > widest) team = widest;
  if (team >= 2 && !mp_in_doacross_loop_() &&
      __mp_team_region_(int(team), team_loops<E>, const_cast<Wavefront<E> *>(&w)) == team)
    return;
  loops_one_by_one(w);
}

}  // namespace

void para_iir2d_observed(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *a,
                         int inca, int lda, int ia0, int na, int ja0, int ma, float *y, int incy, int ldy, int iy0,
                         int ny, int jy0, int my, WavefrontObserver *observer) {
  para_iir2d<float, float, 1>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy, iy0,
                              ny, jy0, my, siir2d_sub_, observer);
}

void para_iir2d_observed(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *a,
                         int inca, int lda, int ia0, int na, int ja0, int ma, double *y, int incy, int ldy,
                         int iy0, int ny, int jy0, int my, WavefrontObserver *observer) {
  para_iir2d<double, double, 1>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy, ldy,
                                iy0, ny, jy0, my, diir2d_sub_, observer);
}

void para_iir2d_observed(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                         const numera_complex *a, int inca, int lda, int ia0, int na, int ja0, int ma,
                         numera_complex *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
                         WavefrontObserver *observer) {
  para_iir2d<numera_complex, float, 2>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy,
                                       ldy, iy0, ny, jy0, my, ciir2d_sub_, observer);
}

void para_iir2d_observed(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                         const numera_zomplex *a, int inca, int lda, int ia0, int na, int ja0, int ma,
                         numera_zomplex *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
                         WavefrontObserver *observer) {
  para_iir2d<numera_zomplex, double, 2>(x, incx, ldx, ix0, nx, jx0, mx, a, inca, lda, ia0, na, ja0, ma, y, incy,
                                        ldy, iy0, ny, jy0, my, ziir2d_sub_, observer);
}

}  // namespace numera_filter

using numera_filter::para_iir2d_observed;

extern "C" {

void para_siir2d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *jx0,
                  const int *mx, const float *a, const int *inca, const int *lda, const int *ia0, const int *na,
                  const int *ja0, const int *ma, float *y, const int *incy, const int *ldy, const int *iy0,
                  const int *ny, const int *jy0, const int *my) {
  para_iir2d_observed(x, *incx, *ldx, *ix0, *nx, *jx0, *mx, a, *inca, *lda, *ia0, *na, *ja0, *ma, y, *incy, *ldy,
                      *iy0, *ny, *jy0, *my, nullptr);
}

void para_diir2d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                  const int *jx0, const int *mx, const double *a, const int *inca, const int *lda, const int *ia0,
                  const int *na, const int *ja0, const int *ma, double *y, const int *incy, const int *ldy,
                  const int *iy0, const int *ny, const int *jy0, const int *my) {
  para_iir2d_observed(x, *incx, *ldx, *ix0, *nx, *jx0, *mx, a, *inca, *lda, *ia0, *na, *ja0, *ma, y, *incy, *ldy,
                      *iy0, *ny, *jy0, *my, nullptr);
}

void para_ciir2d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                  const int *jx0, const int *mx, const numera_complex *a, const int *inca, const int *lda,
                  const int *ia0, const int *na, const int *ja0, const int *ma, numera_complex *y,
                  const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  para_iir2d_observed(x, *incx, *ldx, *ix0, *nx, *jx0, *mx, a, *inca, *lda, *ia0, *na, *ja0, *ma, y, *incy, *ldy,
                      *iy0, *ny, *jy0, *my, nullptr);
}

void para_ziir2d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                  const int *jx0, const int *mx, const numera_zomplex *a, const int *inca, const int *lda,
                  const int *ia0, const int *na, const int *ja0, const int *ma, numera_zomplex *y,
                  const int *incy, const int *ldy, const int *iy0, const int *ny, const int *jy0, const int *my) {
  para_iir2d_observed(x, *incx, *ldx, *ix0, *nx, *jx0, *mx, a, *inca, *lda, *ia0, *na, *ja0, *ma, y, *incy, *ldy,
                      *iy0, *ny, *jy0, *my, nullptr);
}

}  // extern "C"
