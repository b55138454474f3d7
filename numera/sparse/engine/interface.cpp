// The DEZUVE/ZUZEV interface: configuration by token, the preprocessing and
// factorisation drivers, unload and reload of the factor values, solves and
// destruction.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

template <class T>
void release(T *&p) {
    free(p);
    p = nullptr;
}

DEZUVE_System *lookup_or_create(int token) {
    DEZUVE_System *s = WhichSystem(token);
    return s != nullptr ? s : NewSystem(token);
}

DEZUVE_System *lookup_existing(int token) {
    DEZUVE_System *s = WhichSystem(token);
    if (s == nullptr) fail("DEZUVE Error: token %d does not exist\n", token);
    return s;
}

// The tree arrays of one analysis and the full adjacency.
void release_work(DEZUVE_System *s) {
    release(s->parent);
    release(s->colcount);
    release(s->child_pointers);
    release(s->children);
    release(s->adj_pointers);
    release(s->adj_indices);
}

// Everything an earlier analysis or factorisation left, but the ordering.
void release_analysis(DEZUVE_System *s) {
    release_work(s);
    release(s->snode);
    release(s->lcolptr);
    release(s->lindptr);
    release(s->lindices);
    release(s->lvalues);
    release(s->uvalues);
    release(s->panel);
    release(s->mod_count);
    release(s->fmod_count);
    release(s->chunk);
    release(s->task_first);
    release(s->task_end);
    release(s->remaining);
    release(s->next_row);
    release(s->update_link);
    release(s->dense_status);
}

void release_ordering(DEZUVE_System *s) {
    release(s->perm);
    release(s->invp);
    engine_of(s)->perm_n = -1;
}

void Order_A(DEZUVE_System *s) {
    const int n = s->n;
    const std::size_t m = static_cast<std::size_t>(n) + 1;
    if (s->method == 10) {
        if (s->perm == nullptr || s->invp == nullptr || engine_of(s)->perm_n < 0)
            fail("DEZUVE Error: no ordering stored for method 10\n");
        if (engine_of(s)->perm_n != n) fail("Bad permutation\n");
    } else {
        release_ordering(s);
        s->perm = alloc<int>(m);
        s->invp = alloc<int>(m);
    }
    s->parent = alloc<int>(m);
    s->child_pointers = alloc<int>(m + 1);
    s->children = alloc<int>(m);
    s->colcount = alloc<int>(m);
    s->snode = alloc<int>(m);
    DEZUVE_Order(s, s->defer, s->method);
    engine_of(s)->perm_n = n;
}

// Amalgamation, block size, the symbolic factor and the numeric set-up;
// releases the adjacency and the tree arrays and marks the system
// preprocessed.
void SymbolicFactor_A(DEZUVE_System *s) {
    if (s->amalgamate) DEZUVE_Amalgamate(s);
    DEZUVE_ComputeBlockSize(s);
    DEZUVE_SymbolicFactor(s);
    release(s->adj_pointers);
    release(s->adj_indices);
    DEZUVE_NumericInitialize(s);
    release_work(s);
    s->state = 1;
}

// Width of the supernode that holds column n - 1 (0 when n = 0).
int last_supernode_width(const DEZUVE_System *s) {
    if (s->n == 0) return 0;
    int j = s->n - 1;
    int first = s->snode[j] >= 0 ? j : j + s->snode[j];
    return s->snode[first];
}

