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
#include "numera/filter/iir_2d_wavefront.hpp"

#include "numera/filter/filter.h"
#include "numera/filter/filter_2d_array.hpp"

#include "mp/mp.hpp"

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
  // The loop being run: iteration b takes block J = j_first + b - 1,
  // I = i_first - (b - 1).
  long d, j_first, i_first;
};

template <typename E> void block_iterations(long first, long count, long, long thread_word, void *ctx) {
  const Wavefront<E> &w = *static_cast<const Wavefront<E> *>(ctx);
  for (long b = first; b < first + count; ++b) {
    const long J = w.j_first + b - 1, I = w.i_first - (b - 1);
    const int ib = int(4 * (I - 1) + 1), jb = int(4 * (J - 1) + 1);
    const int nb = int(imin(4, w.np - ib + 1)), mb = int(imin(4, w.mq - jb + 1));
    if (w.observer) w.observer->block(w.d, b, I, J, ib, nb, jb, mb, int(thread_word & 0xff));
    E *yb = const_cast<E *>(w.yr) + std::ptrdiff_t(ib - 1) * w.incy + std::ptrdiff_t(jb - 1) * w.ldy;
    w.kernel(w.yr, &w.incy, &w.ldy, &w.nbi, &w.nbj, w.a, &w.inca, &w.lda, &w.na, &w.ma, yb, &ib, &nb, &jb, &mb);
  }
}

template <typename E> void block_loop(Wavefront<E> &w, long d, long blocks, long j_first, long i_first) {
  if (blocks < 1) return;
  w.d = d;
  w.j_first = j_first;
  w.i_first = i_first;
  if (w.observer) w.observer->block_loop(d, blocks);
  __mp_interleave_sched_(1, blocks, 1, block_iterations<E>, 1, &w);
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
  Wavefront<E> w{yr, incy, ldy, int(nbi), int(nbj), a, inca, lda, na, ma, np, mq, kernel, observer, 0, 0, 0};

  const long shorter = nbi < nbj ? nbi : nbj, longer = nbi < nbj ? nbj : nbi;
  // Growing: d blocks, J = 1 ... d.
  for (long d = 1; d <= shorter; ++d) block_loop(w, d, d, 1, d);
  // Plateau with more block rows than block lines: nbj blocks, J = 1 ... nbj.
  for (long d = nbj + 1; d <= nbi; ++d) block_loop(w, d, nbj, 1, d);
  // Plateau with more block lines: nbi blocks, from J = d - nbi + 1, I = nbi.
  for (long d = nbi + 1; d <= nbj; ++d) block_loop(w, d, nbi, d - nbi + 1, nbi);
  // Shrinking: nbi + nbj - d blocks, from J = d - nbi + 1, I = nbi.
  for (long d = longer + 1; d <= nbi + nbj - 1; ++d) block_loop(w, d, nbi + nbj - d, d - nbi + 1, nbi);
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
