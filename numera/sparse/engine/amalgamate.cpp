// Supernode amalgamation by the operation-count model, the renumbering that
// makes merged supernodes consecutive again, and the panel block size.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

double OpsFromSuper(double s, double c) {
    double r = c - s;
    return (2 * s + 1) * (s * (s + 1)) / 6 + (s * s) * r + ((2 * s) * r * (r + 1)) / 2;
}

int CountSupers(int n, const int *snode) {
    int count = 0;
    for (int j = 0; j < n; j += snode[j]) count++;
    return count;
}

// Working state of one amalgamation; arrays indexed by column, the entries
// of a supernode kept at its head (its first column before any merge).
struct Merge {
    DEZUVE_System *s;
    std::vector<int> first_child, next_sib;    // live child lists; n: the roots
    std::vector<int> cfirst_child, cnext_sib;  // the lists before any merge
    std::vector<int> pcol;                     // parent column of each head
    std::vector<int> chain_next, chain_last;   // columns of each supernode
    std::vector<int> head;                     // head of each column's supernode
    double increase = 0.0;

    void JoinTwoSupers2(int K, int P) {
        for (int c = P; c != -1; c = chain_next[static_cast<size_t>(c)]) head[static_cast<size_t>(c)] = K;
        chain_next[static_cast<size_t>(chain_last[static_cast<size_t>(K)])] = P;
        chain_last[static_cast<size_t>(K)] = chain_last[static_cast<size_t>(P)];
        s->colcount[K] = s->snode[K] + s->colcount[P];
        s->snode[K] = s->snode[K] + s->snode[P];
        pcol[static_cast<size_t>(K)] = pcol[static_cast<size_t>(P)];
        int c = first_child[static_cast<size_t>(P)];
        first_child[static_cast<size_t>(P)] = -1;
        while (c != -1) {
            int next = next_sib[static_cast<size_t>(c)];
            if (head[static_cast<size_t>(c)] != K) {
                pcol[static_cast<size_t>(c)] = K;
                next_sib[static_cast<size_t>(c)] = first_child[static_cast<size_t>(K)];
                first_child[static_cast<size_t>(K)] = c;
            }
            c = next;
        }
    }

    void ConsiderMerge(int J) {
        const int n = s->n;
        int K = head[static_cast<size_t>(J)];
        while (pcol[static_cast<size_t>(K)] != n) {
            int P = pcol[static_cast<size_t>(K)];
            double before = OpsFromSuper(s->snode[K], s->colcount[K]);
            double after = OpsFromSuper(s->snode[K], static_cast<double>(s->snode[K]) + s->colcount[P]);
            double r = static_cast<double>(s->colcount[K]) - s->snode[K];
            if (!((after - before) - (r + 1) * (15.0 * r) / 2 - 500.0 < 0)) break;
            JoinTwoSupers2(K, P);
            increase += after - before;
        }
    }
};

}  // namespace

