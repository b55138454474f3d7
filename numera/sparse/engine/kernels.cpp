// Supernode update kernels of the numeric factorisations and the engine's
// level-1 loops.  The update kernels subtract, from one or two target
// columns, the products of a group of consecutive columns of one supernode
// with their pivots and target-row values.  Their order of additions is
// free, so they come in three instruction-set levels chosen once at run
// time: scalar (portable, the reference of the others), and avx2 and
// avx512 with fused multiply-add (namespace numera_sparse_fma, the only
// code of the engine allowed to contract).
#include <immintrin.h>

#include <cstddef>

#include "numera/sparse/engine/engine.hpp"
#include "platform/isa/isa.hpp"

namespace {

// Offset of column c of a packed supernode block with lda values in its
// first column, minus c: row i of column c is at [col_offset(c, lda) + i].
inline std::ptrdiff_t col_offset(std::ptrdiff_t c, std::ptrdiff_t lda) {
    return c * lda - c * (c - 1) / 2 - c;
}

// y[i] += sum_c A_c[i] * g_c with g_c = -(pivot_c * x_c[0]), rows 0 .. m-1.
void dgemvp_plain(int m, int nc, const double *A, const double *x, const double *P, int lda,
                  double *y) {
    if (m <= 0) return;
    int c = 0;
    for (; c < nc - 3; c += 4) {
        const double *a[4];
        double g[4];
        for (int q = 0; q < 4; q++) {
            std::ptrdiff_t o = col_offset(c + q, lda);
            a[q] = A + o;
            g[q] = -(P[o + c + q] * x[o]);
        }
        for (int i = 0; i < m; i++)
            y[i] = y[i] + a[0][i] * g[0] + a[1][i] * g[1] + a[2][i] * g[2] + a[3][i] * g[3];
    }
    for (; c < nc; c++) {
        std::ptrdiff_t o = col_offset(c, lda);
        const double *a0 = A + o;
        double g0 = -(P[o + c] * x[o]);
        for (int i = 0; i < m; i++) y[i] = y[i] + a0[i] * g0;
    }
}

// y1[i] -= sum_c A_c[i] * b1_c (i = 0 .. m-1) and y2m[i] -= sum_c A_c[i] *
// b2_c (i = 1 .. m-1), b1_c = x_c[0] * pivot_c, b2_c = x_c[1] * pivot_c.
void dgemvp2_plain(int m, int nc, const double *A, const double *x, const double *P, int lda,
                   double *y1, double *y2m) {
    if (m <= 0) return;
    int c = 0;
    for (; c < nc - 3; c += 4) {
        const double *a[4];
        double b1[4], b2[4];
        for (int q = 0; q < 4; q++) {
            std::ptrdiff_t o = col_offset(c + q, lda);
            a[q] = A + o;
            b1[q] = x[o] * P[o + c + q];
            b2[q] = x[o + 1] * P[o + c + q];
        }
        y1[0] = y1[0] - a[0][0] * b1[0] - a[1][0] * b1[1] - a[2][0] * b1[2] - a[3][0] * b1[3];
        for (int i = 1; i < m; i++) {
            y1[i] = y1[i] - a[0][i] * b1[0] - a[1][i] * b1[1] - a[2][i] * b1[2] - a[3][i] * b1[3];
            y2m[i] = y2m[i] - a[0][i] * b2[0] - a[1][i] * b2[1] - a[2][i] * b2[2] - a[3][i] * b2[3];
        }
    }
    for (; c < nc; c++) {
        std::ptrdiff_t o = col_offset(c, lda);
        const double *a0 = A + o;
        double b1 = x[o] * P[o + c], b2 = x[o + 1] * P[o + c];
        y1[0] -= a0[0] * b1;
        for (int i = 1; i < m; i++) {
            y1[i] -= a0[i] * b1;
            y2m[i] -= a0[i] * b2;
        }
    }
}

}  // namespace

