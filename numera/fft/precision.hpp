// Precision defined once: Prec<float> names the s and c routines,
// Prec<double> the d and z ones, so that a driver written once over the
// element type R calls the routines of its precision (Prec<R>::real_init,
// Prec<R>::complex_many, ...).  Each member is a one-line forward to the
// exported routine of that name.
#ifndef NUMERA_FFT_PRECISION_HPP
#define NUMERA_FFT_PRECISION_HPP

#include <numera/fft/fft.h>

#include "numera/fft/tables/save_tables.hpp"

namespace numera_fft {

template <typename R>
struct Prec;

template <>
struct Prec<float> {
  using Complex = numera_complex;
  // Most factors a real save table's factor list holds.
  static constexpr int max_real_factors = kMaxRealSingleFactors;
  // Names of the C forms, for messages.
  static constexpr const char *real_2d_init_name = "sfft2di";
  static constexpr const char *real_2d_name = "sfft2d";
  static constexpr const char *real_2d_unpacked_name = "sfft2du";
  static constexpr const char *real_3d_init_name = "sfft3di";
  static constexpr const char *real_3d_name = "sfft3d";
  static constexpr const char *real_3d_unpacked_init_name = "sfft3dui";
  static constexpr const char *real_3d_unpacked_name = "sfft3du";

  // Save-table builders.
  static void complex_init(const int *n, float *s) { cffti_(n, s); }
  static void real_init(const int *n, float *s) { sffti_(n, s); }
  // 1-D kernels.
  static void complex_forward(const int *n, float *a, const float *s, float *w) { cfftf_(n, a, s, w); }
  static void complex_backward(const int *n, float *a, const float *s, float *w) { cfftb_(n, a, s, w); }
  static void real_forward(const int *n, float *a, const float *s, float *w) { sfftf_(n, a, s, w); }
  static void real_backward(const int *n, float *a, const float *s, float *w) { sfftb_(n, a, s, w); }
  static void real_forward_unpacked(const int *n, float *a, const float *s, float *w) { sfftfu_(n, a, s, w); }
  static void real_backward_unpacked(const int *n, float *a, const float *s, float *w) {
    sfftbu_(n, a, s, w);
  }
  // Many-vector drivers.
  static void complex_many(const int *job, const int *n, const int *m, float *a, const int *inc,
                           const int *lda, const float *s, float *w) {
    cmp1dfft_(job, n, m, a, inc, lda, s, w);
  }
  static void real_many(const int *job, const int *n, const int *m, float *a, const int *inc, const int *lda,
                        const float *s, float *w) {
    smp1dfft_(job, n, m, a, inc, lda, s, w);
  }
  static void real_many_unpacked(const int *job, const int *n, const int *m, float *a, const int *inc,
                                 const int *lda, const float *s, float *w) {
    smp1dfftu_(job, n, m, a, inc, lda, s, w);
  }
  // Transposes of complex matrices held as reals.
  static void rect_transpose(const int *m, const int *n, const float *a, const int *lda, float *b,
                             const int *ldb) {
    csrectrans_(m, n, a, lda, b, ldb);
  }
  static void square_transpose(const int *n, float *a, const int *lda) { csqrtrans_(n, a, lda); }
  // 2-D C forms.
  static int complex_2d(int job, int nx, int ny, float *a, int lda, const float *s) {
    return cfft2d(job, nx, ny, reinterpret_cast<Complex *>(a), lda, reinterpret_cast<const Complex *>(s));
  }
  static int real_2d(int job, int nx, int ny, float *a, int lda, const float *s) {
    return sfft2d(job, nx, ny, a, lda, s);
  }
  static int real_2d_unpacked(int job, int nx, int ny, float *a, int lda, const float *s) {
    return sfft2du(job, nx, ny, a, lda, s);
  }
  // 3-D pass drivers.
  static void complex_xyz(const int *job, const int *nx, const int *ny, const int *nz, float *a,
                          const int *ld1, const int *ld2, const float *s, float *w) {
    cxyz_(job, nx, ny, nz, a, ld1, ld2, s, w);
  }
  static void real_xyz(bool unpacked, bool fwd, const int *nx, const int *ny, const int *nz, float *a,
                       const int *ld1, const int *ld2, const float *s, float *w) {
    if (unpacked)
      (fwd ? sxyzfu_ : sxyzbu_)(nx, ny, nz, a, ld1, ld2, s, w);
    else
      (fwd ? sxyzf_ : sxyzb_)(nx, ny, nz, a, ld1, ld2, s, w);
  }
  static void complex_z(const int *job, const int *nz, const int *ny, const int *nc, float *a, const int *ld1,
                        const int *ld2, const float *s, float *w) {
    cczfft_(job, nz, ny, nc, a, ld1, ld2, s, w);
  }
  static void real_z(const int *job, const int *nz, const int *ny, float *a, const int *ld1, const int *ld2,
                     const float *s, float *w) {
    cszfft_(job, nz, ny, a, ld1, ld2, s, w);
  }
};

template <>
struct Prec<double> {
  using Complex = numera_zomplex;
  // Most factors a real save table's factor list holds.
  static constexpr int max_real_factors = kMaxFactors;
  // Names of the C forms, for messages.
  static constexpr const char *real_2d_init_name = "dfft2di";
  static constexpr const char *real_2d_name = "dfft2d";
  static constexpr const char *real_2d_unpacked_name = "dfft2du";
  static constexpr const char *real_3d_init_name = "dfft3di";
  static constexpr const char *real_3d_name = "dfft3d";
  static constexpr const char *real_3d_unpacked_init_name = "dfft3dui";
  static constexpr const char *real_3d_unpacked_name = "dfft3du";

