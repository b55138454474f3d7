// The skyline factorisation entries dskyj_ (plain form) and dskyrj_
// (reversed form): set the helper runtime up when more than one process is
// asked for, run the blocked driver, and stop the helpers again.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"

namespace {

template <void (*Driver)(const int *, const int *, double *, double *, int *, int *,
                         const int *, const int *)>
void factor(double *a, const int *idiag, double *dinv, const int *nproc, const int *n,
            const int *jstart) {
  if (*nproc < 1 || *nproc > numera_skyline::kMaxProcs)
    numera_skyline::refuse_process_count(*nproc);
  if (*n < 1) return;
  if (*nproc >= 2) {
    const int helpers = *nproc - 1;
    subini_(&helpers);
  }
  int nb = 0, nb2 = 0;
  Driver(idiag, n, dinv, a, &nb, &nb2, nproc, jstart);
  if (*nproc >= 2) relcpu_();
}

}  // namespace

extern "C" {

void dskyj_(double *a, const int *idiag, double *dinv, const int *nproc, const int *n,
            const int *jstart) {
  factor<pslvj_>(a, idiag, dinv, nproc, n, jstart);
}

void dskyrj_(double *a, const int *idiag, double *dinv, const int *nproc, const int *n,
             const int *jstart) {
  factor<pslvrj_>(a, idiag, dinv, nproc, n, jstart);
}

}  // extern "C"
