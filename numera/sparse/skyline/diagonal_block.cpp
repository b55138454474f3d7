// Diagonal blocks of the skyline factorisation: blkj_ (plain form) and
// blkrj_ (reversed form), and the dot product dotblk_ they use.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"

#include <algorithm>

namespace numera_skyline {
namespace {

// Step 1 of row i for up to four columns cols[0 .. g-1] of the block at
// once: a(i, j) -= the dot product of the entries of column i just above
// its diagonal with those of column j just above row i, for every column j
// that reaches row i.  Each dot product is summed in storage order, one
// term after the other, exactly as dotblk_ sums it; only the chains of
// different columns are interleaved.
template <class Form>
void row_step(double *a, const int *idiag, int jb, int i, const int *cols, const int *r0s,
              int g) {
  const int above_i = Form::height(idiag, i) - 1;  // column i's entries above its diagonal
  int l[4], lmin = 1 << 30;
  const double *x[4];
  const double *y[4];
  int live = 0, lane[4];
  for (int q = 0; q < g; ++q) {
    const int len = std::min(i - r0s[q], above_i);  // column j's entries in rows r0 .. i-1
    if (len <= 0) continue;
    const int j = cols[q];
    l[live] = len;
    lane[live] = q;
    // x, y: the first terms in storage order (plain: row i-len; reversed: row i-1).
    const int from = Form::reversed ? i - 1 : i - len;
    x[live] = &entry<Form>(a, idiag, from, i);
    y[live] = &entry<Form>(a, idiag, from, j);
    lmin = std::min(lmin, len);
    ++live;
  }
  (void)jb;
  if (live == 0) return;
  double s[4] = {0.0, 0.0, 0.0, 0.0};
  if (!Form::reversed) {
    // Plain form: each sum runs towards row i-1; the lanes' own first
    // terms, then the common last lmin terms side by side.
    for (int p = 0; p < live; ++p)
      for (int k = 0; k < l[p] - lmin; ++k) s[p] = s[p] + x[p][k] * y[p][k];
    const double *xs[4], *ys[4];
    for (int p = 0; p < live; ++p) {
      xs[p] = x[p] + (l[p] - lmin);
      ys[p] = y[p] + (l[p] - lmin);
    }
    if (live == 4) {
      double s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3];
      for (int k = 0; k < lmin; ++k) {
        s0 = s0 + xs[0][k] * ys[0][k];
        s1 = s1 + xs[1][k] * ys[1][k];
        s2 = s2 + xs[2][k] * ys[2][k];
        s3 = s3 + xs[3][k] * ys[3][k];
      }
      s[0] = s0, s[1] = s1, s[2] = s2, s[3] = s3;
    } else {
      for (int k = 0; k < lmin; ++k)
        for (int p = 0; p < live; ++p) s[p] = s[p] + xs[p][k] * ys[p][k];
    }
  } else {
    // Reversed form: each sum starts at row i-1; the common first lmin
    // terms side by side, then the lanes' own last terms.
    if (live == 4) {
      double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
      for (int k = 0; k < lmin; ++k) {
        s0 = s0 + x[0][k] * y[0][k];
        s1 = s1 + x[1][k] * y[1][k];
        s2 = s2 + x[2][k] * y[2][k];
        s3 = s3 + x[3][k] * y[3][k];
      }
      s[0] = s0, s[1] = s1, s[2] = s2, s[3] = s3;
    } else {
      for (int k = 0; k < lmin; ++k)
        for (int p = 0; p < live; ++p) s[p] = s[p] + x[p][k] * y[p][k];
    }
    for (int p = 0; p < live; ++p)
      for (int k = lmin; k < l[p]; ++k) s[p] = s[p] + x[p][k] * y[p][k];
  }
  for (int p = 0; p < live; ++p) entry<Form>(a, idiag, i, cols[lane[p]]) -= s[p];
}

// Factors (columns >= jstart) or copies (columns < jstart) the columns
// jb .. jend of one diagonal block, filling the dense copy w (nb x nb,
// column-major) of the block's U entries above the diagonal.  Columns are
// taken four at a time: their row steps interleave (a column's rows run in
// increasing order, each needing the columns before it finished), which
// leaves every entry's sequence of operations as in one column at a time.
template <class Form>
void diagonal_block(double *w, int nb, double *a, const int *idiag, int jb, int jend,
                    double *dinv, int jstart) {
  int first = jb;
  if (!Form::reversed && jb == 1) {
    dinv[0] = 1.0 / entry<Form>(a, idiag, 1, 1);
    first = 2;
  }
  auto r0_of = [&](int j) { return std::max(j - Form::height(idiag, j) + 1, jb); };
  // w column of j: the entry of row i at wc[i-jb] (plain form) or at
  // wc[j-i-1] (reversed form); zeros for the rows above r0.
  auto wslot = [&](int j, int i) -> double & {
    double *wc = w + static_cast<std::ptrdiff_t>(j - jb) * nb;
    return Form::reversed ? wc[j - i - 1] : wc[i - jb];
  };
  // Steps 2 and 3 of column j: scaling, pivot, reciprocal.
  auto finish = [&](int j) {
    const int r0 = r0_of(j);
    double s = 0.0;
    for (int k = j - 1; k >= r0; --k) {
      double &akj = entry<Form>(a, idiag, k, j);
      const double t = akj * dinv[k - 1];
      s = s + t * akj;
      akj = t;
      wslot(j, k) = t;
    }
    double &ajj = entry<Form>(a, idiag, j, j);
    ajj = ajj - s;
    dinv[j - 1] = 1.0 / ajj;
    for (int i = jb; i < r0; ++i) wslot(j, i) = 0.0;
  };
  int j = first;
  while (j <= jend) {
    if (j < jstart) {
      const int r0 = r0_of(j);
      for (int i = r0; i < j; ++i) wslot(j, i) = entry<Form>(a, idiag, i, j);
      for (int i = jb; i < r0; ++i) wslot(j, i) = 0.0;
      ++j;
      continue;
    }
    const int g = std::min(4, jend - j + 1);
    int cols[4], r0s[4];
    for (int q = 0; q < g; ++q) {
      cols[q] = j + q;
      r0s[q] = r0_of(j + q);
    }
    for (int i = std::max(jb, 2); i < j; ++i) row_step<Form>(a, idiag, jb, i, cols, r0s, g);
    for (int q = 0; q < g; ++q) {
      finish(j + q);
      if (q + 1 < g) row_step<Form>(a, idiag, jb, j + q, cols + q + 1, r0s + q + 1, g - q - 1);
    }
    j += g;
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
