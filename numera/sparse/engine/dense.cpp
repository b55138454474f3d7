// Dense trailing block: the last supernode of an L*D*L^T factor, a packed
// lower triangle, factored by a blocked left-looking dense L*D*L^T over
// square blocks copied into a contiguous work block.
#include <cstdio>
#include <cstdlib>

#include "numera/sparse/engine/block_update.hpp"
#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

// Index of value (r, c), r >= c, in the packed triangle of order N.
inline std::ptrdiff_t at(std::ptrdiff_t N, std::ptrdiff_t r, std::ptrdiff_t c) {
    return c * N - c * (c + 1) / 2 + r;
}

void CopyBlock(const double *L, int N, double *W, int r0, int r1, int c0, int c1) {
    const int R = r1 - r0;
    for (int c = c0; c < c1; c++) {
        int from = r0 > c ? r0 : c;  // the diagonal block's upper part is never used
        for (int r = from; r < r1; r++) W[(c - c0) * R + (r - r0)] = L[at(N, r, c)];
    }
}

void CopyDiagBack(double *L, int N, const double *W, int c0, int c1) {
    const int R = c1 - c0;
    for (int c = c0; c < c1; c++)
        for (int r = c; r < c1; r++) L[at(N, r, c)] = W[(c - c0) * R + (r - c0)];
}

void CopyBack(double *L, int N, const double *W, int r0, int r1, int c0, int c1) {
    const int R = r1 - r0;
    for (int c = c0; c < c1; c++)
        for (int r = r0; r < r1; r++) L[at(N, r, c)] = W[(c - c0) * R + (r - r0)];
}

// W(r, c) -= sum_q L(r, q) * (d_q * L(c, q)), q in [k0, k1), over the rows
// [r0, r1) (only r >= c when `lower`), by the many-target kernel: the
// triangle from column k0 on is a packed block of its own.
void update(const double *L, double *W, int r0, int r1, int c0, int c1, int k0, int k1, int N,
            bool lower) {
    const double *base = L + packed_column(k0, N);
    BlockUpdate u;
    u.m = r1 - r0;
    u.nt = c1 - c0;
    u.nq = k1 - k0;
    u.A = base + r0;
    u.X = base + c0;
    u.P = base + k0;
    u.lda = N - k0;
    u.D = W;
    u.ldd = r1 - r0;
    u.packed = false;
    u.lower = lower;
    block_update(u);
}

void BMODD(const double *L, double *W, int c0, int c1, int k0, int k1, int N) {
    update(L, W, c0, c1, c0, c1, k0, k1, N, true);
}

void BMOD(const double *L, double *W, int r0, int r1, int c0, int c1, int k0, int k1, int N) {
    update(L, W, r0, r1, c0, c1, k0, k1, N, false);
}

// Dense L*D*L^T of the n x n work block in place, two columns at a time.
// No pivot is tested: a zero pivot's infinite reciprocal propagates.
void BFAC(double *W, int n) {
    auto Wc = [&](int c) { return W + static_cast<std::ptrdiff_t>(c) * n; };
    int j = 0;
    for (; j < n - 1; j += 2) {
        double *wj = Wc(j), *wj1 = Wc(j + 1);
        for (int k = 0; k < j; k++) {
            const double *wk = Wc(k);
            const double cj = wk[k] * wk[j], cj1 = wk[k] * wk[j + 1];
            for (int r = j; r < n; r++) wj[r] -= wk[r] * cj;
            for (int r = j + 1; r < n; r++) wj1[r] -= wk[r] * cj1;
        }
        const double rj = 1.0 / wj[j];
        for (int r = j + 1; r < n; r++) wj[r] *= rj;
        const double coef = wj[j + 1];
        for (int r = j + 1; r < n; r++) wj1[r] -= (wj[r] * wj[j]) * coef;
        const double rj1 = 1.0 / wj1[j + 1];
        for (int r = j + 2; r < n; r++) wj1[r] *= rj1;
    }
    if (j < n) {
        double *wj = Wc(j);
        for (int k = 0; k < j; k++) {
            const double *wk = Wc(k);
            const double cj = wk[k] * wk[j];
            for (int r = j; r < n; r++) wj[r] -= wk[r] * cj;
        }
    }
}

// Off-diagonal block solve with the factored diagonal block of [c0, c1).
void BDIV(const double *L, double *W, int r0, int r1, int c0, int c1, int N) {
    const int R = r1 - r0;
    auto Wc = [&](int c) { return W + static_cast<std::ptrdiff_t>(c - c0) * R; };
    for (int c = c0; c < c1 - 1; c += 2) {
        double *wc = Wc(c), *wc1 = Wc(c + 1);
        for (int q = c0; q < c; q++) {
            const double dq = L[at(N, q, q)];
            const double k0 = dq * L[at(N, c, q)], k1 = dq * L[at(N, c + 1, q)];
            const double *wq = Wc(q);
            for (int r = 0; r < R; r++) {
                wc[r] -= wq[r] * k0;
                wc1[r] -= wq[r] * k1;
            }
        }
        const double dc = L[at(N, c, c)];
        const double rc = 1.0 / dc;
        for (int r = 0; r < R; r++) wc[r] *= rc;
        const double lc = L[at(N, c + 1, c)];
        const double rc1 = 1.0 / L[at(N, c + 1, c + 1)];
        for (int r = 0; r < R; r++) wc1[r] = (wc1[r] - (wc[r] * dc) * lc) * rc1;
    }
}

[[noreturn]] void never_final(int i, int j) {
    fail("DEZUVE Error: internal error: dense block (%d, %d) waits for a block that is never final\n", i, j);
}

}  // namespace

void DEZUVE_Dense(DEZUVE_System *s, double *L, int N, int B, int *status) {
    if (B % 2 != 0) {
        printf("Block size must be a multiple of 2!\n");
        fflush(stdout);
        exit(1);
    }
    if (N <= 0) return;
    const int NB = (N + B - 1) / B;
    double *W = alloc<double>(static_cast<std::size_t>(B) * static_cast<std::size_t>(B));
    auto lo = [&](int b) { return b * B; };
    auto hi = [&](int b) { return (b + 1) * B < N ? (b + 1) * B : N; };
    for (;;) {
        s->dense_row++;
        if (s->dense_row >= NB) {
            s->dense_col++;
            s->dense_row = s->dense_col;
        }
        if (s->dense_col >= NB) break;
        const int i = s->dense_row, j = s->dense_col;
        const int r0 = lo(i), r1 = hi(i), c0 = lo(j), c1 = hi(j);
        CopyBlock(L, N, W, r0, r1, c0, c1);
        if (i == j) {
            for (int k = 0; k < j; k++) {
                if (status[k * NB + j] == 0) never_final(i, j);
                BMODD(L, W, c0, c1, lo(k), hi(k), N);
            }
            BFAC(W, c1 - c0);
            CopyDiagBack(L, N, W, c0, c1);
            status[j * NB + j] = 1;
        } else {
            for (int k = 0; k < j; k++) {
                if (status[k * NB + i] == 0 || status[k * NB + j] == 0) never_final(i, j);
                BMOD(L, W, r0, r1, c0, c1, lo(k), hi(k), N);
            }
            if (status[j * NB + j] == 0) never_final(i, j);
            BDIV(L, W, r0, r1, c0, c1, N);
            CopyBack(L, N, W, r0, r1, c0, c1);
            status[j * NB + i] = 1;
        }
    }
    free(W);
}