namespace numera_sparse_fma {

// The vector forms.  Each column group keeps its coefficients in
// registers and runs several independent vectors of rows per step, so that
// the fused multiply-adds of one group do not wait on each other.  One
// macro writes them for a vector type of W doubles: G1/R1 the columns per
// group and the row vectors per step of the one-target loop, G2/R2 those of
// the two-target loop.
#define NUMERA_SPARSE_FMA_KERNELS(ATTR, SUFFIX, VT, W, LOAD, STORE, SET1, FMADD, FNMADD, G1, R1, G2, R2) \
    template <int G>                                                                                    \
    ATTR inline void gemv1_group##SUFFIX(int m, const double *A, const double *x, const double *P,     \
                                         int lda, int c, double *y) {                                   \
        const double *a[G];                                                                             \
        double gs[G];                                                                                   \
        VT g[G];                                                                                        \
        for (int q = 0; q < G; q++) {                                                                   \
            std::ptrdiff_t o = col_offset(c + q, lda);                                                  \
            a[q] = A + o;                                                                               \
            gs[q] = -(P[o + c + q] * x[o]);                                                             \
            g[q] = SET1(gs[q]);                                                                         \
        }                                                                                               \
        constexpr int R = G == G1 ? R1 : 1;                                                             \
        int i = 0;                                                                                      \
        for (; i + R * W <= m; i += R * W) {                                                            \
            VT v[R];                                                                                    \
            for (int r = 0; r < R; r++) v[r] = LOAD(y + i + r * W);                                     \
            for (int q = 0; q < G; q++)                                                                 \
                for (int r = 0; r < R; r++) v[r] = FMADD(LOAD(a[q] + i + r * W), g[q], v[r]);           \
            for (int r = 0; r < R; r++) STORE(y + i + r * W, v[r]);                                     \
        }                                                                                               \
        for (; i + W <= m; i += W) {                                                                    \
            VT v = LOAD(y + i);                                                                         \
            for (int q = 0; q < G; q++) v = FMADD(LOAD(a[q] + i), g[q], v);                             \
            STORE(y + i, v);                                                                            \
        }                                                                                               \
        for (; i < m; i++) {                                                                            \
            double t = y[i];                                                                            \
            for (int q = 0; q < G; q++) t = t + a[q][i] * gs[q];                                        \
            y[i] = t;                                                                                   \
        }                                                                                               \
    }                                                                                                   \
    ATTR void dgemvp##SUFFIX(int m, int nc, const double *A, const double *x, const double *P, int lda, \
                             double *y) {                                                               \
        if (m <= 0) return;                                                                             \
        int c = 0;                                                                                      \
        for (; c + G1 <= nc; c += G1) gemv1_group##SUFFIX<G1>(m, A, x, P, lda, c, y);                   \
        for (; c < nc; c++) gemv1_group##SUFFIX<1>(m, A, x, P, lda, c, y);                              \
    }                                                                                                   \
    template <int G>                                                                                    \
    ATTR inline void gemv2_group##SUFFIX(int m, const double *A, const double *x, const double *P,     \
                                         int lda, int c, double *y1, double *y2m) {                     \
        const double *a[G];                                                                             \
        double b1[G], b2[G];                                                                            \
        VT v1[G], v2[G];                                                                                \
        for (int q = 0; q < G; q++) {                                                                   \
            std::ptrdiff_t o = col_offset(c + q, lda);                                                  \
            a[q] = A + o;                                                                               \
            b1[q] = x[o] * P[o + c + q];                                                                \
            b2[q] = x[o + 1] * P[o + c + q];                                                            \
            v1[q] = SET1(b1[q]);                                                                        \
            v2[q] = SET1(b2[q]);                                                                        \
        }                                                                                               \
        {                                                                                               \
            double t = y1[0];                                                                           \
            for (int q = 0; q < G; q++) t = t - a[q][0] * b1[q];                                        \
            y1[0] = t;                                                                                  \
        }                                                                                               \
        constexpr int R = G == G2 ? R2 : 1;                                                             \
        int i = 1;                                                                                      \
        for (; i + R * W <= m; i += R * W) {                                                            \
            VT s1[R], s2[R];                                                                            \
            for (int r = 0; r < R; r++) {                                                               \
                s1[r] = LOAD(y1 + i + r * W);                                                           \
                s2[r] = LOAD(y2m + i + r * W);                                                          \
            }                                                                                           \
            for (int q = 0; q < G; q++)                                                                 \
                for (int r = 0; r < R; r++) {                                                           \
                    VT av = LOAD(a[q] + i + r * W);                                                     \
                    s1[r] = FNMADD(av, v1[q], s1[r]);                                                   \
                    s2[r] = FNMADD(av, v2[q], s2[r]);                                                   \
                }                                                                                       \
            for (int r = 0; r < R; r++) {                                                               \
                STORE(y1 + i + r * W, s1[r]);                                                           \
                STORE(y2m + i + r * W, s2[r]);                                                          \
            }                                                                                           \
        }                                                                                               \
        for (; i + W <= m; i += W) {                                                                    \
            VT s1 = LOAD(y1 + i), s2 = LOAD(y2m + i);                                                   \
            for (int q = 0; q < G; q++) {                                                               \
                VT av = LOAD(a[q] + i);                                                                 \
                s1 = FNMADD(av, v1[q], s1);                                                             \
                s2 = FNMADD(av, v2[q], s2);                                                             \
            }                                                                                           \
            STORE(y1 + i, s1);                                                                          \
            STORE(y2m + i, s2);                                                                         \
        }                                                                                               \
        for (; i < m; i++) {                                                                            \
            double t1 = y1[i], t2 = y2m[i];                                                             \
            for (int q = 0; q < G; q++) {                                                               \
                t1 = t1 - a[q][i] * b1[q];                                                              \
                t2 = t2 - a[q][i] * b2[q];                                                              \
            }                                                                                           \
            y1[i] = t1;                                                                                 \
            y2m[i] = t2;                                                                                \
        }                                                                                               \
    }                                                                                                   \
    ATTR void dgemvp2##SUFFIX(int m, int nc, const double *A, const double *x, const double *P,        \
                              int lda, double *y1, double *y2m) {                                       \
        if (m <= 0) return;                                                                             \
        int c = 0;                                                                                      \
        for (; c + G2 <= nc; c += G2) gemv2_group##SUFFIX<G2>(m, A, x, P, lda, c, y1, y2m);             \
        for (; c + 2 <= nc; c += 2) gemv2_group##SUFFIX<2>(m, A, x, P, lda, c, y1, y2m);                \
        for (; c < nc; c++) gemv2_group##SUFFIX<1>(m, A, x, P, lda, c, y1, y2m);                        \
    }

