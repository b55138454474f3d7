// Supernode update kernels of the numeric factorisations and the engine's
// level-1 loops.  The update kernels subtract, from one or two target
// columns, the products of a group of consecutive columns of one supernode
// with their pivots and target-row values.  Their order of additions is
// free, so they come in two forms chosen once at run time: a portable one
// and one with 256-bit vectors and fused multiply-add (namespace
// numera_sparse_fma, the only code of the engine allowed to contract).
#include <immintrin.h>

#include <cstddef>

#include "numera/sparse/engine/engine.hpp"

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

#define NUMERA_SPARSE_AVX2 __attribute__((target("avx2,fma")))

NUMERA_SPARSE_AVX2 void dgemvp(int m, int nc, const double *A, const double *x, const double *P,
                               int lda, double *y) {
    if (m <= 0) return;
    int c = 0;
    for (; c < nc - 3; c += 4) {
        const double *a[4];
        __m256d g[4];
        double gs[4];
        for (int q = 0; q < 4; q++) {
            std::ptrdiff_t o = col_offset(c + q, lda);
            a[q] = A + o;
            gs[q] = -(P[o + c + q] * x[o]);
            g[q] = _mm256_set1_pd(gs[q]);
        }
        int i = 0;
        for (; i + 4 <= m; i += 4) {
            __m256d v = _mm256_loadu_pd(y + i);
            v = _mm256_fmadd_pd(_mm256_loadu_pd(a[0] + i), g[0], v);
            v = _mm256_fmadd_pd(_mm256_loadu_pd(a[1] + i), g[1], v);
            v = _mm256_fmadd_pd(_mm256_loadu_pd(a[2] + i), g[2], v);
            v = _mm256_fmadd_pd(_mm256_loadu_pd(a[3] + i), g[3], v);
            _mm256_storeu_pd(y + i, v);
        }
        for (; i < m; i++)
            y[i] = y[i] + a[0][i] * gs[0] + a[1][i] * gs[1] + a[2][i] * gs[2] + a[3][i] * gs[3];
    }
    for (; c < nc; c++) {
        std::ptrdiff_t o = col_offset(c, lda);
        const double *a0 = A + o;
        double g0 = -(P[o + c] * x[o]);
        __m256d gv = _mm256_set1_pd(g0);
        int i = 0;
        for (; i + 4 <= m; i += 4)
            _mm256_storeu_pd(y + i, _mm256_fmadd_pd(_mm256_loadu_pd(a0 + i), gv, _mm256_loadu_pd(y + i)));
        for (; i < m; i++) y[i] = y[i] + a0[i] * g0;
    }
}

NUMERA_SPARSE_AVX2 void dgemvp2(int m, int nc, const double *A, const double *x, const double *P,
                                int lda, double *y1, double *y2m) {
    if (m <= 0) return;
    int c = 0;
    for (; c < nc - 3; c += 4) {
        const double *a[4];
        double b1[4], b2[4];
        __m256d v1[4], v2[4];
        for (int q = 0; q < 4; q++) {
            std::ptrdiff_t o = col_offset(c + q, lda);
            a[q] = A + o;
            b1[q] = x[o] * P[o + c + q];
            b2[q] = x[o + 1] * P[o + c + q];
            v1[q] = _mm256_set1_pd(b1[q]);
            v2[q] = _mm256_set1_pd(b2[q]);
        }
        y1[0] = y1[0] - a[0][0] * b1[0] - a[1][0] * b1[1] - a[2][0] * b1[2] - a[3][0] * b1[3];
        int i = 1;
        for (; i + 4 <= m; i += 4) {
            __m256d s1 = _mm256_loadu_pd(y1 + i), s2 = _mm256_loadu_pd(y2m + i);
            for (int q = 0; q < 4; q++) {
                __m256d av = _mm256_loadu_pd(a[q] + i);
                s1 = _mm256_fnmadd_pd(av, v1[q], s1);
                s2 = _mm256_fnmadd_pd(av, v2[q], s2);
            }
            _mm256_storeu_pd(y1 + i, s1);
            _mm256_storeu_pd(y2m + i, s2);
        }
        for (; i < m; i++) {
            y1[i] = y1[i] - a[0][i] * b1[0] - a[1][i] * b1[1] - a[2][i] * b1[2] - a[3][i] * b1[3];
            y2m[i] = y2m[i] - a[0][i] * b2[0] - a[1][i] * b2[1] - a[2][i] * b2[2] - a[3][i] * b2[3];
        }
    }
    for (; c < nc; c++) {
        std::ptrdiff_t o = col_offset(c, lda);
        const double *a0 = A + o;
        double b1 = x[o] * P[o + c], b2 = x[o + 1] * P[o + c];
        __m256d v1 = _mm256_set1_pd(b1), v2 = _mm256_set1_pd(b2);
        y1[0] -= a0[0] * b1;
        int i = 1;
        for (; i + 4 <= m; i += 4) {
            __m256d av = _mm256_loadu_pd(a0 + i);
            _mm256_storeu_pd(y1 + i, _mm256_fnmadd_pd(av, v1, _mm256_loadu_pd(y1 + i)));
            _mm256_storeu_pd(y2m + i, _mm256_fnmadd_pd(av, v2, _mm256_loadu_pd(y2m + i)));
        }
        for (; i < m; i++) {
            y1[i] -= a0[i] * b1;
            y2m[i] -= a0[i] * b2;
        }
    }
}

}  // namespace numera_sparse_fma

namespace numera_sparse {

namespace {
// -1 until the first call, then 0 (portable) or 1 (AVX2 with FMA).
int kernel_choice = -1;
}  // namespace

bool kernels_use_fma() {
    if (kernel_choice < 0) {
        __builtin_cpu_init();
        kernel_choice = (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) ? 1 : 0;
    }
    return kernel_choice == 1;
}

int kernels_force(int choice) {
    if (choice == 1) {
        __builtin_cpu_init();
        if (!(__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))) return 0;
    }
    kernel_choice = choice;
    return 1;
}

}  // namespace numera_sparse

namespace {

// The one instruction-set choice of the update kernels.
inline void dgemvp(int m, int nc, const double *A, const double *x, const double *P, int lda,
                   double *y) {
    if (numera_sparse::kernels_use_fma())
        numera_sparse_fma::dgemvp(m, nc, A, x, P, lda, y);
    else
        dgemvp_plain(m, nc, A, x, P, lda, y);
}

inline void dgemvp2(int m, int nc, const double *A, const double *x, const double *P, int lda,
                    double *y1, double *y2m) {
    if (numera_sparse::kernels_use_fma())
        numera_sparse_fma::dgemvp2(m, nc, A, x, P, lda, y1, y2m);
    else
        dgemvp2_plain(m, nc, A, x, P, lda, y1, y2m);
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
