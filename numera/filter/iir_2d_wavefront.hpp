// Internal view of the wavefront form of the 2-D all-pole filter, for
// white-box tests: the same computation as para_?iir2d_, with an observer
// that sees its parallel loops as they run.
#ifndef NUMERA_FILTER_IIR_2D_WAVEFRONT_HPP
#define NUMERA_FILTER_IIR_2D_WAVEFRONT_HPP

#include <numera/filter/filter.h>

namespace numera_filter {

class WavefrontObserver {
 public:
  virtual ~WavefrontObserver() = default;
  // In the caller's thread, before the copy loop over `lines` lines of y.
  virtual void copy_loop(long lines) = 0;
  // In the caller's thread, before the block loop of anti-diagonal d.
  virtual void block_loop(long d, long blocks) = 0;
  // In the thread that runs it, just before the block kernel is called for
  // iteration b (from 1) of loop d: block (I, J), the kernel's ib, nb, jb,
  // mb, and the low byte of the running thread's index.
  virtual void block(long d, long b, long I, long J, int ib, int nb, int jb, int mb, int thread) = 0;
};

// para_?iir2d_ with an observer (null: none), one overload per type.
void para_iir2d_observed(const float *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const float *a,
                         int inca, int lda, int ia0, int na, int ja0, int ma, float *y, int incy, int ldy, int iy0,
                         int ny, int jy0, int my, WavefrontObserver *observer);
void para_iir2d_observed(const double *x, int incx, int ldx, int ix0, int nx, int jx0, int mx, const double *a,
                         int inca, int lda, int ia0, int na, int ja0, int ma, double *y, int incy, int ldy,
                         int iy0, int ny, int jy0, int my, WavefrontObserver *observer);
void para_iir2d_observed(const numera_complex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                         const numera_complex *a, int inca, int lda, int ia0, int na, int ja0, int ma,
                         numera_complex *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
                         WavefrontObserver *observer);
void para_iir2d_observed(const numera_zomplex *x, int incx, int ldx, int ix0, int nx, int jx0, int mx,
                         const numera_zomplex *a, int inca, int lda, int ia0, int na, int ja0, int ma,
                         numera_zomplex *y, int incy, int ldy, int iy0, int ny, int jy0, int my,
                         WavefrontObserver *observer);

}  // namespace numera_filter

#endif
