// Diagonal blocks of the skyline factorisation: blkj_ (plain form) and
// blkrj_ (reversed form), and the dot product dotblk_ they use.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"

#include <algorithm>

namespace numera_skyline {
namespace {

// Factors (columns >= jstart) or copies (columns < jstart) the columns
// jb .. jend of one diagonal block, filling the dense copy w (nb x nb,
// column-major) of the block's U entries above the diagonal.
template <class Form>
void diagonal_block(double *w, int nb, double *a, const int *idiag, int jb, int jend,
                    double *dinv, int jstart) {
  int first = jb;
  if (!Form::reversed && jb == 1) {
    dinv[0] = 1.0 / entry<Form>(a, idiag, 1, 1);
    first = 2;
  }
  for (int j = first; j <= jend; ++j) {
    const int f = j - Form::height(idiag, j) + 1;
    const int r0 = std::max(f, jb);
    const int c = j - jb + 1;
    double *wc = w + static_cast<std::ptrdiff_t>(c - 1) * nb;
    // w column c: the entry of row i at wc[i-jb] (plain form) or at
    // wc[j-i-1] (reversed form); zeros for the rows above r0.
    auto wslot = [&](int i) -> double & { return Form::reversed ? wc[j - i - 1] : wc[i - jb]; };
    if (j < jstart) {
      for (int i = r0; i < j; ++i) wslot(i) = entry<Form>(a, idiag, i, j);
    } else {
      for (int i = std::max(jb, 2); i < j; ++i) {
        const int above_j = i - r0;                    // column j's entries in rows r0 .. i-1
        const int above_i = Form::height(idiag, i) - 1;  // column i's entries above its diagonal
        const int l = std::min(above_j, above_i);
        if (l <= 0) continue;
        const int one = 1;
        double s;
        if (Form::reversed)
          s = dotblk_(&l, &entry<Form>(a, idiag, i - 1, i), &one, &entry<Form>(a, idiag, i - 1, j),
                      &one);
        else
          s = dotblk_(&l, &entry<Form>(a, idiag, i - l, i), &one, &entry<Form>(a, idiag, i - l, j),
                      &one);
        entry<Form>(a, idiag, i, j) -= s;
      }
      double s = 0.0;
      for (int k = j - 1; k >= r0; --k) {
        double &akj = entry<Form>(a, idiag, k, j);
        const double t = akj * dinv[k - 1];
        s = s + t * akj;
        akj = t;
        wslot(k) = t;
      }
      double &ajj = entry<Form>(a, idiag, j, j);
      ajj = ajj - s;
      dinv[j - 1] = 1.0 / ajj;
    }
    for (int i = jb; i < r0; ++i) wslot(i) = 0.0;
  }
}

}  // namespace
}  // namespace numera_skyline

extern "C" {

void blkj_(double *w, const int *nb, double *a, const int *idiag, const int *jb,
           const int *jend, double *dinv, const int *, const double *, const int *jstart) {
  numera_skyline::diagonal_block<numera_skyline::PlainForm>(w, *nb, a, idiag, *jb, *jend, dinv,
                                                            *jstart);
}

void blkrj_(double *w, const int *nb, double *a, const int *idiag, const int *jb,
            const int *jend, double *dinv, const int *, const double *, const int *jstart) {
  numera_skyline::diagonal_block<numera_skyline::ReversedForm>(w, *nb, a, idiag, *jb, *jend,
                                                               dinv, *jstart);
}

double dotblk_(const int *n, const double *x, const int *, const double *y, const int *) {
  double s = 0.0;
  for (int k = 0; k < *n; ++k) s = s + x[k] * y[k];
  return s;
}

}  // extern "C"
