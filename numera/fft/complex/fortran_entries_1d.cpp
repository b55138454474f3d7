// Fortran-callable entries of the 1-D transforms and initialisers: each
// reads its scalars through their references and returns what the C form
// returns.  cfft1di_/zfft1di_ hand the caller's table to the builders,
// and the unpacked real initialisers build the table both layouts share.
#include <numera/fft/fft.h>

extern "C" {

void cfft1di_(const int *n, numera_complex *save) { cffti_(n, &save->re); }
void zfft1di_(const int *n, numera_zomplex *save) { zffti_(n, &save->re); }

int cfft1d_(const int *job, const int *n, numera_complex *array, const int *inc, const numera_complex *save) {
  return cfft1d(*job, *n, array, *inc, save);
}
int zfft1d_(const int *job, const int *n, numera_zomplex *array, const int *inc, const numera_zomplex *save) {
  return zfft1d(*job, *n, array, *inc, save);
}
int csfft1d_(const int *job, const int *n, float *array, const int *off, const int *inc,
             const numera_complex *save) {
  return csfft1d(*job, *n, array, *off, *inc, save);
}
int zdfft1d_(const int *job, const int *n, double *array, const int *off, const int *inc,
             const numera_zomplex *save) {
  return zdfft1d(*job, *n, array, *off, *inc, save);
}

float *sfft1di_(const int *n, float *save) { return sfft1di(*n, save); }
float *sfft1dui_(const int *n, float *save) { return sfft1di(*n, save); }
double *dfft1di_(const int *n, double *save) { return dfft1di(*n, save); }
double *dfft1dui_(const int *n, double *save) { return dfft1di(*n, save); }

int sfft1d_(const int *job, const int *n, float *array, const int *inc, float *save) {
  return sfft1d(*job, *n, array, *inc, save);
}
int sfft1du_(const int *job, const int *n, float *array, const int *inc, float *save) {
  return sfft1du(*job, *n, array, *inc, save);
}
int dfft1d_(const int *job, const int *n, double *array, const int *inc, double *save) {
  return dfft1d(*job, *n, array, *inc, save);
}
int dfft1du_(const int *job, const int *n, double *array, const int *inc, double *save) {
  return dfft1du(*job, *n, array, *inc, save);
}

}  // extern "C"
