// Work memory of the 3-D transforms: the one-pass need and the z-line
// work of the plane-by-plane strategy, from the sizes and the thread
// count T.  Counts are 64-bit, so sizes whose needs exceed the int range
// simply do not fit a budget.
#ifndef NUMERA_FFT_FFT3D_PLANS_HPP
#define NUMERA_FFT_FFT3D_PLANS_HPP

namespace numera_fft {

// Complex transforms, in complex values.  One pass: the larger of the
// plane loop's min(T, nz) regions and the row loop's min(T, ny) regions.
long long complex_3d_one_pass(int nx, int ny, int nz, int threads);
// Plane by plane: 2*nz*max(T, nx) for the z lines.
long long complex_3d_z_lines(int nx, int nz, int threads);

// Real transforms, in reals.  One pass: the larger of min(T, nz)
// plane-pass slices and min(T, ny) line-pass slices of the drivers.
long long real_3d_one_pass(bool unpacked, int nx, int ny, int nz, int threads);
// Plane by plane: 4*nz reals for each z-line chunk.
long long real_3d_z_lines(bool unpacked, int nx, int ny, int nz, int threads);

}  // namespace numera_fft

#endif
