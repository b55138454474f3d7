// Numeric L*D*U factorisation of the unsymmetric engine (ZUZEV_NumFact and
// its updates ZUZEV_ModifyPanelByPanel, ZUZEV_ModifyColumnByColumn,
// ZUZEV_ModifyPanelByColumn, ZUZEV_ScatterPanelUpdate,
// ZUZEV_ModifyInternal, ZUZEV_CompletePanel, and the waits ZUZEV_SpinEq,
// ZUZEV_SpinNeq).  L and U^T share the supernodal structure of A + A^T, so
// the panels, lists, waits and cache groups are those of the symmetric
// factorisation (walked by numfact_tasks.hpp); every update is made twice, to L with U^T's entries as
// coefficients and then to U^T with L's.  Both diagonal positions carry the
// pivot; it is always read from lvalues.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numera/sparse/engine/engine.hpp"
#include "numera/sparse/engine/numfact_tasks.hpp"

using namespace numera_sparse;
using namespace numera_sparse::numfact;

namespace {

inline double *lcol(DEZUVE_System *s, int j) { return s->lvalues + s->lcolptr[j]; }
inline double *ucol(DEZUVE_System *s, int j) { return s->uvalues + s->lcolptr[j]; }

struct Scratch {
    int *list;        // relative index list
    int *map;         // position map of the panel's supernode
    double *lbuffer;  // L update buffer, all zero between uses
    double *ubuffer;  // U update buffer, the second half of the same block
};

// Pivot of column j (m values in L and in U^T, the pivot first): the two
// diagonal copies are compared, an exact zero is replaced, and both columns
// are scaled by the reciprocal of the L pivot.
void CDIV(int j, double *Lj, double *Uj, int m) {
    const double dl = Lj[0], du = Uj[0];
    if (std::fabs((du - dl) / du) > 1.0e-6) printf("Bad diag in %d (%.3e %.3e)\n", j, dl, du);
    if (dl == 0.0) {
        printf("Warning: exact zero on diagonal\n");
        Lj[0] = 1.0e-30;
    }
    int len = m - 1, one = 1;
    double r = 1.0 / Lj[0];
    dezuve_dscal_(&len, &r, Lj + 1, &one);
    dezuve_dscal_(&len, &r, Uj + 1, &one);
}

void HandlePanel(DEZUVE_System *s, int c, Scratch &w) {
    const int f = first_of(s->snode, c);
    const int width = s->panel[c];
    const int mc = count_of(s, c);
    double *Lc = lcol(s, c);
    double *Uc = ucol(s, c);
    int cache = -1;
    ScatterDestIndices(s, f, &cache, w.map);
    ReceiveUpdates(s, c, [&](const PanelSource &u) {
        const int src = u.src, ms = u.ms, ws = u.ws, p0 = u.p0, p1 = u.p1;
        const int count = ms - p0, k = p1 - p0;
        if (mc == count && width == k) {
            ZUZEV_ModifyPanelByPanel(s, src, src + ws, p0, p1, ms, Lc, Uc);
        } else if (ws == 1 && width == 1) {
            ZUZEV_ModifyColumnByColumn(s, src, count, p0, Lc, Uc, c - f, w.map);
        } else if (ws == 1) {
            FindRelativeIndicesLeft(s, src, p0, c - f, w.map, w.list);
            ZUZEV_ModifyPanelByColumn(s, src, p0, p1, count, c, Lc, Uc, w.list);
        } else {
            ZUZEV_ModifyPanelByPanel(s, src, src + ws, p0, p1, ms, w.lbuffer, w.ubuffer);
            FindRelativeIndicesLeft(s, src, p0, c - f, w.map, w.list);
            ZUZEV_ScatterPanelUpdate(s, src, p0, p1, count, c, Lc, Uc, w.lbuffer, w.ubuffer, w.list);
        }
    });
    ZUZEV_ModifyInternal(s, s->remaining, f, c, Lc, Uc);
    ZUZEV_CompletePanel(s, c, Lc, Uc);
    CompleteInSupernode(s, c, f);
}

// The group [a, b) of one supernode applied to the consecutive target
// columns t = c .. e-1 (column c at Lc/Uc, m_c values), in pairs while
// t < e - pairs_below, then singly.
void apply_group(DEZUVE_System *s, int a, int b, int c, int e, int mc, double *Lc, double *Uc,
                 int pairs_below) {
    double *Lt = Lc, *Ut = Uc;
    int t = c;
    for (; t < e - pairs_below; t += 2) {
        const int mt = mc - (t - c);
        ZUZEV_ModifyTwoBySupernode6(s, a, b, t - a, Lt, Lt + mt, Ut, Ut + mt);
        Lt += mt + (mt - 1);
        Ut += mt + (mt - 1);
    }
    for (; t < e; t++) {
        ZUZEV_ModifyBySupernode4(s, a, b, t - a, Lt, Ut);
        Lt += mc - (t - c);
        Ut += mc - (t - c);
    }
}

}  // namespace

