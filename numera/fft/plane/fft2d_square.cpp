// The y pass of the square in-place 2-D complex transform: transpose,
// transform the columns, transpose back, fused stripe by stripe; squares
// of at most 512 columns with a team (or with rows a multiple of 4 KiB
// apart), and of at most 1024 with a team where the rows do not share
// cache sets, gather their columns in groups instead (below, "Small
// squares").
//
// Stripe s is the 16 columns s0 = 16s .. (and the 16 rows) of the n x n
// array; block (r, c) is the tile at row stripe r and column stripe c.
// The in-place transpose handles stripe s by transposing diagonal block
// (s, s) and exchanging the blocks (j, s) below it with the blocks (s, j)
// to its right, j > s.  Stripe by stripe, in increasing s:
//   phase 1(s)  the first transpose's step for s: blocks (s, s), (j, s) and
//               (s, j) for j > s;
//   phase 2(s)  the 1-D kernel over the 16 columns of stripe s;
//   phase 3(s)  the second transpose's exchanges that involve stripe s and
//               lower ones only: block (s, s), and (s, j) with (j, s) for
//               j < s.
// Column stripe s is completely transposed once phase 1 has run for every
// stripe <= s (its blocks above the diagonal come from the lower stripes'
// steps), and phase 3(s) reads only columns of stripes <= s, so it may run
// once phase 2 has run for every stripe <= s.  No block touched by phase
// 3(s) is touched later by phase 1 or 2 of a higher stripe.  So every
// element is moved and transformed exactly as by the separate transpose,
// many-vector pass and transpose, whatever the order in which stripes
// meet threads, and the result is the same to the bit.
//
// Phase 2(s) needs of each lower stripe j only its exchange with stripe s
// (blocks (s, j) and (j, s)); the rest of phase 1(j) touches neither row
// stripe s nor anything phase 2(s) reads, so phase 2(s) may overlap it.
//
// Workers claim stripes in increasing order from a shared counter and
// wait, before phase 2, until each lower stripe's phase 1 has exchanged
// its blocks with this stripe, and in phase 3, before the exchange with
// each lower stripe, until that stripe has finished phase 2.  Every wait is for lower stripes, all of which
// were claimed earlier by bodies that are running or done, so the loop
// cannot deadlock however few threads the runtime gives it (run serially
// it never waits).
#include "numera/fft/plane/fft2d_columns.hpp"

#include "platform/mp/mp.hpp"
#include "numera/fft/plane/claimed_ranges.hpp"
#include "numera/fft/plane/many_vector_drivers.hpp"
#include "numera/fft/plane/transpose_tiles.hpp"
#include "numera/fft/precision.hpp"

#include <immintrin.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <thread>

