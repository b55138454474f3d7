// Nested dissection ordering and ordering method 2: DEZUVE_Reorder cuts
// every connected piece larger than the limit by a multilevel separator and
// orders the small pieces by minimum degree; DEZUVE_Extreme keeps the
// cheaper of that order and the minimum degree order (and, with DUMP_STR
// set, writes the graph to "mat.str" first).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numera/sparse/engine/engine.hpp"

namespace {

// What the whole dissection shares: the graph, the map from node to local
// index in the piece worked on (-1 elsewhere, and everywhere between
// uses), the side of each local node, the per-piece scratch (label,
// reorder buffer, breadth-first queue) and the stack of pending pieces.
struct Dissection {
    int n;
    const int *pointers, *indices;
    int *map, *side;
    int *label, *buffer, *queue;
    int limit;
};

void clear_map(Dissection &d, const int *nodes, int count) {
    for (int i = 0; i < count; i++) d.map[nodes[i]] = -1;
}

// Labels the component of local node start: every node of the piece
// reachable from it through neighbours inside the piece.
void TouchNode(Dissection &d, const int *nodes, int start, int label) {
    int head = 0, tail = 0;
    d.queue[tail++] = start;
    d.label[start] = label;
    while (head < tail) {
        const int v = nodes[d.queue[head++]];
        for (int p = d.pointers[v]; p < d.pointers[v + 1]; p++) {
            const int x = d.map[d.indices[p]];
            if (x != -1 && d.label[x] == -1) {
                d.label[x] = label;
                d.queue[tail++] = x;
            }
        }
    }
}

// Rewrites the segment as side 0, side 1, separator, each group in its
// previous order.
void Separator2(int *nodes, const int *side, int count, int *left, int *kept, int *buffer) {
    int k = 0;
    for (int s = 0; s <= 2; s++) {
        for (int i = 0; i < count; i++)
            if (side[i] == s) buffer[k++] = nodes[i];
        if (s == 0) *left = k;
        if (s == 1) *kept = k;
    }
    memcpy(nodes, buffer, static_cast<std::size_t>(count) * sizeof(int));
}

// The local graph of the piece whose map is set: for each local node, the
// local indices of its neighbours inside the piece, in adjacency order.
// Returns false when it cannot be allocated.
bool local_graph(Dissection &d, const int *nodes, int count, int **lp, int **li) {
    std::size_t total = 0;
    for (int i = 0; i < count; i++)
        total += static_cast<std::size_t>(d.pointers[nodes[i] + 1] - d.pointers[nodes[i]]);
    *lp = static_cast<int *>(malloc((static_cast<std::size_t>(count) + 1) * sizeof(int)));
    *li = static_cast<int *>(malloc((total > 0 ? total : 1) * sizeof(int)));
    if (*lp == nullptr || *li == nullptr) {
        free(*lp);
        free(*li);
        *lp = *li = nullptr;
        return false;
    }
    int e = 0;
    (*lp)[0] = 0;
    for (int i = 0; i < count; i++) {
        const int v = nodes[i];
        for (int p = d.pointers[v]; p < d.pointers[v + 1]; p++) {
            const int x = d.map[d.indices[p]];
            if (x != -1 && x != i) (*li)[e++] = x;
        }
        (*lp)[i + 1] = e;
    }
    return true;
}

// A leaf: ordered by minimum degree within itself, unless FLAT is set.
int SendToMMD(Dissection &d, int *nodes, int *save, int count) {
    if (getenv("FLAT") != nullptr) return 0;
    memcpy(save, nodes, static_cast<std::size_t>(count) * sizeof(int));
    for (int i = 0; i < count; i++) d.map[save[i]] = i;
    int *lp = nullptr, *li = nullptr;
    const bool built = local_graph(d, save, count, &lp, &li);
    clear_map(d, save, count);
    int *lperm = static_cast<int *>(malloc((static_cast<std::size_t>(count) + 1) * sizeof(int)));
    int *linv = static_cast<int *>(malloc((static_cast<std::size_t>(count) + 1) * sizeof(int)));
    int r = 1;
    if (built && lperm != nullptr && linv != nullptr) {
        r = DEZUVE_MyAMD(count, count, count, lp, li, lperm, linv);
        if (r == 0)
            for (int i = 0; i < count; i++) nodes[i] = save[lperm[i]];
    }
    free(lp);
    free(li);
    free(lperm);
    free(linv);
    return r;
}

// The piece's local graph handed to the multilevel separator.
int Partition(Dissection &d, const int *nodes, int count) {
    int *lp = nullptr, *li = nullptr;
    if (!local_graph(d, nodes, count, &lp, &li)) return 1;
    const int r = DEZUVE_NodeSep(count, lp, li, d.side);
    free(lp);
    free(li);
    return r;
}

// A pending piece of the dissection: a segment of perm, and whether it is
// to be split into components (ND) or cut by a separator (FS).
struct Task {
    int first, count, level;
    bool split;
};

// Splits a piece into its connected components, laid out one after the
// other in order of their first node; pushes them (to be cut in that
// order).
void NestedDissection(Dissection &d, int *perm, const Task &t, Task *stack, int *top) {
    int *nodes = perm + t.first;
    const int count = t.count;
    if (count < 4) return;
    for (int i = 0; i < count; i++) {
        d.map[nodes[i]] = i;
        d.label[i] = -1;
    }
    int labels = 0;
    for (int i = 0; i < count; i++)
        if (d.label[i] == -1) TouchNode(d, nodes, i, labels++);
    clear_map(d, nodes, count);
    if (labels == 1) {
        stack[(*top)++] = {t.first, count, t.level, false};
        return;
    }
    // Component starts by prefix sums (in queue), then a stable rewrite.
    int *start = d.queue;
    for (int c = 0; c <= labels; c++) start[c] = 0;
    for (int i = 0; i < count; i++) start[d.label[i] + 1]++;
    for (int c = 0; c < labels; c++) start[c + 1] += start[c];
    for (int i = 0; i < count; i++) d.buffer[start[d.label[i]]++] = nodes[i];
    memcpy(nodes, d.buffer, static_cast<std::size_t>(count) * sizeof(int));
    // start[c] now ends component c; push the components last first.
    for (int c = labels - 1; c >= 0; c--) {
        const int begin = c > 0 ? start[c - 1] : 0;
        const int size = start[c] - begin;
        if (size >= 4) stack[(*top)++] = {t.first + begin, size, t.level, false};
    }
}

// Cuts one connected piece (or orders it as a leaf); pushes its two sides.
int FindSeparator(Dissection &d, int *perm, const Task &t, Task *stack, int *top) {
    int *nodes = perm + t.first;
    const int count = t.count;
    if (count < 4) return 0;
    if (count <= d.limit) return SendToMMD(d, nodes, d.buffer, count);
    for (int i = 0; i < count; i++) d.map[nodes[i]] = i;
    const int r = Partition(d, nodes, count);
    if (r != 0) {
        clear_map(d, nodes, count);
        return r;
    }
    int left = 0, kept = 0;
    Separator2(nodes, d.side, count, &left, &kept, d.buffer);
    clear_map(d, nodes, count);
    // No separator and one side empty: cutting again would see the same
    // piece, so it is ordered as a leaf.
    if (kept == count && (left == 0 || left == count)) return SendToMMD(d, nodes, d.buffer, count);
    if (kept >= 4) stack[(*top)++] = {t.first, kept, t.level + 1, true};
    return 0;
}

}  // namespace