void ZUZEV_ModifyPanelByPanel(DEZUVE_System *s, int src, int src_end, int p0, int p1, int m, double *ldest,
                              double *udest) {
    if (src_end <= src) return;
    int a = src;
    while (a < src_end) {
        int b = a + s->chunk[a];
        if (b > src_end) b = src_end;
        double *lt = ldest, *ut = udest;
        int t = p0;
        for (; t < p1 - 1; t += 2) {
            double *l2 = lt + (m - t), *u2 = ut + (m - t);
            ZUZEV_ModifyTwoBySupernode6(s, a, b, t - (a - src), lt, l2, ut, u2);
            lt = l2 + (m - t - 1);
            ut = u2 + (m - t - 1);
        }
        if (t < p1) ZUZEV_ModifyBySupernode4(s, a, b, t - (a - src), lt, ut);
        a = b;
    }
}

void ZUZEV_ModifyColumnByColumn(DEZUVE_System *s, int src, int count, int p0, double *Lc, double *Uc,
                                int offset, int *map) {
    const double *v = lcol(s, src);
    const double *u = ucol(s, src);
    const int *rs = rows_of(s, src);
    const double al = -(v[0] * u[p0]);
    for (int i = 0; i < count; i++) {
        double *y = Lc + (map[rs[p0 + i]] - offset);
        *y = *y + al * v[p0 + i];
    }
    const double au = -(v[0] * v[p0]);
    for (int i = 0; i < count; i++) {
        double *y = Uc + (map[rs[p0 + i]] - offset);
        *y = *y + au * u[p0 + i];
    }
}

void ZUZEV_ModifyPanelByColumn(DEZUVE_System *s, int src, int p0, int p1, int count, int c, double *Lc,
                               double *Uc, int *list) {
    (void)Lc;
    (void)Uc;
    const double *v = lcol(s, src);
    const double *u = ucol(s, src);
    const int *rs = rows_of(s, src);
    for (int t = p0; t < p1; t++) {
        const int r = rs[t];
        const int len = count - (t - p0);
        // list holds positions counted from the panel's first column: column
        // r starts r - c values into the panel.
        const int *idx = list + (t - p0);
        double *lbase = s->lvalues + s->lcolptr[r] - (r - c);
        double *ubase = s->uvalues + s->lcolptr[r] - (r - c);
        const double al = -(v[0] * u[t]);
        for (int i = 0; i < len; i++) lbase[idx[i]] += al * v[t + i];
        const double au = -(v[0] * v[t]);
        for (int i = 0; i < len; i++) ubase[idx[i]] += au * u[t + i];
    }
}

