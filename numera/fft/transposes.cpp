// Complex matrix transposes: the out-of-place rectangular transpose in
// 16 x 16 tiles and the in-place square transpose in 16 x 16 diagonal
// blocks, in single and double precision, with their serial kernels.
//
// Matrices are stored by columns.  Internally every leading dimension is
// counted in reals of the element's precision, so element (i, j) (0-based)
// of a complex matrix starts at real 2*i + j*ld; the routines whose leading
// dimensions count complex elements double them on entry.  Leading
// dimensions are used with their sign.  Elements are moved as raw bytes:
// nothing is computed, so every bit pattern survives.
#include "numera/fft/fft.h"
#include "mp/mp.hpp"

#include <cstddef>
#include <cstring>

namespace {

using idx = std::ptrdiff_t;
constexpr idx kTile = 16;

template <typename R> inline void move(R *dst, const R *src) { std::memcpy(dst, src, 2 * sizeof(R)); }

template <typename R> inline void exchange(R *x, R *y) {
  R t[2];
  std::memcpy(t, x, sizeof t);
  std::memcpy(x, y, sizeof t);
  std::memcpy(y, t, sizeof t);
}

// b(j, i) = a(i, j) for the m x n matrix a.  Columns of a are taken in
// groups of G, so that each row of a fills G consecutive elements of b.
template <typename R, int G> void tile(idx m, idx n, const R *a, idx lda, R *b, idx ldb) {
  if (m < 1 || n < 1) return;
  idx j = 0;
  for (; j + G <= n; j += G) {
    const R *aj = a + j * lda;
    R *bj = b + 2 * j;
    for (idx i = 0; i < m; ++i) {
      R *bi = bj + i * ldb;
      const R *ai = aj + 2 * i;
      for (int g = 0; g < G; ++g) move(bi + 2 * g, ai + g * lda);
    }
  }
  for (; j < n; ++j) {
    const R *aj = a + j * lda;
    R *bj = b + 2 * j;
    for (idx i = 0; i < m; ++i) move(bj + i * ldb, aj + 2 * i);
  }
}

template <typename R> struct TileWidth;
template <> struct TileWidth<float> { static constexpr int value = 4; };
template <> struct TileWidth<double> { static constexpr int value = 2; };

// In-place transpose of the n x n block a.
template <typename R> void diagonal_block(idx n, R *a, idx lda) {
  for (idx d = 0; d + 1 < n; ++d) {
    R *col = a + 2 * (d + 1) + d * lda;  // a(d+1.., d), consecutive
    R *row = a + 2 * d + (d + 1) * lda;  // a(d, d+1..), lda apart
    for (idx r = 0; r < n - d - 1; ++r) exchange(col + 2 * r, row + r * lda);
  }
}

// a(r, c) trades places with b(c, r) for the m1 x m2 block a.
template <typename R> void swap_blocks(idx m1, idx m2, R *a, idx lda, R *b, idx ldb) {
  if (m1 < 1 || m2 < 1) return;
  for (idx c = 0; c < m2; ++c) {
    R *ac = a + c * lda;
    R *bc = b + 2 * c;
    for (idx r = 0; r < m1; ++r) exchange(ac + 2 * r, bc + r * ldb);
  }
}

template <typename R> struct RectLoop {
  idx m, n;
  const R *a;
  idx lda;
  R *b;
  idx ldb;
};

// Iterations are the first columns j = 1, 17, 33, ... of the column blocks.
template <typename R> void rect_body(long first, long count, long, long, void *ctx) {
  const auto &c = *static_cast<const RectLoop<R> *>(ctx);
  for (long it = 0; it < count; ++it) {
    const idx j = first - 1 + it * kTile;
    const idx w = c.n - j < kTile ? c.n - j : kTile;
    for (idx i = 0; i < c.m; i += kTile) {
      const idx h = c.m - i < kTile ? c.m - i : kTile;
      tile<R, TileWidth<R>::value>(h, w, c.a + 2 * i + j * c.lda, c.lda, c.b + 2 * j + i * c.ldb, c.ldb);
    }
  }
}

template <typename R> void rect(idx m, idx n, const R *a, idx lda, R *b, idx ldb) {
  if (n < 1) return;
  RectLoop<R> loop{m, n, a, lda, b, ldb};
  __mp_simple_sched_(1, (n + kTile - 1) / kTile, kTile, rect_body<R>, &loop);
}

template <typename R> struct SquareLoop {
  idx n;
  R *a;
  idx lda;
};

// Iteration i transposes diagonal block i and exchanges the blocks below it
// with the blocks to its right; no element is touched by two iterations.
template <typename R> void square_body(long first, long count, long, long, void *ctx) {
  const auto &c = *static_cast<const SquareLoop<R> *>(ctx);
  for (long it = 0; it < count; ++it) {
    const idx i = first - 1 + it * kTile;
    const idx s = c.n - i < kTile ? c.n - i : kTile;
    diagonal_block(s, c.a + 2 * i + i * c.lda, c.lda);
    for (idx j = i + kTile; j < c.n; j += kTile) {
      const idx t = c.n - j < kTile ? c.n - j : kTile;
      swap_blocks(t, s, c.a + 2 * j + i * c.lda, c.lda, c.a + 2 * i + j * c.lda, c.lda);
    }
  }
}

template <typename R> void square(idx n, R *a, idx lda) {
  if (n < 1) return;
  SquareLoop<R> loop{n, a, lda};
  __mp_interleave_sched_(1, (n + kTile - 1) / kTile, kTile, square_body<R>, 1, &loop);
}

}  // namespace

extern "C" {

void cmytrans_(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb) {
  tile<float, 4>(*m, *n, a, *lda, b, *ldb);
}
void zmytrans_(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb) {
  tile<double, 2>(*m, *n, a, *lda, b, *ldb);
}

void csqrsqr_(const int *n, float *a, const int *lda) { diagonal_block<float>(*n, a, 2 * idx{*lda}); }
void zsqrsqr_(const int *n, double *a, const int *lda) { diagonal_block<double>(*n, a, 2 * idx{*lda}); }

void cswapmm_(const int *m1, const int *m2, float *a, const int *lda, float *b, const int *ldb) {
  swap_blocks<float>(*m1, *m2, a, 2 * idx{*lda}, b, 2 * idx{*ldb});
}
void zswapmm_(const int *m1, const int *m2, double *a, const int *lda, double *b, const int *ldb) {
  swap_blocks<double>(*m1, *m2, a, 2 * idx{*lda}, b, 2 * idx{*ldb});
}

void csrectrans_(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb) {
  rect<float>(*m, *n, a, *lda, b, *ldb);
}
void zdrectrans_(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb) {
  rect<double>(*m, *n, a, *lda, b, *ldb);
}
void crectrans_(const int *m, const int *n, const float *a, const int *lda, float *b, const int *ldb) {
  rect<float>(*m, *n, a, 2 * idx{*lda}, b, 2 * idx{*ldb});
}
void zrectrans_(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb) {
  rect<double>(*m, *n, a, 2 * idx{*lda}, b, 2 * idx{*ldb});
}

void csqrtrans_(const int *n, float *a, const int *lda) { square<float>(*n, a, 2 * idx{*lda}); }
void zsqrtrans_(const int *n, double *a, const int *lda) { square<double>(*n, a, 2 * idx{*lda}); }

}  // extern "C"
