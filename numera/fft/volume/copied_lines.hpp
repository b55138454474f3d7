// Moves of the 3-D drivers around the batched-lines engine (internal):
// the stack block that gives the engine room for its widest vectors, and
// the copy of lines a multiple of 4 KiB apart through a dense block.  Both
// only choose where the engine's scratch and the lines lie; the engine
// gives every line the 1-D kernel's bits wherever it lies.
#ifndef NUMERA_FFT_VOLUME_COPIED_LINES_HPP
#define NUMERA_FFT_VOLUME_COPIED_LINES_HPP

#include "numera/fft/plane/batched_lines.hpp"
#include "numera/fft/plane/transpose_tiles.hpp"
#include "numera/fft/volume/lane_block.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace numera_fft {

using idx = std::ptrdiff_t;

namespace volume {

// Bytes of the stack block copied_lines moves lines through.
constexpr idx kCopyRoom = 24 * 1024;
// Fewest bytes per element row of a copied chunk (see copied_lines).
constexpr idx kCopiedRowBytes = 128;
// Bytes of the stack block the batched engine gets as scratch where the
// thread's work area is smaller: a batch of 64-byte vectors (8 complex
// float or 4 complex double lanes, the widest at AVX2) on lines up to 256
// long.  The engine's own block, below 16 KiB, holds those on lines up to
// 128 for certain and up to about 200 at most; beyond that the engine
// runs vectors of half the width, reading half of every cache line per
// batch.
constexpr idx kLaneRoom = 20 * 1024;
// Lines given that block: longer than kOwnBlockLength (shorter ones fit
// the engine's own block, and a caller on a small stack pays nothing
// more) and up to kRoomLength (longer ones keep the engine's own scratch,
// or the transposes when the engine refuses them).
constexpr int kOwnBlockLength = 128;
constexpr int kRoomLength = 256;

// The engine on the line set (n, count, a, ls, es) with the block of this
// frame as its scratch.  Kept out of line so the block is only on the
// stack while it is used and never shares a frame with copied_lines' one.
template <typename R>
__attribute__((noinline)) bool lines_in_room(int job, int n, long count, R *a, idx ls, idx es, const R *table) {
  constexpr idx room_reals = kLaneRoom / static_cast<idx>(sizeof(R));
  alignas(64) R room[room_reals];
  return batched_lines_job<R>(job, n, count, a, ls, es, table, room, room_reals);
}

// The engine on the line set, its scratch the thread's area (area,
// free_reals), or lines_in_room's block for lines longer than
// kOwnBlockLength and up to kRoomLength when the area is smaller.
template <typename R>
bool lines_with_room(int job, int n, long count, R *a, idx ls, idx es, const R *table, R *area, idx free_reals) {
  if (n > kOwnBlockLength && n <= kRoomLength && free_reals < kLaneRoom / static_cast<idx>(sizeof(R)))
    return lines_in_room<R>(job, n, count, a, ls, es, table);
  return batched_lines_job<R>(job, n, count, a, ls, es, table, area, free_reals);
}

// Chunks of cw adjacent lines of the nx lines of length n side by side
// from s (line x at s + 2x, element l at + l*ld, ld in reals) copied row
// by row into room (n*cw complex values), transformed there by the engine
// with scratch (scratch_reals) and copied back.  A last chunk whose lines
// leave more than half of the engine's widest vector over is padded in
// the room with zero lines to a whole number of vectors when the room
// holds them (lanes never mix, so the padding changes no line).  False,
// touching nothing, when the engine refuses the length (which depends
// only on the length and the scratch, so then on the first chunk).
template <typename R>
bool copy_through(int job, int n, idx nx, R *s, idx ld, const R *table, R *room, idx cw, R *scratch,
                  idx scratch_reals) {
  const idx sz = static_cast<idx>(sizeof(R));
  const idx lanes = engine_lanes<R>();
  for (idx x0 = 0; x0 < nx; x0 += cw) {
    const idx w = std::min(cw, nx - x0), rest = lanes > 1 ? w % lanes : 0;
    const idx wide = 2 * rest > lanes && w + lanes - rest <= cw ? w + lanes - rest : w;
    const idx es = 2 * wide;
    R *src = s + 2 * x0;
    // The rows are moved by copies of constant size (copy_values): a copy
    // of a length known only at run time is a call into the C library
    // whose dispatch costs about as much as the few cache lines it moves.
    for (idx l = 0; l < n; ++l) {
      if (l % 8 == 0 && l + 8 < n) prefetch_runs(src + (l + 8) * ld, ld, std::min<idx>(8, n - l - 8), 2 * w * sz);
      copy_values(room + l * es, src + l * ld, w);
      if (wide > w) zero_values(room + l * es + 2 * w, wide - w);
    }
    if (!batched_lines_job<R>(job, n, static_cast<long>(wide), room, 2, es, table, scratch, scratch_reals))
      return false;
    for (idx l = 0; l < n; ++l) copy_values(src + l * ld, room + l * es, w);
  }
  return true;
}

// Scratch the engine may need for a batch of its widest vectors on lines
// of n, in bytes: 64 per value of the longest stage span, at most 1.5 n.
constexpr idx engine_bytes(idx n) { return 96 * n; }

// The nx lines of length n side by side from s, when their elements lie a
// multiple of 4 KiB apart (z lines a plane apart, long rows): the elements
// of one line then fall into a few cache sets, and the batched engine,
// whose batches each read a part of every cache line down the lines,
// finds the lines evicted by the time the next batch reads the rest.
// Instead, chunks of adjacent lines -- whole cache lines of every element
// row -- go through a dense block (copy_through), so every line of the
// array is read and written once.  The block:
//   lines up to kRoomLength  a stack block of kCopyRoom, when it holds at
//                            least kCopiedRowBytes per element row: with a
//                            single cache line per row the copy gains
//                            nothing (each batch of the engine's widest
//                            vectors, which lines_with_room gives them,
//                            reads whole cache lines where the lines lie),
//                            and the lines go to the engine in place;
//   longer lines             the stack block when it holds a cache line
//                            per element row, else the front of the
//                            thread's work area (area, free_reals) when
//                            that holds 2 kCopiedRowBytes (or else
//                            kCopiedRowBytes) per row and the engine's
//                            scratch behind them (the long z lines of
//                            slices that are not square).
// Returns false, touching nothing, when none of these applies or the
// engine refuses the length.
template <typename R>
__attribute__((noinline)) bool copied_lines(int job, int n, idx nx, R *s, idx ld, const R *table, R *area,
                                            idx free_reals) {
  const idx sz = static_cast<idx>(sizeof(R));
  if (!runs_share_sets<R>(ld) || n < 2 || !batched_lines_supported(n, table)) return false;
  const idx chunk = kCopyRoom / n / 64 * 64;  // bytes of each element row of a chunk
  if (chunk >= kCopiedRowBytes || (chunk >= 64 && n > kRoomLength)) {
    alignas(64) R room[kCopyRoom / sizeof(R)];
    return copy_through(job, n, nx, s, ld, table, room, chunk / (2 * sz), area, free_reals);
  }
  if (n <= kRoomLength || !area) return false;
  for (idx row_bytes = 2 * kCopiedRowBytes; row_bytes >= kCopiedRowBytes; row_bytes /= 2) {
    const idx room_reals = n * row_bytes / sz;
    if (free_reals >= room_reals + engine_bytes(n) / sz)
      return copy_through(job, n, nx, s, ld, table, area, row_bytes / (2 * sz), area + room_reals,
                          free_reals - room_reals);
  }
  return false;
}

// The `count` complex lines of length n side by side from s (line x at
// s + 2x, element l at + l*ld, ld in reals), through the first of the
// moves above that takes them: copied through a dense block when they lie
// a multiple of 4 KiB apart (copied_lines), else the rest of more than
// half a vector through the lane block (tail_through_lanes), else the
// engine where they lie (lines_with_room).  area/free_reals: the thread's
// work area the moves may use as scratch.  False, touching nothing, when
// the engine refuses the length: the caller then runs its own path.
template <typename R>
bool lines_side_by_side(int job, int n, long count, R *s, idx ld, const R *table, R *area, idx free_reals) {
  if (copied_lines(job, n, count, s, ld, table, area, free_reals)) return true;
  if (tail_through_lanes(job, n, count, s, ld, table, area, free_reals)) return true;
  return lines_with_room<R>(job, n, count, s, 2, ld, table, area, free_reals);
}

}  // namespace volume
}  // namespace numera_fft

#endif
