// Vertex separator refinement: the cost of a partition (DEZUVE_SepCost), one
// Kernighan-Lin style pass with bucket lists (DEZUVE_RefineKL, KLMove) and
// the bipartite vertex-cover improvement on the input graph (DEZUVE_Improve).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numera/sparse/engine/engine.hpp"

namespace {

// The pass in progress (one pass at a time per process).  List s holds the
// separator nodes that may move to side 1 - s; adj[s][v] is the weight of
// v's neighbours on side s, -1 when v is not in list s.
struct KLState {
    int *weights;
    int *adj[2];
    int *first[2], *tail[2];
    int *next[2], *prev[2];
    int best[2];
    int N;
} KL;

inline int key_of(int s, int v) { return KL.weights[v] - KL.adj[s][v] + KL.N; }

void unlink_node(int s, int v) {
    const int k = key_of(s, v);
    const int p = KL.prev[s][v], x = KL.next[s][v];
    if (p != -1)
        KL.next[s][p] = x;
    else
        KL.first[s][k] = x;
    if (x != -1)
        KL.prev[s][x] = p;
    else
        KL.tail[s][k] = p;
    KL.next[s][v] = KL.prev[s][v] = -1;
}

// Appends v at the tail of its bucket in list s, after checking its
// adjacency weight.
void append_node(int s, int v) {
    if (KL.adj[s][v] > KL.N) {
        printf("Bad adj %d %d %d\n", s, v, KL.adj[s][v]);
        fflush(stdout);
        exit(1);
    }
    const int k = key_of(s, v);
    const int t = KL.tail[s][k];
    KL.prev[s][v] = t;
    KL.next[s][v] = -1;
    if (t != -1)
        KL.next[s][t] = v;
    else
        KL.first[s][k] = v;
    KL.tail[s][k] = v;
    if (k > KL.best[s]) KL.best[s] = k;
}

// The move log of a pass: the nodes whose side changed since the best state
// was last saved, so that saving and restoring cost only the changes.
// When it overflows, the next save or restore copies the whole side array.
struct MoveLog {
    int *node;
    int len, cap;
    bool overflow;
};
MoveLog LOG;

inline void log_change(int v) {
    if (LOG.len < LOG.cap)
        LOG.node[LOG.len++] = v;
    else
        LOG.overflow = true;
}

}  // namespace

