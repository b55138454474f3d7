// Numeric L*D*L^T factorisation: supernodal, left-looking, panel by panel.
// Each panel receives the updates of the earlier supernodes on its update
// list (external), then those of the earlier panels of its own supernode
// (internal), and is completed within itself.  A completed supernode moves
// from the list of one panel it updates to the next.
#include <cstdio>
#include <cstdlib>

#include "numera/sparse/engine/block_update.hpp"
#include "numera/sparse/engine/engine.hpp"
#include "numera/sparse/engine/numfact_tasks.hpp"

using namespace numera_sparse;
using namespace numera_sparse::numfact;

namespace {

inline double *column(DEZUVE_System *s, int j) { return s->lvalues + s->lcolptr[j]; }

struct Scratch {
    int *list;       // relative index list
    int *map;        // position map of the panel's supernode
    double *buffer;  // update buffer, all zero between uses
};

// Pivot check and scaling of column j (m values, the pivot first).
void CDIV(double *v, int m) {
    if (v[0] == 0.0) v[0] = 1.0e-30;
    int len = m - 1, one = 1;
    double r = 1.0 / v[0];
    dezuve_dscal_(&len, &r, v + 1, &one);
}

void HandlePanel(DEZUVE_System *s, int c, Scratch &w) {
    const int n = s->n;
    const int f = first_of(s->snode, c);
    const int width = s->panel[c];
    const int mc = count_of(s, c);
    double *Lc = column(s, c);
    int cache = -1;
    ScatterDestIndices(s, f, &cache, w.map);
    ReceiveUpdates(s, c, [&](const PanelSource &u) {
        const int src = u.src, ms = u.ms, ws = u.ws, p0 = u.p0, p1 = u.p1;
        const int count = ms - p0, k = p1 - p0;
        if (mc == count && width == k) {
            DEZUVE_ModifyPanelByPanel(s, src, src + ws, p0, p1, ms, Lc);
        } else if (ws == 1 && width == 1) {
            DEZUVE_ModifyColumnByColumn(s, src, p0, p1, count, c, Lc, c - f, w.map);
        } else if (ws == 1) {
            FindRelativeIndicesLeft(s, src, p0, c - f, w.map, w.list);
            DEZUVE_ModifyPanelByColumn(s, src, p0, p1, count, c, Lc, w.list);
        } else {
            DEZUVE_ModifyPanelByPanel(s, src, src + ws, p0, p1, ms, w.buffer);
            FindRelativeIndicesLeft(s, src, p0, c - f, w.map, w.list);
            DEZUVE_ScatterPanelUpdate(s, src, p0, p1, count, c, Lc, w.buffer, w.list);
        }
    });
    if (!(s->use_dense && f + s->snode[f] == n)) {
        DEZUVE_ModifyInternal(s, s->remaining, f, c, Lc);
        DEZUVE_CompletePanel(s, c, Lc);
    }
    CompleteInSupernode(s, c, f);
}

// The group [a, b) of one supernode applied to the consecutive target
// columns t = c .. e-1 (column c at Lc, m_c values; the panel's columns
// follow each other, each one value shorter), all targets in one call of
// the many-target kernel.
void apply_group(DEZUVE_System *s, int a, int b, int c, int e, int mc, double *Lc) {
    const double *V = column(s, a);
    const int k = c - a;
    BlockUpdate u;
    u.m = mc;
    u.nt = e - c;
    u.nq = b - a;
    u.A = V + k;
    u.X = V + k;
    u.P = V;
    u.lda = count_of(s, a);
    u.D = Lc;
    u.ldd = mc;
    u.packed = true;
    u.lower = true;
    block_update(u);
}

}  // namespace

void DEZUVE_ModifyPanelByPanel(DEZUVE_System *s, int src, int src_end, int p0, int p1, int m,
                               double *dest) {
    if (src_end <= src) return;
    // All source columns in one call: the many-target kernel takes them
    // in parts sized for the cache itself, so the destination is read and
    // written once per part rather than once per cache chunk.  Targets:
    // the source rows p0 .. p1-1, each a column of the destination that
    // starts at its own row (m - p0, m - p0 - 1, ... values).
    const double *V = column(s, src);
    BlockUpdate u;
    u.m = m - p0;
    u.nt = p1 - p0;
    u.nq = src_end - src;
    u.A = V + p0;
    u.X = V + p0;
    u.P = V;
    u.lda = m;
    u.D = dest;
    u.ldd = m - p0;
    u.packed = true;
    u.lower = true;
    block_update(u);
}