extern "C" int DEZUVE_Reorder(int n, int *pointers, int *indices, int *perm, int limit) {
    for (int i = 0; i < n; i++) perm[i] = i;
    if (n < 4) return 0;
    const std::size_t m = static_cast<std::size_t>(n) + 1;
    Dissection d{};
    d.n = n;
    d.pointers = pointers;
    d.indices = indices;
    d.limit = limit;
    int *arrays[5];
    bool ok = true;
    for (int k = 0; k < 5; k++) {
        arrays[k] = static_cast<int *>(malloc(m * sizeof(int)));
        ok = ok && arrays[k] != nullptr;
    }
    // Every pending piece is a disjoint segment of at least 4 nodes, and
    // each step pops one before it pushes.
    Task *stack = static_cast<Task *>(malloc((m / 4 + 2) * sizeof(Task)));
    int result = 1;
    if (ok && stack != nullptr) {
        d.map = arrays[0];
        d.side = arrays[1];
        d.label = arrays[2];
        d.buffer = arrays[3];
        d.queue = arrays[4];
        for (int i = 0; i <= n; i++) d.map[i] = -1;
        // The recursion's depth-first order, on an explicit stack: a piece's
        // first component (and all its sub-pieces) before its second.
        int top = 0;
        stack[top++] = {0, n, 0, true};
        result = 0;
        while (top > 0 && result == 0) {
            const Task t = stack[--top];
            if (t.split)
                NestedDissection(d, perm, t, stack, &top);
            else
                result = FindSeparator(d, perm, t, stack, &top);
        }
    }
    for (int *a : arrays) free(a);
    free(stack);
    return result;
}

