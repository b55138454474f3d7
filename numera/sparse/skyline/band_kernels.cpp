// Band step of the skyline factorisation: the entries of later columns in
// the rows of a factored diagonal block.  Defines bandj_, bandrj_, trsj_,
// trsrj_, trs4j_ and trs4rj_.
//
// Band vectors hold the row r of a block jb .. jend at entry nb + jb - r
// (row jend first).  Every entry's forward-solve sum is formed in one fixed
// order: increasing rows in the plain form, nearer rows first in the
// reversed form, whichever kernel computes it, so the factor does not
// depend on how columns are grouped or dealt to the processes.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"
#include "numera/sparse/skyline/task_kernels.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace numera_skyline {
namespace {

// w(s, r) of the block's dense copy for rows s < r of the block: U(s, r).
template <class Form>
inline double wentry(const double *w, int nb, int jb, int s, int r) {
  const double *wc = w + static_cast<std::ptrdiff_t>(r - jb) * nb;
  return Form::reversed ? wc[r - s - 1] : wc[s - jb];
}

// Forward solve of one column's block segment x (x[r - r0] = row r, rows
// r0 .. jend) with the block's unit upper triangle.  Five rows at a time:
// the common prefix of their sums first, then the small triangle among
// them; each row still subtracts its terms in the form's order.
template <class Form>
void forward_solve(double *x, const double *w, int nb, int jb, int jend, int r0) {
  if (!Form::reversed) {
    int r = r0 + 1;
    for (; r + 4 <= jend; r += 5) {
      const double *w0 = w + static_cast<std::ptrdiff_t>(r - jb) * nb - jb;
      const double *w1 = w0 + nb, *w2 = w1 + nb, *w3 = w2 + nb, *w4 = w3 + nb;
      double s0 = x[r - r0], s1 = x[r + 1 - r0], s2 = x[r + 2 - r0], s3 = x[r + 3 - r0],
             s4 = x[r + 4 - r0];
      for (int s = r0; s < r; ++s) {
        const double xs = x[s - r0];
        s0 = s0 - w0[s] * xs;
        s1 = s1 - w1[s] * xs;
        s2 = s2 - w2[s] * xs;
        s3 = s3 - w3[s] * xs;
        s4 = s4 - w4[s] * xs;
      }
      s1 = s1 - w1[r] * s0;
      s2 = s2 - w2[r] * s0;
      s3 = s3 - w3[r] * s0;
      s4 = s4 - w4[r] * s0;
      s2 = s2 - w2[r + 1] * s1;
      s3 = s3 - w3[r + 1] * s1;
      s4 = s4 - w4[r + 1] * s1;
      s3 = s3 - w3[r + 2] * s2;
      s4 = s4 - w4[r + 2] * s2;
      s4 = s4 - w4[r + 3] * s3;
      x[r - r0] = s0;
      x[r + 1 - r0] = s1;
      x[r + 2 - r0] = s2;
      x[r + 3 - r0] = s3;
      x[r + 4 - r0] = s4;
    }
    for (; r <= jend; ++r) {
      const double *wr = w + static_cast<std::ptrdiff_t>(r - jb) * nb - jb;
      double v = x[r - r0];
      for (int s = r0; s < r; ++s) v = v - wr[s] * x[s - r0];
      x[r - r0] = v;
    }
  } else {
    // Nearer rows first: row r subtracts s = r-1, r-2, ..., r0.  The
    // reversed copy keeps those terms contiguous: w(r - s, r).
    for (int r = r0 + 1; r <= jend; ++r) {
      const double *wr = w + static_cast<std::ptrdiff_t>(r - jb) * nb;
      double v = x[r - r0];
      for (int s = r - 1; s >= r0; --s) v = v - wr[r - s - 1] * x[s - r0];
      x[r - r0] = v;
    }
  }
}

// Band values of one listed column j (trsj_ / trsrj_).
// ask: the task form, whose band vectors the other processes read (see
// prefetch_for_write); the one-process form's lines are its own.
template <class Form>
void band_column(double *a, const int *idiag, double *wb, double *w2v, int jb, int jend, int j,
                 const int *ifirst, int nb, const double *dinv, const double *w, int flag,
                 bool ask = false) {
  const int r0 = std::max(ifirst[j - 1], jb);
  auto slot = [&](int r) { return nb + jb - r - 1; };
  const std::size_t bytes = static_cast<std::size_t>(jend - jb + 1) * sizeof(double);
  if (ask) {
    prefetch_for_write(w2v + slot(jend), bytes);
    if (flag != 0 && wb) prefetch_for_write(wb + slot(jend), bytes);
  }
  if (flag == 0) {
    for (int r = jb; r < r0; ++r) w2v[slot(r)] = 0.0;
    for (int r = r0; r <= jend; ++r)
      w2v[slot(r)] = entry<Form>(a, idiag, r, j) * entry<Form>(a, idiag, r, r);
    return;
  }
  for (int r = jb; r < r0; ++r) {
    w2v[slot(r)] = 0.0;
    if (wb) wb[slot(r)] = 0.0;
  }
  double x[kBlock];
  const int len = jend - r0 + 1;
  if (ask)
    prefetch_for_write(&entry<Form>(a, idiag, Form::reversed ? jend : r0, j),
                       static_cast<std::size_t>(len) * sizeof(double));
  for (int k = 0; k < len; ++k) x[k] = entry<Form>(a, idiag, r0 + k, j);
  forward_solve<Form>(x, w, nb, jb, jend, r0);
  w2v[slot(r0)] = x[0];
  for (int r = r0 + 1; r <= jend; ++r) w2v[slot(r)] = x[r - r0];
  for (int r = r0; r <= jend; ++r) {
    const double v = x[r - r0] * dinv[r - 1];
    entry<Form>(a, idiag, r, j) = v;
    if (wb) wb[slot(r)] = v;
  }
}

typedef double v4d __attribute__((vector_size(32)));

// Forward solve of four full-height segments held interleaved, x[4*k + q]
// = row jb + k of column q, every column's sums in the form's order.
template <class Form>
__attribute__((always_inline)) inline void forward_solve4_body(double *x, const double *w, int nb,
                                                               int jb, int jend) {
  v4d *xv = reinterpret_cast<v4d *>(x);
  int r = jb + 1;
  if (!Form::reversed) {
    // Four rows at a time: the common prefix of their sums, then the small
    // triangle among them; each row's terms still in increasing order.
    for (; r + 3 <= jend; r += 4) {
      const double *w0 = w + static_cast<std::ptrdiff_t>(r - jb) * nb - jb;
      const double *w1 = w0 + nb, *w2 = w1 + nb, *w3 = w2 + nb;
      v4d s0 = xv[r - jb], s1 = xv[r + 1 - jb], s2 = xv[r + 2 - jb], s3 = xv[r + 3 - jb];
      for (int s = jb; s < r; ++s) {
        const v4d xs = xv[s - jb];
        s0 = s0 - w0[s] * xs;
        s1 = s1 - w1[s] * xs;
        s2 = s2 - w2[s] * xs;
        s3 = s3 - w3[s] * xs;
      }
      s1 = s1 - w1[r] * s0;
      s2 = s2 - w2[r] * s0;
      s3 = s3 - w3[r] * s0;
      s2 = s2 - w2[r + 1] * s1;
      s3 = s3 - w3[r + 1] * s1;
      s3 = s3 - w3[r + 2] * s2;
      xv[r - jb] = s0;
      xv[r + 1 - jb] = s1;
      xv[r + 2 - jb] = s2;
      xv[r + 3 - jb] = s3;
    }
  }
  for (; r <= jend; ++r) {
    const double *wr = w + static_cast<std::ptrdiff_t>(r - jb) * nb;
    v4d v = xv[r - jb];
    if (!Form::reversed) {
      for (int s = jb; s < r; ++s) v = v - wr[s - jb] * xv[s - jb];
    } else {
      for (int s = r - 1; s >= jb; --s) v = v - wr[r - s - 1] * xv[s - jb];
    }
    xv[r - jb] = v;
  }
}

template <class Form>
__attribute__((target("avx2"))) void forward_solve4_avx2(double *x, const double *w, int nb,
                                                         int jb, int jend) {
  forward_solve4_body<Form>(x, w, nb, jb, jend);
}

template <class Form>
void forward_solve4_plain(double *x, const double *w, int nb, int jb, int jend) {
  forward_solve4_body<Form>(x, w, nb, jb, jend);
}

// The widest variant the processor runs; the results are the same.
template <class Form>
void forward_solve4(double *x, const double *w, int nb, int jb, int jend) {
  if (has_avx2())
    forward_solve4_avx2<Form>(x, w, nb, jb, jend);
  else
    forward_solve4_plain<Form>(x, w, nb, jb, jend);
}

// Band values of four full-height columns (trs4j_ / trs4rj_).
template <class Form>
void band_four(double *a, const int *idiag, double *wbig, double *w2, int jb, int jend, int nb,
               const double *dinv, const double *w, const int *cols, const int *lpos,
               const int *lcnt, int flag, bool ask = false) {
  if (jend == jb) {
    // A list-directed write of the message, then a stop.
    std::fflush(stdout);
    std::fputs(" SOLVER ERROR, rank cannot be 1\n", stdout);
    std::fflush(stdout);
    std::exit(1);
  }
  double *w2v[4], *wbv[4];
  for (int q = 0; q < 4; ++q) {
    w2v[q] = w2 + static_cast<std::ptrdiff_t>(lpos[q] - 1) * nb;
    wbv[q] = wbig ? wbig + static_cast<std::ptrdiff_t>(lcnt[q] - 1) * nb : nullptr;
  }
  auto slot = [&](int r) { return nb + jb - r - 1; };
  const int len = jend - jb + 1;
  for (int q = 0; ask && q < 4; ++q) {
    const std::size_t bytes = static_cast<std::size_t>(len) * sizeof(double);
    prefetch_for_write(w2v[q] + slot(jend), bytes);
    if (flag != 0 && wbv[q]) prefetch_for_write(wbv[q] + slot(jend), bytes);
  }
  if (flag == 0) {
    for (int q = 0; q < 4; ++q)
      for (int r = jb; r <= jend; ++r)
        w2v[q][slot(r)] = entry<Form>(a, idiag, r, cols[q]) * entry<Form>(a, idiag, r, r);
    return;
  }
  alignas(32) double x[4 * kBlock];
  // The entries are read and then overwritten: asked for in a writable
  // state at once, a line another process updated last comes over once.
  for (int q = 0; ask && q < 4; ++q)
    prefetch_for_write(&entry<Form>(a, idiag, Form::reversed ? jend : jb, cols[q]),
                       static_cast<std::size_t>(len) * sizeof(double));
  for (int k = 0; k < len; ++k)
    for (int q = 0; q < 4; ++q) x[4 * k + q] = entry<Form>(a, idiag, jb + k, cols[q]);
  forward_solve4<Form>(x, w, nb, jb, jend);
  for (int q = 0; q < 4; ++q) {
    double *wb = wbv[q];
    for (int k = 0; k < len; ++k) {
      const int r = jb + k;
      const double u = x[4 * k + q];
      const double v = u * dinv[r - 1];
      w2v[q][slot(r)] = u;
      entry<Form>(a, idiag, r, cols[q]) = v;
      if (wb) wb[slot(r)] = v;
    }
  }
}

// Band step of process me (bandj_ / bandrj_).
template <class Form>
void band_step(int me, double *a, const int *idiag, double *wbig, double *w2, int jb, int jend,
               const int *ifirst, int nb, const double *dinv, const double *w, int m, int *list,
               const int *owner, int pos) {
  auto one = [&](int j, int c, int t, int flag) {
    const int jbv = jb, jendv = jend, jv = j, nbv = nb, fl = flag;
    double *wb = wbig + static_cast<std::ptrdiff_t>(t - 1) * nb;
    double *w2c = w2 + static_cast<std::ptrdiff_t>(c - 1) * nb;
    if (Form::reversed)
      trsrj_(a, idiag, wb, w2c, &jbv, &jendv, &jv, ifirst, &nbv, dinv, w, &fl);
    else
      trsj_(a, idiag, wb, w2c, &jbv, &jendv, &jv, ifirst, &nbv, dinv, w, &fl);
  };
  int t = 0;
  for (int phase = 0; phase < 2; ++phase) {
    const int flag = phase;
    const int from = phase == 0 ? 1 : pos, to = phase == 0 ? pos - 1 : m;
    int gcol[4], gpos[4], gcnt[4], g = 0;
    for (int c = from; c <= to; ++c) {
      // Other processes rewrite the signs of their own entries meanwhile;
      // either sign names the same column, and so the same owner.
      const int e = __atomic_load_n(&list[c], __ATOMIC_RELAXED);
      if (e < 0) {
        const int j = -e;
        if (owner[j - 1] != me) continue;
        one(j, c, ++t, flag);
        __atomic_store_n(&list[c], j, __ATOMIC_RELAXED);
      } else if (e > 0 && owner[e - 1] == me) {
        gcol[g] = e;
        gpos[g] = c;
        gcnt[g] = ++t;
        if (++g == 4) {
          const int jbv = jb, jendv = jend, nbv = nb, four = 4, fl = flag;
          if (Form::reversed)
            trs4rj_(a, idiag, wbig, w2, &jbv, &jendv, ifirst, &nbv, dinv, w, gcol, gpos, &four,
                    gcnt, &fl);
          else
            trs4j_(a, idiag, wbig, w2, &jbv, &jendv, ifirst, &nbv, dinv, w, gcol, gpos, &four,
                   gcnt, &fl);
          g = 0;
        }
      }
    }
    for (int q = 0; q < g; ++q) one(gcol[q], gpos[q], gcnt[q], flag);
  }
}

}  // namespace

