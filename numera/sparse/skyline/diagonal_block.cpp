// Diagonal blocks of the skyline factorisation: blkj_ (plain form) and
// blkrj_ (reversed form), and the dot product dotblk_ they use.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"
#include "numera/sparse/skyline/task_kernels.hpp"

#include <algorithm>
#include <cstring>

namespace numera_skyline {
namespace {

typedef double v4d __attribute__((vector_size(32)));
typedef long long v4l __attribute__((vector_size(32)));

// Eight lanes as two halves, so that each half stays in a register.
struct Lanes8 {
  v4d lo, hi;
};
struct Marks8 {
  v4l lo, hi;
};

// Step 1 of row i for the lanes of a group held in y (y[k - jb] = rows k of
// the group's columns, one lane per column): lane q subtracts the dot
// product of column i's entries in rows start[q] .. i-1 with its own,
// summed in the form's storage order, when start[q] < i.  Lanes that have
// not reached their first term keep an exact zero (masked, never added),
// so every lane's sum is the one row_step forms for its column alone.
template <class Form>
__attribute__((always_inline)) inline void lanes_row_step(Lanes8 *y, const double *a,
                                                         const int *idiag, int jb, int i,
                                                         const Marks8 &start, int kmin,
                                                         int kmax) {
  // x(k): entry (k, i); plain form increasing with k, reversed decreasing.
  const double *xi = &entry<Form>(const_cast<double *>(a), idiag, i, i);
  v4d s0 = {0, 0, 0, 0}, s1 = {0, 0, 0, 0};
  auto masked = [&](int k) {
    const double xk = Form::reversed ? xi[i - k] : xi[k - i];
    const Lanes8 &v = y[k - jb];
    const v4d t0 = s0 + xk * v.lo, t1 = s1 + xk * v.hi;
    const v4l kk = {k, k, k, k};
    s0 = kk >= start.lo ? t0 : s0;
    s1 = kk >= start.hi ? t1 : s1;
  };
  if (!Form::reversed) {
    // Rows kmin .. kmax-1: only some lanes have begun; kmax .. i-1: all.
    for (int k = kmin; k < kmax; ++k) masked(k);
    const double *x = xi - i;
    for (int k = kmax; k < i; ++k) {
      const Lanes8 &v = y[k - jb];
      s0 = s0 + x[k] * v.lo;
      s1 = s1 + x[k] * v.hi;
    }
  } else {
    const double *x = xi + i;
    for (int k = i - 1; k >= kmax; --k) {
      const Lanes8 &v = y[k - jb];
      s0 = s0 + x[-k] * v.lo;
      s1 = s1 + x[-k] * v.hi;
    }
    for (int k = kmax - 1; k >= kmin; --k) masked(k);
  }
  const v4l ii = {i, i, i, i};
  Lanes8 &r = y[i - jb];
  const v4d r0 = r.lo - s0, r1 = r.hi - s1;
  r.lo = start.lo < ii ? r0 : r.lo;
  r.hi = start.hi < ii ? r1 : r.hi;
}

// Factors (columns >= jstart) or copies (columns < jstart) the columns
// jb .. jend of one diagonal block, filling the dense copy w (nb x nb,
// column-major) of the block's U entries above the diagonal.  Columns are
// taken eight at a time, one vector lane each: their row steps run side by
// side (a column's rows in increasing order, each needing the columns
// before it finished), which leaves every entry's sequence of operations
// as in one column at a time.
template <class Form>
__attribute__((always_inline)) inline void diagonal_block_body(double *w, int nb, double *a,
                                                              const int *idiag, int jb,
                                                              int jend, double *dinv,
                                                              int jstart) {
  constexpr int G = 8;
  int first = jb;
  if (!Form::reversed && jb == 1) {
    dinv[0] = 1.0 / entry<Form>(a, idiag, 1, 1);
    first = 2;
  }
  auto r0_of = [&](int j) { return std::max(j - Form::height(idiag, j) + 1, jb); };
  // First row of column i (its entries above the diagonal start there).
  auto f_of = [&](int i) { return i - Form::height(idiag, i) + 1; };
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
  alignas(64) Lanes8 y[kBlock];
  int j = first;
  while (j <= jend) {
    if (j < jstart) {
      const int r0 = r0_of(j);
      for (int i = r0; i < j; ++i) wslot(j, i) = entry<Form>(a, idiag, i, j);
      for (int i = jb; i < r0; ++i) wslot(j, i) = 0.0;
      ++j;
      continue;
    }
    const int g = std::min(G, jend - j + 1);
    int r0s[G];
    for (int q = 0; q < G; ++q) r0s[q] = q < g ? r0_of(j + q) : jend + 1;
    // The group's columns in lanes; rows outside a column's part are 0.
    const int top = j + g - 1;  // rows jb .. top-1 take part
    for (int k = jb; k < top; ++k) {
      alignas(32) double v[G] = {0, 0, 0, 0, 0, 0, 0, 0};
      for (int q = 0; q < g; ++q)
        if (k >= r0s[q] && k < j + q) v[q] = entry<Form>(a, idiag, k, j + q);
      std::memcpy(&y[k - jb], v, sizeof v);
    }
    // Row i for lanes from `low` on: lane q starts at max(r0, f(i)).
    auto step = [&](int i, int low) {
      const int fi = f_of(i);
      alignas(32) long long st[G];
      int kmin = i, kmax = 0;
      bool any = false;
      for (int q = 0; q < G; ++q) {
        int v = q < g && q >= low ? std::max(r0s[q], fi) : i;
        if (v >= i) v = i;  // inactive lane
        st[q] = v;
        if (v < i) {
          any = true;
          kmin = std::min(kmin, v);
          kmax = std::max(kmax, v);
        }
      }
      if (!any) return;
      Marks8 start;
      std::memcpy(&start, st, sizeof st);
      lanes_row_step<Form>(y, a, idiag, jb, i, start, kmin, kmax);
    };
    for (int i = std::max(jb, 2); i < j; ++i) step(i, 0);
    for (int q = 0; q < g; ++q) {
      const int c = j + q;
      for (int k = std::max(r0s[q], jb); k < c; ++k) {
        const Lanes8 &v = y[k - jb];
        entry<Form>(a, idiag, k, c) = q < 4 ? v.lo[q] : v.hi[q - 4];
      }
      finish(c);
      if (q + 1 < g) step(c, q + 1);
    }
    j += g;
  }
}

template <class Form>
__attribute__((target("avx2"))) void diagonal_block_avx2(double *w, int nb, double *a,
                                                         const int *idiag, int jb, int jend,
                                                         double *dinv, int jstart) {
  diagonal_block_body<Form>(w, nb, a, idiag, jb, jend, dinv, jstart);
}

template <class Form>
void diagonal_block_plain(double *w, int nb, double *a, const int *idiag, int jb, int jend,
                          double *dinv, int jstart) {
  diagonal_block_body<Form>(w, nb, a, idiag, jb, jend, dinv, jstart);
}

// The widest variant the processor runs; the results are the same.
template <class Form>
void diagonal_block(double *w, int nb, double *a, const int *idiag, int jb, int jend,
                    double *dinv, int jstart) {
  if (has_avx2())
    diagonal_block_avx2<Form>(w, nb, a, idiag, jb, jend, dinv, jstart);
  else
    diagonal_block_plain<Form>(w, nb, a, idiag, jb, jend, dinv, jstart);
}

}  // namespace

void diagonal_block_variant(bool wide, bool reversed, double *w, int nb, double *a,
                            const int *idiag, int jb, int jend, double *dinv, int jstart) {
  if (reversed) {
    if (wide && has_avx2())
      diagonal_block_avx2<ReversedForm>(w, nb, a, idiag, jb, jend, dinv, jstart);
    else
      diagonal_block_plain<ReversedForm>(w, nb, a, idiag, jb, jend, dinv, jstart);
  } else {
    if (wide && has_avx2())
      diagonal_block_avx2<PlainForm>(w, nb, a, idiag, jb, jend, dinv, jstart);
    else
      diagonal_block_plain<PlainForm>(w, nb, a, idiag, jb, jend, dinv, jstart);
  }
}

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
