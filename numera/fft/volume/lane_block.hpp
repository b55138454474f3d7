// Lines of the 3-D drivers moved through a small dense block laid out the
// way the batched-lines engine keeps a batch (value i of lane l at
// 2*(i*W + l) reals, W the engine's widest vector of lines), so that the
// engine runs them as full vectors reading and writing whole vectors:
//
//   rows       x lines (values contiguous, rows a row apart): the engine
//              would gather every vector lane by lane in its first stage
//              and scatter it in its last; instead W rows at a time are
//              transposed into the block by the tile kernels and back;
//   the tail   of lines side by side whose count is not a multiple of W:
//              the engine would run the last lines in vectors of a half
//              or a quarter of the width (each of them about as dear as a
//              full one); instead they go through the block as one full
//              vector, the unused lanes zero.
//
// Only where the values lie and the number of lanes change; lanes never
// mix, so every line keeps the 1-D kernel's bits.
#ifndef NUMERA_FFT_VOLUME_LANE_BLOCK_HPP
#define NUMERA_FFT_VOLUME_LANE_BLOCK_HPP

#include "numera/fft/isa/levels.hpp"
#include "numera/fft/plane/batched_lines.hpp"
#include "numera/fft/plane/transpose_tiles.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace numera_fft {
namespace volume {

using idx = std::ptrdiff_t;

// Bytes of the stack block: W lines of up to 128 complex floats at AVX2
// (64 at AVX-512).  With the engine's own block below it stays well under
// what the copy block of copied_lines.hpp and the engine hold together.
constexpr idx kLaneBlock = 8 * 1024;

// Complex values in one vector of the engine's widest type at the level
// this processor runs.
template <typename R> inline idx engine_lanes() {
  static const idx lanes = lanes_of<R>(detected_level());
  return lanes;
}

// Whether the lines of length n fit the block W at a time.
template <typename R> inline bool fits_lane_block(int n, idx lanes) {
  return lanes > 1 && n >= 2 && 2 * lanes * n * static_cast<idx>(sizeof(R)) <= kLaneBlock;
}

// w complex values from src to dst in copies of constant size (a copy of
// a length known only at run time becomes a string move, whose start-up
// costs more than the few values it moves here).
template <typename R> inline void copy_values(R *dst, const R *src, idx w) {
  constexpr std::size_t c = 2 * sizeof(R);
  idx i = 0;
  for (; i + 8 <= w; i += 8) std::memcpy(dst + 2 * i, src + 2 * i, 8 * c);
  if (w - i >= 4) {
    std::memcpy(dst + 2 * i, src + 2 * i, 4 * c);
    i += 4;
  }
  if (w - i >= 2) {
    std::memcpy(dst + 2 * i, src + 2 * i, 2 * c);
    i += 2;
  }
  if (w - i >= 1) std::memcpy(dst + 2 * i, src + 2 * i, c);
}

// w < 16 complex zeros to dst, by the same copies of constant size (a
// loop of stores becomes a call of the C library's memset, dear for the
// one to seven values of a padded row).
template <typename R> inline void zero_values(R *dst, idx w) {
  alignas(64) static constexpr R zeros[32] = {};
  copy_values(dst, zeros, w);
}

// Lines x .. x+w-1 of the set (ls, es) into block (lanes W), lanes w..W-1
// zero; and back.
template <typename R> void into_lanes(int n, idx w, idx lanes, const R *x, idx ls, idx es, R *block) {
  const idx v = 2 * lanes;
  if (es == 2) {
    tile_kernels<R>().move(n, w, x, ls, block, v);
  } else if (ls == 2) {
    for (idx i = 0; i < n; ++i) copy_values(block + i * v, x + i * es, w);
  } else {
    for (idx i = 0; i < n; ++i)
      for (idx l = 0; l < w; ++l) std::memcpy(block + i * v + 2 * l, x + l * ls + i * es, 2 * sizeof(R));
  }
  if (w < lanes)
    for (idx i = 0; i < n; ++i) zero_values(block + i * v + 2 * w, lanes - w);
}

template <typename R> void out_of_lanes(int n, idx w, idx lanes, const R *block, R *x, idx ls, idx es) {
  const idx v = 2 * lanes;
  if (es == 2) {
    tile_kernels<R>().move(w, n, block, v, x, ls);
  } else if (ls == 2) {
    for (idx i = 0; i < n; ++i) copy_values(x + i * es, block + i * v, w);
  } else {
    for (idx i = 0; i < n; ++i)
      for (idx l = 0; l < w; ++l) std::memcpy(x + l * ls + i * es, block + i * v + 2 * l, 2 * sizeof(R));
  }
}

// The line set (n, count, a, ls, es): lines 0 .. first-1 by the engine
// where they lie, lines first .. count-1 W at a time through the block;
// the engine's scratch is (area, free_reals) or its own.  False, touching
// nothing, when the block does not hold W lines of n or the engine refuses
// the length (which depends on the length and the scratch alone, so it
// refuses on the first call or never).
template <typename R>
__attribute__((noinline)) bool through_lane_block(int job, int n, long first, long count, R *a, idx ls, idx es,
                                                  const R *table, R *area, idx free_reals) {
  const idx lanes = engine_lanes<R>();
  if (!fits_lane_block<R>(n, lanes) || !batched_lines_supported(n, table)) return false;
  if (first > 0 && !batched_lines_job<R>(job, n, first, a, ls, es, table, area, free_reals)) return false;
  alignas(64) R block[kLaneBlock / sizeof(R)];
  for (long l0 = first; l0 < count; l0 += static_cast<long>(lanes)) {
    const idx w = std::min<idx>(lanes, count - l0);
    R *x = a + l0 * ls;
    into_lanes(n, w, lanes, x, ls, es, block);
    if (!batched_lines_job<R>(job, n, static_cast<long>(lanes), block, 2, 2 * lanes, table, area, free_reals))
      return false;
    out_of_lanes(n, w, lanes, block, x, ls, es);
  }
  return true;
}

// x lines: the `count` rows of n values from a (rows ls reals apart), all
// through the block.
template <typename R>
bool rows_through_lanes(int job, int n, long count, R *a, idx ls, const R *table, R *area, idx free_reals) {
  return through_lane_block<R>(job, n, 0, count, a, ls, 2, table, area, free_reals);
}

// Lines side by side (ls = 2) whose last count mod W lines are more than
// half a vector: those through the block, the others where they lie.
// False, touching nothing, when the count does not call for it (the
// caller's path runs them all).
template <typename R>
bool tail_through_lanes(int job, int n, long count, R *a, idx es, const R *table, R *area, idx free_reals) {
  const idx lanes = engine_lanes<R>();
  const long rest = lanes > 1 ? count % static_cast<long>(lanes) : 0;
  if (2 * rest <= lanes) return false;
  return through_lane_block<R>(job, n, count - rest, count, a, 2, es, table, area, free_reals);
}

}  // namespace volume
}  // namespace numera_fft

#endif
