// Fortran-callable entries of the 3-D transforms and initialisers: each
// reads its scalars through their references and returns what the C form
// returns.
#include <numera/fft/fft.h>

extern "C" {

numera_complex *cfft3di_(const int *nx, const int *ny, const int *nz, numera_complex *save) {
  return cfft3di(*nx, *ny, *nz, save);
}
numera_zomplex *zfft3di_(const int *nx, const int *ny, const int *nz, numera_zomplex *save) {
  return zfft3di(*nx, *ny, *nz, save);
}
int cfft3d_(const int *job, const int *nx, const int *ny, const int *nz, numera_complex *array, const int *ld1,
            const int *ld2, const numera_complex *save) {
  return cfft3d(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}
int zfft3d_(const int *job, const int *nx, const int *ny, const int *nz, numera_zomplex *array, const int *ld1,
            const int *ld2, const numera_zomplex *save) {
  return zfft3d(*job, *nx, *ny, *nz, array, *ld1, *ld2, save);
}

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
