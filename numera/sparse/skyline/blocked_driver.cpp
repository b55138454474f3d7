// The blocked skyline factorisation driver: pslvj_ (plain form) and
// pslvrj_ (reversed form).  Blocks of 96 columns: each diagonal block is
// factored serially, then the later columns reaching into its rows get
// their band values and the block's update, shared among the processes in
// runs of 8 columns through the helper runtime.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace numera_skyline {

void refuse_process_count(int nproc) {
  std::fflush(stdout);
  std::fprintf(stderr, "tried to start too many threads, aborting %d\n", nproc - 1);
  std::fflush(stderr);
  std::exit(-1);
}

void refuse_allocation() {
  std::fflush(stdout);
  std::fputs("couldn't allocate skyline work arrays\n", stderr);
  std::fputs("aborting\n", stderr);
  std::exit(-1);
}

namespace {

template <class T>
T *checked_alloc(std::size_t count) {
  void *p = std::calloc(count == 0 ? 1 : count, sizeof(T));
  if (!p) refuse_allocation();
  return static_cast<T *>(p);
}

// The process number word of one helper, on a 128-byte line of its own.
struct alignas(128) ProcessWord {
  int value;
};

template <class Form>
void blocked_driver(const int *idiag, int n, double *dinv, double *a, int nproc, int jstart) {
  if (nproc < 1 || nproc > kMaxProcs) refuse_process_count(nproc);
  if (n < 1) return;
  const int nb = kBlock;
  const int first_col = Form::reversed ? 1 : 2;
  const int nblocks = (n + nb - 1) / nb;
  int *ifirst = checked_alloc<int>(static_cast<std::size_t>(n));
  int *bfirst = checked_alloc<int>(static_cast<std::size_t>(n / nb + 1));
  int *owner = checked_alloc<int>(static_cast<std::size_t>(n) + 1);
  double *w = checked_alloc<double>(static_cast<std::size_t>(nb) * nb);

  int counter = 0, current = 1, maxh = 0;
  for (int b = 1; b <= nblocks; ++b) {
    const int jb = 1 + (b - 1) * nb, jend = std::min(jb + nb - 1, n);
    bfirst[b - 1] = n;
    for (int j = std::max(jb, first_col); j <= jend; ++j) {
      const int h = Form::height(idiag, j);
      ifirst[j - 1] = j - h + 1;
      if (++counter > kRun) {
        counter = 1;
        if (++current > nproc) current = 1;
      }
      owner[j - 1] = current;
      bfirst[b - 1] = std::min(bfirst[b - 1], ifirst[j - 1]);
      maxh = std::max(maxh, h);
    }
  }
  if (!Form::reversed) ifirst[0] = 1;

  const std::size_t slice = static_cast<std::size_t>(maxh) * nb;
  double *wbig = checked_alloc<double>(static_cast<std::size_t>(nproc) * slice);
  double *w2 = checked_alloc<double>(slice);
  int *list = checked_alloc<int>(static_cast<std::size_t>(maxh) + 1);

  ProcessWord words[kMaxProcs - 1];
  for (int p = 1; p < kMaxProcs; ++p) words[p - 1].value = p + 1;
  const int me = 1;
  const double eps = 1.0e-15;
  int unused = 0;
  auto diagonal = [&](int jb, int jend) {
    if (Form::reversed)
      blkrj_(w, &nb, a, idiag, &jb, &jend, dinv, &unused, &eps, &jstart);
    else
      blkj_(w, &nb, a, idiag, &jb, &jend, dinv, &unused, &eps, &jstart);
  };
  const numera_skyline_job band = reinterpret_cast<numera_skyline_job>(
      reinterpret_cast<void (*)()>(Form::reversed ? bandrj_ : bandj_));
  const numera_skyline_job update = reinterpret_cast<numera_skyline_job>(
      reinterpret_cast<void (*)()>(Form::reversed ? factrj_ : factj_));

  for (int b = 1; b <= nblocks; ++b) {
    int jb = 1 + (b - 1) * nb, jend = std::min(jb + nb - 1, n);
    int m = 0;
    for (int k = b + 1; k <= nblocks; ++k) {
      const int s = jb + (k - b) * nb, e = std::min(s + nb - 1, n);
      if (bfirst[k - 1] > jend) continue;
      for (int j = s; j <= e; ++j)
        if (ifirst[j - 1] <= jend) list[++m] = ifirst[j - 1] > jb ? -j : j;
    }
    list[0] = m;
    int pos = 1;
    for (int c = 1; c <= m; ++c)
      if (std::abs(list[c]) < jstart) ++pos;
    if (b == 1) diagonal(1, jend);
    if (b == nblocks) continue;
    if (m > 0) {
      for (int p = 1; p < nproc; ++p)
        tfork_(&p, band, &words[p - 1].value, a, const_cast<int *>(idiag), wbig + p * slice, w2,
               &jb, &jend, ifirst, const_cast<int *>(&nb), dinv, w, &m, list, owner, &pos,
               nullptr, nullptr, nullptr, nullptr, nullptr);
      if (Form::reversed)
        bandrj_(&me, a, idiag, wbig, w2, &jb, &jend, ifirst, &nb, dinv, w, &m, list, owner, &pos);
      else
        bandj_(&me, a, idiag, wbig, w2, &jb, &jend, ifirst, &nb, dinv, w, &m, list, owner, &pos);
      for (int p = 1; p < nproc; ++p) tjoin_(&p);

      for (int p = 1; p < nproc; ++p)
        tfork_(&p, update, &words[p - 1].value, const_cast<int *>(idiag), w2, wbig + p * slice, a,
               list + 1, &m, const_cast<int *>(&nb), &jend, owner, &pos, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      if (Form::reversed)
        factrj_(&me, idiag, w2, wbig, a, list + 1, &m, &nb, &jend, owner, &pos);
      else
        factj_(&me, idiag, w2, wbig, a, list + 1, &m, &nb, &jend, owner, &pos);
      for (int p = 1; p < nproc; ++p) tjoin_(&p);
    }
    diagonal(jend + 1, std::min(jend + nb, n));
  }

  std::free(ifirst);
  std::free(bfirst);
  std::free(list);
  std::free(wbig);
  std::free(w2);
  std::free(w);
  std::free(owner);
}

}  // namespace
}  // namespace numera_skyline

extern "C" {

void pslvj_(const int *idiag, const int *n, double *dinv, double *a, int *nb, int *nb2,
            const int *nproc, const int *jstart) {
  *nb = numera_skyline::kBlock;
  *nb2 = numera_skyline::kRun;
  numera_skyline::blocked_driver<numera_skyline::PlainForm>(idiag, *n, dinv, a, *nproc, *jstart);
}

void pslvrj_(const int *idiag, const int *n, double *dinv, double *a, int *nb, int *nb2,
             const int *nproc, const int *jstart) {
  *nb = numera_skyline::kBlock;
  *nb2 = numera_skyline::kRun;
  numera_skyline::blocked_driver<numera_skyline::ReversedForm>(idiag, *n, dinv, a, *nproc,
                                                               *jstart);
}

}  // extern "C"