void ZUZEV_ScatterPanelUpdate(DEZUVE_System *s, int src, int p0, int p1, int count, int c, double *Lc,
                              double *Uc, double *lbuffer, double *ubuffer, int *list) {
    (void)Lc;
    (void)Uc;
    const int *rs = rows_of(s, src);
    const double *lb = lbuffer, *ub = ubuffer;
    for (int t = p0; t < p1; t++) {
        const int r = rs[t];
        const int len = count - (t - p0);
        double *lbase = s->lvalues + s->lcolptr[r] - (r - c);
        double *ubase = s->uvalues + s->lcolptr[r] - (r - c);
        const int *idx = list + (t - p0);
        for (int i = 0; i < len; i++) lbase[idx[i]] += lb[i];
        for (int i = 0; i < len; i++) ubase[idx[i]] += ub[i];
        lb += len;
        ub += len;
    }
    const long long k = p1 - p0;
    const long long used = k * count - k * (k - 1) / 2;
    for (long long i = 0; i < used; i++) lbuffer[i] = 0.0;
    for (long long i = 0; i < used; i++) ubuffer[i] = 0.0;
}

void ZUZEV_ModifyInternal(DEZUVE_System *s, int *remaining, int f, int c, double *Lc, double *Uc) {
    if (f >= c) return;
    const int e = c + s->panel[c];
    const int mc = count_of(s, c);
    ForEachInternalGroup(s, remaining, f, c, [&](int a, int b) { apply_group(s, a, b, c, e, mc, Lc, Uc, 1); });
}

void ZUZEV_CompletePanel(DEZUVE_System *s, int c, double *Lc, double *Uc) {
    const int width = s->panel[c];
    const int e = c + width;
    const int mc = count_of(s, c);
    if (width == 1) {
        CDIV(c, Lc, Uc, mc);
        return;
    }
    const int bw = CompletionBlockWidth(s, c);
    for (int a = c; a < e;) {
        const int b = a + bw < e ? a + bw : e;
        int j = a;
        while (j < b - 1) {
            double *Lj = lcol(s, j), *Uj = ucol(s, j);
            const int mj = mc - (j - c);
            ZUZEV_ModifyTwoBySupernode6(s, a, j, j - a, Lj, Lj + mj, Uj, Uj + mj);
            CDIV(j, Lj, Uj, mj);
            int len = mj - 1, one = 1;
            double al = -(Lj[0] * Uj[1]);
            dezuve_daxpy_(&len, &al, Lj + 1, &one, Lj + mj, &one);
            double au = -(Lj[0] * Lj[1]);
            dezuve_daxpy_(&len, &au, Uj + 1, &one, Uj + mj, &one);
            CDIV(j + 1, Lj + mj, Uj + mj, mj - 1);
            j += 2;
        }
        if (j < b) {
            double *Lj = lcol(s, j), *Uj = ucol(s, j);
            ZUZEV_ModifyBySupernode4(s, a, j, j - a, Lj, Uj);
            CDIV(j, Lj, Uj, mc - (j - c));
        }
        if (b < e) apply_group(s, a, b, b, e, mc - (b - c), lcol(s, b), ucol(s, b), 2);
        a = b;
    }
}

void ZUZEV_SpinEq(volatile int *word, int value) {
    while (*word == value) {
    }
}

void ZUZEV_SpinNeq(volatile int *word, int value) {
    while (*word != value) {
    }
}

void ZUZEV_NumFact(DEZUVE_System *s) {
    const int n = s->n;
    const std::size_t un = static_cast<std::size_t>(n > 0 ? n : 1);
    Scratch w;
    w.list = alloc<int>(un);
    for (std::size_t i = 0; i < un; i++) w.list[i] = 0;
    w.map = alloc<int>(un);
    const std::size_t mu = static_cast<std::size_t>(s->max_update > 0 ? s->max_update : 1);
    w.lbuffer = alloc<double>(2 * mu);
    for (std::size_t i = 0; i < 2 * mu; i++) w.lbuffer[i] = 0.0;
    w.ubuffer = w.lbuffer + mu;
    RunTasks(s, [&](int c) { HandlePanel(s, c, w); });
    fflush(stdout);
    free(w.lbuffer);
    free(w.map);
    free(w.list);
}
