// The y pass of the 2-D transforms over side-by-side columns: batch a
// sub-block of columns with the lines engine, or gather it with the tile
// transposes, transform it while it sits in cache and scatter it back; see
// fft2d_columns.hpp.
#include "numera/fft/plane/fft2d_columns.hpp"

#include "platform/mp/mp.hpp"
#include "numera/fft/plane/batched_lines.hpp"
#include "numera/fft/plane/claimed_ranges.hpp"
#include "numera/fft/plane/many_vector_drivers.hpp"
#include "numera/fft/plane/transpose_tiles.hpp"
#include "numera/fft/precision.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace numera_fft {

namespace {

using idx = std::ptrdiff_t;

// Rows moved per step of a gather or scatter (the tile height of the
// transposes).
constexpr idx kTile = 16;
// Bytes of a cache line.
constexpr idx kLine = 64;
// Bytes of one row of a sub-block: long enough runs for the gathers to
// read the array well, short enough that the sub-block stays in cache.
constexpr long kRowBytes = 512;

// A real column along y, element y at col[y*ld]: gathered into the second
// half of `room` (2*ny reals), transformed there with the first half as the
// kernel's scratch, scattered back.
template <typename R> void real_column(int job, int ny, R *col, idx ld, const R *table, R *room) {
  const idx n = ny;
  R *data = room + n;
  for (idx y = 0; y < n; ++y) data[y] = col[y * ld];
  (job == -1 ? Prec<R>::real_forward : Prec<R>::real_backward)(&ny, data, table, room);
  for (idx y = 0; y < n; ++y) col[y * ld] = data[y];
}

// Columns up to this length go through the batched-lines engine; longer
// ones keep the gather (measured: beyond it, the engine's walks down the
// columns of a large array lose to the prefetched wide gathers).
constexpr idx kBatchedLength = 1024;
// Bytes of the reserve a batch of the widest lines takes next to the copy
// of a sub-block (copy and engine scratch stay within the second-level
// cache).
constexpr idx kCopyBytes = 384 * 1024;

// The complex columns s .. s+w-1 (c.columns), batched across the columns
// with the lines-side-by-side engine; returns how many of the w columns
// were done (the rest are left to the gather), between 0 and w.
//   Rows whose length is a multiple of 512 bytes put the rows of a
//   column in a few cache sets: a sub-block of at least 384-byte rows is
//   then copied, in chunks, row by row into `room` with rows one cache
//   line longer than the chunk (a plain copy, no transpose), transformed
//   there, and copied back;
//   otherwise (and for narrower sub-blocks) the engine runs on the columns
//   where they lie, with `room` as its scratch.
// Either way every column gets the engine's result, which is the 1-D
// kernel's bit for bit.
template <typename R> long batched_sub_block(const ColumnPass<R> &c, long s, long w, R *room, idx room_reals) {
  const idx n = c.ny, ld = c.ld, sz = static_cast<idx>(sizeof(R));
  if (n > kBatchedLength) return 0;
  R *src = c.first + 2 * static_cast<idx>(s);
  const idx ld_bytes = (ld < 0 ? -ld : ld) * sz;
  if (ld_bytes % 512 == 0 && 2 * w * sz >= 384) {
    const idx pad = kLine / sz;
    // Chunks of a multiple of 128 bytes of columns (one widest batch).
    const idx step = 128 / (2 * sz);
    const idx cw = std::clamp<idx>((kCopyBytes / sz / n - pad) / 2 / step * step, step, w);
    const idx ldr = 2 * cw + pad, scratch = room_reals - n * ldr;
    long done = 0;
    if (scratch > 0) {
      for (; done < w; done += cw) {
        const idx cc = std::min<idx>(cw, w - done), bytes = 2 * cc * sz;
        R *sp = src + 2 * done;
        for (idx y = 0; y < n; ++y) {
          if (y % kTile == 0 && y + kTile < n)
            prefetch_runs(sp + (y + kTile) * ld, ld, std::min(kTile, n - y - kTile), bytes);
          std::memcpy(room + y * ldr, sp + y * ld, static_cast<std::size_t>(bytes));
        }
        // Refused (scratch too small for this length): the array is
        // untouched, the gather takes this chunk and the rest.
        if (!batched_lines_job<R>(c.job, c.ny, cc, room, 2, ldr, c.table, room + n * ldr, scratch)) break;
        for (idx y = 0; y < n; ++y) std::memcpy(sp + y * ld, room + y * ldr, static_cast<std::size_t>(bytes));
      }
      if (done > 0) return std::min<long>(done, w);
    }
  }
  return batched_lines_job<R>(c.job, c.ny, w, src, 2, ld, c.table, room, room_reals) ? w : 0;
}

// Complex columns s .. s+w-1: those the engine does not take are gathered
// into `region` (w vectors of 2*ny reals, ldw reals apart), transformed
// there with `slice` as the kernel's scratch, and scattered back, 16 rows
// at a time.  room_reals: the reals at region.
template <typename R>
void sub_block(const ColumnPass<R> &c, long s, long w, R *region, idx ldw, R *slice, idx room_reals) {
  const long done = batched_sub_block(c, s, w, region, room_reals);
  if (done >= w) return;
  s += done;
  w -= done;
  const auto move = tile_kernels<R>().move;
  const idx n = c.ny, ld = c.ld;
  const idx bytes = static_cast<idx>(w) * 2 * static_cast<idx>(sizeof(R));
  R *src = c.first + 2 * static_cast<idx>(s);
  for (idx y = 0; y < n; y += kTile) {
    const idx h = std::min(kTile, n - y);
    if (y + kTile < n) prefetch_runs(src + (y + kTile) * ld, ld, std::min(kTile, n - y - kTile), bytes);
    move(w, h, src + y * ld, ld, region + 2 * y, ldw);
  }
  for (long v = 0; v < w; ++v) (c.job == -1 ? Prec<R>::complex_forward : Prec<R>::complex_backward)(&c.ny, region + v * ldw, c.table, slice);
  for (idx y = 0; y < n; y += kTile) {
    const idx h = std::min(kTile, n - y);
    move(h, w, region + 2 * y, ldw, src + y * ld, ld);
  }
}

// The first cache line boundary at or after p.
template <typename R> R *to_line(R *p) {
  const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
  return reinterpret_cast<R *>((a + kLine - 1) / kLine * kLine);
}

template <typename R> struct Loop {
  const ColumnPass<R> *c;
  long width;    // complex columns per sub-block
  long groups;   // sub-blocks
  long workers;  // bodies, each with its own room and scratch slice
  idx room;      // reals of room per worker
  idx ldw;       // reals from one gathered vector to the next
  bool aligned;  // rooms start on a cache line
  Ranges claims;  // the sub-blocks
  std::atomic<long> worker{0};
};

// Iterations are the workers 1 .. workers; each takes room and scratch
// slice by the order in which it started, never by the thread, and claims
// sub-blocks by ranges (claimed_ranges.hpp): while all are busy, each
// works in its own part of the array.  The real columns, each less work than one complex
// column, go with the first and the last sub-block.
template <typename R> void member(Loop<R> &l, long me) {
  const ColumnPass<R> &c = *l.c;
  const idx column = 2 * static_cast<idx>(c.ny);
  {
    R *region = c.block + me * l.room;
    if (l.aligned) region = to_line(region);
    const idx room_reals = l.room - (region - (c.block + me * l.room));
    R *slice = c.scratch + me * column;
    l.claims.run(me, [&](long g) {
      if (g == 0 && c.real_first) real_column(c.job, c.ny, c.real_first, c.ld, c.real_table, c.real_buffer);
      const long s = g * l.width;
      sub_block(c, s, std::min(l.width, c.columns - s), region, l.ldw, slice, room_reals);
      if (g == l.groups - 1 && c.real_last) real_column(c.job, c.ny, c.real_last, c.ld, c.real_table, slice);
    });
  }
}

template <typename R> void body(long first, long count, long, long, void *ctx) {
  auto &l = *static_cast<Loop<R> *>(ctx);
  for (long k = first; k < first + count; ++k) member(l, l.worker.fetch_add(1));
}

// Only real columns: one after the other in the buffer.
template <typename R> void real_columns_only(const ColumnPass<R> &c) {
  if (c.real_first) real_column(c.job, c.ny, c.real_first, c.ld, c.real_table, c.real_buffer);
  if (c.real_last) real_column(c.job, c.ny, c.real_last, c.ld, c.real_table, c.real_buffer);
}

// Columns of the largest range the members claim first when `columns`
// columns are cut into sub-blocks of `width` (the last one narrower) and
// the sub-blocks into the ranges of `members` (claimed_ranges.hpp).
inline long largest_range(long columns, long width, long members) {
  const long groups = (columns + width - 1) / width;
  const long ranges = std::clamp(std::min(members, groups), 1L, kMaxRanges);
  long most = 0;
  for (long r = 0; r < ranges; ++r) {
    const long lo = r * groups / ranges * width, hi = std::min(columns, (r + 1) * groups / ranges * width);
    most = std::max(most, hi - lo);
  }
  return most;
}

// The sub-block width, at most `width` and at least half of it, whose
// largest range is the smallest (the widest of those; a narrower width
// only where it cuts that range by a sixteenth or more): a multiple of
// `line` (the complex values of a cache line) below `width`.  With 127
// columns in sub-blocks of 15 on eight members, say, one range holds 22
// columns where the others hold 15 and every member waits for it; in
// sub-blocks of 8 each holds 16.  Which columns go together does not
// change what any of them gets.
inline long balanced_width(long columns, long width, long members, long line) {
  long best = width, least = largest_range(columns, width, members);
  for (long w = (width - 1) / line * line; w > 0 && 2 * w >= width; w -= line) {
    const long m = largest_range(columns, w, members);
    if (16 * m < 15 * least) best = w, least = m;
  }
  return best;
}

// Sets up the loop over c.columns >= 1 columns.
template <typename R> void prepare(Loop<R> &l, const ColumnPass<R> &c) {
  long p = std::min<long>({static_cast<long>(mp_numthreads_()), c.slices, c.block_columns, c.columns});
  if (p < 1) p = 1;
  // Sub-blocks whose rows are kRowBytes long, but narrower -- down to one
  // tile -- when that leaves fewer than two per worker, narrower still
  // when the block has less room for each worker, and down to half that
  // where the members' ranges come out more even (balanced_width).
  const long widest = std::max<long>(kTile, kRowBytes / (2 * static_cast<long>(sizeof(R))));
  long width = std::clamp<long>(c.columns / (2 * p) / kTile * kTile, kTile, widest);
  width = std::min({width, c.block_columns / p, c.columns});
  width = balanced_width(c.columns, width, p, kLine / (2 * static_cast<long>(sizeof(R))));
  l.c = &c;
  l.width = width;
  l.groups = (c.columns + width - 1) / width;
  l.workers = std::min(p, l.groups);
  l.claims.reset(l.groups, l.workers);
  // Each worker's room starts on a cache line, and its vectors lie one
  // line more than their length apart, so that the tile moves, which
  // write one element of many vectors at a time, do not map all of them
  // to the same cache sets -- as far as the room allows.
  const idx n2 = 2 * static_cast<idx>(c.ny), line = kLine / static_cast<idx>(sizeof(R));
  l.room = c.block_columns / p * n2;
  l.aligned = width * n2 + line <= l.room;
  l.ldw = width * (n2 + line) + line <= l.room ? n2 + line : n2;
}

template <typename R> void run(const ColumnPass<R> &c) {
  if (c.columns < 1) return real_columns_only(c);
  Loop<R> l;
  prepare(l, c);
  __mp_simple_sched_(1, l.workers, 1, body<R>, &l);
}

// The rows job and the columns in one team, in the order asked for, the
// members meeting at the team's barrier in between.  Member me runs its
// share of the rows with rows slice me and, if me < workers, the column
// sub-blocks it claims with room and scratch slice me.
template <typename R> struct Both {
  RowsJob<R> *rows;
  Loop<R> *y;
};

template <typename R> void columns_of(Both<R> &b, long me) {
  if (me < b.y->workers) member(*b.y, me);
}

template <typename R> void rows_then_columns(int worker, int, mp_team *t, void *ctx) {
  auto &b = *static_cast<Both<R> *>(ctx);
  b.rows->member(worker - 1);
  mp_team_barrier_(t);
  columns_of(b, worker - 1);
}

template <typename R> void columns_then_rows(int worker, int, mp_team *t, void *ctx) {
  auto &b = *static_cast<Both<R> *>(ctx);
  columns_of(b, worker - 1);
  mp_team_barrier_(t);
  b.rows->member(worker - 1);
}

template <typename R> void run_with_rows(const ColumnPass<R> &c, RowsJob<R> &rows, bool rows_first) {
  const auto rows_loop = [&] {
    if (rows.m > 0) __mp_simple_sched_(1, rows.members, 1, rows_job_body<R>, &rows);
  };
  if (c.columns < 1 || rows.m < 1) {
    if (rows_first) rows_loop();
    run(c);
    if (!rows_first) rows_loop();
    return;
  }
  Loop<R> l;
  prepare(l, c);
  const long team = std::max(rows.members, l.workers);
  Both<R> b{&rows, &l};
  if (team > 1 && !mp_in_doacross_loop_() &&
      __mp_team_region_(static_cast<int>(team), rows_first ? rows_then_columns<R> : columns_then_rows<R>, &b) == team)
    return;
  // No team to be had: the two loops one after the other.
  if (rows_first) rows_loop();
  __mp_simple_sched_(1, l.workers, 1, body<R>, &l);
  if (!rows_first) rows_loop();
}

}  // namespace

void column_pass(const ColumnPass<float> &c) { run(c); }
void column_pass(const ColumnPass<double> &c) { run(c); }
void column_pass_with_rows(const ColumnPass<float> &c, RowsJob<float> &rows, bool rows_first) {
  run_with_rows(c, rows, rows_first);
}
void column_pass_with_rows(const ColumnPass<double> &c, RowsJob<double> &rows, bool rows_first) {
  run_with_rows(c, rows, rows_first);
}

}  // namespace numera_fft