void DEZUVE_ModifyColumnByColumn(DEZUVE_System *s, int src, int p0, int p1, int count, int c, double *Lc,
                                 int offset, int *map) {
    (void)p1;
    (void)c;
    const double *v = column(s, src);
    const int *rs = s->lindices + s->lindptr[src];
    const double alpha = -v[0] * v[p0];
    for (int i = 0; i < count; i++) {
        double *y = Lc + (map[rs[p0 + i]] - offset);
        *y = *y + alpha * v[p0 + i];
    }
}

void DEZUVE_ModifyPanelByColumn(DEZUVE_System *s, int src, int p0, int p1, int count, int c, double *Lc,
                                int *list) {
    (void)Lc;
    const double *v = column(s, src);
    const int *rs = s->lindices + s->lindptr[src];
    for (int t = p0; t < p1; t++) {
        const int r = rs[t];
        double alpha = -v[0] * v[t];
        int len = count - (t - p0);
        // 1-based positions into column r: the slot before its position 0
        // (r - c values into the panel) is the base.
        double *base = s->lvalues + s->lcolptr[r] - (r - c);
        for (int i = 0; i < len; i++) base[list[(t - p0) + i]] += alpha * v[t + i];
    }
}

void DEZUVE_ScatterPanelUpdate(DEZUVE_System *s, int src, int p0, int p1, int count, int c, double *Lc,
                               double *buffer, int *list) {
    (void)Lc;
    const int *rs = s->lindices + s->lindptr[src];
    const double *bp = buffer;
    for (int t = p0; t < p1; t++) {
        const int r = rs[t];
        const int len = count - (t - p0);
        double *base = s->lvalues + s->lcolptr[r] - (r - c);
        const int *idx = list + (t - p0);
        for (int i = 0; i < len; i++) base[idx[i]] += bp[i];
        bp += len;
    }
    const long long k = p1 - p0;
    const long long used = k * count - k * (k - 1) / 2;
    for (long long i = 0; i < used; i++) buffer[i] = 0.0;
}

void DEZUVE_ModifyInternal(DEZUVE_System *s, int *remaining, int f, int c, double *Lc) {
    if (f >= c) return;
    const int e = c + s->panel[c];
    const int mc = count_of(s, c);
    ForEachInternalGroup(s, remaining, f, c, [&](int a, int b) { apply_group(s, a, b, c, e, mc, Lc); });
}

void DEZUVE_CompletePanel(DEZUVE_System *s, int c, double *Lc) {
    const int width = s->panel[c];
    const int e = c + width;
    const int mc = count_of(s, c);
    if (width == 1) {
        CDIV(Lc, mc);
        return;
    }
    const int bw = CompletionBlockWidth(s, c);
    for (int a = c; a < e;) {
        const int b = a + bw < e ? a + bw : e;
        int j = a;
        while (j < b - 1) {
            double *Lj = column(s, j);
            const int mj = mc - (j - c);
            DEZUVE_ModifyTwoBySupernode6(s, a, j, j - a, nullptr, Lj, Lj + mj);
            CDIV(Lj, mj);
            int len = mj - 1, one = 1;
            double alpha = -Lj[0] * Lj[1];
            dezuve_daxpy_(&len, &alpha, Lj + 1, &one, Lj + mj, &one);
            CDIV(Lj + mj, mj - 1);
            j += 2;
        }
        if (j < b) {
            double *Lj = column(s, j);
            DEZUVE_ModifyBySupernode4(s, a, j, j - a, nullptr, Lj);
            CDIV(Lj, mc - (j - c));
        }
        if (b < e) apply_group(s, a, b, b, e, mc - (b - c), column(s, b));
        a = b;
    }
}

void DEZUVE_SpinEq(volatile int *word, int value) {
    while (*word == value) {
    }
}

void DEZUVE_SpinNeq(volatile int *word, int value) {
    while (*word != value) {
    }
}

void DEZUVE_NumFact(DEZUVE_System *s) {
    const int n = s->n;
    const std::size_t un = static_cast<std::size_t>(n > 0 ? n : 1);
    Scratch w;
    w.list = alloc<int>(un);
    for (std::size_t i = 0; i < un; i++) w.list[i] = 0;
    w.map = alloc<int>(un);
    const std::size_t mu = static_cast<std::size_t>(s->max_update > 0 ? s->max_update : 1);
    w.buffer = alloc<double>(mu);
    for (std::size_t i = 0; i < mu; i++) w.buffer[i] = 0.0;
    RunTasks(s, [&](int c) { HandlePanel(s, c, w); });
    if (s->use_dense && n > 0) {
        int fs = s->snode[n - 1] < 0 ? n - 1 + s->snode[n - 1] : n - 1;
        DEZUVE_Dense(s, s->lvalues + s->lcolptr[fs], s->snode[fs], s->dense_block, s->dense_status);
    }
    free(w.buffer);
    free(w.map);
    free(w.list);
}
