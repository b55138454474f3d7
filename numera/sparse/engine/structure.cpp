// Input check, full adjacency of A + A^T and the ordering dispatch.
#include <cstdlib>
#include <cstring>

#include "numera/sparse/engine/engine.hpp"

namespace numera_sparse {

void Check_A_Structure(int n, const int *pointers, const int *indices, bool lower, bool row_order) {
    if (n < 0) fail("DEZUVE Error: invalid order n = %d\n", n);
    if (pointers[0] != 0) fail("DEZUVE Error: pointers[] array invalid\n");
    for (int j = 0; j < n; j++)
        if (pointers[j + 1] < pointers[j]) fail("DEZUVE Error: pointers array invalid\n");
    for (int j = 0; j < n; j++) {
        for (int k = pointers[j]; k < pointers[j + 1]; k++) {
            int i = indices[k];
            if (i < 0 || i >= n) fail("DEZUVE Error: Index out of range (%d)\n", i);
            if (lower && i < j) fail("DEZUVE Error: input matrix must be lower triangular\n");
            // The LU fill walks each column in storage order: its rows must
            // be strictly ascending, a repeated row is refused too.
            if (row_order && k > pointers[j] && i <= indices[k - 1])
                fail("DEZUVE Error: non-zeros in column must appear in row-order\n");
        }
    }
}

}  // namespace numera_sparse

using namespace numera_sparse;

void ZUZEV_A_Plus_AT(DEZUVE_System *s) {
    const int n = s->n;
    const int *ptr = s->pointers;
    const int *ind = s->indices;
    const std::size_t nnz = static_cast<std::size_t>(s->nnz);

    // Row lists: the columns that store each row, ascending.
    int *rowstart = alloc<int>(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; i++) rowstart[i] = 0;
    for (std::size_t k = 0; k < nnz; k++) rowstart[ind[k] + 1]++;
    for (int i = 0; i < n; i++) rowstart[i + 1] += rowstart[i];
    int *rowcols = alloc<int>(nnz);
    int *fillpos = alloc<int>(static_cast<std::size_t>(n));
    for (int i = 0; i < n; i++) fillpos[i] = rowstart[i];
    for (int j = 0; j < n; j++)
        for (int k = ptr[j]; k < ptr[j + 1]; k++) rowcols[fillpos[ind[k]]++] = j;

    int *ap = alloc<int>(static_cast<std::size_t>(n) + 1);
    int *ai = alloc<int>(2 * nnz);
    int *marker = fillpos;
    for (int i = 0; i < n; i++) marker[i] = -1;
    ap[0] = 0;
    int count = 0;
    for (int j = 0; j < n; j++) {
        marker[j] = j;
        for (int k = ptr[j]; k < ptr[j + 1]; k++) {
            int i = ind[k];
            if (marker[i] != j) {
                ai[count++] = i;
                marker[i] = j;
            }
        }
        for (int k = rowstart[j]; k < rowstart[j + 1]; k++) {
            int c = rowcols[k];
            if (marker[c] != j) {
                ai[count++] = c;
                marker[c] = j;
            }
        }
        ap[j + 1] = count;
    }
    free(rowstart);
    free(rowcols);
    free(fillpos);
    free(s->adj_pointers);
    free(s->adj_indices);
    s->adj_pointers = ap;
    s->adj_indices = ai;
}

void DEZUVE_FormFull(DEZUVE_System *s) { ZUZEV_A_Plus_AT(s); }

void DEZUVE_Order(DEZUVE_System *s, int defer, int method) {
    const int n = s->n;
    switch (method) {
    case 0:
        for (int k = 0; k <= n; k++) s->perm[k] = s->invp[k] = k;
        break;
    case 10:
        break;
    case 1: {
        // The ordering overwrites its graph: it gets copies.
        const std::size_t used = static_cast<std::size_t>(s->adj_pointers[n]);
        int *ap = alloc<int>(static_cast<std::size_t>(n) + 1);
        int *ai = alloc<int>(used > 0 ? used : 1);
        memcpy(ap, s->adj_pointers, (static_cast<std::size_t>(n) + 1) * sizeof(int));
        if (used > 0) memcpy(ai, s->adj_indices, used * sizeof(int));
        int failed = DEZUVE_MyAMD(n, n, defer, ap, ai, s->perm, s->invp);
        free(ap);
        free(ai);
        if (failed) fail("Error: out of memory\n");
        s->perm[n] = s->invp[n] = n;
        break;
    }
    case 2:
        if (DEZUVE_Extreme(n, s->adj_pointers, s->adj_indices, s->perm)) fail("Error: out of memory\n");
        for (int k = 0; k < n; k++) s->invp[s->perm[k]] = k;
        s->perm[n] = s->invp[n] = n;
        break;
    default:
        fail("DEZUVE Error: unknown ordering method %d\n", method);
    }
    DEZUVE_ComputeConciseInfo(s);
}
