// Update step of the skyline factorisation: subtracts a factored block's
// contribution from the entries of later listed columns in listed rows.
// Defines factj_ and factrj_.
//
// Entry (i, j) receives a(i,j) - w2(1,c')*wbig(1,t) - ... - w2(nb,c')*wbig(nb,t),
// each product rounded and subtracted in turn.  A run of a process's
// consecutive columns is taken in groups of eight when the processor has
// AVX2 or AVX-512 (four otherwise); the kernel keeps several rows of a
// group's running entries in vector registers, one lane per column.  How a
// run is grouped changes no entry's sequence of operations.
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"
#include "numera/sparse/skyline/task_kernels.hpp"

#include <algorithm>

namespace numera_skyline {
namespace {

template <int W>
struct Lanes {
  typedef double type __attribute__((vector_size(8 * W)));
};

// Entry (i, j) of the profile, above the diagonal of column j.
__attribute__((always_inline)) inline double &profile_entry(double *a, const int *idiag, bool reversed,
                                                            int i, int j) {
  const std::ptrdiff_t p = reversed ? static_cast<std::ptrdiff_t>(idiag[j - 1]) + (j - i)
                                    : static_cast<std::ptrdiff_t>(idiag[j - 1]) - (j - i);
  return a[p - 1];
}

// Updates the entries (list(c'), j_t) for c' = 1 .. cpos[t] of a group of
// g <= W columns.  wt holds the group's wbig columns interleaved:
// wt[W*k + t].
template <int W>
__attribute__((always_inline)) inline void update_group_body(
    double *a, const int *idiag, bool reversed, const double *w2, const double *wt, int nb,
    const int *list, const int *cols, const int *cpos, int g, int c0, int c1) {
  typedef typename Lanes<W>::type vec;
  const vec *wv = reinterpret_cast<const vec *>(wt);
  const int last = std::min(cpos[g - 1], c1);
  auto at = [&](int i, int j) -> double & { return profile_entry(a, idiag, reversed, i, j); };
  int c = c0;
  // Eight rows at a time: eight independent chains of subtractions keep
  // the adder busy; every entry still subtracts its products in order.
  for (; c + 7 <= last; c += 8) {
    const double *x[8];
    vec s[8];
    for (int r = 0; r < 8; ++r) {
      x[r] = w2 + static_cast<std::ptrdiff_t>(c + r - 1) * nb;
      for (int t = 0; t < W; ++t)
        s[r][t] = t < g && c + r <= cpos[t] ? at(list[c + r - 1], cols[t]) : 0.0;
    }
    vec s0 = s[0], s1 = s[1], s2 = s[2], s3 = s[3], s4 = s[4], s5 = s[5], s6 = s[6], s7 = s[7];
    const double *x0 = x[0], *x1 = x[1], *x2 = x[2], *x3 = x[3], *x4 = x[4], *x5 = x[5],
                 *x6 = x[6], *x7 = x[7];
    for (int k = 0; k < nb; ++k) {
      const vec y = wv[k];
      s0 = s0 - x0[k] * y;
      s1 = s1 - x1[k] * y;
      s2 = s2 - x2[k] * y;
      s3 = s3 - x3[k] * y;
      s4 = s4 - x4[k] * y;
      s5 = s5 - x5[k] * y;
      s6 = s6 - x6[k] * y;
      s7 = s7 - x7[k] * y;
    }
    s[0] = s0, s[1] = s1, s[2] = s2, s[3] = s3, s[4] = s4, s[5] = s5, s[6] = s6, s[7] = s7;
    for (int r = 0; r < 8; ++r)
      for (int t = 0; t < g; ++t)
        if (c + r <= cpos[t]) at(list[c + r - 1], cols[t]) = s[r][t];
  }
  for (; c <= last; ++c) {
    const double *x0 = w2 + static_cast<std::ptrdiff_t>(c - 1) * nb;
    vec s0;
    for (int t = 0; t < W; ++t) s0[t] = t < g && c <= cpos[t] ? at(list[c - 1], cols[t]) : 0.0;
    for (int k = 0; k < nb; ++k) s0 = s0 - x0[k] * wv[k];
    for (int t = 0; t < g; ++t)
      if (c <= cpos[t]) at(list[c - 1], cols[t]) = s0[t];
  }
}

// Eight columns on 256-bit vectors: two registers per row (lanes 0-3 and
// 4-7), six rows at a time (twelve chains of subtractions).  A group of
// eight reads each row's band vector once for eight columns instead of
// twice, which halves what an update task streams from the caches.  Every
// entry subtracts the same products in the same order as in
// update_group_body, so the widths give the same bits.
__attribute__((target("avx2"))) void update_group8_avx2(
    double *a, const int *idiag, bool reversed, const double *w2, const double *wt, int nb,
    const int *list, const int *cols, const int *cpos, int g, int c0, int c1) {
  typedef double v4 __attribute__((vector_size(32)));
  const v4 *wv = reinterpret_cast<const v4 *>(wt);  // wv[2k], wv[2k+1]: row k's lanes
  const int last = std::min(cpos[g - 1], c1);
  auto at = [&](int i, int j) -> double & { return profile_entry(a, idiag, reversed, i, j); };
  auto load = [&](int c, v4 &lo, v4 &hi) {
    for (int t = 0; t < 4; ++t) {
      lo[t] = t < g && c <= cpos[t] ? at(list[c - 1], cols[t]) : 0.0;
      hi[t] = t + 4 < g && c <= cpos[t + 4] ? at(list[c - 1], cols[t + 4]) : 0.0;
    }
  };
  auto store = [&](int c, const v4 &lo, const v4 &hi) {
    for (int t = 0; t < g; ++t)
      if (c <= cpos[t]) at(list[c - 1], cols[t]) = t < 4 ? lo[t] : hi[t - 4];
  };
  int c = c0;
  for (; c + 5 <= last; c += 6) {
    v4 l0, h0, l1, h1, l2, h2, l3, h3, l4, h4, l5, h5;
    load(c, l0, h0);
    load(c + 1, l1, h1);
    load(c + 2, l2, h2);
    load(c + 3, l3, h3);
    load(c + 4, l4, h4);
    load(c + 5, l5, h5);
    const double *x0 = w2 + static_cast<std::ptrdiff_t>(c - 1) * nb;
    const double *x1 = x0 + nb, *x2 = x1 + nb, *x3 = x2 + nb, *x4 = x3 + nb, *x5 = x4 + nb;
    for (int k = 0; k < nb; ++k) {
      const v4 ylo = wv[2 * k], yhi = wv[2 * k + 1];
      double e;
      e = x0[k], l0 = l0 - e * ylo, h0 = h0 - e * yhi;
      e = x1[k], l1 = l1 - e * ylo, h1 = h1 - e * yhi;
      e = x2[k], l2 = l2 - e * ylo, h2 = h2 - e * yhi;
      e = x3[k], l3 = l3 - e * ylo, h3 = h3 - e * yhi;
      e = x4[k], l4 = l4 - e * ylo, h4 = h4 - e * yhi;
      e = x5[k], l5 = l5 - e * ylo, h5 = h5 - e * yhi;
    }
    store(c, l0, h0);
    store(c + 1, l1, h1);
    store(c + 2, l2, h2);
    store(c + 3, l3, h3);
    store(c + 4, l4, h4);
    store(c + 5, l5, h5);
  }
  for (; c <= last; ++c) {
    v4 l0, h0;
    load(c, l0, h0);
    const double *x0 = w2 + static_cast<std::ptrdiff_t>(c - 1) * nb;
    for (int k = 0; k < nb; ++k) {
      const double e = x0[k];
      l0 = l0 - e * wv[2 * k];
      h0 = h0 - e * wv[2 * k + 1];
    }
    store(c, l0, h0);
  }
}

#define NUMERA_SKYLINE_UPDATE_ARGS                                                        \
  double *a, const int *idiag, bool reversed, const double *w2, const double *wt, int nb, \
      const int *list, const int *cols, const int *cpos, int g, int c0, int c1
#define NUMERA_SKYLINE_UPDATE_PASS a, idiag, reversed, w2, wt, nb, list, cols, cpos, g, c0, c1

__attribute__((target("avx512f"))) void update_group8_avx512(NUMERA_SKYLINE_UPDATE_ARGS) {
  update_group_body<8>(NUMERA_SKYLINE_UPDATE_PASS);
}

__attribute__((target("avx2"))) void update_group4_avx2(NUMERA_SKYLINE_UPDATE_ARGS) {
  update_group_body<4>(NUMERA_SKYLINE_UPDATE_PASS);
}

void update_group4_plain(NUMERA_SKYLINE_UPDATE_ARGS) {
  update_group_body<4>(NUMERA_SKYLINE_UPDATE_PASS);
}

// Columns per group and its kernel for this processor; the results are
// the same at every width.
struct UpdateKernel {
  int width;
  void (*run)(NUMERA_SKYLINE_UPDATE_ARGS);
};

// Every kernel, widest first; the ones this processor runs are chosen
// from it (the tests run each of them).
const UpdateKernel kKernels[] = {
    {8, update_group8_avx512}, {8, update_group8_avx2}, {4, update_group4_avx2},
    {4, update_group4_plain}};

bool kernel_runs(int v) {
  if (v == 0) return has_avx512();
  if (v == 1 || v == 2) return has_avx2();
  return v == 3;
}

UpdateKernel update_kernel() {
  for (int v = 0;; ++v)
    if (kernel_runs(v)) return kKernels[v];
}

// Interleaves the count band vectors that start at vectors (nb values
// each) into wt, width values a row, the lanes past count zero, and notes
// each column's number and list position (from first on).
void pack_group(double *wt, int width, int count, int nb, const double *vectors, const int *list,
                int first, int *cols, int *cpos) {
  for (int t = 0; t < width; ++t) {
    if (t >= count) {
      for (int k = 0; k < nb; ++k) wt[width * k + t] = 0.0;
    } else {
      const double *src = vectors + static_cast<std::ptrdiff_t>(t) * nb;
      for (int k = 0; k < nb; ++k) wt[width * k + t] = src[k];
      cols[t] = list[first + t - 1];
      cpos[t] = first + t;
    }
  }
}

// As pack_group, the band vectors read from the profile: slot k of column
// j's vector is its entry in row jb + nb - 1 - k, zero above its first row.
template <class Form>
void pack_group_profile(double *wt, int width, int count, int nb, int jb, const double *a,
                        const int *idiag, const int *list, int first, int *cols, int *cpos) {
  for (int t = 0; t < width; ++t) {
    if (t >= count) {
      for (int k = 0; k < nb; ++k) wt[width * k + t] = 0.0;
      continue;
    }
    const int j = list[first + t - 1];
    const int top = j - Form::height(idiag, j) + 1;  // first row of column j
    const int last = jb + nb - 1;
    // Rows last down to max(top, jb): in the plain form decreasing
    // addresses, in the reversed form increasing ones.
    const double *e = &entry<Form>(const_cast<double *>(a), idiag, last, j);
    const int rows = last - std::max(top, jb) + 1;
    int k = 0;
    for (; k < rows; ++k) wt[width * k + t] = Form::reversed ? e[k] : e[-k];
    for (; k < nb; ++k) wt[width * k + t] = 0.0;
    cols[t] = j;
    cpos[t] = first + t;
  }
}

void run_update_task_profile(const UpdateKernel &kernel, bool reversed, const int *idiag,
                             const double *w2, double *a, const int *list, int nb, int jb,
                             int first, int count, int row_from, int row_to, PackedGroup *kept) {
  static_assert(sizeof(PackedGroup::wt) == sizeof(double) * 8 * kBlock, "one group of 8");
  if (nb > kBlock) nb = kBlock;
  const int width = kernel.width;
  if (count < 1) return;
  if (count > width) count = width;
  PackedGroup own;
  PackedGroup &g = kept ? *kept : own;
  if (!kept || g.jb != jb || g.first != first || g.count != count || g.width != width) {
    if (reversed)
      pack_group_profile<ReversedForm>(g.wt, width, count, nb, jb, a, idiag, list, first, g.cols,
                                       g.cpos);
    else
      pack_group_profile<PlainForm>(g.wt, width, count, nb, jb, a, idiag, list, first, g.cols,
                                    g.cpos);
    g.jb = jb;
    g.first = first;
    g.count = count;
    g.width = width;
  }
  kernel.run(a, idiag, reversed, w2, g.wt, nb, list, g.cols, g.cpos, count,
             std::max(row_from, 1), row_to);
}

void run_update_task(const UpdateKernel &kernel, bool reversed, const int *idiag,
                     const double *w2, const double *wbpos, double *a, const int *list, int nb,
                     int first, int count, int row_from, int row_to) {
  if (nb > kBlock) nb = kBlock;
  const int width = kernel.width;
  if (count < 1) return;
  if (count > width) count = width;
  alignas(64) double wt[8 * kBlock];
  int cols[8], cpos[8];
  pack_group(wt, width, count, nb, wbpos + static_cast<std::ptrdiff_t>(first - 1) * nb, list, first,
             cols, cpos);
  kernel.run(a, idiag, reversed, w2, wt, nb, list, cols, cpos, count, std::max(row_from, 1),
             row_to);
}

template <class Form>
void update_step(int me, const int *idiag, const double *w2, const double *wbig, double *a,
                 const int *list, int m, int nb, const int *owner, int pos) {
  if (nb > kBlock) nb = kBlock;  // the interleaved copy holds 96 rows
  static const UpdateKernel kernel = update_kernel();
  const int width = kernel.width;
  alignas(64) double wt[8 * kBlock];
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
    for (int start = c; start < e; start += width) {
      const int g = std::min(width, e - start);
      int cols[8], cpos[8];
      pack_group(wt, width, g, nb, wbig + static_cast<std::ptrdiff_t>(w - 1) * nb, list, start, cols,
                 cpos);
      kernel.run(a, idiag, Form::reversed, w2, wt, nb, list, cols, cpos, g, 1, cpos[g - 1]);
      w += g;
    }
    c = e + 1;
  }
}

}  // namespace

