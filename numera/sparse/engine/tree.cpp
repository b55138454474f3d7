// Elimination tree, postorder, column counts, fundamental supernodes and
// the operation-count model, from the full adjacency and an ordering.
// Every walk is iterative, so a tree that is one long path costs no stack.
#include <cstdlib>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

// Root of x in a forest of ancestor links, halving the path on the way:
// each visited entry is pointed at its grandparent.
inline int find_root(int *link, int x) {
    while (link[x] != x) {
        int next = link[x];
        link[x] = link[next];
        x = next;
    }
    return x;
}

// parent[] of the elimination tree in the new numbering; ancestor is scratch.
void EliminationTreeFromA(int n, const int *ap, const int *ai, const int *perm, const int *invp,
                          int *parent, int *ancestor) {
    for (int i = 0; i <= n; i++) {
        parent[i] = n;
        ancestor[i] = i;
    }
    for (int j = 0; j < n; j++) {
        int col = perm[j];
        for (int k = ap[col]; k < ap[col + 1]; k++) {
            int i = invp[ai[k]];
            if (i >= j) continue;
            int t = find_root(ancestor, i);
            if (t != j) {
                ancestor[t] = j;
                parent[t] = j;
            }
        }
    }
}

void ParentToChild(int *child_pointers, int *children, int n, const int *parent, int *next) {
    for (int v = 0; v <= n; v++) next[v] = child_pointers[v] = -1;
    for (int j = n - 1; j >= 0; j--) {
        next[j] = child_pointers[parent[j]];
        child_pointers[parent[j]] = j;
    }
    int k = 0;
    for (int v = 0; v <= n; v++) {
        int h = child_pointers[v];
        child_pointers[v] = k;
        for (; h != -1; h = next[h]) children[k++] = h;
    }
    child_pointers[n + 1] = k;
}

// Renumbers the tree in postorder (children in ascending order before their
// parent, the virtual root n last), rewriting perm, invp and parent.
void PostOrder(int n, int *perm, int *invp, int *parent, const int *child_pointers,
               const int *children, int *newperm, int *newinvp, int *newparent) {
    // The walk uses newparent as its stack and newinvp as each node's
    // cursor into its child list; both are filled properly afterwards.
    int *stack = newparent;
    int *cursor = newinvp;
    int top = 0;
    int counter = 0;
    stack[0] = n;
    cursor[n] = child_pointers[n];
    while (top >= 0) {
        int v = stack[top];
        if (cursor[v] < child_pointers[v + 1]) {
            int c = children[cursor[v]++];
            stack[++top] = c;
            cursor[c] = child_pointers[c];
        } else {
            newperm[counter++] = perm[v];
            top--;
        }
    }
    DEZUVE_InvertPerm(n, newperm, newinvp);
    for (int i = 0; i < n; i++) newparent[newinvp[perm[i]]] = newinvp[perm[parent[i]]];
    newparent[n] = n;
    for (int i = 0; i <= n; i++) {
        perm[i] = newperm[i];
        invp[i] = newinvp[i];
        parent[i] = newparent[i];
    }
}

// Column counts of L (diagonal included) for a postordered tree.
void ComputeNZ(int n, const int *ap, const int *ai, const int *perm, const int *invp,
               const int *parent, int *colcount, int *first, int *prevleaf, int *prevnbr,
               int *set) {
    for (int i = 0; i <= n; i++) first[i] = i;
    for (int j = 0; j < n; j++)
        if (first[j] < first[parent[j]]) first[parent[j]] = first[j];
    for (int i = 0; i <= n; i++) {
        prevleaf[i] = prevnbr[i] = -1;
        set[i] = i;
        colcount[i] = (first[i] == i) ? 1 : 0;
    }
    for (int j = 0; j < n; j++) {
        if (j != n - 1) colcount[parent[j]]--;
        int col = perm[j];
        for (int k = ap[col]; k < ap[col + 1]; k++) {
            int i = invp[ai[k]];
            if (i <= j) continue;
            if (prevnbr[i] < first[j]) {
                colcount[j]++;
                if (prevleaf[i] != -1) {
                    int q = find_root(set, prevleaf[i]);
                    colcount[q]--;
                }
                prevleaf[i] = j;
            }
            prevnbr[i] = j;
        }
        set[find_root(set, j)] = parent[j];
    }
    for (int j = 0; j < n; j++) colcount[parent[j]] += colcount[j];
}