#define NUMERA_SPARSE_AVX2 __attribute__((target("avx2,fma")))
#define NUMERA_SPARSE_AVX512 __attribute__((target("avx512f,avx2,fma")))

NUMERA_SPARSE_FMA_KERNELS(NUMERA_SPARSE_AVX2, _avx2, __m256d, 4, _mm256_loadu_pd, _mm256_storeu_pd,
                          _mm256_set1_pd, _mm256_fmadd_pd, _mm256_fnmadd_pd, 4, 3, 4, 3)
NUMERA_SPARSE_FMA_KERNELS(NUMERA_SPARSE_AVX512, _avx512, __m512d, 8, _mm512_loadu_pd, _mm512_storeu_pd,
                          _mm512_set1_pd, _mm512_fmadd_pd, _mm512_fnmadd_pd, 8, 3, 8, 3)

}  // namespace numera_sparse_fma

namespace numera_sparse {

namespace {

using platform_isa::Level;

// The widest level whose form this processor runs: the vector forms need
// FMA beside the vector instructions.
Level fused_level() {
    const platform_isa::Features &f = platform_isa::cpu_features();
    if (f.avx512f && f.fma) return Level::avx512;
    if (f.avx2 && f.fma) return Level::avx2;
    return Level::scalar;
}

// The level in use; -1 until the first call chooses it.
int kernel_choice = -1;

}  // namespace

platform_isa::Level kernel_level() {
    if (kernel_choice < 0) kernel_choice = static_cast<int>(fused_level());
    return static_cast<Level>(kernel_choice);
}

bool kernels_force(platform_isa::Level level) {
    if (level != Level::scalar && level != Level::avx2 && level != Level::avx512) return false;
    if (static_cast<int>(level) > static_cast<int>(fused_level())) return false;
    kernel_choice = static_cast<int>(level);
    return true;
}

void kernels_reset() { kernel_choice = -1; }

}  // namespace numera_sparse