extern "C" {

double DEZUVE_SepCost(int a, int b, int s) {
    if (a < 0 || b < 0 || s < 0) {
        printf("Negative domain\n");
        fflush(stdout);
        exit(1);
    }
    const int big = a > b ? a : b, small = a > b ? b : a;
    if (big == 0) return static_cast<double>(s) * static_cast<double>(s);
    const double ratio = small == 0 ? __builtin_inf() : static_cast<double>(big) / small;
    if (ratio < 2.0) return s * (1.0 + 0.2 * big / small);
    return (static_cast<double>(big) - small) * 100000.0;
}

void KLMove(int v, int to, int N, int m, int *pointers, int *indices, int *side, int *pw, int *w,
            int **adj) {
    (void)m;
    KL.N = N;
    KL.weights = w;
    KL.adj[0] = adj[0];
    KL.adj[1] = adj[1];
    const int o = 1 - to;
    for (int s = 0; s < 2; s++)
        if (KL.adj[s][v] != -1) unlink_node(s, v);
    side[v] = to;
    log_change(v);
    pw[2] -= w[v];
    pw[to] += w[v];
    for (int p = pointers[v]; p < pointers[v + 1]; p++) {
        const int u = indices[p];
        if (side[u] == 2) {
            if (KL.adj[to][u] != -1) {
                unlink_node(to, u);
                KL.adj[to][u] = -1;
            }
        } else if (side[u] == o) {
            pw[o] -= w[u];
            pw[2] += w[u];
            side[u] = 2;
            log_change(u);
            KL.adj[o][u] = 0;
            KL.adj[to][u] = -1;
            for (int q = pointers[u]; q < pointers[u + 1]; q++) {
                const int x = indices[q];
                if (side[x] == 2) {
                    if (KL.adj[o][x] != -1) {
                        unlink_node(o, x);
                        KL.adj[o][x] -= w[u];
                        append_node(o, x);
                    }
                } else if (side[x] == o) {
                    KL.adj[o][u] += w[x];
                }
            }
            append_node(o, u);
        }
    }
}

int DEZUVE_RefineKL(int *sep, int *nsep, int *improved, int *side, int *pw, int N, int m,
                    int *pointers, int *indices, int *w, int **first, int **tail) {
    *improved = 0;
    const std::size_t mm = static_cast<std::size_t>(m > 0 ? m : 1);
    int *saved = static_cast<int *>(malloc(mm * sizeof(int)));
    int *arrays[6];
    bool ok = saved != nullptr;
    for (int k = 0; k < 6; k++) {
        arrays[k] = static_cast<int *>(malloc(mm * sizeof(int)));
        ok = ok && arrays[k] != nullptr;
    }
    int *log = static_cast<int *>(malloc(mm * sizeof(int)));
    ok = ok && log != nullptr;
    if (!ok) {
        free(saved);
        free(log);
        for (int *a : arrays) free(a);
        return 1;
    }
    KL.weights = w;
    KL.N = N;
    for (int s = 0; s < 2; s++) {
        KL.adj[s] = arrays[s];
        KL.next[s] = arrays[2 + s];
        KL.prev[s] = arrays[4 + s];
        KL.first[s] = first[s];
        KL.tail[s] = tail[s];
        KL.best[s] = 0;
        memset(KL.adj[s], 0, mm * sizeof(int));
    }
    LOG.node = log;
    LOG.len = 0;
    LOG.cap = m;
    LOG.overflow = false;

    // Visit the separator in a random order: nodes of equal key are taken
    // in the order they were appended.
    for (int t = *nsep - 1; t >= 0; t--) {
        int r = numera_sparse::order_random() % (t + 1);
        int x = sep[t];
        sep[t] = sep[r];
        sep[r] = x;
    }
    for (int i = 0; i < *nsep; i++) {
        const int v = sep[i];
        int a0 = 0, a1 = 0;
        for (int p = pointers[v]; p < pointers[v + 1]; p++) {
            const int u = indices[p];
            if (side[u] == 0)
                a0 += w[u];
            else if (side[u] == 1)
                a1 += w[u];
        }
        KL.adj[0][v] = a0;
        KL.adj[1][v] = a1;
        append_node(0, v);
        append_node(1, v);
    }

    const double cost0 = DEZUVE_SepCost(pw[0], pw[1], pw[2]);
    double best_cost = cost0, min_after = cost0;
    memcpy(saved, side, static_cast<std::size_t>(m) * sizeof(int));
    int best_pw[3] = {pw[0], pw[1], pw[2]};
    int best_step = 0, last_min = 0, last_gain = 0;
    for (int step = 0; step < 2 * m; step++) {
        for (int s = 0; s < 2; s++)
            while (KL.best[s] > 0 && KL.first[s][KL.best[s]] == -1) KL.best[s]--;
        const double cost = DEZUVE_SepCost(pw[0], pw[1], pw[2]);
        if (cost < best_cost) {
            best_cost = cost;
            best_step = step;
            // Save the state: only the nodes moved since the last save.
            if (LOG.overflow)
                memcpy(saved, side, static_cast<std::size_t>(m) * sizeof(int));
            else
                for (int k = 0; k < LOG.len; k++) saved[LOG.node[k]] = side[LOG.node[k]];
            LOG.len = 0;
            LOG.overflow = false;
            for (int k = 0; k < 3; k++) best_pw[k] = pw[k];
        }
        if (best_cost < 100000.0 &&
            (step - last_min > 2000 || step - best_step > 200 || step - last_gain > 20))
            break;
        const int p0 = KL.first[0][KL.best[0]], p1 = KL.first[1][KL.best[1]];
        if (p0 == -1 && p1 == -1) break;
        const double c0 = p0 != -1 ? DEZUVE_SepCost(pw[0] - KL.adj[0][p0], pw[1] + w[p0],
                                                    pw[2] + KL.adj[0][p0] - w[p0])
                                   : 1.1e20;
        const double c1 = p1 != -1 ? DEZUVE_SepCost(pw[0] + w[p1], pw[1] - KL.adj[1][p1],
                                                    pw[2] + KL.adj[1][p1] - w[p1])
                                   : 1.1e20;
        double after;
        if (c0 < c1) {
            KLMove(p0, 1, N, m, pointers, indices, side, pw, w, KL.adj);
            after = c0;
        } else {
            KLMove(p1, 0, N, m, pointers, indices, side, pw, w, KL.adj);
            after = c1;
        }
        if (after < min_after) {
            min_after = after;
            last_min = step;
        }
        if (after < cost) last_gain = step;
    }

    // Empty the lists: first and tail are all -1 again.
    for (int v = 0; v < m; v++)
        if (side[v] == 2)
            for (int s = 0; s < 2; s++)
                if (KL.adj[s][v] != -1) unlink_node(s, v);

    // Back to the best state.
    if (LOG.overflow)
        memcpy(side, saved, static_cast<std::size_t>(m) * sizeof(int));
    else
        for (int k = 0; k < LOG.len; k++) side[LOG.node[k]] = saved[LOG.node[k]];
    for (int k = 0; k < 3; k++) pw[k] = best_pw[k];
    int count = 0;
    for (int v = 0; v < m; v++)
        if (side[v] == 2) sep[count++] = v;
    *nsep = count;
    *improved = best_step != 0;
    free(saved);
    free(log);
    for (int *a : arrays) free(a);
    return 0;
}

}  // extern "C"