void DEZUVE_Amalgamate(DEZUVE_System *s) {
    const int n = s->n;
    const size_t m = static_cast<size_t>(n) + 1;
    const int supers_before = CountSupers(n, s->snode);
    const double ops_before = s->ops;
    Merge g;
    g.s = s;
    g.first_child.assign(m, -1);
    g.next_sib.assign(m, -1);
    g.pcol.assign(m, n);
    g.chain_next.assign(m, -1);
    g.chain_last.assign(m, -1);
    g.head.assign(m, n);
    for (int f = 0; f < n; f += s->snode[f]) {
        int w = s->snode[f];
        int p = s->parent[f + w - 1];
        g.pcol[static_cast<size_t>(f)] = p;
        g.next_sib[static_cast<size_t>(f)] = g.first_child[static_cast<size_t>(p)];
        g.first_child[static_cast<size_t>(p)] = f;
        for (int k = 0; k < w; k++) {
            g.chain_next[static_cast<size_t>(f + k)] = k + 1 < w ? f + k + 1 : -1;
            g.head[static_cast<size_t>(f + k)] = f;
        }
        g.chain_last[static_cast<size_t>(f)] = f + w - 1;
    }
    g.cfirst_child = g.first_child;
    g.cnext_sib = g.next_sib;

    // Top-down walk over the tree as it was: a supernode tries to absorb
    // its parent before its children are tried, children in list order.
    std::vector<int> stack;
    stack.push_back(g.cfirst_child[static_cast<size_t>(n)]);
    while (!stack.empty()) {
        int c = stack.back();
        if (c == -1) {
            stack.pop_back();
            continue;
        }
        stack.back() = g.cnext_sib[static_cast<size_t>(c)];
        g.ConsiderMerge(c);
        stack.push_back(g.cfirst_child[static_cast<size_t>(c)]);
    }

    // New order, filled from the back: each supernode's chain, then its
    // subtrees before it, siblings in the reverse of their list order.
    std::vector<int> order(m);
    order[static_cast<size_t>(n)] = n;
    int counter = n;
    stack.clear();
    stack.push_back(g.first_child[static_cast<size_t>(n)]);
    while (!stack.empty()) {
        int v = stack.back();
        if (v == -1) {
            stack.pop_back();
            continue;
        }
        stack.back() = g.next_sib[static_cast<size_t>(v)];
        int h = g.head[static_cast<size_t>(v)];
        int pos = counter - s->snode[h];
        for (int c = h; c != -1; c = g.chain_next[static_cast<size_t>(c)]) order[static_cast<size_t>(pos++)] = c;
        counter -= s->snode[h];
        stack.push_back(g.first_child[static_cast<size_t>(h)]);
    }

    // Partition, counts and tree in the new order.
    std::vector<int> inv(m);
    DEZUVE_InvertPerm(n, order.data(), inv.data());
    std::vector<int> old_snode(s->snode, s->snode + n), old_count(s->colcount, s->colcount + n);
    for (int i = 0; i < n;) {
        int h = order[static_cast<size_t>(i)];
        int w = old_snode[static_cast<size_t>(h)];
        int c = old_count[static_cast<size_t>(h)];
        int up = g.head[static_cast<size_t>(g.pcol[static_cast<size_t>(h)])];
        for (int k = 0; k < w; k++) {
            s->snode[i + k] = k == 0 ? w : -k;
            s->colcount[i + k] = c - k;
            s->parent[i + k] = i + k + 1;
        }
        s->parent[i + w - 1] = up == n ? n : inv[static_cast<size_t>(up)];
        i += w;
    }
    s->parent[n] = n;
    std::vector<int> old_perm(s->perm, s->perm + m);
    for (size_t i = 0; i < m; i++) s->perm[i] = old_perm[static_cast<size_t>(order[i])];
    DEZUVE_InvertPerm(n, s->perm, s->invp);
    DEZUVE_ParentToChild(s->child_pointers, s->children, n, s->parent);
    DEZUVE_ComputeOps(n, s->snode, s->colcount, &s->ops);
    const int supers_after = CountSupers(n, s->snode);
    if (s->verbose) {
        printf("%d/%d supers, ", supers_before, supers_after);
        printf("%.0f/%.0f (%.2f) ops before/after amalgamation\n", ops_before, s->ops,
               ops_before > 0 ? s->ops / ops_before : 0.0);
        if (g.increase != s->ops - ops_before)
            printf("Model says %.0f ops added, really %.0f\n", g.increase, s->ops - ops_before);
    }
}

namespace numera_sparse {

int block_size_rule(double ops, int critical_path, int nthreads, double *excess) {
    *excess = ops / critical_path / nthreads;
    if (nthreads == 1) return 100000;
    double q = *excess / 2;
    if (!(q <= 64)) return 64;
    if (q < 24) return 24;
    return static_cast<int>(q);
}

}  // namespace numera_sparse

void DEZUVE_ComputeBlockSize(DEZUVE_System *s) {
    const int n = s->n;
    std::vector<long long> len(static_cast<size_t>(n) + 1, 0);
    for (int j = 0; j < n; j++) {
        long long v = s->colcount[j] + len[static_cast<size_t>(j)];
        if (len[static_cast<size_t>(s->parent[j])] < v) len[static_cast<size_t>(s->parent[j])] = v;
    }
    s->critical_path = fit_int("critical path", 3 * len[static_cast<size_t>(n)]);
    double excess = 0;
    s->block_size = block_size_rule(s->ops, s->critical_path, s->nthreads, &excess);
    if (s->verbose && s->nthreads >= 2)
        printf("Critical path length %d, excess concurrency %.2f, block size %d\n", s->critical_path,
               excess, s->block_size);
}
