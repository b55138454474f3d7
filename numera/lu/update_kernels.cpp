// Trailing-update kernels: C -= A*B and the unit lower triangular solve.
//
// The multiply is vectorised across rows: a register tile of rows by
// columns of C is loaded once, every term A(i,l)*B(l,j) is subtracted from
// it in increasing l, and the tile is stored back.  Each element therefore
// sees exactly the sequence C - A(i,1)B(1,j) - A(i,2)B(2,j) - ..., whatever
// the tile shape, the row chunking or the instruction set; only the
// rounding of each step (fused or not) depends on the processor.  Large
// multiplies copy their operands into contiguous buffers on the stack
// first (packing); that changes where the values are read from, not the
// sequence, so packed and unpacked calls give the same bits.
//
// The solve runs in row blocks: a block first subtracts the contributions of
// all solved rows above it (a multiply), then solves its own small triangle
// one column of L at a time (multiplies of depth one), so each element again
// subtracts L(r,t)*x(t) in increasing t.
#include <numera/lu/lu.h>

#include "numera/lu/update_kernels.hpp"

#include <immintrin.h>

#include <algorithm>

namespace numera_lu_fma {
namespace {

// ---- generic: separate multiply and subtract ----

void gemm_generic(int m, int n, int k, const double *a, long lda, const double *b, long ldb,
                  double *c, long ldc) {
  for (int j = 0; j < n; ++j) {
    double *cj = c + j * ldc;
    const double *bj = b + j * ldb;
    for (int i = 0; i < m; ++i) {
      double s = cj[i];
      for (int l = 0; l < k; ++l) s = s - a[i + l * lda] * bj[l];
      cj[i] = s;
    }
  }
}

// ---- AVX2 with FMA: tiles of 4*MV rows by NR columns ----

#define NUMERA_AVX2 __attribute__((target("avx2,fma")))

template <int MV, int NR>
NUMERA_AVX2 inline void tile_avx2(int k, const double *a, long lda, const double *b, long ldb,
                                  double *c, long ldc, const __m256i *mask) {
  __m256d acc[MV][NR];
  #pragma GCC unroll 8
  for (int q = 0; q < NR; ++q)
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) acc[v][q] = _mm256_maskload_pd(c + q * ldc + 4 * v, mask[v]);
  for (int l = 0; l < k; ++l) {
    __m256d av[MV];
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) av[v] = _mm256_maskload_pd(a + l * lda + 4 * v, mask[v]);
    #pragma GCC unroll 8
    for (int q = 0; q < NR; ++q) {
      const __m256d bb = _mm256_broadcast_sd(b + q * ldb + l);
      #pragma GCC unroll 8
      for (int v = 0; v < MV; ++v) acc[v][q] = _mm256_fnmadd_pd(av[v], bb, acc[v][q]);
    }
  }
  #pragma GCC unroll 8
  for (int q = 0; q < NR; ++q)
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) _mm256_maskstore_pd(c + q * ldc + 4 * v, mask[v], acc[v][q]);
}

template <int MV>
NUMERA_AVX2 inline void strip_avx2(int n, int k, const double *a, long lda, const double *b,
                                   long ldb, double *c, long ldc, const __m256i *mask) {
  int j = 0;
  for (; j + 4 <= n; j += 4) tile_avx2<MV, 4>(k, a, lda, b + j * ldb, ldb, c + j * ldc, ldc, mask);
  switch (n - j) {
    case 3: tile_avx2<MV, 3>(k, a, lda, b + j * ldb, ldb, c + j * ldc, ldc, mask); break;
    case 2: tile_avx2<MV, 2>(k, a, lda, b + j * ldb, ldb, c + j * ldc, ldc, mask); break;
    case 1: tile_avx2<MV, 1>(k, a, lda, b + j * ldb, ldb, c + j * ldc, ldc, mask); break;
    default: break;
  }
}

NUMERA_AVX2 void gemm_avx2(int m, int n, int k, const double *a, long lda, const double *b,
                           long ldb, double *c, long ldc) {
  if (m <= 0 || n <= 0 || k <= 0) return;
  for (int i = 0; i < m; i += 12) {
    const int rows = std::min(12, m - i);
    __m256i mask[3];
    for (int v = 0; v < 3; ++v) {
      const long long live = rows - 4 * v;
      mask[v] = _mm256_cmpgt_epi64(_mm256_set1_epi64x(live), _mm256_setr_epi64x(0, 1, 2, 3));
    }
    const int mv = (rows + 3) / 4;
    if (mv == 3)
      strip_avx2<3>(n, k, a + i, lda, b, ldb, c + i, ldc, mask);
    else if (mv == 2)
      strip_avx2<2>(n, k, a + i, lda, b, ldb, c + i, ldc, mask);
    else
      strip_avx2<1>(n, k, a + i, lda, b, ldb, c + i, ldc, mask);
  }
}

