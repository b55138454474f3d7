// Triangular solves with a factored system: permutation, forward
// substitution with the unit lower factor, scaling by the stored
// reciprocals of D, backward substitution with L^T, permutation back.  The
// substitutions follow the factorisation's task list: the domains are solved
// independently, then one task per panel linked by counters and lists.
#include <cstdio>
#include <cstdlib>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

inline int count_of(const DEZUVE_System *s, int j) { return s->lcolptr[j + 1] - s->lcolptr[j]; }
inline int first_of(const int *part, int j) { return part[j] >= 0 ? j : j + part[j]; }
inline const int *rows_of(const DEZUVE_System *s, int j) { return s->lindices + s->lindptr[j]; }
inline const double *values_of(const DEZUVE_System *s, int j) {
    return (s->lu ? s->uvalues : s->lvalues) + s->lcolptr[j];
}

// Spin wait of the backward pass: returns when the word differs from value.
void SpinEq2(volatile int *word, int value) {
    while (*word == value) {
    }
}

inline void push_source(DEZUVE_System *s, int src, int row) {
    int g = first_of(s->panel, row);
    s->update_link[src] = s->update_link[g];
    s->update_link[g] = src;
}

void FSClear(const DEZUVE_System *s, int root, double *acc) {
    const int *rows = rows_of(s, root);
    for (int i = 1; i < count_of(s, root); i++) acc[rows[i]] = 0.0;
}

void FSScatterMod(const DEZUVE_System *s, int root, const double *acc, double *y) {
    const int *rows = rows_of(s, root);
    for (int i = 1; i < count_of(s, root); i++) y[rows[i]] += acc[rows[i]];
}

void FSOneSeq(const DEZUVE_System *s, int p, int q, int e, double *y, double *acc) {
    const int w = q - p;
    const int c = count_of(s, p);
    const int *rows = rows_of(s, p);
    int h = c;
    if (rows[c - 1] >= e) {
        h = w;
        while (h < c && rows[h] < e) h++;
    }
    const bool contiguous = rows[c - 1] == p + c - 1;
    for (int k = 0; k < w; k++) {
        const double t = -y[p + k];
        if (t == 0.0) continue;
        const double *v = s->lvalues + s->lcolptr[p + k] - k;  // v[i]: position i of the list
        if (contiguous) {
            for (int i = k + 1; i < h; i++) y[p + i] += t * v[i];
            for (int i = h; i < c; i++) acc[p + i] += t * v[i];
        } else {
            for (int i = k + 1; i < h; i++) y[rows[i]] += t * v[i];
            for (int i = h; i < c; i++) acc[rows[i]] += t * v[i];
        }
    }
}

void FSOneDomain(const DEZUVE_System *s, int f, int e, double *y, double *acc) {
    FSClear(s, e - 1, acc);
    for (int p = f; p < e; p += s->panel[p]) FSOneSeq(s, p, p + s->panel[p], e, y, acc);
    FSScatterMod(s, e - 1, acc, y);
}

void FSOnePar(DEZUVE_System *s, int f, int e, double *y) {
    const int w = e - f;
    while (s->remaining[f] > 0) {
        // Single-threaded, a source not yet linked can never arrive.
        if (s->update_link[f] == -1)
            fail("DEZUVE Error: internal error: solve of panel %d waits for an update that is never made\n", f);
        DEZUVE_SpinEq(&s->update_link[f], -1);
        const int src = s->update_link[f];
        s->update_link[f] = s->update_link[src];
        const int cs = count_of(s, src);
        const int *rs = rows_of(s, src);
        const int r0 = s->next_row[src];
        int r1 = r0 + 1;
        while (r1 < cs && rs[r1] < e) r1++;
        s->next_row[src] = r1;
        if (r1 < cs) push_source(s, src, rs[r1]);
        for (int k = 0; k < s->snode[src]; k++) {
            const double t = -y[src + k];
            if (t == 0.0) continue;
            const double *v = s->lvalues + s->lcolptr[src + k] - k;
            if (r1 - r0 == w) {
                double *yf = y + f - r0;
                for (int i = r0; i < r1; i++) yf[i] += t * v[i];
            } else {
                for (int i = r0; i < r1; i++) y[rs[i]] += t * v[i];
            }
        }
        s->remaining[f]--;
    }
    if (s->update_link[f] != -1) printf("Error %d\n", f);
    const int sf = first_of(s->snode, f);
    for (int p = sf; p < f; p += s->panel[p]) {
        if (s->remaining[p] != -1)
            fail("DEZUVE Error: internal error: solve of panel %d waits for panel %d that is never completed\n", f, p);
        DEZUVE_SpinNeq(&s->remaining[p], -1);
        for (int c = p; c < p + s->panel[p]; c++) {
            const double yc = y[c];
            const double *v = s->lvalues + s->lcolptr[c] - c;  // v[r] = L(r, c) inside the supernode
            for (int r = f; r < e; r++) y[r] -= v[r] * yc;
        }
    }
    for (int k = 0; k < w - 1; k++) {
        const double yk = y[f + k];
        const double *v = s->lvalues + s->lcolptr[f + k] - k;
        for (int i = k + 1; i < w; i++) y[f + i] -= v[i] * yk;
    }
    s->remaining[f] = -1;
    if (f + s->panel[f] == sf + s->snode[sf] && s->snode[sf] < count_of(s, sf)) {
        s->next_row[sf] = s->snode[sf];
        push_source(s, sf, rows_of(s, sf)[s->snode[sf]]);
    }
}