namespace numera_fft {

namespace {

using idx = std::ptrdiff_t;
constexpr idx kTile = 16;
// Progress slots, one per stripe modulo kRing.  At most T <= 256 stripes
// are in flight, and a slot is only ever overwritten by a higher stripe.
constexpr long kRing = 512;

template <typename R> struct Loop {
  const SquarePass<R> *c;
  long stripes;
  long window;  // bodies that may run at once
  std::atomic<long> next{0};
  std::atomic<long> worker{0};
  std::atomic<long> slot[kRing];
  // Phase 1 progress of stripe s: s * stripes + q once its exchanges with
  // the stripes up to q are done (q = s after its diagonal block).
  std::atomic<long> reach[kRing];
};

// Slot value: 4*s + the number of phases stripe s has finished.
inline long mark(long s, long phases) { return 4 * s + phases; }

template <typename R> void publish(Loop<R> &l, long s, long phases) {
  l.slot[s % kRing].store(mark(s, phases), std::memory_order_release);
}

template <typename R> void publish_reach(Loop<R> &l, long s, long q) {
  l.reach[s % kRing].store(s * l.stripes + q, std::memory_order_release);
}

// Spins, then yields, until v holds at least want.
inline void wait_for(const std::atomic<long> &v, long want) {
  for (long spins = 0; v.load(std::memory_order_acquire) < want; ++spins) {
    if (spins < 4096)
      _mm_pause();
    else
      std::this_thread::yield();
  }
}

// The waits look at the window - 1 stripes below s only.  Stripes further
// below have finished two phases already: a stripe short of that holds
// back every higher one within the window from finishing its phase 3, so
// at most `window` stripes from it upwards can have been claimed.

// Waits until every stripe below s has exchanged its blocks with stripe s
// in phase 1.
template <typename R> void wait_reach(Loop<R> &l, long s) {
  for (long i = std::max(0L, s - l.window + 1); i < s; ++i) wait_for(l.reach[i % kRing], i * l.stripes + s);
}

// Exchanges the m1 x m2 block a with the m2 x m1 block b (TileKernels::
// swap).  When `buffered` (the caller's rows lie a multiple of 4 KiB apart,
// runs_share_sets: shorter rows of a multiple of 1 or 2 KiB measured no
// faster this way), whole tiles go through two buffers: each tile is
// copied in row by row, the exchange runs between the buffers, and the
// rows are copied back.  The exchange in place walks rows that share one
// cache set column by column and finds its lines evicted again and again,
// where the row copies use each line whole once.  Only moves, the same
// bytes land in the same places.
template <typename R>
void exchange(const TileKernels<R> &k, bool buffered, idx m1, idx m2, R *a, idx lda, R *b, idx ldb) {
  if (!buffered || m1 != kTile || m2 != kTile) return k.swap(m1, m2, a, lda, b, ldb);
  constexpr idx row = 2 * kTile;
  constexpr std::size_t bytes = row * sizeof(R);
  alignas(64) R ta[row * kTile], tb[row * kTile];
  for (idx c = 0; c < kTile; ++c) std::memcpy(ta + c * row, a + c * lda, bytes);
  for (idx r = 0; r < kTile; ++r) std::memcpy(tb + r * row, b + r * ldb, bytes);
  k.swap(kTile, kTile, ta, row, tb, row);
  for (idx c = 0; c < kTile; ++c) std::memcpy(a + c * lda, ta + c * row, bytes);
  for (idx r = 0; r < kTile; ++r) std::memcpy(b + r * ldb, tb + r * row, bytes);
}

// Phase 1 of stripe `stripe` (first row and column i), publishing after
// each block which stripes it has reached.
template <typename R>
void phase1(Loop<R> &l, const TileKernels<R> &k, bool buffered, long stripe, idx i) {
  const SquarePass<R> &c = *l.c;
  const idx n = c.n, ld = c.ld;
  R *a = c.a;
  const idx s = std::min(kTile, n - i);
  k.diagonal(s, a + 2 * i + i * ld, ld);
  publish_reach(l, stripe, stripe);
  long q = stripe;
  for (idx j = i + kTile; j < n; j += kTile) {
    const idx t = std::min(kTile, n - j);
    if (j + kTile < n) prefetch_tile(s, std::min(kTile, n - j - kTile), a + 2 * i + (j + kTile) * ld, ld);
    exchange(k, buffered, t, s, a + 2 * j + i * ld, ld, a + 2 * i + j * ld, ld);
    publish_reach(l, stripe, ++q);
  }
}

// Phase 3 of stripe `stripe` (first row and column i): the exchange with
// lower stripe j waits for phase 2(j) only when it comes to it.
template <typename R>
void phase3(Loop<R> &l, const TileKernels<R> &k, bool buffered, long stripe, idx i) {
  const SquarePass<R> &c = *l.c;
  const idx n = c.n, ld = c.ld;
  R *a = c.a;
  const idx s = std::min(kTile, n - i);
  const long lowest_open = stripe - l.window + 1;
  k.diagonal(s, a + 2 * i + i * ld, ld);
  long q = 0;
  for (idx j = 0; j < i; j += kTile, ++q) {
    // Block (i, j) lies in column stripe j, far from the next one.
    if (j + kTile < i) prefetch_tile(s, kTile, a + 2 * i + (j + kTile) * ld, ld);
    if (q >= lowest_open) wait_for(l.slot[q % kRing], mark(q, 2));
    exchange(k, buffered, s, kTile, a + 2 * i + j * ld, ld, a + 2 * j + i * ld, ld);
  }
}

// The stripes member `me` claims, with scratch slice `me`.
template <typename R> void stripes(Loop<R> &l, long me) {
  const SquarePass<R> &c = *l.c;
  const TileKernels<R> &k = tile_kernels<R>();
  R *scratch = c.scratch + me * 2 * static_cast<idx>(c.n);
  const bool buffered = runs_share_sets<R>(c.ld);
  for (;;) {
    const long s = l.next.fetch_add(1);
    if (s >= l.stripes) break;
    const idx i = s * kTile;
    phase1(l, k, buffered, s, i);
    wait_reach(l, s);
    const idx w = std::min(kTile, static_cast<idx>(c.n) - i);
    for (idx v = i; v < i + w; ++v) (c.job == -1 ? Prec<R>::complex_forward : Prec<R>::complex_backward)(&c.n, c.a + v * c.ld, c.table, scratch);
    publish(l, s, 2);
    phase3(l, k, buffered, s, i);
    publish(l, s, 3);
  }
}

template <typename R> void body(long, long, long, long, void *ctx) {
  auto &l = *static_cast<Loop<R> *>(ctx);
  // Scratch by the order in which bodies start, so no two share a slice.
  stripes(l, l.worker.fetch_add(1));
}

template <typename R> void prepare(Loop<R> &l, const SquarePass<R> &c, long members) {
  l.c = &c;
  l.stripes = (c.n + kTile - 1) / kTile;
  l.window = std::min<long>({members, c.slices, l.stripes});
  if (l.window < 1) l.window = 1;
  for (auto &v : l.slot) v.store(-1, std::memory_order_relaxed);
  for (auto &v : l.reach) v.store(-1, std::memory_order_relaxed);
}

template <typename R> void run(const SquarePass<R> &c) {
  if (c.n < 1) return;
  Loop<R> l;
  prepare(l, c, mp_numthreads_());
  __mp_simple_sched_(1, l.window, 1, body<R>, &l);
}

// Small squares: the columns in groups, without the transposes.  With
// rows of at most kGroupBytes / kCacheLine values, the cache line of a
// group of columns in every row fits one stack block: each group is
// gathered in, row by row (every line of the array read whole, once),
// into contiguous columns, each column is transformed there by the 1-D
// kernel with the member's scratch slice, and the group is scattered back.
// With a team, the stripes' two transposes move every element twice
// across the members' caches and wait on one another; here each member
// reads and writes every line of its columns once, and the groups are
// independent.  On one thread the transposes are the faster way except
// where the rows lie a multiple of 4 KiB apart.  Every column gets the
// kernel on its own values, as in the stripes, so the bits are the same.
//
// A whole group of 512 rows takes a 32 KiB block.  A member whose own
// stack has less than that block and kStackKeep beside it below its frame
// (a caller's small thread stack: the transforms keep to 64 KiB) takes the
// group in parts of at most kPartBytes instead, through a block of that
// size; the columns are the same, so are the bits.
constexpr idx kCacheLine = 64;
constexpr idx kGroupBytes = 32768;
constexpr idx kPartBytes = 16384;
constexpr std::size_t kStackKeep = 65536;

template <typename R> constexpr idx line_columns() { return kCacheLine / (2 * static_cast<idx>(sizeof(R))); }

// Columns per group: a cache line's width up to 512 rows.  Longer
// columns of double values (up to 1024) with a team go in groups of half
// a line where the rows do not share cache sets: a member takes the two
// halves of a line one after the other, and the second finds the lines of
// the first still in its second-level cache (single values, four columns
// to a half line, measured 5 to 10 per cent slower that way than in the
// stripes at 1000 x 1000).  0: the stripes.
template <typename R> idx group_columns(const SquarePass<R> &c, long team) {
  const idx n = c.n, full = line_columns<R>();
  if (n < 2) return 0;
  const bool shared = runs_share_sets<R>(c.ld);
  if (n * kCacheLine <= kGroupBytes) return team > 1 || shared ? full : 0;
  if (sizeof(R) == 8 && team > 1 && !shared && n * kCacheLine <= 2 * kGroupBytes) return full / 2;
  return 0;
}

// Bytes of the calling thread's stack below this frame.  The thread's
// stack bounds are looked up once per thread (on the process's first
// thread the lookup reads the process's maps); 0 where they are unknown or
// the frame lies outside them (code running on a stack of its own making).
[[gnu::noinline]] std::size_t stack_room() {
  thread_local const char *low = nullptr;
  thread_local std::size_t size = 0;
  thread_local bool known = false;
  if (!known) {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void *addr = nullptr;
      std::size_t bytes = 0;
      if (pthread_attr_getstack(&attr, &addr, &bytes) == 0) low = static_cast<const char *>(addr), size = bytes;
      pthread_attr_destroy(&attr);
    }
    known = true;
  }
  const char *here = static_cast<const char *>(__builtin_frame_address(0));
  return low && here > low && here < low + size ? static_cast<std::size_t>(here - low) : 0;
}

template <typename R> struct Groups {
  const SquarePass<R> *c;
  idx width;  // columns per group
  Ranges claims;
};

template <typename R> void prepare(Groups<R> &g, const SquarePass<R> &c, idx width, long members) {
  g.c = &c;
  g.width = width;
  g.claims.reset((c.n + width - 1) / width, members);
}

// Moves of w columns (W when w == W, which the compiler then unrolls)
// between a row of the array at src and the block's columns cs values
// apart.
template <typename R, idx W> inline void gather_row(const R *src, R *block, idx cs, idx y, idx w) {
  constexpr std::size_t value = 2 * sizeof(R);
  if (w == W)
    for (idx l = 0; l < W; ++l) std::memcpy(block + 2 * (l * cs + y), src + 2 * l, value);
  else
    for (idx l = 0; l < w; ++l) std::memcpy(block + 2 * (l * cs + y), src + 2 * l, value);
}

template <typename R, idx W> inline void scatter_row(R *dst, const R *block, idx cs, idx y, idx w) {
  constexpr std::size_t value = 2 * sizeof(R);
  if (w == W)
    for (idx l = 0; l < W; ++l) std::memcpy(dst + 2 * l, block + 2 * (l * cs + y), value);
  else
    for (idx l = 0; l < w; ++l) std::memcpy(dst + 2 * l, block + 2 * (l * cs + y), value);
}

// Columns s .. s+w-1 (w * n values at most Bytes) through a stack block of
// Bytes; the lines of the next `ahead` columns are asked for first, so
// that they arrive while these are transformed.  The moves are plain loops
// of one value: the tile kernels' move, on these groups of 2 or 4 columns,
// measured up to 1.4 times slower.  Not inlined, so that the block is on
// the stack only while it is in use.  W > 0: w is W, known to the
// compiler, which then unrolls the moves' inner loops (a whole group of a
// line's width, the common case).
template <typename R, idx Bytes, idx W = 0>
[[gnu::noinline]] void columns_through_block(const SquarePass<R> &c, idx s, idx w_, idx ahead, R *scratch) {
  constexpr std::size_t value = 2 * sizeof(R);
  const idx w = W > 0 ? W : w_;
  const idx n = c.n, ld = c.ld;
  R *src = c.a + 2 * s;
  if (ahead > 0) prefetch_runs(src + 2 * w, ld, n, ahead * static_cast<idx>(value));
  alignas(64) R block[Bytes / sizeof(R)];
  for (idx y = 0; y < n; ++y) gather_row<R, W>(src + y * ld, block, n, y, w);
  const auto kernel = c.job == -1 ? Prec<R>::complex_forward : Prec<R>::complex_backward;
  for (idx l = 0; l < w; ++l) kernel(&c.n, block + 2 * l * n, c.table, scratch);
  for (idx y = 0; y < n; ++y) scatter_row<R, W>(src + y * ld, block, n, y, w);
}

// Group q (columns q*G ..): whole through the large block where the
// member's stack has room for it (`roomy`) or the group fits the small
// one, else in parts through the small block.
template <typename R> void group(const SquarePass<R> &c, idx G, long q, R *scratch, bool roomy) {
  const idx n = c.n, s = q * G, w = std::min<idx>(G, n - s);
  // The next group's lines are asked for only where they are not this
  // group's own.
  const bool same_lines = (s + w) % line_columns<R>() != 0;
  const idx next = same_lines ? 0 : std::min<idx>(G, n - s - w);
  const idx value = 2 * static_cast<idx>(sizeof(R));
  if (n * w * value <= kPartBytes)
    return w == line_columns<R>() ? columns_through_block<R, kPartBytes, line_columns<R>()>(c, s, w, next, scratch)
                                  : columns_through_block<R, kPartBytes>(c, s, w, next, scratch);
  if (roomy)
    return w == line_columns<R>() ? columns_through_block<R, kGroupBytes, line_columns<R>()>(c, s, w, next, scratch)
                                  : columns_through_block<R, kGroupBytes>(c, s, w, next, scratch);
  const idx part = std::max<idx>(1, kPartBytes / (n * value));
  for (idx p = 0; p < w; p += part) {
    const idx pw = std::min(part, w - p);
    // The later parts' lines are this group's: ask for the next group's
    // with the last part only.
    columns_through_block<R, kPartBytes>(c, s + p, pw, p + pw < w ? 0 : next, scratch);
  }
}

// One member alone (no team): the columns in groups of W (two lines'
// width of double values, one line's of single ones) in turn through two
// stack blocks, Rows rows at most.  The scatter of group q and the gather
// of group q + 1 run as one loop over the rows: the lines of a row lie side
// by side in one page, so each row's page is walked once for both groups,
// and the next group's lines are loaded while this one's are stored, where
// the separate loops walk all the rows' pages twice.  The columns in a
// block lie a line more than a column apart, and the second block follows
// the first at that odd distance too: with rows and columns 4 KiB long
// (256 double or 512 single values), blocks a whole number of 4 KiB apart
// put both blocks' columns and the array's rows into the same first-level
// cache sets.  Every column is still transformed by the 1-D kernel on its
// own values; the last group may be narrower.  (Groups of two lines of
// single values at 512 rows measured slower than one line's, groups of
// four lines of double values at 256 rows slower than two.)
template <typename R> constexpr idx pipelined_columns() { return (sizeof(R) == 8 ? 2 : 1) * line_columns<R>(); }

template <typename R, idx Rows> constexpr std::size_t pipelined_block_values() {
  return static_cast<std::size_t>(pipelined_columns<R>() * (Rows + line_columns<R>()) * 2);
}

template <typename R, idx Rows> [[gnu::noinline]] void groups_pipelined(const SquarePass<R> &c, R *scratch) {
  constexpr idx W = pipelined_columns<R>();
  const idx n = c.n, ld = c.ld, cs = n + line_columns<R>(), count = (n + W - 1) / W;
  alignas(64) R blocks[2][pipelined_block_values<R, Rows>()];
  const auto kernel = c.job == -1 ? Prec<R>::complex_forward : Prec<R>::complex_backward;
  auto width = [&](idx q) { return std::min<idx>(W, n - q * W); };
  R *const a = c.a;
  for (idx y = 0; y < n; ++y) gather_row<R, W>(a + y * ld, blocks[0], cs, y, width(0));
  for (idx q = 0; q < count; ++q) {
    R *cur = blocks[q & 1], *nxt = blocks[(q + 1) & 1];
    const idx w = width(q);
    for (idx l = 0; l < w; ++l) kernel(&c.n, cur + 2 * l * cs, c.table, scratch);
    R *dst = a + 2 * W * q;
    if (q + 1 < count) {
      const idx wn = width(q + 1);
      const R *from = dst + 2 * W;
      for (idx y = 0; y < n; ++y) {
        scatter_row<R, W>(dst + y * ld, cur, cs, y, w);
        gather_row<R, W>(from + y * ld, nxt, cs, y, wn);
      }
    } else {
      for (idx y = 0; y < n; ++y) scatter_row<R, W>(dst + y * ld, cur, cs, y, w);
    }
  }
}

// Whether the member alone takes the pipelined form: squares of at most
// 512 rows, and room on its stack for the two blocks (33 KiB for 256 rows
// of single values up to 129 KiB for 512 of double ones) beside kStackKeep
// (a caller's small thread stack keeps the group-by-group form).
template <typename R> bool run_pipelined(const SquarePass<R> &c, R *scratch) {
  const idx n = c.n;
  if (n <= 256 && stack_room() >= 2 * sizeof(R) * pipelined_block_values<R, 256>() + kStackKeep) {
    groups_pipelined<R, 256>(c, scratch);
    return true;
  }
  if (n <= 512 && stack_room() >= 2 * sizeof(R) * pipelined_block_values<R, 512>() + kStackKeep) {
    groups_pipelined<R, 512>(c, scratch);
    return true;
  }
  return false;
}

// alone: the only member (no team), which takes every group in order.
template <typename R> void groups(Groups<R> &g, long me, bool alone = false) {
  const SquarePass<R> &c = *g.c;
  R *scratch = c.scratch + me * 2 * static_cast<idx>(c.n);
  if (alone && g.width == line_columns<R>() && run_pipelined(c, scratch)) return;
  // The stack bounds matter only where a whole group needs more than the
  // small block (columns of more than 256 double values).
  const bool large = static_cast<idx>(c.n) * g.width * 2 * static_cast<idx>(sizeof(R)) > kPartBytes;
  const bool roomy = large && stack_room() >= static_cast<std::size_t>(kGroupBytes) + kStackKeep;
  g.claims.run(me, [&](long q) { group(c, g.width, q, scratch, roomy); });
}

// Rows, then the stripes (or the column groups), in one team: member me
// runs its share of the rows with slice me, meets the others at the
// team's barrier, and claims stripes (groups) with slice me.  At most
// `window` members claim stripes, and all members run at the same time, so
// the waits between stripes are met as in the loop above.
template <typename R> struct Both {
  RowsJob<R> *rows;
  Loop<R> *y;
  Groups<R> *g;  // null: the stripes
};

template <typename R> void both_member(int worker, int, mp_team *t, void *ctx) {
  auto &b = *static_cast<Both<R> *>(ctx);
  const long me = worker - 1;
  b.rows->member(me);
  mp_team_barrier_(t);
  if (b.g)
    groups(*b.g, me);
  else if (me < b.y->window)
    stripes(*b.y, me);
}

template <typename R> void stripes_with_rows(const SquarePass<R> &c, RowsJob<R> &rows) {
  Loop<R> l;
  prepare(l, c, mp_numthreads_());
  const long team = std::max(rows.members, l.window);
  Both<R> b{&rows, &l, nullptr};
  if (team > 1 && !mp_in_doacross_loop_() && __mp_team_region_(static_cast<int>(team), both_member<R>, &b) == team)
    return;
  // No team to be had: the two loops one after the other.
  __mp_simple_sched_(1, rows.members, 1, rows_job_body<R>, &rows);
  __mp_simple_sched_(1, l.window, 1, body<R>, &l);
}

template <typename R> void groups_with_rows(const SquarePass<R> &c, RowsJob<R> &rows, idx width, long team) {
  Groups<R> g;
  prepare(g, c, width, team);
  Both<R> b{&rows, nullptr, &g};
  if (team > 1 && !mp_in_doacross_loop_() && __mp_team_region_(static_cast<int>(team), both_member<R>, &b) == team)
    return;
  // No team to be had: the rows loop, then the groups in the calling
  // thread with slice 0.
  __mp_simple_sched_(1, rows.members, 1, rows_job_body<R>, &rows);
  prepare(g, c, width, 1);
  groups(g, 0, true);
}

template <typename R> void run_with_rows(const SquarePass<R> &c, RowsJob<R> &rows) {
  if (c.n < 1) return;
  const long team = std::max(rows.members, std::min<long>(mp_numthreads_(), c.slices));
  const idx width = group_columns(c, mp_in_doacross_loop_() ? 1 : team);
  if (width > 0)
    groups_with_rows(c, rows, width, team);
  else
    stripes_with_rows(c, rows);
}

}  // namespace

void square_pass(const SquarePass<float> &c) { run(c); }
void square_pass(const SquarePass<double> &c) { run(c); }
void square_pass_after_rows(const SquarePass<float> &c, RowsJob<float> &rows) { run_with_rows(c, rows); }
void square_pass_after_rows(const SquarePass<double> &c, RowsJob<double> &rows) { run_with_rows(c, rows); }

}  // namespace numera_fft
