// Spectrum scaling: every element of a 1-D, 2-D or 3-D array multiplied in
// place by a real factor, through the BLAS scal routine of the element
// type.  The 2-D and 3-D forms hand whole rows (2-D) or whole planes (3-D)
// to the mp threads; each row is one BLAS call with increment 1.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"

extern "C" {
// Reference BLAS.
void csscal_(const int *n, const float *alpha, numera_complex *x, const int *incx);
void zdscal_(const int *n, const double *alpha, numera_zomplex *x, const int *incx);
void sscal_(const int *n, const float *alpha, float *x, const int *incx);
void dscal_(const int *n, const double *alpha, double *x, const int *incx);
}

namespace {

const int kUnitStride = 1;

template <typename E, typename A> using Scal = void (*)(const int *, const A *, E *, const int *);

template <typename E, typename A> struct Lines {
  Scal<E, A> scal;
  const int *nx;
  const int *ny;  // rows per plane (3-D)
  const A *alpha;
  E *array;
  long row_step;    // elements between rows
  long plane_step;  // elements between planes (3-D)
};

template <typename E, typename A>
void scale_rows(long first, long count, long, long, void *ctx) {
  const auto &l = *static_cast<const Lines<E, A> *>(ctx);
  for (long y = first; y < first + count; ++y) l.scal(l.nx, l.alpha, l.array + (y - 1) * l.row_step, &kUnitStride);
}

template <typename E, typename A>
void scale_planes(long first, long count, long, long, void *ctx) {
  const auto &l = *static_cast<const Lines<E, A> *>(ctx);
  const int ny = *l.ny;
  for (long z = first; z < first + count; ++z) {
    E *plane = l.array + (z - 1) * l.plane_step;
    for (long y = 0; y < ny; ++y) l.scal(l.nx, l.alpha, plane + y * l.row_step, &kUnitStride);
  }
}

template <typename E, typename A>
void scale_2d(Scal<E, A> scal, const int *nx, const int *ny, const A *alpha, E *array, const int *lda) {
  const int rows = *ny;
  if (rows <= 0) return;
  Lines<E, A> l{scal, nx, ny, alpha, array, *lda, 0};
  __mp_simple_sched_(1, rows, 1, scale_rows<E, A>, &l);
}

template <typename E, typename A>
void scale_3d(Scal<E, A> scal, const int *nx, const int *ny, const int *nz, const A *alpha, E *array,
              const int *ld1, const int *ld2) {
  const int planes = *nz;
  if (planes <= 0) return;
  const long row = *ld1;
  Lines<E, A> l{scal, nx, ny, alpha, array, row, row * *ld2};
  __mp_simple_sched_(1, planes, 1, scale_planes<E, A>, &l);
}

}  // namespace

extern "C" {

// ---- Fortran-callable forms ----
void cscal1d_(const int *n, const float *alpha, numera_complex *array, const int *inc) {
  csscal_(n, alpha, array, inc);
}
void zscal1d_(const int *n, const double *alpha, numera_zomplex *array, const int *inc) {
  zdscal_(n, alpha, array, inc);
}
void sscal1d_(const int *n, const float *alpha, float *array, const int *inc) { sscal_(n, alpha, array, inc); }
void dscal1d_(const int *n, const double *alpha, double *array, const int *inc) { dscal_(n, alpha, array, inc); }

void cscal2d_(const int *nx, const int *ny, const float *alpha, numera_complex *array, const int *lda) {
  scale_2d<numera_complex, float>(csscal_, nx, ny, alpha, array, lda);
}
void zscal2d_(const int *nx, const int *ny, const double *alpha, numera_zomplex *array, const int *lda) {
  scale_2d<numera_zomplex, double>(zdscal_, nx, ny, alpha, array, lda);
}
void sscal2d_(const int *nx, const int *ny, const float *alpha, float *array, const int *lda) {
  scale_2d<float, float>(sscal_, nx, ny, alpha, array, lda);
}
void dscal2d_(const int *nx, const int *ny, const double *alpha, double *array, const int *lda) {
  scale_2d<double, double>(dscal_, nx, ny, alpha, array, lda);
}

void cscal3d_(const int *nx, const int *ny, const int *nz, const float *alpha, numera_complex *array,
              const int *ld1, const int *ld2) {
  scale_3d<numera_complex, float>(csscal_, nx, ny, nz, alpha, array, ld1, ld2);
}
void zscal3d_(const int *nx, const int *ny, const int *nz, const double *alpha, numera_zomplex *array,
              const int *ld1, const int *ld2) {
  scale_3d<numera_zomplex, double>(zdscal_, nx, ny, nz, alpha, array, ld1, ld2);
}
void sscal3d_(const int *nx, const int *ny, const int *nz, const float *alpha, float *array, const int *ld1,
              const int *ld2) {
  scale_3d<float, float>(sscal_, nx, ny, nz, alpha, array, ld1, ld2);
}
void dscal3d_(const int *nx, const int *ny, const int *nz, const double *alpha, double *array, const int *ld1,
              const int *ld2) {
  scale_3d<double, double>(dscal_, nx, ny, nz, alpha, array, ld1, ld2);
}

// ---- C forms: the 1-D ones call BLAS directly ----
void cscal1d(int n, float alpha, numera_complex *array, int inc) { csscal_(&n, &alpha, array, &inc); }
void zscal1d(int n, double alpha, numera_zomplex *array, int inc) { zdscal_(&n, &alpha, array, &inc); }
void sscal1d(int n, float alpha, float *array, int inc) { sscal_(&n, &alpha, array, &inc); }
void dscal1d(int n, double alpha, double *array, int inc) { dscal_(&n, &alpha, array, &inc); }

void cscal2d(int nx, int ny, float alpha, numera_complex *array, int lda) { cscal2d_(&nx, &ny, &alpha, array, &lda); }
void zscal2d(int nx, int ny, double alpha, numera_zomplex *array, int lda) { zscal2d_(&nx, &ny, &alpha, array, &lda); }
void sscal2d(int nx, int ny, float alpha, float *array, int lda) { sscal2d_(&nx, &ny, &alpha, array, &lda); }
void dscal2d(int nx, int ny, double alpha, double *array, int lda) { dscal2d_(&nx, &ny, &alpha, array, &lda); }

void cscal3d(int nx, int ny, int nz, float alpha, numera_complex *array, int ld1, int ld2) {
  cscal3d_(&nx, &ny, &nz, &alpha, array, &ld1, &ld2);
}
void zscal3d(int nx, int ny, int nz, double alpha, numera_zomplex *array, int ld1, int ld2) {
  zscal3d_(&nx, &ny, &nz, &alpha, array, &ld1, &ld2);
}
void sscal3d(int nx, int ny, int nz, float alpha, float *array, int ld1, int ld2) {
  sscal3d_(&nx, &ny, &nz, &alpha, array, &ld1, &ld2);
}
void dscal3d(int nx, int ny, int nz, double alpha, double *array, int ld1, int ld2) {
  dscal3d_(&nx, &ny, &nz, &alpha, array, &ld1, &ld2);
}

}  // extern "C"
