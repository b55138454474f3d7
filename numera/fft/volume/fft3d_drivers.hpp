// Internal entries of the 3-D z-line drivers with 64-bit distances.
#ifndef NUMERA_FFT_FFT3D_DRIVERS_HPP
#define NUMERA_FFT_FFT3D_DRIVERS_HPP

#include <cstddef>

namespace numera_fft {

// cczfft_/zzzfft_ with the row and plane distances given in reals as
// signed 64-bit values: complex value j of row y in plane l at
// array + 2j + y*row + l*plane.  work: 4*nz*min(T, ny) reals.
void complex_z_lines(int job, int nz, int ny, int nc, float *array, std::ptrdiff_t row, std::ptrdiff_t plane,
                     const float *save, float *work);
void complex_z_lines(int job, int nz, int ny, int nc, double *array, std::ptrdiff_t row, std::ptrdiff_t plane,
                     const double *save, double *work);

}  // namespace numera_fft

#endif