namespace {

// The bipartite graph between the separator (left nodes 0 .. nsep-1, in
// list order) and its neighbours on side s (right nodes nsep .. nb-1, in
// order of discovery).  bnode: graph node of each bipartite node; bindex:
// bipartite node of each graph node, -1 for the others.
void FormBipartite(int n, const int *pointers, const int *indices, const int *side, int nsep,
                   const int *sep, int s, int *nb, int *bpointers, int *bindices, int *bnode,
                   int *bindex) {
    for (int i = 0; i < n; i++) bindex[i] = -1;
    for (int i = 0; i < nsep; i++) {
        bnode[i] = sep[i];
        bindex[sep[i]] = i;
    }
    int count = nsep, e = 0;
    bpointers[0] = 0;
    for (int i = 0; i < nsep; i++) {
        const int v = sep[i];
        for (int p = pointers[v]; p < pointers[v + 1]; p++) {
            const int u = indices[p];
            if (side[u] != s) continue;
            if (bindex[u] == -1) {
                bnode[count] = u;
                bindex[u] = count++;
            }
            bindices[e++] = bindex[u];
        }
        bpointers[i + 1] = e;
    }
    for (int r = nsep; r < count; r++) {
        const int u = bnode[r];
        for (int p = pointers[u]; p < pointers[u + 1]; p++)
            if (side[indices[p]] == 2) bindices[e++] = bindex[indices[p]];
        bpointers[r + 1] = e;
    }
    *nb = count;
}

// Depth-first alternating search from left node l: through an unvisited
// right node r (visit[r] = the left node it was reached from) to r's
// partner, until a free right node is found (returned) or none is (-1).
// Iterative, with the recursion's visiting order; stack holds 2 ints per
// left node on the path.
int Touch(int l, const int *bpointers, const int *bindices, const int *match, int *visit,
          int *stack) {
    int top = 0;
    stack[0] = l;
    stack[1] = bpointers[l];
    visit[l] = 1;
    while (top >= 0) {
        const int x = stack[2 * top];
        int &pos = stack[2 * top + 1];
        if (pos == bpointers[x + 1]) {
            top--;
            continue;
        }
        const int r = bindices[pos++];
        if (visit[r] != -1) continue;
        visit[r] = x;
        if (match[r] == -1) return r;
        const int y = match[r];
        visit[y] = 1;
        top++;
        stack[2 * top] = y;
        stack[2 * top + 1] = bpointers[y];
    }
    return -1;
}

void Augment(int l, const int *bpointers, const int *bindices, int *match, int *visit, int *stack,
             int *found) {
    int r = Touch(l, bpointers, bindices, match, visit, stack);
    if (r == -1) return;
    *found = 1;
    while (r != -1) {
        const int lp = visit[r];
        const int rp = match[lp];
        match[lp] = r;
        match[r] = lp;
        r = rp;
    }
}

void BipartiteMatching(int nl, int nr, const int *bpointers, const int *bindices, int *match,
                       int *visit, int *stack) {
    const int nb = nl + nr;
    for (int i = 0; i < nb; i++) match[i] = -1;
    for (int l = 0; l < nl; l++)
        for (int p = bpointers[l]; p < bpointers[l + 1]; p++) {
            const int r = bindices[p];
            if (match[r] == -1) {
                match[r] = l;
                match[l] = r;
                break;
            }
        }
    int found = 1;
    while (found) {
        found = 0;
        for (int i = 0; i < nb; i++) visit[i] = -1;
        for (int l = 0; l < nl; l++)
            if (match[l] == -1) Augment(l, bpointers, bindices, match, visit, stack, &found);
    }
}

void Reachability(int nl, int nr, const int *bpointers, const int *bindices, const int *match,
                  int *visit, int *stack) {
    for (int i = 0; i < nl + nr; i++) visit[i] = -1;
    for (int l = 0; l < nl; l++)
        if (match[l] == -1 && visit[l] == -1) Touch(l, bpointers, bindices, match, visit, stack);
}

}  // namespace

