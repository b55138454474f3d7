// numbank_dgetrfp_: one worker of the parallel LU.  Column blocks are dealt
// to the workers cyclically; each worker factors its own blocks' panels and
// applies every earlier panel to its own blocks, so no two workers write
// the same columns.  A panel is published through its block's done flag;
// the owner of the block right after a panel just received factors that
// block first (look-ahead).
#include <numera/lu/lu.h>

#include "platform/mp/mp.hpp"
#include "numera/lu/block_layout.hpp"
#include "numera/lu/lapack_calls.hpp"

#include <algorithm>

namespace {

using numera_lu::at;

struct Worker {
  int m, n, lda, mn, nblk, t, w, nb, nbi, nbii, chunk;
  double *a;
  int *ipiv, *info, *flags;

  int first_col(int q) const { return (q - 1) * nb + 1; }
  int width(int q) const { return std::min(nb, n - first_col(q) + 1); }
  int pivots(int q) const { return std::max(0, std::min(nb, mn - first_col(q) + 1)); }
  int *flag(int q) const { return flags + static_cast<long>(q - 1) * numera_lu::kFlagStride; }

  // Panel q's interchanges, triangular solve and multiply on block jblk.
  void apply(int q, int jblk) const {
    const int c = first_col(q), k = pivots(q), j = first_col(jblk), b = width(jblk);
    numera_lu::swap_rows(b, at(a, lda, 1, j), lda, c, c + k - 1, ipiv);
    numera_lu::dtrsm0(k, b, at(a, lda, c, c), lda, at(a, lda, c, j), lda);
    for (int i = c + k; i <= m; i += chunk)
      numera_lu::dgemm0(std::min(chunk, m - i + 1), b, k, at(a, lda, i, c), lda,
                        at(a, lda, c, j), lda, at(a, lda, i, j), lda);
  }

  // Factors block q's panel (blocks right of the last pivot have none) and
  // posts its flag after every write of the block, its pivots and INFO.
  void factor(int q) const {
    const int c = first_col(q), b = width(q);
    if (c <= mn) {
      int iinfo = 0;
      if (q == 1) {
        numbank_dgetrf1_(&m, &b, a, &lda, ipiv, &iinfo, &nbi, &nbii, &chunk);
        if (iinfo > 0 && *info == 0) *info = iinfo;  // no other worker writes INFO yet
      } else {
        const int rows = m - c + 1;
        if (n < 1024)
          numbank_dgetrf2_(&rows, &b, at(a, lda, c, c), &lda, ipiv + (c - 1), &iinfo, &nbii);
        else
          numbank_dgetrf1_(&rows, &b, at(a, lda, c, c), &lda, ipiv + (c - 1), &iinfo, &nbi,
                           &nbii, &chunk);
        if (iinfo > 0) {
          mp_setlock_();
          if (*info == 0) *info = iinfo + c - 1;
          mp_unsetlock_();
        }
        for (int i = c; i <= std::min(m, c + b - 1); ++i) ipiv[i - 1] += c - 1;
      }
    }
    const int done = 1;
    numbank_post_(flag(q), &done);
  }

  void run() const {
    for (int q = w; q <= nblk; q += t) __atomic_store_n(flag(q), 0, __ATOMIC_RELAXED);
    mp_barrier_();

    const int ready = 1;
    int next = w, p = 1;
    if (w == 1) {
      factor(1);
      for (int j = 1 + t; j <= nblk; j += t) apply(1, j);
      next = 1 + t;
      p = 2;
    }
    while (next <= nblk) {
      numbank_wait_(flag(p), &ready);
      if (next == p + 1) {
        apply(p, p + 1);
        factor(p + 1);
        for (int j = p + 1 + t; j <= nblk; j += t) {
          apply(p, j);
          apply(p + 1, j);
        }
        next += t;
        p += 2;
      } else {
        for (int j = next; j <= nblk; j += t) apply(p, j);
        p += 1;
      }
    }
    // Interchanges of all later panels on this worker's full-width blocks,
    // once the last panel is final and nobody reads these columns any more.
    numbank_wait_(flag(nblk), &ready);
    for (int q = w; q <= nblk; q += t) {
      const int c = first_col(q);
      if (c <= mn - nb) numera_lu::swap_rows(nb, at(a, lda, 1, c), lda, c + nb, mn, ipiv);
    }
  }
};

}  // namespace

extern "C" void numbank_dgetrfp_(const int *m, const int *n, double *a, const int *lda,
                                 int *ipiv, int *info, const int *t, const int *w,
                                 const int *nb, const int *nbi, const int *nbii,
                                 const int *chunk, int *flags) {
  Worker wk{};
  wk.m = *m;
  wk.n = *n;
  wk.lda = *lda;
  wk.mn = std::min(*m, *n);
  wk.nb = *nb;
  wk.nblk = (*n + *nb - 1) / *nb;
  wk.t = *t;
  wk.w = *w;
  wk.nbi = *nbi;
  wk.nbii = *nbii;
  wk.chunk = *chunk;
  wk.a = a;
  wk.ipiv = ipiv;
  wk.info = info;
  wk.flags = flags;
  wk.run();
}