// Rows of column f's list below its panel (positions w .. c-1) are final:
// the done flag of every panel holding one of them is set.
void WaitTilReady(DEZUVE_System *s, int f) {
    const int w = s->panel[f];
    const int *rows = rows_of(s, f);
    for (int i = w; i < count_of(s, f); i++) {
        int g = first_of(s->panel, rows[i]);
        if (s->next_row[g] == 0)
            fail("DEZUVE Error: internal error: backward solve of panel %d waits for panel %d\n", f, g);
        SpinEq2(&s->next_row[g], 0);
    }
}

// The panel's own triangle, bottom up.
void own_triangle_back(const DEZUVE_System *s, int f, int w, double *y) {
    for (int k = w - 1; k >= 0; k--) {
        const double *v = values_of(s, f + k) - k;
        double sum = 0.0;
        for (int i = k + 1; i < w; i++) sum += v[i] * y[f + i];
        y[f + k] -= sum;
    }
}

void BSOnePar(DEZUVE_System *s, int f, int e, double *y, double *buf) {
    const int w = e - f;
    const int c = count_of(s, f);
    const int *rows = rows_of(s, f);
    int hi = c;
    while (hi > w) {
        const int g = first_of(s->panel, rows[hi - 1]);
        int lo = hi - 1;
        while (lo > w && rows[lo - 1] >= g) lo--;
        if (s->next_row[g] == 0)
            fail("DEZUVE Error: internal error: backward solve of panel %d waits for panel %d\n", f, g);
        SpinEq2(&s->next_row[g], 0);
        const double *yv;
        if (rows[hi - 1] - rows[lo] == hi - 1 - lo) {
            yv = y + rows[lo];
        } else {
            for (int i = lo; i < hi; i++) buf[i - lo] = y[rows[i]];
            yv = buf;
        }
        for (int k = 0; k < w; k++) {
            const double *v = values_of(s, f + k) - k + lo;
            double sum = 0.0;
            for (int i = 0; i < hi - lo; i++) sum += v[i] * yv[i];
            y[f + k] -= sum;
        }
        hi = lo;
    }
    own_triangle_back(s, f, w, y);
    s->next_row[f] = 1;
}

void BSOneSeq(const DEZUVE_System *s, int p, int q, double *y, double *buf) {
    const int w = q - p;
    const int c = count_of(s, p);
    const int *rows = rows_of(s, p);
    const double *yv;
    if (rows[c - 1] == p + c - 1) {
        yv = y + q;
    } else {
        for (int i = w; i < c; i++) buf[i - w] = y[rows[i]];
        yv = buf;
    }
    for (int k = 0; k < w; k++) {
        const double *v = values_of(s, p + k) - k + w;
        double sum = 0.0;
        for (int i = 0; i < c - w; i++) sum += v[i] * yv[i];
        y[p + k] -= sum;
    }
    own_triangle_back(s, p, w, y);
}

}  // namespace