void FindSupernodes(int n, const int *parent, const int *colcount, int *snode, int *kids) {
    if (n == 0) return;
    for (int j = 0; j < n; j++) kids[j] = 0;
    for (int j = 0; j < n; j++)
        if (parent[j] != n) kids[parent[j]]++;
    int first = 0;
    for (int j = 1; j < n; j++) {
        if (colcount[j] + 1 == colcount[j - 1] && parent[j - 1] == j && kids[j] == 1) {
            snode[j] = first - j;
        } else {
            snode[first] = j - first;
            first = j;
        }
    }
    snode[first] = n - first;
}

}  // namespace

void DEZUVE_ParentToChild(int *child_pointers, int *children, int n, int *parent) {
    int *next = alloc<int>(static_cast<std::size_t>(n) + 1);
    ParentToChild(child_pointers, children, n, parent, next);
    free(next);
}

void DEZUVE_ComputeOps(int n, int *snode, int *colcount, double *ops) {
    double total = 0.0;
    for (int j = 0; j < n; j += snode[j]) {
        double s = snode[j];
        double r = static_cast<double>(colcount[j]) - s;
        total += (2 * s + 1) * (s * (s + 1)) / 6 + (s * s) * r + ((2 * s) * r * (r + 1)) / 2;
    }
    *ops = total;
}

void DEZUVE_ComputeConciseInfo(DEZUVE_System *s) {
    const int n = s->n;
    const std::size_t m = static_cast<std::size_t>(n) + 1;
    int *a = alloc<int>(m);
    int *b = alloc<int>(m);
    int *c = alloc<int>(m);
    int *d = alloc<int>(m);
    EliminationTreeFromA(n, s->adj_pointers, s->adj_indices, s->perm, s->invp, s->parent, a);
    ParentToChild(s->child_pointers, s->children, n, s->parent, a);
    PostOrder(n, s->perm, s->invp, s->parent, s->child_pointers, s->children, a, b, c);
    ParentToChild(s->child_pointers, s->children, n, s->parent, a);
    ComputeNZ(n, s->adj_pointers, s->adj_indices, s->perm, s->invp, s->parent, s->colcount, a, b,
              c, d);
    FindSupernodes(n, s->parent, s->colcount, s->snode, a);
    free(a);
    free(b);
    free(c);
    free(d);
    DEZUVE_ComputeOps(n, s->snode, s->colcount, &s->ops);
}

double DEZUVE_Evaluate(int n, int *adj_pointers, int *adj_indices, int *perm, int *invp) {
    const std::size_t m = static_cast<std::size_t>(n) + 1;
    int *arrays[8];
    bool ok = true;
    for (int k = 0; k < 8; k++) {
        arrays[k] = static_cast<int *>(malloc((k == 1 ? m + 1 : m) * sizeof(int)));
        ok = ok && arrays[k] != nullptr;
    }
    double score = -1.0;
    if (ok) {
        int *parent = arrays[0], *child_pointers = arrays[1], *children = arrays[2];
        int *colcount = arrays[3], *a = arrays[4], *b = arrays[5], *c = arrays[6], *d = arrays[7];
        EliminationTreeFromA(n, adj_pointers, adj_indices, perm, invp, parent, a);
        ParentToChild(child_pointers, children, n, parent, a);
        PostOrder(n, perm, invp, parent, child_pointers, children, a, b, c);
        ParentToChild(child_pointers, children, n, parent, a);
        ComputeNZ(n, adj_pointers, adj_indices, perm, invp, parent, colcount, a, b, c, d);
        score = 0.0;
        for (int j = 0; j < n; j++) {
            double cc = colcount[j];
            score += cc * cc;
        }
    }
    for (int k = 0; k < 8; k++) free(arrays[k]);
    return score;
}