extern "C" int DEZUVE_Extreme(int n, int *pointers, int *indices, int *perm_out) {
    // DUMP_STR: the graph as a Harwell-Boeing lower triangle in "mat.str"
    // of the working directory, before anything else; a file that cannot
    // be opened is skipped.  Close-on-exec, so no child inherits it.
    if (getenv("DUMP_STR") != nullptr) {
        FILE *f = fopen("mat.str", "we");
        if (f != nullptr) {
            char key[32];
            snprintf(key, sizeof key, "MAT%d", n);
            DEZUVE_WriteSparse(f, n, pointers, indices, nullptr, nullptr, key, 1);
            fclose(f);
        }
    }
    const std::size_t m = static_cast<std::size_t>(n) + 1;
    int *perm = static_cast<int *>(malloc(m * sizeof(int)));
    int *invp = static_cast<int *>(malloc(m * sizeof(int)));
    if (perm == nullptr || invp == nullptr) {
        free(perm);
        free(invp);
        return 1;
    }
    double best = 1e50;
    int result = 0;
    for (int pass = 1; pass <= 2 && result == 0; pass++) {
        if (pass == 1) {
            const std::size_t used = static_cast<std::size_t>(pointers[n]);
            int *ap = static_cast<int *>(malloc(m * sizeof(int)));
            int *ai = static_cast<int *>(malloc((used > 0 ? used : 1) * sizeof(int)));
            if (ap == nullptr || ai == nullptr) {
                result = 1;
            } else {
                memcpy(ap, pointers, m * sizeof(int));
                if (used > 0) memcpy(ai, indices, used * sizeof(int));
                result = DEZUVE_MyAMD(n, n, n, ap, ai, perm, invp);
                perm[n] = invp[n] = n;
            }
            free(ap);
            free(ai);
        } else {
            const int limit = n / 32 > 100 ? n / 32 : 100;
            result = DEZUVE_Reorder(n, pointers, indices, perm, limit);
            if (result == 0) DEZUVE_InvertPerm(n, perm, invp);
        }
        if (result != 0) break;
        const double score = DEZUVE_Evaluate(n, pointers, indices, perm, invp);
        if (score == -1.0) {
            result = 1;
            break;
        }
        if (score < best) {
            best = score;
            if (n > 0) memcpy(perm_out, perm, static_cast<std::size_t>(n) * sizeof(int));
        }
    }
    free(perm);
    free(invp);
    return result;
}