void DEZUVE_Forward(DEZUVE_System *s, double *y) {
    const int n = s->n;
    double *acc = alloc<double>(static_cast<std::size_t>(n > 0 ? n : 1));
    while (s->next_task < s->ndomains) {
        int t = s->next_task++;
        FSOneDomain(s, s->task_first[t], s->task_end[t], y, acc);
    }
    free(acc);
    while (s->next_task < s->ntasks) {
        int t = s->next_task++;
        FSOnePar(s, s->task_first[t], s->task_end[t], y);
    }
    for (int j = 0; j < n; j++) y[j] = y[j] * s->lvalues[s->lcolptr[j]];
}

void DEZUVE_Backward(DEZUVE_System *s, double *y) {
    const int n = s->n;
    for (int j = 0; j < n; j++) s->next_row[j] = 0;
    s->next_task = s->ntasks;
    double *buf = alloc<double>(static_cast<std::size_t>(n > 0 ? n : 1));
    for (;;) {
        int t = s->next_task - 1;
        if (t < 0) break;
        s->next_task = t;
        const int f = s->task_first[t], e = s->task_end[t];
        if (e - f == s->panel[f]) {
            BSOnePar(s, f, e, y, buf);
        } else {
            WaitTilReady(s, first_of(s->panel, e - 1));
            int p = first_of(s->panel, e - 1);
            for (;;) {
                BSOneSeq(s, p, p + s->panel[p], y, buf);
                if (p <= f) break;
                p = first_of(s->panel, p - 1);
            }
        }
    }
    free(buf);
}

void DEZUVE_TriangularSolve(DEZUVE_System *s, double *x, double *b) {
    const int n = s->n;
    const std::size_t un = static_cast<std::size_t>(n > 0 ? n : 1);
    s->next_row = alloc<int>(un);
    s->update_link = alloc<int>(un);
    for (int i = 0; i < n; i++) s->update_link[i] = -1;
    s->remaining = alloc<int>(un + 1);
    for (int i = 0; i <= n; i++) s->remaining[i] = s->fmod_count[i];
    s->next_task = 0;
    double *y = alloc<double>(un);
    for (int k = 0; k < n; k++) y[k] = b[s->perm[k]];
    DEZUVE_Forward(s, y);
    DEZUVE_Backward(s, y);
    for (int i = 0; i < n; i++) x[i] = y[s->invp[i]];
    free(y);
    free(s->remaining);
    s->remaining = nullptr;
    free(s->update_link);
    s->update_link = nullptr;
    free(s->next_row);
    s->next_row = nullptr;
}

namespace numera_sparse {

void condition_estimate(DEZUVE_System *s) {
    const int n = s->n;
    const std::size_t un = static_cast<std::size_t>(n > 0 ? n : 1);
    double *p = alloc<double>(un);
    double *z = alloc<double>(un);
    for (int j = 0; j < n; j++) p[j] = 0.0;
    for (int j = 0; j < n; j++) {
        const int c = count_of(s, j);
        const double *v = s->lvalues + s->lcolptr[j];
        const int *r = rows_of(s, j);
        const double ep = 1.0 - p[j], em = -1.0 - p[j];
        double sp = __builtin_fabs(v[0] * ep), sm = __builtin_fabs(v[0] * em);
        for (int i = 1; i < c; i++) {
            sp += __builtin_fabs(v[i] * ep + p[r[i]]);
            sm += __builtin_fabs(v[i] * em + p[r[i]]);
        }
        const double t = sm < sp ? ep : em;
        p[j] = t * v[0];
        for (int i = 1; i < c; i++) p[r[i]] += v[i] * t;
    }
    for (int j = 0; j < n; j++) z[j] = p[j];
    // Backward through L^T, or through U for an LU factor.
    for (int j = n - 1; j >= 0; j--) {
        const int c = count_of(s, j);
        const double *v = values_of(s, j);
        const int *r = rows_of(s, j);
        double sum = 0.0;
        for (int i = 1; i < c; i++) sum += v[i] * z[r[i]];
        z[j] -= sum;
    }
    double a = 0.0, m = 0.0;
    for (int k = 0; k < s->pointers[n]; k++)
        if (__builtin_fabs(s->values[k]) > a) a = __builtin_fabs(s->values[k]);
    for (int j = 0; j < n; j++)
        if (__builtin_fabs(z[j]) > m) m = __builtin_fabs(z[j]);
    printf("Condition estimate is %.1e\n", a * m);
    fflush(stdout);
    free(z);
    free(p);
}

}  // namespace numera_sparse

void Condition(DEZUVE_System *s) { condition_estimate(s); }