// ---- AVX-512: tiles of 8*MV rows by NR columns ----

#define NUMERA_AVX512 __attribute__((target("avx512f,avx2,fma")))

template <int MV, int NR>
NUMERA_AVX512 inline void tile_avx512(int k, const double *a, long lda, const double *b,
                                      long ldb, double *c, long ldc, const __mmask8 *mask) {
  __m512d acc[MV][NR];
  #pragma GCC unroll 8
  for (int q = 0; q < NR; ++q)
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) acc[v][q] = _mm512_maskz_loadu_pd(mask[v], c + q * ldc + 8 * v);
  for (int l = 0; l < k; ++l) {
    __m512d av[MV];
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) av[v] = _mm512_maskz_loadu_pd(mask[v], a + l * lda + 8 * v);
    #pragma GCC unroll 8
    for (int q = 0; q < NR; ++q) {
      const __m512d bb = _mm512_set1_pd(b[q * ldb + l]);
      #pragma GCC unroll 8
      for (int v = 0; v < MV; ++v) acc[v][q] = _mm512_fnmadd_pd(av[v], bb, acc[v][q]);
    }
  }
  #pragma GCC unroll 8
  for (int q = 0; q < NR; ++q)
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) _mm512_mask_storeu_pd(c + q * ldc + 8 * v, mask[v], acc[v][q]);
}

template <int MV>
NUMERA_AVX512 inline void strip_avx512(int n, int k, const double *a, long lda, const double *b,
                                       long ldb, double *c, long ldc, const __mmask8 *mask) {
  int j = 0;
  for (; j + 8 <= n; j += 8)
    tile_avx512<MV, 8>(k, a, lda, b + j * ldb, ldb, c + j * ldc, ldc, mask);
  const double *bj = b + j * ldb;
  double *cj = c + j * ldc;
  switch (n - j) {
    case 7: tile_avx512<MV, 7>(k, a, lda, bj, ldb, cj, ldc, mask); break;
    case 6: tile_avx512<MV, 6>(k, a, lda, bj, ldb, cj, ldc, mask); break;
    case 5: tile_avx512<MV, 5>(k, a, lda, bj, ldb, cj, ldc, mask); break;
    case 4: tile_avx512<MV, 4>(k, a, lda, bj, ldb, cj, ldc, mask); break;
    case 3: tile_avx512<MV, 3>(k, a, lda, bj, ldb, cj, ldc, mask); break;
    case 2: tile_avx512<MV, 2>(k, a, lda, bj, ldb, cj, ldc, mask); break;
    case 1: tile_avx512<MV, 1>(k, a, lda, bj, ldb, cj, ldc, mask); break;
    default: break;
  }
}

// Packed form for the large calls.  B is copied, kDepth terms by kWidth
// columns at a time, into column groups of eight (one group is eight values
// per term, zero-filled past the last column), and A, one strip of 24 rows
// at a time, into 24 values per term (zero-filled past the last row), so the
// register tile reads two contiguous streams whatever the leading
// dimensions are.  Splitting the inner index into passes of kDepth keeps
// each element's subtractions in increasing order: a pass resumes from the
// value the previous pass stored.
constexpr int kDepth = 128;
constexpr int kWidth = 64;
constexpr int kStrip = 24;
static_assert(kPackBytes >= (kDepth * kWidth + kDepth * kStrip) * sizeof(double) + 64,
              "the lent buffer holds both packed operands after 64-byte alignment");

// The buffer lent to this thread's multiplies, or null.
thread_local void *lent_buffer = nullptr;

template <int MV, int NR>
NUMERA_AVX512 inline void tile_packed_avx512(int k, const double *ap, const double *bp,
                                             double *c, long ldc, const __mmask8 *mask,
                                             const double *next) {
  // The same columns of the next strip of C are fetched while this strip
  // computes: the strip's columns lie a leading dimension apart, too many
  // streams for the hardware to follow.
  #pragma GCC unroll 8
  for (int q = 0; q < NR; ++q)
    #pragma GCC unroll 4
    for (int v = 0; v < kStrip; v += 8)
      _mm_prefetch(reinterpret_cast<const char *>(next + q * ldc + v), _MM_HINT_T1);
  __m512d acc[MV][NR];
  #pragma GCC unroll 8
  for (int q = 0; q < NR; ++q)
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) acc[v][q] = _mm512_maskz_loadu_pd(mask[v], c + q * ldc + 8 * v);
  #pragma GCC unroll 2
  for (int l = 0; l < k; ++l) {
    __m512d av[MV];
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) av[v] = _mm512_load_pd(ap + l * kStrip + 8 * v);
    #pragma GCC unroll 8
    for (int q = 0; q < NR; ++q) {
      const __m512d bb = _mm512_set1_pd(bp[l * 8 + q]);
      #pragma GCC unroll 8
      for (int v = 0; v < MV; ++v) acc[v][q] = _mm512_fnmadd_pd(av[v], bb, acc[v][q]);
    }
  }
  #pragma GCC unroll 8
  for (int q = 0; q < NR; ++q)
    #pragma GCC unroll 8
    for (int v = 0; v < MV; ++v) _mm512_mask_storeu_pd(c + q * ldc + 8 * v, mask[v], acc[v][q]);
}