void Preprocess(int token, int n, int *pointers, int *indices, int *nonzeros, double *ops, int lu) {
    double t0 = DEZUVE_dclock();
    DEZUVE_System *s = lookup_or_create(token);
    if (n < 0) fail("DEZUVE Error: invalid order n = %d\n", n);
    s->state = 0;
    s->n = n;
    s->pointers = pointers;
    s->indices = indices;
    s->values = nullptr;
    s->lu = lu;
    release_analysis(s);
    s->unloaded = 0;
    s->in_memory = 0;
    s->lnz = s->lind = s->max_update = s->critical_path = 0;
    s->ops = 0.0;
    s->cache_size = DEZUVE_cachesize();
    if (lu) s->cache_size /= 2;
    Check_A_Structure(n, pointers, indices, lu == 0, lu != 0);
    s->nnz = pointers[n];
    double t1 = DEZUVE_dclock();
    DEZUVE_FormFull(s);
    Order_A(s);
    double t2 = DEZUVE_dclock();
    SymbolicFactor_A(s);
    double t3 = DEZUVE_dclock();
    dense_window(last_supernode_width(s), s->ops, numthreads(), getenv("DEZUVE_NODENSE") != nullptr,
                 &s->use_dense, &s->dense_block);
    if (s->verbose) {
        int supers = 0, widest = 0, longest = 0;
        for (int f = 0; f < n; f += s->snode[f]) {
            supers++;
            if (s->snode[f] > widest) widest = s->snode[f];
            if (s->lcolptr[f + 1] - s->lcolptr[f] > longest) longest = s->lcolptr[f + 1] - s->lcolptr[f];
        }
        printf("%d supers, %4.2f nodes/super, %d max super, %d longest column\n", supers,
               supers > 0 ? static_cast<double>(n) / supers : 0.0, widest, longest);
        printf("A.n = %d, A.m = %d, L.m = %d, L.ind = %d, ops = %.0f\n", s->n, s->nnz, s->lnz,
               s->lind, s->ops);
        printf("DEZUVE_Preprocess() times: %.2fs to order, %.2fs overall\n", t2 - t1, t3 - t0);
        fflush(stdout);
    }
    if (lu) {
        *nonzeros = fit_int("nonzeros", 2LL * s->lnz);
        *ops = 2.0 * s->ops;
    } else {
        *nonzeros = s->lnz;
        *ops = s->ops;
    }
}

void Factor(int token, int n, int *pointers, int *indices, double *values) {
    DEZUVE_System *s = lookup_existing(token);
    if (s->state == 0) fail("DEZUVE Error: must perform Preprocess before doing Factor\n");
    if (n != s->n) fail("DEZUVE Error: matrix does not match the preprocessed structure\n");
    Check_A_Structure(n, pointers, indices, s->lu == 0, s->lu != 0);
    if (pointers[n] != s->nnz) fail("DEZUVE Error: matrix does not match the preprocessed structure\n");
    s->pointers = pointers;
    s->indices = indices;
    s->values = values;
    // The values of an earlier factor that were unloaded are replaced.
    if (!s->in_memory) {
        release(s->lvalues);
        release(s->uvalues);
    }
    const std::size_t un = static_cast<std::size_t>(n > 0 ? n : 1);
    double t0 = DEZUVE_dclock();
    if (s->lu)
        ZUZEV_FillLU(s);
    else
        DEZUVE_FillL(s);
    double fill_time = DEZUVE_dclock() - t0;
    s->next_row = alloc<int>(un);
    s->update_link = alloc<int>(un);
    for (int i = 0; i < n; i++) s->update_link[i] = -1;
    s->remaining = alloc<int>(un + 1);
    for (int i = 0; i <= n; i++) s->remaining[i] = s->mod_count[i];
    if (s->use_dense) {
        int w = last_supernode_width(s);
        std::size_t nb = static_cast<std::size_t>((w + s->dense_block - 1) / s->dense_block);
        s->dense_status = alloc<int>(nb * nb > 0 ? nb * nb : 1);
        for (std::size_t i = 0; i < nb * nb; i++) s->dense_status[i] = 0;
    }
    s->next_task = 0;
    s->dense_row = -1;
    s->dense_col = 0;
    double t1 = DEZUVE_dclock();
    if (n > 0) {
        if (s->lu)
            ZUZEV_NumFact(s);
        else
            DEZUVE_NumFact(s);
    }
    for (int j = 0; j < n; j++) s->lvalues[s->lcolptr[j]] = 1.0 / s->lvalues[s->lcolptr[j]];
    if (s->lu)
        for (int j = 0; j < n; j++) s->uvalues[s->lcolptr[j]] = s->lvalues[s->lcolptr[j]];
    double factor_time = DEZUVE_dclock() - t1;
    if (s->verbose) condition_estimate(s);
    release(s->dense_status);
    release(s->next_row);
    release(s->update_link);
    release(s->remaining);
    if (s->verbose) {
        double ops = s->lu ? 2.0 * s->ops : s->ops;
        printf("%s times: %.2fs to fill, %.2fs to factor (%.2f Mflops)\n",
               s->lu ? "ZUZEV_Factor()" : "DEZUVE_Factor()", fill_time, factor_time,
               factor_time > 0.0 ? ops / factor_time / 1000000.0 : 0.0);
        fflush(stdout);
    }
    s->values = nullptr;
    s->state = 2;
    s->unloaded = 0;
    s->in_memory = 1;
}

