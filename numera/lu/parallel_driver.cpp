// dgetrf_: argument checks, the choice between LAPACK's unblocked routine,
// the serial blocked factorisation and the parallel one, and the team of
// workers with its block done flags.
#include <numera/lu/lu.h>

#include "platform/mp/mp.hpp"
#include "numera/lu/block_layout.hpp"
#include "numera/lu/lapack_calls.hpp"
#include "numera/lu/update_kernels.hpp"

#include <algorithm>
#include <cstdlib>

namespace {

struct Team {
  const int *m, *n;
  double *a;
  const int *lda;
  int *ipiv, *info;
  int workers, nb, nbi;
  int *flags;
  char *pack;  // kPackBytes per worker, or null
};

void run_worker(int worker, int, void *ctx) {
  const Team *t = static_cast<const Team *>(ctx);
  numera_lu_fma::PackScope lend(t->pack ? t->pack + (worker - 1) * numera_lu_fma::kPackBytes : nullptr);
  const int innermost = numera_lu::kInnermostWidth, chunk = numera_lu::kRowChunk;
  numbank_dgetrfp_(t->m, t->n, t->a, t->lda, t->ipiv, t->info, &t->workers, &worker, &t->nb,
                   &t->nbi, &innermost, &chunk, t->flags);
}

// dgetrf1_ with a packing buffer lent to the calling thread for the call
// (unpacked if it cannot be had: the same bits, a little slower).
void serial(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info) {
  void *pack = std::malloc(numera_lu_fma::kPackBytes);
  {
    numera_lu_fma::PackScope lend(pack);
    dgetrf1_(m, n, a, lda, ipiv, info);
  }
  std::free(pack);
}

}  // namespace

extern "C" void dgetrf_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                        int *info) {
  *info = 0;
  if (*m < 0)
    *info = -1;
  else if (*n < 0)
    *info = -2;
  else if (*lda < std::max(1, *m))
    *info = -4;
  if (*info != 0) {
    const int arg = -*info;
    xerbla_("DGETRF", &arg, 6);
    return;
  }
  if (*m == 0 || *n == 0) return;

  const int ispec = 1, unused = -1;
  const int nb = ilaenv_(&ispec, "DGETRF", " ", m, n, &unused, &unused, 6, 1);
  if (nb < 2 || nb >= std::min(*m, *n)) {
    dgetf2_(m, n, a, lda, ipiv, info);
    return;
  }
  if (mp_in_doacross_loop_()) {
    serial(m, n, a, lda, ipiv, info);
    return;
  }
  const int threads = mp_numthreads_();
  if (threads < 2) {
    serial(m, n, a, lda, ipiv, info);
    return;
  }
  const numera_lu::BlockLayout layout = numera_lu::parallel_layout(*n, threads);
  if (layout.workers < 2) {
    serial(m, n, a, lda, ipiv, info);
    return;
  }
  const std::size_t slot = numera_lu::kFlagStride * sizeof(int);
  int *flags = static_cast<int *>(std::malloc(static_cast<std::size_t>(layout.nblocks) * slot));
  if (flags == nullptr) {
    serial(m, n, a, lda, ipiv, info);
    return;
  }
  // One packing buffer per worker, apart from the flags (which keep their
  // own allocation); without them the workers multiply unpacked.
  char *pack = static_cast<char *>(
      std::malloc(static_cast<std::size_t>(layout.workers) * numera_lu_fma::kPackBytes));
  *info = 0;
  flags[0] = 0;
  Team team{m, n, a, lda, ipiv, info, layout.workers, layout.nb, layout.nbi, flags, pack};
  // The workers wait for each other's flags, so they only start if the
  // whole team does; a short team leaves the matrix untouched and the
  // serial way takes over.
  const int started = __mp_parallel_region_(layout.workers, run_worker, &team);
  std::free(flags);
  if (started < layout.workers) {
    numera_lu_fma::PackScope lend(pack);
    dgetrf1_(m, n, a, lda, ipiv, info);
  }
  std::free(pack);
}