// One strip of rows across n columns; next_strip is where the following
// strip's C starts (a prefetch target only, never dereferenced).
template <int MV>
NUMERA_AVX512 inline void strip_packed_avx512(int n, int k, const double *ap, const double *bp,
                                              double *c, long ldc, const __mmask8 *mask,
                                              const double *next_strip) {
  int j = 0;
  for (; j + 8 <= n; j += 8) {
    tile_packed_avx512<MV, 8>(k, ap, bp + static_cast<long>(j) * k, c + j * ldc, ldc, mask,
                              next_strip + j * ldc);
  }
  const double *bj = bp + static_cast<long>(j) * k;
  double *cj = c + j * ldc;
  const double *nx = next_strip + j * ldc;
  switch (n - j) {
    case 7: tile_packed_avx512<MV, 7>(k, ap, bj, cj, ldc, mask, nx); break;
    case 6: tile_packed_avx512<MV, 6>(k, ap, bj, cj, ldc, mask, nx); break;
    case 5: tile_packed_avx512<MV, 5>(k, ap, bj, cj, ldc, mask, nx); break;
    case 4: tile_packed_avx512<MV, 4>(k, ap, bj, cj, ldc, mask, nx); break;
    case 3: tile_packed_avx512<MV, 3>(k, ap, bj, cj, ldc, mask, nx); break;
    case 2: tile_packed_avx512<MV, 2>(k, ap, bj, cj, ldc, mask, nx); break;
    case 1: tile_packed_avx512<MV, 1>(k, ap, bj, cj, ldc, mask, nx); break;
    default: break;
  }
}

// B (k x n, k <= kDepth, n <= kWidth) into groups of eight columns.
NUMERA_AVX512 inline void pack_b(int k, int n, const double *b, long ldb, double *bp) {
  for (int j = 0; j < n; j += 8) {
    const int cols = std::min(8, n - j);
    double *g = bp + static_cast<long>(j) * k;
    for (int l = 0; l < k; ++l) {
      for (int q = 0; q < cols; ++q) g[l * 8 + q] = b[(j + q) * ldb + l];
      for (int q = cols; q < 8; ++q) g[l * 8 + q] = 0.0;
    }
  }
}

// A strip (rows <= kStrip, k <= kDepth) into kStrip values per term.
NUMERA_AVX512 inline void pack_a(int rows, int k, const double *a, long lda, double *ap) {
  const __mmask8 m0 = static_cast<__mmask8>((1u << std::max(0, std::min(8, rows))) - 1u);
  const __mmask8 m1 = static_cast<__mmask8>((1u << std::max(0, std::min(8, rows - 8))) - 1u);
  const __mmask8 m2 = static_cast<__mmask8>((1u << std::max(0, std::min(8, rows - 16))) - 1u);
  for (int l = 0; l < k; ++l) {
    const double *col = a + l * lda;
    double *dst = ap + l * kStrip;
    // The next strip's rows of this column, for the next call.
    _mm_prefetch(reinterpret_cast<const char *>(col + kStrip), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char *>(col + kStrip + 8), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char *>(col + kStrip + 16), _MM_HINT_T0);
    _mm512_store_pd(dst, _mm512_maskz_loadu_pd(m0, col));
    _mm512_store_pd(dst + 8, _mm512_maskz_loadu_pd(m1, col + 8));
    _mm512_store_pd(dst + 16, _mm512_maskz_loadu_pd(m2, col + 16));
  }
}

NUMERA_AVX512 void gemm_packed_avx512(int m, int n, int k, const double *a, long lda,
                                      const double *b, long ldb, double *c, long ldc,
                                      void *buffer) {
  const unsigned long at = reinterpret_cast<unsigned long>(buffer);
  double *bp = reinterpret_cast<double *>((at + 63) & ~63ul);
  double *ap = bp + kDepth * kWidth;
  for (int l0 = 0; l0 < k; l0 += kDepth) {
    const int kc = std::min(kDepth, k - l0);
    for (int j0 = 0; j0 < n; j0 += kWidth) {
      const int nc = std::min(kWidth, n - j0);
      pack_b(kc, nc, b + j0 * ldb + l0, ldb, bp);
      for (int i = 0; i < m; i += kStrip) {
        const int rows = std::min(kStrip, m - i);
        pack_a(rows, kc, a + i + l0 * lda, lda, ap);
        __mmask8 mask[3];
        for (int v = 0; v < 3; ++v) {
          const int live = std::max(0, std::min(8, rows - 8 * v));
          mask[v] = static_cast<__mmask8>((1u << live) - 1u);
        }
        double *ct = c + i + j0 * ldc;
        const double *next = i + kStrip < m ? ct + kStrip : c + j0 * ldc;
        const int mv = (rows + 7) / 8;
        if (mv == 3)
          strip_packed_avx512<3>(nc, kc, ap, bp, ct, ldc, mask, next);
        else if (mv == 2)
          strip_packed_avx512<2>(nc, kc, ap, bp, ct, ldc, mask, next);
        else
          strip_packed_avx512<1>(nc, kc, ap, bp, ct, ldc, mask, next);
      }
    }
  }
}

