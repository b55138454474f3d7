// Complex matrix transposes: the out-of-place rectangular transpose in
// 16 x 16 tiles and the in-place square transpose in 16 x 16 diagonal
// blocks, in single and double precision, with their serial kernels (in
// registers, transpose_tiles_*.cpp).
//
// Matrices are stored by columns.  Internally every leading dimension is
// counted in reals of the element's precision, so element (i, j) (0-based)
// of a complex matrix starts at real 2*i + j*ld; the routines whose leading
// dimensions count complex elements double them on entry.  Leading
// dimensions are used with their sign.  Elements are moved as raw bytes:
// nothing is computed, so every bit pattern survives.
#include "numera/fft/fft.h"
#include "numera/fft/isa/levels.hpp"
#include "numera/fft/plane/transpose_tiles.hpp"
#include "platform/mp/mp.hpp"

#include <cstddef>

namespace numera_fft {

template <typename R>
const TileKernels<R> &pick(const TileKernels<R> &sse2, const TileKernels<R> &avx2, const TileKernels<R> &avx512) {
  const Level isa = detected_level();
  return isa == Level::avx512 ? avx512 : isa == Level::avx2 ? avx2 : sse2;
}

const TileKernels<float> &tile_kernels_float() {
  static const TileKernels<float> &k = pick(isa_sse2::tiles_float, isa_avx2::tiles_float, isa_avx512::tiles_float);
  return k;
}
const TileKernels<double> &tile_kernels_double() {
  static const TileKernels<double> &k =
      pick(isa_sse2::tiles_double, isa_avx2::tiles_double, isa_avx512::tiles_double);
  return k;
}

}  // namespace numera_fft

using namespace numera_fft;

namespace {

using idx = std::ptrdiff_t;
constexpr idx kTile = 16;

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
  const auto move = tile_kernels<R>().move;
  for (long it = 0; it < count; ++it) {
    const idx j = first - 1 + it * kTile;
    const idx w = c.n - j < kTile ? c.n - j : kTile;
    for (idx i = 0; i < c.m; i += kTile) {
      const idx h = c.m - i < kTile ? c.m - i : kTile;
      if (i + kTile < c.m) {
        const idx hn = c.m - i - kTile < kTile ? c.m - i - kTile : kTile;
        prefetch_tile(hn, w, c.a + 2 * (i + kTile) + j * c.lda, c.lda);
      }
      move(h, w, c.a + 2 * i + j * c.lda, c.lda, c.b + 2 * j + i * c.ldb, c.ldb);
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
  const TileKernels<R> &k = tile_kernels<R>();
  for (long it = 0; it < count; ++it) {
    const idx i = first - 1 + it * kTile;
    const idx s = c.n - i < kTile ? c.n - i : kTile;
    k.diagonal(s, c.a + 2 * i + i * c.lda, c.lda);
    for (idx j = i + kTile; j < c.n; j += kTile) {
      const idx t = c.n - j < kTile ? c.n - j : kTile;
      if (j + kTile < c.n) {
        // The next pair: its row block of a(i.., j..) is the far one.
        const idx tn = c.n - j - kTile < kTile ? c.n - j - kTile : kTile;
        prefetch_tile(s, tn, c.a + 2 * i + (j + kTile) * c.lda, c.lda);
      }
      k.swap(t, s, c.a + 2 * j + i * c.lda, c.lda, c.a + 2 * i + j * c.lda, c.lda);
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
  tile_kernels_float().move(*m, *n, a, *lda, b, *ldb);
}
void zmytrans_(const int *m, const int *n, const double *a, const int *lda, double *b, const int *ldb) {
  tile_kernels_double().move(*m, *n, a, *lda, b, *ldb);
}

void csqrsqr_(const int *n, float *a, const int *lda) { tile_kernels_float().diagonal(*n, a, 2 * idx{*lda}); }
void zsqrsqr_(const int *n, double *a, const int *lda) { tile_kernels_double().diagonal(*n, a, 2 * idx{*lda}); }

void cswapmm_(const int *m1, const int *m2, float *a, const int *lda, float *b, const int *ldb) {
  tile_kernels_float().swap(*m1, *m2, a, 2 * idx{*lda}, b, 2 * idx{*ldb});
}
void zswapmm_(const int *m1, const int *m2, double *a, const int *lda, double *b, const int *ldb) {
  tile_kernels_double().swap(*m1, *m2, a, 2 * idx{*lda}, b, 2 * idx{*ldb});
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
