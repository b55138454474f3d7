// Work-memory plans of the 2-D complex and real transforms.
#include "numera/fft/plane/fft2d_plans.hpp"

#include <algorithm>

namespace numera_fft {

ComplexPlan plan_complex_2d(int nx_, int ny_, int threads, int budget_, int element) {
  const long long nx = nx_, ny = ny_, t = threads, e = element, budget = budget_;
  const long long a1 = std::min(nx, t), a2 = std::min(ny, t);
  const long long drivers = std::max(nx * a2, a1 * ny);  // scratch of x pass and y pass
  if (nx == ny && a1 * nx * e <= budget) return {ComplexStrategy::square_in_place, a1 * nx * e, 0, 0};
  if ((drivers + nx * ny) * e <= budget)
    return {ComplexStrategy::transposed_copy, (drivers + nx * ny) * e, 0, nx * ny};
  const long long minimum = std::max(nx * a2, 2 * ny * a1) * e;
  if (minimum <= budget) {
    // As wide a block as the budget holds next to the y pass's scratch, in
    // multiples of T; choosing this strategy makes it at least T wide.
    const long long b = (budget - a1 * ny * e) / (ny * e) / t * t;
    return {ComplexStrategy::column_blocks, budget, static_cast<long>(b), b * ny};
  }
  return {ComplexStrategy::minimal_column_blocks, minimum, static_cast<long>(t), a1 * ny};
}

RealPlan plan_real_2d(bool unpacked, int nx_, int ny_, int threads, int budget_, int real) {
  const long long nx = nx_, ny = ny_, t = threads, r = real, budget = budget_;
  // Columns handled as complex sequences along y, and the reals of the
  // transposed copy of all of them.
  const long long cols = unpacked ? (nx + 2) / 2 : (nx - 1) / 2;
  const long long copy = unpacked ? 2 * cols * ny : nx * ny;
  const long long xw = unpacked ? 2 * cols * std::min(t, ny) : nx * std::min(t, ny);
  const long long yw = 2 * ny * std::min(t, nx);
  const long long need = r * (copy + std::max(xw, yw));
  if (budget >= need) return {true, need, static_cast<long>(cols), static_cast<long>(cols), copy, copy};
  const long long ct = std::min(t, cols);
  const long long need2 = std::max(4 * r * ny * ct, r * xw);
  const long long bytes = std::max(budget, need2);
  long long blk = (bytes - 2 * r * ny * ct) / (2 * r * ny);
  if (blk > t) blk = blk / t * t;
  return {false, bytes, static_cast<long>(blk), static_cast<long>(cols), 0, 2 * blk * ny};
}

}  // namespace numera_fft
