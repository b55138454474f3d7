// Symbolic factorisation: sizes of L, its value layout and the row lists of
// the supernodes, merged from the children's lists and the matrix entries.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

// Union of two ascending lists into out; returns its length.
int MergeSortedLists(const int *a, int na, const int *b, int nb, int *out) {
    int i = 0, j = 0, k = 0;
    while (i < na && j < nb) {
        if (a[i] < b[j]) out[k++] = a[i++];
        else if (b[j] < a[i]) out[k++] = b[j++];
        else {
            out[k++] = a[i++];
            j++;
        }
    }
    while (i < na) out[k++] = a[i++];
    while (j < nb) out[k++] = b[j++];
    return k;
}

void FillInStructure(DEZUVE_System *s) {
    const int n = s->n;
    int *scratch = alloc<int>(static_cast<size_t>(n));
    int *marker = alloc<int>(static_cast<size_t>(n));
    int *fresh = alloc<int>(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) marker[i] = -1;
    for (int f = 0; f < n; f += s->snode[f]) {
        int *mine = s->lindices + s->lindptr[f];
        int count = 0;
        const int target = s->colcount[f];
        for (int k = s->child_pointers[f]; k < s->child_pointers[f + 1] && count < target; k++) {
            int c = s->children[k];
            const int *rows = s->lindices + s->lindptr[c];
            int nr = s->colcount[c];
            int skip = 0;
            while (skip < nr && rows[skip] < f) skip++;
            memcpy(scratch, mine, static_cast<size_t>(count) * sizeof(int));
            count = MergeSortedLists(scratch, count, rows + skip, nr - skip, mine);
        }
        if (count < target) {
            memcpy(scratch, mine, static_cast<size_t>(count) * sizeof(int));
            for (int k = 0; k < count; k++) marker[scratch[k]] = f;
            int nf = 0;
            if (marker[f] != f) {
                fresh[nf++] = f;
                marker[f] = f;
            }
            for (int k = 0; k < s->snode[f]; k++) {
                int col = s->perm[f + k];
                for (int q = s->adj_pointers[col]; q < s->adj_pointers[col + 1]; q++) {
                    int i = s->invp[s->adj_indices[q]];
                    if (i > f && marker[i] != f) {
                        fresh[nf++] = i;
                        marker[i] = f;
                    }
                }
            }
            std::sort(fresh, fresh + nf);
            count = MergeSortedLists(scratch, count, fresh, nf, mine);
        }
        if (count != target) printf("%d vs %d\n", count, target);
    }
    free(scratch);
    free(marker);
    free(fresh);
}

}  // namespace

void DEZUVE_SymbolicFactor(DEZUVE_System *s) {
    const int n = s->n;
    long long lnz = 0, lind = 0;
    for (int f = 0; f < n; f += s->snode[f]) {
        long long w = s->snode[f], c = s->colcount[f];
        lind += c;
        lnz += w * (w + 1) / 2 + (c - w) * w;
    }
    s->lnz = fit_int("L.m", lnz);
    s->lind = fit_int("L.ind", lind);
    const size_t m = static_cast<size_t>(n) + 1;
    free(s->lcolptr);
    free(s->lindices);
    free(s->lindptr);
    s->lcolptr = alloc<int>(m);
    s->lindices = alloc<int>(static_cast<size_t>(s->lnz));
    s->lindptr = alloc<int>(m);
    int t = 0;
    for (int f = 0; f < n; f += s->snode[f]) {
        for (int k = 0; k < s->snode[f]; k++) s->lindptr[f + k] = t + k;
        t += s->colcount[f];
    }
    s->lindptr[n] = t;
    int run = 0;
    for (int j = 0; j < n; j++) {
        s->lcolptr[j] = run;
        run += s->colcount[j];
    }
    s->lcolptr[n] = s->lnz;
    FillInStructure(s);
}

void DumpStruct(DEZUVE_System *s, int column, int length) {
    printf("%d: ", column);
    for (int k = 0; k < length; k++) printf("%d ", s->lindices[s->lindptr[column] + k]);
    printf("\n");
}