  // Save-table builders.
  static void complex_init(const int *n, double *s) { zffti_(n, s); }
  static void real_init(const int *n, double *s) { dffti_(n, s); }
  // 1-D kernels.
  static void complex_forward(const int *n, double *a, const double *s, double *w) { zfftf_(n, a, s, w); }
  static void complex_backward(const int *n, double *a, const double *s, double *w) { zfftb_(n, a, s, w); }
  static void real_forward(const int *n, double *a, const double *s, double *w) { dfftf_(n, a, s, w); }
  static void real_backward(const int *n, double *a, const double *s, double *w) { dfftb_(n, a, s, w); }
  static void real_forward_unpacked(const int *n, double *a, const double *s, double *w) {
    dfftfu_(n, a, s, w);
  }
  static void real_backward_unpacked(const int *n, double *a, const double *s, double *w) {
    dfftbu_(n, a, s, w);
  }
  // Many-vector drivers.
  static void complex_many(const int *job, const int *n, const int *m, double *a, const int *inc,
                           const int *lda, const double *s, double *w) {
    zmp1dfft_(job, n, m, a, inc, lda, s, w);
  }
  static void real_many(const int *job, const int *n, const int *m, double *a, const int *inc, const int *lda,
                        const double *s, double *w) {
    dmp1dfft_(job, n, m, a, inc, lda, s, w);
  }
  static void real_many_unpacked(const int *job, const int *n, const int *m, double *a, const int *inc,
                                 const int *lda, const double *s, double *w) {
    dmp1dfftu_(job, n, m, a, inc, lda, s, w);
  }
  // Transposes of complex matrices held as reals.
  static void rect_transpose(const int *m, const int *n, const double *a, const int *lda, double *b,
                             const int *ldb) {
    zdrectrans_(m, n, a, lda, b, ldb);
  }
  static void square_transpose(const int *n, double *a, const int *lda) { zsqrtrans_(n, a, lda); }
  // 2-D C forms.
  static int complex_2d(int job, int nx, int ny, double *a, int lda, const double *s) {
    return zfft2d(job, nx, ny, reinterpret_cast<Complex *>(a), lda, reinterpret_cast<const Complex *>(s));
  }
  static int real_2d(int job, int nx, int ny, double *a, int lda, const double *s) {
    return dfft2d(job, nx, ny, a, lda, s);
  }
  static int real_2d_unpacked(int job, int nx, int ny, double *a, int lda, const double *s) {
    return dfft2du(job, nx, ny, a, lda, s);
  }
  // 3-D pass drivers.
  static void complex_xyz(const int *job, const int *nx, const int *ny, const int *nz, double *a,
                          const int *ld1, const int *ld2, const double *s, double *w) {
    zxyz_(job, nx, ny, nz, a, ld1, ld2, s, w);
  }
  static void real_xyz(bool unpacked, bool fwd, const int *nx, const int *ny, const int *nz, double *a,
                       const int *ld1, const int *ld2, const double *s, double *w) {
    if (unpacked)
      (fwd ? dxyzfu_ : dxyzbu_)(nx, ny, nz, a, ld1, ld2, s, w);
    else
      (fwd ? dxyzf_ : dxyzb_)(nx, ny, nz, a, ld1, ld2, s, w);
  }
  static void complex_z(const int *job, const int *nz, const int *ny, const int *nc, double *a,
                        const int *ld1, const int *ld2, const double *s, double *w) {
    zzzfft_(job, nz, ny, nc, a, ld1, ld2, s, w);
  }
  static void real_z(const int *job, const int *nz, const int *ny, double *a, const int *ld1, const int *ld2,
                     const double *s, double *w) {
    zdzfft_(job, nz, ny, a, ld1, ld2, s, w);
  }
};

}  // namespace numera_fft

#endif
