// Driver of the complex transforms with fused passes: splits the factor
// list into blocks of consecutive radix-2 ... 5 passes (each one sweep
// through memory) and general odd-prime passes, and the run-time choice of
// the instruction set of the blocks (complex_fused_passes_*.cpp).
#include "numera/fft/complex/complex_fused_passes.hpp"

#include "numera/fft/complex/complex_passes.hpp"

#include <cstring>

namespace numera_fft {

template <typename R, bool Fwd>
void fused_block_at(Level isa, int s, const int *p, long me, long L, const R *in, R *out, const R *const *w) {
  switch (isa) {
    case Level::avx512: isa_avx512::complex_fused<R, Fwd>(s, p, me, L, in, out, w); break;
    case Level::avx2: isa_avx2::complex_fused<R, Fwd>(s, p, me, L, in, out, w); break;
    case Level::sse2: isa_sse2::complex_fused<R, Fwd>(s, p, me, L, in, out, w); break;
    default: isa_scalar::complex_fused<R, Fwd>(s, p, me, L, in, out, w); break;
  }
}

namespace {

constexpr int kMaxPasses = 64;
// Data of at least this many bytes (c alone) run single short-inner passes
// as blocks.
constexpr long kSingleBlocksFromBytes = 512 * 1024;
// Largest product of the radices of a planned block: more rows than this
// written W values at a time, far apart, thrash the cache sets.
constexpr long kPlanPoints = 16;

bool small_radix(int p) { return p >= 2 && p <= 5; }

// x / p for a small radix p, as divisions by constants (the drivers of the
// short transforms run once per row and column of a 2-D transform, where
// divisions by a run-time value cost as much as a butterfly).
inline long over(long x, int p) {
  switch (p) {
    case 2: return x / 2;
    case 3: return x / 3;
    case 4: return x / 4;
    default: return x / 5;
  }
}

// Splits the passes into blocks: len[i] = passes in the block starting at
// pass i (0 for a general pass).  Blocks of several passes are formed only
// where the last pass's inner length is shorter than a vector (W complex
// values) and the first pass has at least W groups, so that the units run
// in vectors along the groups, reading
// short runs and writing W values per row: there one sweep replaces
// several, whereas units along long inner runs touch too many rows far
// apart at once (they map to the same cache sets) and lose to the plain
// passes.  A block costs one sweep, a general pass two (one when it ends in
// the other array), the final copy a little less than a sweep; among plans
// of equal cost the one with the more even blocks wins.
//
// The first pass (one group) reads each unit's p values from the positions
// it writes them to, so it may also run in place, c to c: the plan takes
// that (len[0] = kInPlace) where it spares the final copy.
constexpr int kInPlace = -1;

void plan_blocks(int nf, const int *f, const long *m, const long *L, long W, int *len) {
  constexpr long kSweep = 100, kCopy = 90;
  long cost[kMaxPasses + 1][2];
  int pick[kMaxPasses + 1][2];
  cost[nf][0] = 0;
  cost[nf][1] = kCopy;
  for (int i = nf - 1; i >= 0; --i)
    for (int par = 0; par < 2; ++par) {
      long best = -1;
      int choice = 0;
      if (small_radix(f[i])) {
        long prod = 1;
        for (int s = 1; s <= kFusedMaxPasses && i + s <= nf; ++s) {
          if (!small_radix(f[i + s - 1])) break;
          prod *= f[i + s - 1];
          if (prod > kPlanPoints || (s > 1 && (m[i + s - 1] >= W || L[i] < W))) break;
          const long c = kSweep + s * s + cost[i + s][par ^ 1];
          if (best < 0 || c < best) {
            best = c;
            choice = s;
          }
        }
        if (L[i] == 1) {
          const long c = kSweep + 1 + cost[i + 1][par];
          if (c < best) {
            best = c;
            choice = kInPlace;
          }
        }
      } else {
        const bool swap = m[i] == 1;
        best = (swap ? kSweep : 2 * kSweep) + cost[i + 1][par ^ (swap ? 1 : 0)];
      }
      cost[i][par] = best;
      pick[i][par] = choice;
    }
  int par = 0;
  for (int i = 0; i < nf;) {
    len[i] = pick[i][par];
    if (len[i] == kInPlace) {
      ++i;
    } else if (len[i] == 0) {
      if (m[i] == 1) par ^= 1;
      ++i;
    } else {
      par ^= 1;
      i += len[i];
    }
  }
}

}  // namespace

template <typename R, bool Fwd>
void complex_fused_transform_at(Level isa, long n, R *c, R *work, const R *tw, const int *factors) {
  const int nf = factors[1];
  if (nf > kMaxPasses) {
    complex_transform_at<R, Fwd>(isa, n, c, work, tw, factors);
    return;
  }
  const int *f = factors + 2;
  long m[kMaxPasses] = {}, L[kMaxPasses] = {}, iw[kMaxPasses] = {};
  {
    long l = 1, w = 0;
    for (int s = 0; s < nf; ++s) {
      L[s] = l;
      m[s] = n / (f[s] * l);
      iw[s] = w;
      w += (f[s] - 1) * m[s];
      l *= f[s];
    }
  }
  int len[kMaxPasses] = {};
  const long W = lanes_of<R>(isa);
  plan_blocks(nf, f, m, L, W, len);
  // A single pass through W groups at a time pays only where the groups
  // of one inner position no longer stay in the cache.
  const bool single_blocks = n * 2 * static_cast<long>(sizeof(R)) >= kSingleBlocksFromBytes;
  R *cur = c, *oth = work;
  for (int i = 0; i < nf;) {
    bool swap = true;
    if (len[i] == kInPlace) {
      // Only ever the first pass, while the values are still in c.  The
      // pass kernels load a butterfly's p inputs before they store its p
      // outputs and take in and out without __restrict, so in == out is
      // sound here.
      const R *ws[4];
      for (int j = 0; j < 4; ++j) ws[j] = tw + 2 * (j < f[0] - 1 ? j : 0) * m[0];
      radix_pass_at<R, Fwd>(isa, f[0], m[0], 1, c, c, ws);
      swap = false;
      ++i;
    } else if (len[i] == 0) {
      swap = pass_general<R, Fwd>(m[i], f[i], L[i], cur, oth, tw + 2 * iw[i]) == 1;
      ++i;
    } else {
      const int s = len[i];
      const R *ws[4 * kFusedMaxPasses];
      for (int q = 0; q < s; ++q)
        for (int j = 0; j < 4; ++j) ws[4 * q + j] = tw + 2 * (iw[i + q] + (j < f[i + q] - 1 ? j : 0) * m[i + q]);
      // A single pass runs as a block only where its inner runs are short
      // and its groups many: the plain pass then takes one inner position
      // at a time through all groups, the block all positions of W groups.
      if (s > 1 || (single_blocks && m[i] > 1 && m[i] < W && L[i] >= W))
        fused_block_at<R, Fwd>(isa, s, f + i, m[i + s - 1], L[i], cur, oth, ws);
      else
        radix_pass_at<R, Fwd>(isa, f[i], m[i], L[i], cur, oth, ws);
      i += s;
    }
    if (swap) {
      R *tmp = cur;
      cur = oth;
      oth = tmp;
    }
  }
  if (cur != c) std::memcpy(c, cur, sizeof(R) * 2 * n);
}

// Data of at least this many bytes (c alone) take the fused driver (below
// it the plain passes, whose short-inner passes run whole groups per
// vector, win or tie).
constexpr long kFusedFromBytes = 256 * 1024;

// The plain passes when every factor is 2 ... 5.  An odd number of passes
// would end in work and need a copy back; there the last two passes run
// as one fused block (inner length 1 after it) instead, one sweep for two,
// so the result ends in c.  An even number of at least four runs its first
// pass (one group) in place, c to c, and the same block at the end: one
// sweep fewer, still ending in c.  Only where the block's groups fill whole
// vectors and the second-last pass would take its inputs strided along the
// groups (its inner length, the last radix, is not half or a quarter of a
// vector) -- in single precision: with whole groups per vector that pass
// and the copy cost less than the block there (measured with eight lanes),
// whereas complex doubles in 512-bit vectors (eight lanes too) took 1.2 to
// 1.4 times as long without the block from 512 to 8192.  Returns false
// (nothing done) for other factor lists.
constexpr long kPairFirstMaxBytes = 16 * 1024;

template <typename R, bool Fwd>
bool plain_small_radices(Level isa, long n, R *c, R *work, const R *tw, const int *factors) {
  const int nf = factors[1];
  const int *f = factors + 2;
  const bool even = nf % 2 == 0;
  if (nf < 3 || (even && nf < 4)) return false;
  for (int s = 0; s < nf; ++s)
    if (!small_radix(f[s])) return false;
  // W is a power of two.
  const long W = lanes_of<R>(isa);
  const bool whole_groups = sizeof(R) == sizeof(float) && (2 * f[nf - 1] == W || 4 * f[nf - 1] == W);
  if ((over(over(n, f[nf - 1]), f[nf - 2]) & (W - 1)) != 0 || whole_groups) return false;
  // rest = n / L: the inner length of the next pass is rest / p.
  long L = 1, iw = 0, rest = n;
  R *cur = c, *oth = work;
  int s = 0;
  // At least four at a vector level: the first two passes (one group) as
  // one block where the pair has its own kernel and the inner runs after it
  // fill a vector, in place (c to c) for an odd number, into work for an
  // even one: one sweep fewer, still ending in c.  Only while the data fit
  // in half the first-level cache: the block's P rows lie n/P values apart,
  // and from 4 KiB apart on they fall into the same cache sets (4096
  // values lose with the block).
  if (nf >= 4 && W > 1 && n * 2 * static_cast<long>(sizeof(R)) <= kPairFirstMaxBytes &&
      fused_pair_has_kernel(f[0], f[1]) && over(over(n, f[0]), f[1]) >= W) {
    const R *ws[8];
    for (int q = 0; q < 2; ++q) {
      const int p = f[q];
      const long m = over(rest, p);
      for (int j = 0; j < 4; ++j) ws[4 * q + j] = tw + 2 * (iw + (j < p - 1 ? j : 0) * m);
      iw += (p - 1) * m;
      L *= p;
      rest = m;
    }
    if (even) {
      fused_block_at<R, Fwd>(isa, 2, f, rest, 1, c, work, ws);
      cur = work;
      oth = c;
    } else {
      fused_block_at<R, Fwd>(isa, 2, f, rest, 1, c, c, ws);
    }
    s = 2;
  }
  for (; s < nf - 2; ++s) {
    const int p = f[s];
    const long m = over(rest, p);
    const R *w = tw + 2 * iw;
    const R *ws[] = {w, w + 2 * m, w + 4 * m, w + 6 * m};
    if (even && s == 0) {
      // One group: each butterfly loads its p inputs before it stores its
      // p outputs to the same positions, so c to c is sound.
      radix_pass_at<R, Fwd>(isa, p, m, L, c, c, ws);
    } else {
      radix_pass_at<R, Fwd>(isa, p, m, L, cur, oth, ws);
      R *tmp = cur;
      cur = oth;
      oth = tmp;
    }
    iw += (p - 1) * m;
    L *= p;
    rest = m;
  }
  // Passes nf-2 and nf-1 (inner lengths p_{nf-1} and 1) as one block.
  const R *ws[8];
  const long groups = L;
  for (int q = 0; q < 2; ++q) {
    const int p = f[nf - 2 + q];
    const long m = over(rest, p);
    for (int j = 0; j < 4; ++j) ws[4 * q + j] = tw + 2 * (iw + (j < p - 1 ? j : 0) * m);
    iw += (p - 1) * m;
    rest = m;
  }
  // The passes before left the values in work: nf - 2 swaps, nf - 3 after
  // the first pass in place, nf - 4 after the first block in place, or the
  // first block into work and nf - 4 swaps.
  fused_block_at<R, Fwd>(isa, 2, f + nf - 2, 1, groups, cur, c, ws);
  return true;
}

template <typename R, bool Fwd>
void complex_transform_sized_at(Level isa, long n, R *c, R *work, const R *tw, const int *factors) {
  if (n * 2 * static_cast<long>(sizeof(R)) >= kFusedFromBytes)
    complex_fused_transform_at<R, Fwd>(isa, n, c, work, tw, factors);
  else if (!plain_small_radices<R, Fwd>(isa, n, c, work, tw, factors))
    complex_transform_at<R, Fwd>(isa, n, c, work, tw, factors);
}

template <typename R, bool Fwd>
void complex_transform_sized(long n, R *c, R *work, const R *tw, const int *factors) {
  complex_transform_sized_at<R, Fwd>(detected_level(), n, c, work, tw, factors);
}

#define NUMERA_INSTANTIATE(R, F)                                                                         \
  template void fused_block_at<R, F>(Level, int, const int *, long, long, const R *, R *, const R *const *); \
  template void complex_fused_transform_at<R, F>(Level, long, R *, R *, const R *, const int *);           \
  template void complex_transform_sized<R, F>(long, R *, R *, const R *, const int *);                   \
  template void complex_transform_sized_at<R, F>(Level, long, R *, R *, const R *, const int *);
NUMERA_INSTANTIATE(float, true)
NUMERA_INSTANTIATE(float, false)
NUMERA_INSTANTIATE(double, true)
NUMERA_INSTANTIATE(double, false)
#undef NUMERA_INSTANTIATE

}  // namespace numera_fft
