// Column-block layout of the parallel LU: block widths and worker count,
// from the column count and the thread count alone.
#ifndef NUMERA_LU_BLOCK_LAYOUT_HPP
#define NUMERA_LU_BLOCK_LAYOUT_HPP

namespace numera_lu {

struct BlockLayout {
  int nb;       // block width
  int nbi;      // inner width of the panel factorisation
  int nblocks;  // ceil(n / nb); the last block may be narrower
  int workers;  // min(threads, nblocks)
};

// Done flags lie this many 32-bit integers (128 bytes) apart.
constexpr int kFlagStride = 32;
constexpr int kInnermostWidth = 6;
constexpr int kRowChunk = 1024;

inline BlockLayout parallel_layout(int n, int threads) {
  BlockLayout l{};
  if (n <= 1000) {
    l.nb = 12;
    l.nbi = 6;
  } else {
    l.nb = 6 * ((n / (4 * threads)) / 6);
    if (l.nb > 120) l.nb = 120;
    if (l.nb < 24) l.nb = 24;
    l.nbi = l.nb < 30 ? l.nb : 30;
  }
  l.nblocks = (n + l.nb - 1) / l.nb;
  l.workers = threads < l.nblocks ? threads : l.nblocks;
  return l;
}

}  // namespace numera_lu

#endif