namespace {

// The one instruction-set choice of the update kernels.
inline void dgemvp(int m, int nc, const double *A, const double *x, const double *P, int lda,
                   double *y) {
    switch (numera_sparse::kernel_level()) {
    case platform_isa::Level::avx512: numera_sparse_fma::dgemvp_avx512(m, nc, A, x, P, lda, y); break;
    case platform_isa::Level::avx2: numera_sparse_fma::dgemvp_avx2(m, nc, A, x, P, lda, y); break;
    default: dgemvp_plain(m, nc, A, x, P, lda, y);
    }
}

inline void dgemvp2(int m, int nc, const double *A, const double *x, const double *P, int lda,
                    double *y1, double *y2m) {
    switch (numera_sparse::kernel_level()) {
    case platform_isa::Level::avx512: numera_sparse_fma::dgemvp2_avx512(m, nc, A, x, P, lda, y1, y2m); break;
    case platform_isa::Level::avx2: numera_sparse_fma::dgemvp2_avx2(m, nc, A, x, P, lda, y1, y2m); break;
    default: dgemvp2_plain(m, nc, A, x, P, lda, y1, y2m);
    }
}

inline int count_of(const DEZUVE_System *s, int j) { return s->lcolptr[j + 1] - s->lcolptr[j]; }

}  // namespace

void DEZUVE_ModifyBySupernode4(DEZUVE_System *s, int a, int b, int k, double *source, double *dest) {
    (void)source;
    const int ma = count_of(s, a);
    const double *V = s->lvalues + s->lcolptr[a];
    dgemvp(ma - k, b - a, V + k, V + k, V, ma, dest);
}

void DEZUVE_ModifyTwoBySupernode6(DEZUVE_System *s, int a, int b, int k, double *source, double *dest1,
                                  double *dest2) {
    (void)source;
    const int ma = count_of(s, a);
    const double *V = s->lvalues + s->lcolptr[a];
    dgemvp2(ma - k, b - a, V + k, V + k, V, ma, dest1, dest2 - 1);
}

void ZUZEV_ModifyBySupernode4(DEZUVE_System *s, int a, int b, int k, double *ldest, double *udest) {
    const int ma = count_of(s, a);
    const double *V = s->lvalues + s->lcolptr[a];
    const double *U = s->uvalues + s->lcolptr[a];
    dgemvp(ma - k, b - a, V + k, U + k, V, ma, ldest);
    dgemvp(ma - k, b - a, U + k, V + k, V, ma, udest);
}

void ZUZEV_ModifyTwoBySupernode6(DEZUVE_System *s, int a, int b, int k, double *ldest1, double *ldest2,
                                 double *udest1, double *udest2) {
    const int ma = count_of(s, a);
    const double *V = s->lvalues + s->lcolptr[a];
    const double *U = s->uvalues + s->lcolptr[a];
    dgemvp2(ma - k, b - a, V + k, U + k, V, ma, ldest1, ldest2 - 1);
    dgemvp2(ma - k, b - a, U + k, V + k, V, ma, udest1, udest2 - 1);
}

void dezuve_daxpy_(int *n, double *alpha, double *x, int *incx, double *y, int *incy) {
    (void)incx;
    (void)incy;
    const int len = *n;
    const double a = *alpha;
    for (int i = 0; i < len; i++) y[i] = y[i] + a * x[i];
}

void dezuve_dscal_(int *n, double *alpha, double *x, int *incx) {
    (void)incx;
    const int len = *n;
    const double a = *alpha;
    for (int i = 0; i < len; i++) x[i] = a * x[i];
}

void dezuve_daxpyi_(int *n, double *alpha, double *x, int *indx, double *y) {
    const int len = *n;
    const double a = *alpha;
    for (int i = 0; i < len; i++) y[indx[i] - 1] = y[indx[i] - 1] + a * x[i];
}