NUMERA_AVX512 void gemm_avx512(int m, int n, int k, const double *a, long lda, const double *b,
                               long ldb, double *c, long ldc) {
  if (m <= 0 || n <= 0 || k <= 0) return;
  // Packing pays once the copies are reused: several row strips share the
  // packed B and several column groups the packed A strip.
  void *buffer = lent_buffer;
  if (buffer && k >= 16 && m >= 2 * kStrip && n >= 16) {
    gemm_packed_avx512(m, n, k, a, lda, b, ldb, c, ldc, buffer);
    return;
  }
  for (int i = 0; i < m; i += 24) {
    const int rows = std::min(24, m - i);
    __mmask8 mask[3];
    for (int v = 0; v < 3; ++v) {
      const int live = std::max(0, std::min(8, rows - 8 * v));
      mask[v] = static_cast<__mmask8>((1u << live) - 1u);
    }
    const int mv = (rows + 7) / 8;
    if (mv == 3)
      strip_avx512<3>(n, k, a + i, lda, b, ldb, c + i, ldc, mask);
    else if (mv == 2)
      strip_avx512<2>(n, k, a + i, lda, b, ldb, c + i, ldc, mask);
    else
      strip_avx512<1>(n, k, a + i, lda, b, ldb, c + i, ldc, mask);
  }
}

using platform_isa::Level;

// The widest level whose variant this processor runs: the fused variants
// need FMA beside the vector instructions.
Level fused_level() {
  const platform_isa::Features &f = platform_isa::cpu_features();
  if (f.avx512f && f.fma) return Level::avx512;
  if (f.avx2 && f.fma) return Level::avx2;
  return Level::sse2;
}

using GemmFn = void (*)(int, int, int, const double *, long, const double *, long, double *,
                        long);

struct Chosen {
  Level level;
  GemmFn gemm;
  int solve_rows;  // row block of the solve: the multiply's tile height
};

const Chosen &chosen() {
  static const Chosen c = [] {
    switch (fused_level()) {
      case Level::avx512: return Chosen{Level::avx512, gemm_avx512, 24};
      case Level::avx2: return Chosen{Level::avx2, gemm_avx2, 12};
      default: return Chosen{Level::sse2, gemm_generic, 16};
    }
  }();
  return c;
}

}  // namespace

Level kernel_level() { return chosen().level; }

PackScope::PackScope(void *buffer) : previous_(lent_buffer) { lent_buffer = buffer; }
PackScope::~PackScope() { lent_buffer = previous_; }

void gemm(int m, int n, int k, const double *a, long lda, const double *b, long ldb, double *c,
          long ldc) {
  if (m <= 0 || n <= 0 || k <= 0) return;
  chosen().gemm(m, n, k, a, lda, b, ldb, c, ldc);
}

void trsm(int m, int n, const double *l, long ldl, double *b, long ldb) {
  if (m <= 0 || n <= 0) return;
  const Chosen &k = chosen();
  for (int i = 0; i < m; i += k.solve_rows) {
    const int rows = std::min(k.solve_rows, m - i);
    // Rows above, already solved.
    k.gemm(rows, n, i, l + i, ldl, b, ldb, b + i, ldb);
    // The block's own triangle, one column of L at a time.
    for (int t = i; t < i + rows - 1; ++t)
      k.gemm(i + rows - t - 1, n, 1, l + (t + 1) + t * ldl, ldl, b + t, ldb, b + t + 1, ldb);
  }
}

}  // namespace numera_lu_fma

extern "C" {

void numbank_dgemm0_(const int *m, const int *n, const int *k, const double *a, const int *lda,
                     const double *b, const int *ldb, double *c, const int *ldc) {
  numera_lu_fma::gemm(*m, *n, *k, a, *lda, b, *ldb, c, *ldc);
}

void numbank_dtrsm0_(const int *m, const int *n, const double *l, const int *ldl, double *b,
                     const int *ldb) {
  numera_lu_fma::trsm(*m, *n, l, *ldl, b, *ldb);
}

}  // extern "C"
