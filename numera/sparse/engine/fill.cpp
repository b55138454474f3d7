// Loading the caller's matrix values into the factor storage, in the new
// numbering, with every position of the symbolic structure that the matrix
// does not hold set to zero.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

inline int count_of(const DEZUVE_System *s, int j) { return s->lcolptr[j + 1] - s->lcolptr[j]; }

// The row-position map of supernode f: map[row] = its position in f's row
// list.  stamp[row] = f marks the rows the map holds for f, so that an entry
// of another pattern than the preprocessed one is recognised.
void ScatterSuper(const DEZUVE_System *s, int f, int *map, int *stamp) {
    const int *rows = s->lindices + s->lindptr[f];
    const int c = count_of(s, f);
    for (int k = 0; k < c; k++) {
        map[rows[k]] = k;
        stamp[rows[k]] = f;
    }
}

[[noreturn]] void not_in_structure() {
    fail("DEZUVE Error: matrix does not match the preprocessed structure\n");
}

// Column j (offset o from its supernode's first column f): zero, then the
// entries of input column perm[j] on or below the diagonal, then those of
// its row group (the upper triangle's column).
void FillOne(DEZUVE_System *s, int j, int f, int o, const int *map, const int *stamp,
             const int *row_start, const int *row_cols, const double *row_vals) {
    double *col = s->lvalues + s->lcolptr[j];
    const int c = count_of(s, j);
    for (int k = 0; k < c; k++) col[k] = 0.0;
    const int in = s->perm[j];
    for (int k = s->pointers[in]; k < s->pointers[in + 1]; k++) {
        int i = s->invp[s->indices[k]];
        if (i >= j) {
            if (stamp[i] != f) not_in_structure();
            col[map[i] - o] = s->values[k];
        }
    }
    for (int k = row_start[in]; k < row_start[in + 1]; k++) {
        int i = s->invp[row_cols[k]];
        if (i >= j) {
            if (stamp[i] != f) not_in_structure();
            col[map[i] - o] = row_vals[k];
        }
    }
}

void OutputL(const DEZUVE_System *s) {
    for (int j = 0; j < s->n; j++) {
        printf("%d: ", j);
        const int *rows = s->lindices + s->lindptr[j];
        const int c = count_of(s, j);
        for (int k = 0; k < c; k++) {
            if (s->lvalues != nullptr)
                printf("%d %6.4e ", rows[k], s->lvalues[s->lcolptr[j] + k]);
            else
                printf("%d ", rows[k]);
        }
        printf("\n");
    }
    fflush(stdout);
}

}  // namespace

void DEZUVE_FillL(DEZUVE_System *s) {
    const int n = s->n;
    const std::size_t un = static_cast<std::size_t>(n);
    if (s->lvalues == nullptr) s->lvalues = alloc<double>(static_cast<std::size_t>(s->lnz));
    const int nnz = s->pointers[n];
    // Off-diagonal entries grouped by row: row i's group lists the columns c
    // with an entry (i, c), that is the upper triangle's column i.
    int *count = alloc<int>(un);
    int *row_start = alloc<int>(un + 1);
    int *row_cols = alloc<int>(static_cast<std::size_t>(nnz));
    double *row_vals = alloc<double>(static_cast<std::size_t>(nnz));
    for (int i = 0; i < n; i++) count[i] = 0;
    for (int c = 0; c < n; c++)
        for (int k = s->pointers[c]; k < s->pointers[c + 1]; k++)
            if (s->indices[k] != c) count[s->indices[k]]++;
    row_start[0] = 0;
    for (int i = 0; i < n; i++) row_start[i + 1] = row_start[i] + count[i];
    for (int i = 0; i < n; i++) count[i] = row_start[i];
    for (int c = 0; c < n; c++)
        for (int k = s->pointers[c]; k < s->pointers[c + 1]; k++) {
            int i = s->indices[k];
            if (i == c) continue;
            row_cols[count[i]] = c;
            row_vals[count[i]] = s->values[k];
            count[i]++;
        }
    // One map per thread of the runtime; the calling thread is thread 0.
    const std::size_t threads = static_cast<std::size_t>(numthreads());
    int *maps = alloc<int>(threads * un);
    int *map = maps;
    int *stamp = alloc<int>(un);
    for (int i = 0; i < n; i++) stamp[i] = -1;
    int current = -1;
    for (int j = 0; j < n; j++) {
        int f = s->snode[j] < 0 ? j + s->snode[j] : j;
        if (f != current) {
            ScatterSuper(s, f, map, stamp);
            current = f;
        }
        FillOne(s, j, f, j - f, map, stamp, row_start, row_cols, row_vals);
    }
    free(stamp);
    free(maps);
    free(row_vals);
    free(row_cols);
    free(row_start);
    free(count);
    if (getenv("DUMP") != nullptr) OutputL(s);
}