void band_task_one(bool reversed, double *a, const int *idiag, double *wb, double *w2v, int jb,
                   int jend, int j, const int *ifirst, int nb, const double *dinv,
                   const double *w, int flag) {
  if (reversed)
    band_column<ReversedForm>(a, idiag, wb, w2v, jb, jend, j, ifirst, nb, dinv, w, flag, true);
  else
    band_column<PlainForm>(a, idiag, wb, w2v, jb, jend, j, ifirst, nb, dinv, w, flag, true);
}

void band_task_four(bool reversed, double *a, const int *idiag, double *wbig, double *w2, int jb,
                    int jend, int nb, const double *dinv, const double *w, const int *cols,
                    const int *lpos, const int *lcnt, int flag) {
  if (reversed)
    band_four<ReversedForm>(a, idiag, wbig, w2, jb, jend, nb, dinv, w, cols, lpos, lcnt, flag,
                            true);
  else
    band_four<PlainForm>(a, idiag, wbig, w2, jb, jend, nb, dinv, w, cols, lpos, lcnt, flag, true);
}

}  // namespace numera_skyline

extern "C" {

using numera_skyline::PlainForm;
using numera_skyline::ReversedForm;

void bandj_(const int *me, double *a, const int *idiag, double *wbig, double *w2, const int *jb,
            const int *jend, const int *ifirst, const int *nb, const double *dinv,
            const double *w, const int *m, int *list, const int *owner, const int *pos) {
  numera_skyline::band_step<PlainForm>(*me, a, idiag, wbig, w2, *jb, *jend, ifirst, *nb, dinv, w,
                                       *m, list, owner, *pos);
}

void bandrj_(const int *me, double *a, const int *idiag, double *wbig, double *w2, const int *jb,
             const int *jend, const int *ifirst, const int *nb, const double *dinv,
             const double *w, const int *m, int *list, const int *owner, const int *pos) {
  numera_skyline::band_step<ReversedForm>(*me, a, idiag, wbig, w2, *jb, *jend, ifirst, *nb, dinv,
                                          w, *m, list, owner, *pos);
}

void trsj_(double *a, const int *idiag, double *wbcol, double *w2col, const int *jb,
           const int *jend, const int *j, const int *ifirst, const int *nb, const double *dinv,
           const double *w, const int *flag) {
  numera_skyline::band_column<PlainForm>(a, idiag, wbcol, w2col, *jb, *jend, *j, ifirst, *nb,
                                         dinv, w, *flag);
}

void trsrj_(double *a, const int *idiag, double *wbcol, double *w2col, const int *jb,
            const int *jend, const int *j, const int *ifirst, const int *nb, const double *dinv,
            const double *w, const int *flag) {
  numera_skyline::band_column<ReversedForm>(a, idiag, wbcol, w2col, *jb, *jend, *j, ifirst, *nb,
                                            dinv, w, *flag);
}

void trs4j_(double *a, const int *idiag, double *wbig, double *w2, const int *jb,
            const int *jend, const int *, const int *nb, const double *dinv, const double *w,
            const int *cols, const int *lpos, const int *, const int *lcnt, const int *flag) {
  numera_skyline::band_four<PlainForm>(a, idiag, wbig, w2, *jb, *jend, *nb, dinv, w, cols, lpos,
                                       lcnt, *flag);
}

void trs4rj_(double *a, const int *idiag, double *wbig, double *w2, const int *jb,
             const int *jend, const int *, const int *nb, const double *dinv, const double *w,
             const int *cols, const int *lpos, const int *, const int *lcnt, const int *flag) {
  numera_skyline::band_four<ReversedForm>(a, idiag, wbig, w2, *jb, *jend, *nb, dinv, w, cols,
                                          lpos, lcnt, *flag);
}

}  // extern "C"