int update_task_width() {
  static const UpdateKernel kernel = update_kernel();
  return kernel.width;
}

void update_task(bool reversed, const int *idiag, const double *w2, const double *wbpos,
                 double *a, const int *list, int nb, int first, int count, int row_from,
                 int row_to) {
  static const UpdateKernel kernel = update_kernel();
  run_update_task(kernel, reversed, idiag, w2, wbpos, a, list, nb, first, count, row_from,
                  row_to);
}

void update_task_profile(bool reversed, const int *idiag, const double *w2, double *a,
                         const int *list, int nb, int jb, int first, int count, int row_from,
                         int row_to, PackedGroup *kept) {
  static const UpdateKernel kernel = update_kernel();
  run_update_task_profile(kernel, reversed, idiag, w2, a, list, nb, jb, first, count, row_from,
                          row_to, kept);
}

void update_task_profile_variant(int variant, bool reversed, const int *idiag, const double *w2,
                                 double *a, const int *list, int nb, int jb, int first,
                                 int count, int row_from, int row_to, PackedGroup *kept) {
  if (update_task_variant_width(variant) == 0) return;
  run_update_task_profile(kKernels[variant], reversed, idiag, w2, a, list, nb, jb, first, count,
                          row_from, row_to, kept);
}

int update_task_variants() { return static_cast<int>(sizeof kKernels / sizeof kKernels[0]); }

int update_task_variant_width(int variant) {
  return variant >= 0 && variant < update_task_variants() && kernel_runs(variant)
             ? kKernels[variant].width
             : 0;
}

void update_task_variant(int variant, bool reversed, const int *idiag, const double *w2,
                         const double *wbpos, double *a, const int *list, int nb, int first,
                         int count, int row_from, int row_to) {
  if (update_task_variant_width(variant) == 0) return;
  run_update_task(kKernels[variant], reversed, idiag, w2, wbpos, a, list, nb, first, count,
                  row_from, row_to);
}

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