void ZUZEV_FillLU(DEZUVE_System *s) {
    const int n = s->n;
    const std::size_t un = static_cast<std::size_t>(n);
    if (s->lvalues == nullptr) {
        s->lvalues = alloc<double>(static_cast<std::size_t>(s->lnz));
        free(s->uvalues);
        s->uvalues = alloc<double>(static_cast<std::size_t>(s->lnz));
    }
    double *acc = alloc<double>(un);
    for (int i = 0; i < n; i++) acc[i] = 0.0;
    int *stamp = alloc<int>(un);
    for (int i = 0; i < n; i++) stamp[i] = -1;
    // A column's gather clears exactly the rows of its list; an entry at a
    // row outside that list would stay behind, so it is refused.
    auto gather = [&](int j, double *dst) {
        const int *rows = s->lindices + s->lindptr[j];
        const int c = count_of(s, j);
        for (int k = 0; k < c; k++) {
            dst[s->lcolptr[j] + k] = acc[rows[k]];
            acc[rows[k]] = 0.0;
        }
    };
    auto mark = [&](int j) {
        const int *rows = s->lindices + s->lindptr[j];
        const int c = count_of(s, j);
        for (int k = 0; k < c; k++) stamp[rows[k]] = j;
    };
    // L by columns.
    for (int j = 0; j < n; j++) {
        mark(j);
        const int c = s->perm[j];
        for (int k = s->pointers[c]; k < s->pointers[c + 1]; k++) {
            int i = s->invp[s->indices[k]];
            if (i >= j) {
                if (stamp[i] != j) not_in_structure();
                acc[i] = s->values[k];
            }
        }
        gather(j, s->lvalues);
    }
    // U by rows: every column walks its entries in stored order, linked into
    // the list of the row of its next entry.
    int *head = alloc<int>(un);
    int *next = alloc<int>(un);
    int *pos = alloc<int>(un);
    for (int i = 0; i < n; i++) head[i] = -1;
    for (int c = 0; c < n; c++) {
        pos[c] = 0;
        if (s->pointers[c + 1] > s->pointers[c]) {
            int r = s->indices[s->pointers[c]];
            next[c] = head[r];
            head[r] = c;
        }
    }
    for (int r = 0; r < n; r++) {
        const int R = s->invp[r];
        mark(R);
        int c = head[r];
        head[r] = -1;
        while (c != -1) {
            int after = next[c];
            int q = s->invp[c];
            int k = s->pointers[c] + pos[c];
            if (q >= R) {
                if (stamp[q] != R) not_in_structure();
                acc[q] = s->values[k];
            }
            pos[c]++;
            if (k + 1 < s->pointers[c + 1]) {
                int nr = s->indices[k + 1];
                next[c] = head[nr];
                head[nr] = c;
            }
            c = after;
        }
        gather(R, s->uvalues);
    }
    free(pos);
    free(next);
    free(head);
    free(stamp);
    free(acc);
}
