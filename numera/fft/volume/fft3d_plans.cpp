// Work-memory sizes of the 3-D complex and real transforms.
#include "numera/fft/volume/fft3d_plans.hpp"

#include <algorithm>

namespace numera_fft {

long long complex_3d_one_pass(int nx_, int ny_, int nz_, int threads) {
  const long long nx = nx_, ny = ny_, nz = nz_, t = threads;
  const long long planes = nx == ny ? std::min(t, nz) * nx : std::min(t, nz) * (nx + 1) * (ny + 1);
  const long long rows = nz == nx ? std::min(t, ny) * nz : std::min(t, ny) * nz * (nx + 1);
  return std::max(planes, rows);
}

long long complex_3d_z_lines(int nx, int nz, int threads) {
  return 2 * static_cast<long long>(nz) * std::max(threads, nx);
}

long long real_3d_one_pass(bool unpacked, int nx_, int ny_, int nz_, int threads) {
  const long long nx = nx_, ny = ny_, nz = nz_, t = threads;
  if (unpacked) {
    const long long mu = (nx + 2) / 2;
    return 2 * (mu + 1) * std::max(std::min(t, nz) * ny, std::min(t, ny) * nz);
  }
  return std::max(nx + 1, 4LL) * std::max(std::min(t, nz) * (ny + 1), std::min(t, ny) * nz);
}

long long real_3d_z_lines(bool unpacked, int nx_, int ny_, int nz_, int threads) {
  const long long nx = nx_, ny = ny_, nz = nz_, t = threads;
  const long long across = unpacked ? std::max(ny, 2 * ((nx + 2) / 2)) : std::max(nx, ny);
  return 4 * nz * std::min(t, across);
}

}  // namespace numera_fft
