// Many sequences at once: ?firm1d_, ?corm1d_, ?iirm1d_.
//
// Sequence i = 1 ... m of x starts (i - 1) * ldx elements after x, of y
// (i - 1) * ldy after y; all share increment, origin and length.  A parallel
// loop with the simple schedule (one contiguous run of sequences per thread)
// hands each sequence whole to the 1-D routine of its kind.  The FIR with
// alpha = 0 does not call the 1-D kernel: it clears or scales the outputs
// itself, exactly as the kernel would (beta = 1 returns at once).
#include "numera/filter/filter.h"
#include "numera/filter/filter_sequence.hpp"
#include "numera/filter/output_scaling.hpp"

#include "platform/mp/mp.hpp"

namespace numera_filter {
namespace {

// The arguments of one many-sequence call and the 1-D routine it runs.
template <typename E> struct Many {
  const E *x;
  const int *incx;
  std::ptrdiff_t ldx;
  const int *ix0, *nx;
  const E *h;  // h for FIR and correlation, a for the all-pole filter
  const int *inch, *ih0, *nh;
  E *y;
  const int *incy;
  std::ptrdiff_t ldy;
  const int *iy0, *ny;
  const E *alpha, *beta;
  void (*fir)(const E *, const int *, const int *, const int *, const E *, const int *, const int *, const int *,
              E *, const int *, const int *, const int *, const E *, const E *);
  void (*plain)(const E *, const int *, const int *, const int *, const E *, const int *, const int *,
                const int *, E *, const int *, const int *, const int *);

  const E *xi(long i) const { return x + (i - 1) * ldx; }
  E *yi(long i) const { return y + (i - 1) * ldy; }
};

template <typename E> void fir_body(long first, long count, long, long, void *ctx) {
  const Many<E> &c = *static_cast<const Many<E> *>(ctx);
  for (long i = first; i < first + count; ++i)
    c.fir(c.xi(i), c.incx, c.ix0, c.nx, c.h, c.inch, c.ih0, c.nh, c.yi(i), c.incy, c.iy0, c.ny, c.alpha, c.beta);
}

template <typename E> void plain_body(long first, long count, long, long, void *ctx) {
  const Many<E> &c = *static_cast<const Many<E> *>(ctx);
  for (long i = first; i < first + count; ++i)
    c.plain(c.xi(i), c.incx, c.ix0, c.nx, c.h, c.inch, c.ih0, c.nh, c.yi(i), c.incy, c.iy0, c.ny);
}

template <typename E> void plain_many(const E *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
                                      const int *m, const E *h, const int *inch, const int *ih0, const int *nh,
                                      E *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
                                      void (*kernel)(const E *, const int *, const int *, const int *, const E *,
                                                     const int *, const int *, const int *, E *, const int *,
                                                     const int *, const int *)) {
  if (*m < 1 || *ny < 1) return;
  Many<E> c{x, incx, *ldx, ix0, nx, h, inch, ih0, nh, y, incy, *ldy, iy0, ny, nullptr, nullptr, nullptr, kernel};
  __mp_simple_sched_(1, *m, 1, plain_body<E>, &c);
}

// Real FIR: T is float or double.
template <typename T>
void real_fir_many(const T *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
                   const T *h, const int *inch, const int *ih0, const int *nh, T *y, const int *incy,
                   const int *ldy, const int *iy0, const int *ny, const T *alpha, const T *beta,
                   void (*kernel)(const T *, const int *, const int *, const int *, const T *, const int *,
                                  const int *, const int *, T *, const int *, const int *, const int *, const T *,
                                  const T *)) {
  if (*m < 1 || *ny < 1) return;
  if (*alpha == 0) {
    const T b = *beta;
    if (b == 1) return;
    if (b == 0) {
      ClearLines<T, 1> c{y, *incy, *ldy, *ny};
      __mp_simple_sched_(1, *m, 1, clear_lines<T, 1>, &c);
    } else {
      RealScaleLines<T> c{y, *incy, *ldy, *ny, b};
      __mp_simple_sched_(1, *m, 1, real_scale_lines<T>, &c);
    }
    return;
  }
  Many<T> c{x, incx, *ldx, ix0, nx, h, inch, ih0, nh, y, incy, *ldy, iy0, ny, alpha, beta, kernel, nullptr};
  __mp_simple_sched_(1, *m, 1, fir_body<T>, &c);
}

// Complex FIR: E is numera_complex or numera_zomplex, T its part type.
template <typename T, typename E>
void complex_fir_many(const E *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
                      const E *h, const int *inch, const int *ih0, const int *nh, E *y, const int *incy,
                      const int *ldy, const int *iy0, const int *ny, const E *alpha, const E *beta,
                      void (*kernel)(const E *, const int *, const int *, const int *, const E *, const int *,
                                     const int *, const int *, E *, const int *, const int *, const int *,
                                     const E *, const E *)) {
  if (*m < 1 || *ny < 1) return;
  if (cis_zero(Cx<T>{alpha->re, alpha->im})) {
    const Cx<T> b{beta->re, beta->im};
    if (cis_one(b)) return;
    const std::ptrdiff_t step = std::ptrdiff_t(*incy) * 2, ld = std::ptrdiff_t(*ldy) * 2;
    if (cis_zero(b)) {
      ClearLines<T, 2> c{&y->re, step, ld, *ny};
      __mp_simple_sched_(1, *m, 1, clear_lines<T, 2>, &c);
    } else {
      ComplexScaleLines<T> c{&y->re, step, ld, *ny, b};
      __mp_simple_sched_(1, *m, 1, complex_scale_lines<T>, &c);
    }
    return;
  }
  Many<E> c{x, incx, *ldx, ix0, nx, h, inch, ih0, nh, y, incy, *ldy, iy0, ny, alpha, beta, kernel, nullptr};
  __mp_simple_sched_(1, *m, 1, fir_body<E>, &c);
}

}  // namespace
}  // namespace numera_filter