// A minimum vertex cover of the bipartite graph (size of a maximum
// matching): the left nodes the alternating searches from free left nodes
// did not reach, then the right nodes they reached, each in increasing
// order.
int numera_sparse::BipartiteSeparator(int nl, int nr, const int *bpointers, const int *bindices,
                                      int *count, int *cover) {
    const std::size_t nb = static_cast<std::size_t>(nl) + static_cast<std::size_t>(nr);
    int *match = static_cast<int *>(malloc((nb + 1) * sizeof(int)));
    int *visit = static_cast<int *>(malloc((nb + 1) * sizeof(int)));
    int *stack = static_cast<int *>(malloc((2 * static_cast<std::size_t>(nl) + 2) * sizeof(int)));
    if (match == nullptr || visit == nullptr || stack == nullptr) {
        free(match);
        free(visit);
        free(stack);
        return 1;
    }
    BipartiteMatching(nl, nr, bpointers, bindices, match, visit, stack);
    Reachability(nl, nr, bpointers, bindices, match, visit, stack);
    int c = 0;
    for (int l = 0; l < nl; l++)
        if (visit[l] == -1) cover[c++] = l;
    for (int r = nl; r < nl + nr; r++)
        if (visit[r] != -1) cover[c++] = r;
    *count = c;
    free(match);
    free(visit);
    free(stack);
    return 0;
}

extern "C" int DEZUVE_Improve(int n, int *pointers, int *indices, int *pw, int *nsep, int *sep,
                              int *side) {
    const std::size_t m = static_cast<std::size_t>(n) + 1;
    const std::size_t e = static_cast<std::size_t>(pointers[n]) > 0 ? pointers[n] : 1;
    int *bnode = static_cast<int *>(malloc(m * sizeof(int)));
    int *bindex = static_cast<int *>(malloc(m * sizeof(int)));
    int *cover = static_cast<int *>(malloc(m * sizeof(int)));
    int *bpointers = static_cast<int *>(malloc(m * sizeof(int)));
    int *bindices = static_cast<int *>(malloc(e * sizeof(int)));
    int result = 0;
    if (bnode == nullptr || bindex == nullptr || cover == nullptr || bpointers == nullptr ||
        bindices == nullptr) {
        result = 1;
    } else {
        int first_try = 1;
        for (;;) {
            int s = pw[1] < pw[0] ? 0 : 1;
            if (!first_try) s = 1 - s;
            int nb = 0;
            FormBipartite(n, pointers, indices, side, *nsep, sep, s, &nb, bpointers, bindices,
                          bnode, bindex);
            int count = 0;
            if (numera_sparse::BipartiteSeparator(*nsep, nb - *nsep, bpointers, bindices, &count, cover)) {
                result = 1;
                break;
            }
            int k = 0;
            for (int i = 0; i < count; i++) {
                if (cover[i] >= *nsep) k++;
                cover[i] = bnode[cover[i]];
            }
            int npw[3];
            npw[s] = pw[s] - k;
            npw[1 - s] = pw[1 - s] + *nsep - count + k;
            npw[2] = count;
            if (DEZUVE_SepCost(npw[0], npw[1], npw[2]) < DEZUVE_SepCost(pw[0], pw[1], pw[2])) {
                for (int i = 0; i < *nsep; i++) side[sep[i]] = 1 - s;
                for (int i = 0; i < count; i++) side[cover[i]] = 2;
                for (int i = 0; i < 3; i++) pw[i] = npw[i];
                memcpy(sep, cover, static_cast<std::size_t>(count) * sizeof(int));
                *nsep = count;
                first_try = 1;
            } else if (first_try) {
                first_try = 0;
            } else {
                break;
            }
        }
    }
    free(bnode);
    free(bindex);
    free(cover);
    free(bpointers);
    free(bindices);
    return result;
}
