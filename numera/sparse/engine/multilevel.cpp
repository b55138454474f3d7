// Multilevel vertex separator (DEZUVE_NodeSep): flattening of nodes with
// equal closed neighbourhoods, coarsening by random matching, refinement
// from an all-separator start on the coarsest level, projection and
// refinement on every finer level, then the bipartite improvement.  Also
// the orderings' own pseudo-random generator.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "numera/sparse/engine/engine.hpp"

namespace numera_sparse {

void (*nodesep_level_check)(int, int, const int *, const int *, const int *, const int *,
                            const int *) = nullptr;

namespace {
// One stream per process, started from a fixed state and never reseeded, so
// that a process computes the same orders as any other fresh process and the
// application's own random() stream is left alone.
uint64_t random_state = 0x2545F4914F6CDD1Dull;
}  // namespace

int order_random() {
    // splitmix64, the top 31 bits of each output.
    uint64_t z = (random_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int>(z >> 33);
}

}  // namespace numera_sparse

namespace {

constexpr int kLevels = 20;

// The level stack (one separator computation at a time per process).
// Level 0 is the caller's graph; levels 1 .. n_levels are built here.
struct LevelStack {
    int n_levels;
    int Cn[kLevels], Cm[kLevels];
    int *Cpointers[kLevels], *Cindices[kLevels], *Cweight[kLevels];
    int *Cold_to_new[kLevels], *Cnew_to_old_ptr[kLevels], *Cnew_to_old_val[kLevels];
    int flattened;
} LV;

int *alloc_ints(std::size_t count) {
    return static_cast<int *>(malloc((count > 0 ? count : 1) * sizeof(int)));
}

void Destroy() {
    for (int k = 0; k < kLevels; k++) {
        if (k > 0) {
            free(LV.Cpointers[k]);
            free(LV.Cindices[k]);
        }
        free(LV.Cweight[k]);
        free(LV.Cold_to_new[k]);
        free(LV.Cnew_to_old_ptr[k]);
        free(LV.Cnew_to_old_val[k]);
        LV.Cpointers[k] = LV.Cindices[k] = LV.Cweight[k] = nullptr;
        LV.Cold_to_new[k] = LV.Cnew_to_old_ptr[k] = LV.Cnew_to_old_val[k] = nullptr;
    }
    LV.n_levels = 0;
}

// 1 when the closed neighbourhoods of i and j (of equal degree) are equal.
// i's neighbourhood carries the stamp i in mark; it is stamped once for all
// the candidates j of one i.
int SameStructure(int i, const int *list_i, int j, const int *list_j, int length, int *mark) {
    if (mark[i] != i) {
        mark[i] = i;
        for (int k = 0; k < length; k++) mark[list_i[k]] = i;
    }
    if (mark[j] != i) return 0;
    for (int k = 0; k < length; k++)
        if (mark[list_j[k]] != i) return 0;
    return 1;
}

// Level 1 from level 0 by merging indistinguishable nodes; dropped (Cn[1]
// stays 0) when it would keep more than 80 % of the nodes.
int FlattenOne(int k) {
    const int m = LV.Cn[k - 1];
    const int *ap = LV.Cpointers[k - 1], *ai = LV.Cindices[k - 1];
    long long *h = static_cast<long long *>(malloc((m > 0 ? m : 1) * sizeof(long long)));
    int *rep = alloc_ints(static_cast<std::size_t>(m));
    int *mark = alloc_ints(static_cast<std::size_t>(m));
    if (h == nullptr || rep == nullptr || mark == nullptr) {
        free(h);
        free(rep);
        free(mark);
        return 1;
    }
    for (int i = 0; i < m; i++) {
        long long sum = i;
        for (int p = ap[i]; p < ap[i + 1]; p++) sum += ai[p];
        h[i] = sum;
        rep[i] = i;
        mark[i] = -1;
    }
    int mc = 0;
    for (int i = 0; i < m; i++) {
        if (rep[i] != i) continue;
        mc++;
        const int deg = ap[i + 1] - ap[i];
        for (int p = ap[i]; p < ap[i + 1]; p++) {
            const int j = ai[p];
            if (j > i && h[j] == h[i] && rep[j] == j && ap[j + 1] - ap[j] == deg &&
                SameStructure(i, ai + ap[i], j, ai + ap[j], deg, mark))
                rep[j] = i;
        }
    }
    free(h);
    free(mark);
    LV.flattened = 0;
    if (mc > 0.8 * m) {
        free(rep);
        return 0;
    }
    // Representatives numbered in increasing order; the others take their
    // representative's number.
    int *c2n = alloc_ints(static_cast<std::size_t>(m));
    int *wt = alloc_ints(static_cast<std::size_t>(mc));
    int *np = alloc_ints(static_cast<std::size_t>(mc) + 1);
    int *nv = alloc_ints(static_cast<std::size_t>(m));
    int *cp = alloc_ints(static_cast<std::size_t>(mc) + 1);
    int *ci = alloc_ints(static_cast<std::size_t>(ap[m]));
    LV.Cold_to_new[k] = c2n;
    LV.Cweight[k] = wt;
    LV.Cnew_to_old_ptr[k] = np;
    LV.Cnew_to_old_val[k] = nv;
    LV.Cpointers[k] = cp;
    LV.Cindices[k] = ci;
    if (c2n == nullptr || wt == nullptr || np == nullptr || nv == nullptr || cp == nullptr ||
        ci == nullptr) {
        free(rep);
        return 1;
    }
    int c = 0;
    for (int i = 0; i < m; i++)
        if (rep[i] == i) c2n[i] = c++;
    for (int i = 0; i < m; i++) c2n[i] = c2n[rep[i]];
    for (int x = 0; x <= mc; x++) np[x] = 0;
    for (int i = 0; i < m; i++) np[c2n[i] + 1]++;
    for (int x = 0; x < mc; x++) {
        wt[x] = np[x + 1];
        np[x + 1] += np[x];
    }
    {
        // Fill the member lists in increasing order (cp serves as cursor).
        for (int x = 0; x < mc; x++) cp[x] = np[x];
        for (int i = 0; i < m; i++) nv[cp[c2n[i]]++] = i;
    }
    int e = 0;
    c = 0;
    cp[0] = 0;
    for (int i = 0; i < m; i++) {
        if (rep[i] != i) continue;
        for (int p = ap[i]; p < ap[i + 1]; p++)
            if (rep[ai[p]] == ai[p]) ci[e++] = c2n[ai[p]];
        cp[++c] = e;
    }
    free(rep);
    LV.Cn[k] = mc;
    LV.Cm[k] = e;
    LV.flattened = 1;
    return 0;
}

// Level k from level k-1 by matching each node, in a random order, with a
// still unmatched neighbour found from a random place in its list.
int CompactOne(int k) {
    const int mf = LV.Cn[k - 1];
    const int *ap = LV.Cpointers[k - 1], *ai = LV.Cindices[k - 1], *wf = LV.Cweight[k - 1];
    const std::size_t f = static_cast<std::size_t>(mf);
    int *order = alloc_ints(f);
    int *mark = alloc_ints(f);
    int *c2n = alloc_ints(f);
    int *wt = alloc_ints(f);
    int *np = alloc_ints(f + 1);
    int *nv = alloc_ints(f);
    int *cp = alloc_ints(f + 1);
    int *ci = alloc_ints(static_cast<std::size_t>(LV.Cm[k - 1]));
    LV.Cold_to_new[k] = c2n;
    LV.Cweight[k] = wt;
    LV.Cnew_to_old_ptr[k] = np;
    LV.Cnew_to_old_val[k] = nv;
    LV.Cpointers[k] = cp;
    LV.Cindices[k] = ci;
    if (order == nullptr || mark == nullptr || c2n == nullptr || wt == nullptr || np == nullptr ||
        nv == nullptr || cp == nullptr || ci == nullptr) {
        free(order);
        free(mark);
        return 1;
    }
    for (int i = 0; i < mf; i++) {
        order[i] = i;
        c2n[i] = -1;
    }
    for (int t = mf - 1; t >= 0; t--) {
        const int r = numera_sparse::order_random() % (t + 1);
        const int x = order[t];
        order[t] = order[r];
        order[r] = x;
    }
    int nc = 0;
    for (int idx = 0; idx < mf; idx++) {
        const int v = order[idx];
        if (c2n[v] != -1) continue;
        const int c = nc++;
        c2n[v] = c;
        wt[c] = wf[v];
        const int deg = ap[v + 1] - ap[v];
        if (deg == 0) continue;  // alone (only a graph of one node has such a node)
        const int r = numera_sparse::order_random() % deg;
        for (int q = 0; q < deg; q++) {
            int pos = r + q;
            if (pos >= deg) pos -= deg;
            const int u = ai[ap[v] + pos];
            if (c2n[u] == -1) {
                c2n[u] = c;
                wt[c] += wf[u];
                break;
            }
        }
    }
    // Members of each coarse node in increasing order.
    for (int c = 0; c <= nc; c++) np[c] = 0;
    for (int i = 0; i < mf; i++) np[c2n[i] + 1]++;
    for (int c = 0; c < nc; c++) np[c + 1] += np[c];
    for (int c = 0; c < nc; c++) order[c] = np[c];
    for (int i = 0; i < mf; i++) nv[order[c2n[i]]++] = i;
    // Coarse neighbours: first appearance, never the node itself.
    for (int c = 0; c < nc; c++) mark[c] = -1;
    int e = 0;
    cp[0] = 0;
    for (int c = 0; c < nc; c++) {
        mark[c] = c;
        for (int q = np[c]; q < np[c + 1]; q++) {
            const int v = nv[q];
            for (int p = ap[v]; p < ap[v + 1]; p++) {
                const int d = c2n[ai[p]];
                if (mark[d] != c) {
                    mark[d] = c;
                    ci[e++] = d;
                }
            }
        }
        cp[c + 1] = e;
    }
    free(order);
    free(mark);
    LV.Cn[k] = nc;
    LV.Cm[k] = e;
    return 0;
}

int Compact(int m, int *pointers, int *indices, int *side) {
    (void)side;
    for (int k = 0; k < kLevels; k++) {
        LV.Cpointers[k] = LV.Cindices[k] = LV.Cweight[k] = nullptr;
        LV.Cold_to_new[k] = LV.Cnew_to_old_ptr[k] = LV.Cnew_to_old_val[k] = nullptr;
        LV.Cn[k] = LV.Cm[k] = 0;
    }
    LV.n_levels = 0;
    LV.flattened = 0;
    LV.Cn[0] = m;
    LV.Cm[0] = pointers[m];
    LV.Cpointers[0] = pointers;
    LV.Cindices[0] = indices;
    LV.Cweight[0] = alloc_ints(static_cast<std::size_t>(m));
    if (LV.Cweight[0] == nullptr) return 1;
    for (int i = 0; i < m; i++) LV.Cweight[0][i] = 1;
    if (FlattenOne(1)) return 1;
    if (LV.flattened) LV.n_levels = 1;
    const int start = LV.flattened ? 2 : 1;
    for (int k = start; k < kLevels && LV.Cn[k - 1] > 49; k++) {
        if (k != start &&
            static_cast<double>(LV.Cn[k - 2]) / static_cast<double>(LV.Cn[k - 1]) < 1.2)
            break;
        if (CompactOne(k)) return 1;
        LV.n_levels = k;
    }
    return 0;
}

// The partition of level k+1 carried down to level k.
int Project(int k, int *sep, int *nsep, int *side, int *pw) {
    const int mc = LV.Cn[k + 1], mf = LV.Cn[k];
    // The coarse sides and separator list are copied first: both arrays
    // are rewritten in place for the finer level.
    int *coarse = alloc_ints(static_cast<std::size_t>(mc) + static_cast<std::size_t>(*nsep));
    if (coarse == nullptr) return 1;
    int *coarse_sep = coarse + mc;
    memcpy(coarse, side, static_cast<std::size_t>(mc) * sizeof(int));
    memcpy(coarse_sep, sep, static_cast<std::size_t>(*nsep) * sizeof(int));
    const int *np = LV.Cnew_to_old_ptr[k + 1], *nv = LV.Cnew_to_old_val[k + 1];
    int count = 0;
    for (int i = 0; i < *nsep; i++) {
        const int c = coarse_sep[i];
        for (int q = np[c]; q < np[c + 1]; q++) sep[count++] = nv[q];
    }
    *nsep = count;
    const int *c2n = LV.Cold_to_new[k + 1], *w = LV.Cweight[k];
    pw[0] = pw[1] = pw[2] = 0;
    for (int v = 0; v < mf; v++) {
        side[v] = coarse[c2n[v]];
        pw[side[v]] += w[v];
    }
    free(coarse);
    return 0;
}

int Separate(int *side) {
    const int N = LV.Cn[0];
    const std::size_t buckets = 2 * static_cast<std::size_t>(N) + 1;
    int *sep = alloc_ints(static_cast<std::size_t>(N));
    int *store[4];
    bool ok = sep != nullptr;
    for (int s = 0; s < 4; s++) {
        store[s] = alloc_ints(buckets);
        ok = ok && store[s] != nullptr;
        if (store[s] != nullptr)
            for (std::size_t i = 0; i < buckets; i++) store[s][i] = -1;
    }
    int result = 1;
    if (ok) {
        int *first[2] = {store[0], store[1]}, *tail[2] = {store[2], store[3]};
        const int L = LV.n_levels;
        int nsep = LV.Cn[L];
        for (int i = 0; i < nsep; i++) {
            side[i] = 2;
            sep[i] = i;
        }
        int pw[3] = {0, 0, N};
        result = 0;
        for (int k = L; k >= 0 && result == 0; k--) {
            if (k < L) result = Project(k, sep, &nsep, side, pw);
            if (result != 0) break;
            // Level 1 of a flattened graph already has level 0's structure.
            int improved = !(k == 0 && LV.flattened);
            while (improved && result == 0)
                result = DEZUVE_RefineKL(sep, &nsep, &improved, side, pw, N, LV.Cn[k],
                                         LV.Cpointers[k], LV.Cindices[k], LV.Cweight[k], first,
                                         tail);
            if (result == 0 && numera_sparse::nodesep_level_check != nullptr)
                numera_sparse::nodesep_level_check(k, LV.Cn[k], LV.Cpointers[k], LV.Cindices[k],
                                                   LV.Cweight[k], side, pw);
        }
        if (result == 0) result = DEZUVE_Improve(N, LV.Cpointers[0], LV.Cindices[0], pw, &nsep, sep, side);
    }
    free(sep);
    for (int *a : store) free(a);
    return result;
}

}  // namespace

extern "C" int DEZUVE_NodeSep(int m, int *pointers, int *indices, int *side) {
    if (m <= 0) return 0;
    int r = Compact(m, pointers, indices, side);
    if (r == 0) r = Separate(side);
    Destroy();
    return r;
}