using numera_filter::complex_fir_many;
using numera_filter::plain_many;
using numera_filter::real_fir_many;

extern "C" {

void sfirm1d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
              const float *h, const int *inch, const int *ih0, const int *nh, float *y, const int *incy,
              const int *ldy, const int *iy0, const int *ny, const float *alpha, const float *beta) {
  real_fir_many(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, alpha, beta, sfir1d_);
}

void dfirm1d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
              const double *h, const int *inch, const int *ih0, const int *nh, double *y, const int *incy,
              const int *ldy, const int *iy0, const int *ny, const double *alpha, const double *beta) {
  real_fir_many(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, alpha, beta, dfir1d_);
}

void cfirm1d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
              const int *m, const numera_complex *h, const int *inch, const int *ih0, const int *nh,
              numera_complex *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
              const numera_complex *alpha, const numera_complex *beta) {
  complex_fir_many<float>(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, alpha, beta,
                          cfir1d_);
}

void zfirm1d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
              const int *m, const numera_zomplex *h, const int *inch, const int *ih0, const int *nh,
              numera_zomplex *y, const int *incy, const int *ldy, const int *iy0, const int *ny,
              const numera_zomplex *alpha, const numera_zomplex *beta) {
  complex_fir_many<double>(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, alpha, beta,
                           zfir1d_);
}

void scorm1d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
              const float *h, const int *inch, const int *ih0, const int *nh, float *y, const int *incy,
              const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, scor1d_);
}

void dcorm1d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
              const double *h, const int *inch, const int *ih0, const int *nh, double *y, const int *incy,
              const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, dcor1d_);
}

void ccorm1d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
              const int *m, const numera_complex *h, const int *inch, const int *ih0, const int *nh,
              numera_complex *y, const int *incy, const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, ccor1d_);
}

void zcorm1d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
              const int *m, const numera_zomplex *h, const int *inch, const int *ih0, const int *nh,
              numera_zomplex *y, const int *incy, const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, h, inch, ih0, nh, y, incy, ldy, iy0, ny, zcor1d_);
}

void siirm1d_(const float *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
              const float *a, const int *inca, const int *ia0, const int *na, float *y, const int *incy,
              const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, a, inca, ia0, na, y, incy, ldy, iy0, ny, siir1d_);
}

void diirm1d_(const double *x, const int *incx, const int *ldx, const int *ix0, const int *nx, const int *m,
              const double *a, const int *inca, const int *ia0, const int *na, double *y, const int *incy,
              const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, a, inca, ia0, na, y, incy, ldy, iy0, ny, diir1d_);
}

void ciirm1d_(const numera_complex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
              const int *m, const numera_complex *a, const int *inca, const int *ia0, const int *na,
              numera_complex *y, const int *incy, const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, a, inca, ia0, na, y, incy, ldy, iy0, ny, ciir1d_);
}

void ziirm1d_(const numera_zomplex *x, const int *incx, const int *ldx, const int *ix0, const int *nx,
              const int *m, const numera_zomplex *a, const int *inca, const int *ia0, const int *na,
              numera_zomplex *y, const int *incy, const int *ldy, const int *iy0, const int *ny) {
  plain_many(x, incx, ldx, ix0, nx, m, a, inca, ia0, na, y, incy, ldy, iy0, ny, ziir1d_);
}

}  // extern "C"
