// Update step of the skyline factorisation: subtracts a factored block's
// contribution from the entries of later listed columns in listed rows.
// Defines factj_ and factrj_.
//
// Entry (i, j) receives a(i,j) - w2(1,c')*wbig(1,t) - ... - w2(nb,c')*wbig(nb,t),
// each product rounded and subtracted in turn.  The kernel keeps sixteen
// such running entries (four rows by four columns) in registers; grouping
// changes no entry's sequence of operations.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"

#include <algorithm>

namespace numera_skyline {
namespace {

typedef double v4d __attribute__((vector_size(32)));

// Updates the entries (list(c'), j_t) for c' = 1 .. cpos[t] of a group of g
// columns.  wt holds the group's wbig columns interleaved: wt[4k + t].
__attribute__((target_clones("avx2", "default"))) void update_group(
    double *a, const int *idiag, bool reversed, const double *w2, const double *wt, int nb,
    const int *list, const int *cols, const int *cpos, int g) {
  const v4d *wv = reinterpret_cast<const v4d *>(wt);
  const int last = cpos[g - 1];
  auto at = [&](int i, int j) -> double & {
    const std::ptrdiff_t p =
        reversed ? static_cast<std::ptrdiff_t>(idiag[j - 1]) + (j - i)
                 : static_cast<std::ptrdiff_t>(idiag[j - 1]) - (j - i);
    return a[p - 1];
  };
  int c = 1;
  for (; c + 3 <= last; c += 4) {
    const double *x0 = w2 + static_cast<std::ptrdiff_t>(c - 1) * nb;
    const double *x1 = x0 + nb, *x2 = x1 + nb, *x3 = x2 + nb;
    v4d s0, s1, s2, s3;
    for (int t = 0; t < 4; ++t) {
      const bool live = t < g;
      s0[t] = live && c <= cpos[t] ? at(list[c - 1], cols[t]) : 0.0;
      s1[t] = live && c + 1 <= cpos[t] ? at(list[c], cols[t]) : 0.0;
      s2[t] = live && c + 2 <= cpos[t] ? at(list[c + 1], cols[t]) : 0.0;
      s3[t] = live && c + 3 <= cpos[t] ? at(list[c + 2], cols[t]) : 0.0;
    }
    for (int k = 0; k < nb; ++k) {
      const v4d y = wv[k];
      s0 = s0 - x0[k] * y;
      s1 = s1 - x1[k] * y;
      s2 = s2 - x2[k] * y;
      s3 = s3 - x3[k] * y;
    }
    for (int t = 0; t < g; ++t) {
      if (c <= cpos[t]) at(list[c - 1], cols[t]) = s0[t];
      if (c + 1 <= cpos[t]) at(list[c], cols[t]) = s1[t];
      if (c + 2 <= cpos[t]) at(list[c + 1], cols[t]) = s2[t];
      if (c + 3 <= cpos[t]) at(list[c + 2], cols[t]) = s3[t];
    }
  }
  for (; c <= last; ++c) {
    const double *x0 = w2 + static_cast<std::ptrdiff_t>(c - 1) * nb;
    v4d s0;
    for (int t = 0; t < 4; ++t) s0[t] = t < g && c <= cpos[t] ? at(list[c - 1], cols[t]) : 0.0;
    for (int k = 0; k < nb; ++k) s0 = s0 - x0[k] * wv[k];
    for (int t = 0; t < g; ++t)
      if (c <= cpos[t]) at(list[c - 1], cols[t]) = s0[t];
  }
}

template <class Form>
void update_step(int me, const int *idiag, const double *w2, const double *wbig, double *a,
                 const int *list, int m, int nb, const int *owner, int pos) {
  if (nb > kBlock) nb = kBlock;  // the interleaved copy holds 96 rows
  alignas(32) double wt[4 * kBlock];
  int w = 1;
  int c = 1;
  while (c <= m) {
    if (owner[list[c - 1] - 1] != me) {
      ++c;
      continue;
    }
    if (c < pos) {
      ++w;
      ++c;
      continue;
    }
    int e = c;
    while (e <= m && owner[list[e - 1] - 1] == me) ++e;
    for (int start = c; start < e; start += 4) {
      const int g = std::min(4, e - start);
      int cols[4], cpos[4];
      for (int t = 0; t < 4; ++t) {
        if (t >= g) {
          for (int k = 0; k < nb; ++k) wt[4 * k + t] = 0.0;
        } else {
          const double *src = wbig + static_cast<std::ptrdiff_t>(w + t - 1) * nb;
          for (int k = 0; k < nb; ++k) wt[4 * k + t] = src[k];
          cols[t] = list[start + t - 1];
          cpos[t] = start + t;
        }
      }
      update_group(a, idiag, Form::reversed, w2, wt, nb, list, cols, cpos, g);
      w += g;
    }
    c = e + 1;
  }
}

}  // namespace
}  // namespace numera_skyline

extern "C" {

void factj_(const int *me, const int *idiag, const double *w2, const double *wbig, double *a,
            const int *list, const int *m, const int *nb, const int *, const int *owner,
            const int *pos) {
  numera_skyline::update_step<numera_skyline::PlainForm>(*me, idiag, w2, wbig, a, list, *m, *nb,
                                                         owner, *pos);
}

void factrj_(const int *me, const int *idiag, const double *w2, const double *wbig, double *a,
             const int *list, const int *m, const int *nb, const int *, const int *owner,
             const int *pos) {
  numera_skyline::update_step<numera_skyline::ReversedForm>(*me, idiag, w2, wbig, a, list, *m,
                                                            *nb, owner, *pos);
}

}  // extern "C"