void Reload(DEZUVE_System *s) {
    double *lv = nullptr, *uv = nullptr;
    int r = read_unload_file(s->unload_file, s->lnz, s->lu, &lv, &uv);
    if (r == 1) fail("DEZUVE Error: could not open file %s for reload\n", s->unload_file);
    if (r != 0) fail("DEZUVE Error: problem reloading matrix\n");
    s->lvalues = lv;
    s->uvalues = uv;
    s->in_memory = 1;
}

void Solve(int token, double *x, double *b) {
    DEZUVE_System *s = lookup_existing(token);
    if (s->state != 2) fail("DEZUVE Error: must perform Factor before doing Solve\n");
    if (!s->in_memory) Reload(s);
    if (s->n == 0) return;
    DEZUVE_TriangularSolve(s, x, b);
}

void Unload(int token, char *filename) {
    DEZUVE_System *s = WhichSystem(token);
    if (s == nullptr) fail("DEZUVE Error: token %d does not exit\n", token);
    if (s->state != 2) {
        printf("DEZUVE Warning: Can't unload until factor is computed\n");
        fflush(stdout);
        return;
    }
    if (!s->unloaded) {
        const char *name = filename != nullptr ? filename : "";
        if (strlen(name) >= sizeof s->unload_file)
            fail("DEZUVE Error: file name too long for Unload (at most %d characters)\n",
                 static_cast<int>(sizeof s->unload_file) - 1);
        s->unloaded = 1;
        s->in_memory = 0;
        strcpy(s->unload_file, name);
        // Created owner-only; an existing file is narrowed to owner-only on
        // the open descriptor before a value is written.
        int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) fail("DEZUVE Error: could not open file %s for Unload\n", name);
        const std::size_t bytes = static_cast<std::size_t>(s->lnz) * sizeof(double);
        bool ok = fchmod(fd, 0600) == 0;
        ok = ok && write_all(fd, s->lvalues, bytes);
        release(s->lvalues);
        if (!ok) fail("DEZUVE Error: problem unloading matrix\n");
        if (s->lu) {
            ok = write_all(fd, s->uvalues, bytes);
            release(s->uvalues);
            if (!ok) fail("DEZUVE Error: problem unloading matrix\n");
        }
        if (close(fd) != 0) fail("DEZUVE Error: problem unloading matrix\n");
    } else if (s->in_memory) {
        release(s->lvalues);
        release(s->uvalues);
        s->in_memory = 0;
    }
}

void Destroy(int token) {
    DEZUVE_System *s = RemoveSystem(token);
    if (s == nullptr) fail("DEZUVE Error: token %d does not exist\n", token);
    release_analysis(s);
    release_ordering(s);
    free(engine_of(s));
}

// Stable insertion sort of a column's rows, each value moving with its row.
void Sort2(int *rows, double *vals, int count) {
    for (int k = 1; k < count; k++) {
        int r = rows[k];
        double v = vals[k];
        int i = k - 1;
        while (i >= 0 && rows[i] > r) {
            rows[i + 1] = rows[i];
            vals[i + 1] = vals[i];
            i--;
        }
        rows[i + 1] = r;
        vals[i + 1] = v;
    }
}

}  // namespace

