// Fortran-callable entries of the 2-D transforms and initialisers: each
// reads its scalars through their references and returns what the C form
// returns.
#include <numera/fft/fft.h>

extern "C" {

numera_complex *cfft2di_(const int *nx, const int *ny, numera_complex *save) { return cfft2di(*nx, *ny, save); }
numera_zomplex *zfft2di_(const int *nx, const int *ny, numera_zomplex *save) { return zfft2di(*nx, *ny, save); }
int cfft2d_(const int *job, const int *nx, const int *ny, numera_complex *array, const int *lda,
            const numera_complex *save) {
  return cfft2d(*job, *nx, *ny, array, *lda, save);
}
int zfft2d_(const int *job, const int *nx, const int *ny, numera_zomplex *array, const int *lda,
            const numera_zomplex *save) {
  return zfft2d(*job, *nx, *ny, array, *lda, save);
}

float *sfft2di_(const int *nx, const int *ny, float *save) { return sfft2di(*nx, *ny, save); }
float *sfft2dui_(const int *nx, const int *ny, float *save) { return sfft2dui(*nx, *ny, save); }
double *dfft2di_(const int *nx, const int *ny, double *save) { return dfft2di(*nx, *ny, save); }
double *dfft2dui_(const int *nx, const int *ny, double *save) { return dfft2dui(*nx, *ny, save); }
int sfft2d_(const int *job, const int *nx, const int *ny, float *array, const int *lda, const float *save) {
  return sfft2d(*job, *nx, *ny, array, *lda, save);
}
int sfft2du_(const int *job, const int *nx, const int *ny, float *array, const int *lda, const float *save) {
  return sfft2du(*job, *nx, *ny, array, *lda, save);
}
int dfft2d_(const int *job, const int *nx, const int *ny, double *array, const int *lda, const double *save) {
  return dfft2d(*job, *nx, *ny, array, *lda, save);
}
int dfft2du_(const int *job, const int *nx, const int *ny, double *array, const int *lda, const double *save) {
  return dfft2du(*job, *nx, *ny, array, *lda, save);
}

}  // extern "C"