namespace numera_sparse {

void dense_window(int s, double ops, int p, bool nodense, int *use_dense, int *dense_block) {
    if (nodense || s <= 0 || !(ops > 0.0)) {
        *use_dense = 0;
        *dense_block = 1;
        return;
    }
    double sd = s;
    double f = (sd * sd * sd / 3.0) / ops;
    if (f < 0.2) {
        *use_dense = 0;
        *dense_block = 1;
        return;
    }
    int q = static_cast<int>(sd / std::sqrt(30.0 * p));
    *use_dense = 1;
    *dense_block = 6 * (q / 6);
    if (s < 1000 || (s < 2000 && p == 1) || *dense_block < 64) {
        *use_dense = 0;
        return;
    }
    if (*dense_block > 300) *dense_block = 300;
}

}  // namespace numera_sparse

void DEZUVE_SortStructure(int n, int *pointers, int *indices, double *values) {
    Check_A_Structure(n, pointers, indices, false, false);
    for (int j = 0; j < n; j++) {
        int a = pointers[j], e = pointers[j + 1];
        for (int k = a + 1; k < e; k++) {
            if (indices[k] < indices[k - 1]) {
                Sort2(indices + a, values + a, e - a);
                break;
            }
        }
    }
}

void DEZUVE_Ordering(int token, int method) { lookup_or_create(token)->method = method; }
void ZUZEV_Ordering(int token, int method) { DEZUVE_Ordering(token, method); }

void DEZUVE_Backdoor_Ordering(int token, int n, int *perm) {
    DEZUVE_System *s = lookup_or_create(token);
    s->method = 10;
    release_ordering(s);
    if (n < 0) fail("Bad permutation\n");
    const std::size_t m = static_cast<std::size_t>(n) + 1;
    s->perm = alloc<int>(m);
    s->invp = alloc<int>(m);
    for (int i = 0; i < n; i++) {
        if (perm[i] < 0 || perm[i] >= n) fail("Bad permutation\n");
        s->perm[i] = perm[i];
    }
    s->perm[n] = n;
    // Every column exactly once: a repeated entry leaves a hole in the inverse.
    for (int i = 0; i <= n; i++) s->invp[i] = -1;
    for (int i = 0; i <= n; i++) {
        if (s->invp[s->perm[i]] != -1) fail("Bad permutation\n");
        s->invp[s->perm[i]] = i;
    }
    engine_of(s)->perm_n = n;
}

void DEZUVE_Defer(int token, int k) { lookup_or_create(token)->defer = k; }
void ZUZEV_Defer(int token, int k) { DEZUVE_Defer(token, k); }

void DEZUVE_Preprocess(int token, int n, int *pointers, int *indices, int *nonzeros, double *ops) {
    Preprocess(token, n, pointers, indices, nonzeros, ops, 0);
}
void ZUZEV_Preprocess(int token, int n, int *pointers, int *indices, int *nonzeros, double *ops) {
    Preprocess(token, n, pointers, indices, nonzeros, ops, 1);
}

void DEZUVE_Factor(int token, int n, int *pointers, int *indices, double *values) {
    Factor(token, n, pointers, indices, values);
}
void ZUZEV_Factor(int token, int n, int *pointers, int *indices, double *values) {
    Factor(token, n, pointers, indices, values);
}

void DEZUVE_Unload(int token, char *filename) { Unload(token, filename); }
void ZUZEV_Unload(int token, char *filename) { Unload(token, filename); }

void DEZUVE_Solve(int token, double *x, double *b) { Solve(token, x, b); }
void ZUZEV_Solve(int token, double *x, double *b) { Solve(token, x, b); }

void DEZUVE_Destroy(int token) { Destroy(token); }
void ZUZEV_Destroy(int token) { Destroy(token); }
