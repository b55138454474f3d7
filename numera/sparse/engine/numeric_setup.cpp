// Numeric set-up: subtree work, panels, cache chunks, the task list with
// its domains, the update counts of the factorisation and of the forward
// solve, and the largest update buffer.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

// First column of the block of `part` (snode or panel encoding) holding r.
inline int block_of(const int *part, int r) { return part[r] >= 0 ? r : r + part[r]; }

// Calls visit(k, m, target) for every run of rows of supernode f below its
// own columns that falls into one block of `part`: the run starts at
// position k of f's list, has m rows, and target is the block's first column.
template <class Visit>
void for_each_pair(const DEZUVE_System *s, const int *part, int f, Visit visit) {
    const int *list = s->lindices + s->lindptr[f];
    const int c = s->lcolptr[f + 1] - s->lcolptr[f];
    int k = s->snode[f];
    while (k < c) {
        int target = block_of(part, list[k]);
        int end = target + part[target];
        int m = 1;
        while (k + m < c && list[k + m] < end) m++;
        visit(k, m, target);
        k += m;
    }
}

inline int count_of(const DEZUVE_System *s, int j) { return s->lcolptr[j + 1] - s->lcolptr[j]; }

void DumpSizes(const char *label, int n, const int *part) {
    std::vector<int> hist(static_cast<size_t>(n) + 1, 0);
    int widest = 0;
    for (int j = 0; j < n; j += part[j]) {
        hist[static_cast<size_t>(part[j])]++;
        if (part[j] > widest) widest = part[j];
    }
    printf("%s", label);
    for (int w = 1; w <= widest; w++) printf("%d: %d  ", w, hist[static_cast<size_t>(w)]);
    printf("\n");
}

}  // namespace

namespace numera_sparse {

void find_fit(int n, const int *snode, const int *lcolptr, int cache_size, int *chunk) {
    for (int j = 0; j < n; j++) chunk[j] = -1;
    for (int f = 0; f < n; f += snode[f]) {
        const int e = f + snode[f];
        if (static_cast<long long>(lcolptr[e]) - lcolptr[f] <= cache_size) {
            chunk[f] = snode[f];
            continue;
        }
        int i = f;
        while (i < e) {
            int m;
            if (i + 1 == e || static_cast<long long>(lcolptr[i + 2]) - lcolptr[i] >= cache_size) {
                m = 1;
            } else {
                m = 2;
                while (i + m < e && static_cast<long long>(lcolptr[i + m + 1]) - lcolptr[i] < cache_size) m++;
            }
            if (i + m != e) {
                if (m >= 5) m -= m % 4;
                else if (m < 3) m = e - i;
            }
            if (i + m > e) m = e - i;
            chunk[i] = m;
            i += m;
        }
    }
}

}  // namespace numera_sparse

void DEZUVE_NumericInitialize(DEZUVE_System *s) {
    const int n = s->n;
    const size_t m1 = static_cast<size_t>(n) + 1;
    const int p = s->nthreads;

    // 1. Work of every subtree, checked against ops exactly (every term is
    // an integer; the double sums could round differently).
    std::vector<double> work(m1, 0.0);
    __int128 work_exact = 0, ops_exact = 0;
    for (int f = 0; f < n; f += s->snode[f]) {
        long long w = s->snode[f], c = s->colcount[f];
        long long own = w * (w + 1) * (2 * w + 1) / 6 + (w * w) * (c - w);
        work[static_cast<size_t>(f)] += static_cast<double>(w * (w + 1) * (2 * w + 1) / 6) +
                                        static_cast<double>(w * w) * static_cast<double>(c - w);
        work_exact += own;
        long long r = c - w;
        ops_exact += own + static_cast<__int128>(w) * r * (r + 1);
        for_each_pair(s, s->snode, f, [&](int k, int m, int target) {
            long long add = 2 * w * ((c - k) * m - static_cast<long long>(m) * (m - 1) / 2);
            work[static_cast<size_t>(target)] += static_cast<double>(add);
            work_exact += add;
        });
    }
    for (int f = 0; f < n; f += s->snode[f])
        work[static_cast<size_t>(s->parent[f + s->snode[f] - 1])] += work[static_cast<size_t>(f)];
    if (work_exact != ops_exact)
        fail("Lost some operations (%.0f versus %.0f)\n", static_cast<double>(work_exact),
             static_cast<double>(ops_exact));

    // 2. Panels of at most block_size columns.
    free(s->panel);
    s->panel = alloc<int>(m1);
    for (int j = 0; j < n; j++) s->panel[j] = s->snode[j];
    s->panel[n] = 0;
    if (s->block_size > 0) {
        for (int f = 0; f < n; f += s->snode[f]) {
            int e = f + s->snode[f];
            for (int k = f; k < e; k += s->block_size) s->panel[k] = e - k < s->block_size ? e - k : s->block_size;
        }
    }
    for (int j = 0; j < n; j += s->panel[j])
        for (int i = 1; i < s->panel[j]; i++) s->panel[j + i] = -i;

    // 3.
    if (s->verbose) {
        DumpSizes("Supers: ", n, s->snode);
        DumpSizes("Panels: ", n, s->panel);
    }

    // 4. Cache chunks.
    free(s->chunk);
    s->chunk = alloc<int>(static_cast<size_t>(n));
    find_fit(n, s->snode, s->lcolptr, s->cache_size, s->chunk);

    // 5. Task list.
    const size_t ntmax = static_cast<size_t>(n > 0 ? n : 1);
    free(s->task_first);
    free(s->task_end);
    s->task_first = alloc<int>(ntmax);
    s->task_end = alloc<int>(ntmax);
    if (p == 1) {
        s->task_first[0] = 0;
        s->task_end[0] = n;
        s->ntasks = s->ndomains = 1;
    } else {
        std::vector<int> seen(static_cast<size_t>(n), 0);
        s->ntasks = 0;
        for (int f = 0; f < n; f += s->snode[f]) {
            if (s->panel[f] < s->colcount[f]) {
                int r = s->lindices[s->lindptr[f] + s->panel[f]];
                seen[static_cast<size_t>(block_of(s->snode, r))]++;
            }
        }
        double limit = s->ops / p / 8.0;
        if (limit < 1000000.0) limit = 1000000.0;
        long long domain_work = 0;
        for (int f = 0; f < n; f += s->snode[f]) {
            if (seen[static_cast<size_t>(f)] != 0) continue;
            int k = f;
            while (s->colcount[k] > s->snode[k]) {
                int q = block_of(s->snode, s->lindices[s->lindptr[k] + s->snode[k]]);
                if (work[static_cast<size_t>(q)] > limit) break;
                k = q;
            }
            int end = k + s->snode[k];
            if (end == f + s->snode[f]) continue;
            s->task_first[s->ntasks] = f;
            s->task_end[s->ntasks] = end;
            s->ntasks++;
            for (int j = f; j < end; j++) {
                seen[static_cast<size_t>(j)] = -1;
                s->panel[j] = s->snode[j];
            }
            domain_work += static_cast<long long>(work[static_cast<size_t>(block_of(s->snode, end - 1))]);
        }
        s->ndomains = s->ntasks;
        for (int j = 0; j < n; j += s->panel[j]) {
            if (seen[static_cast<size_t>(j)] == -1) continue;
            s->task_first[s->ntasks] = j;
            s->task_end[s->ntasks] = j + s->panel[j];
            s->ntasks++;
        }
        if (s->verbose)
            printf("%d total tasks, %d domains, %.2f of work in domains\n", s->ntasks, s->ndomains,
                   s->ops > 0 ? static_cast<double>(domain_work) / s->ops : 0.0);
    }

    // 6. Updates each panel receives during the factorisation.
    free(s->mod_count);
    s->mod_count = alloc<int>(m1);
    for (size_t j = 0; j < m1; j++) s->mod_count[j] = 0;
    for (int f = 0; f < n; f += s->snode[f]) {
        for_each_pair(s, s->panel, f, [&](int, int, int target) { s->mod_count[target]++; });
        if (s->parent[f + s->snode[f] - 1] == n) s->mod_count[n]++;
    }

    // 7. The same for the forward solve, over the tasks after the domains.
    free(s->fmod_count);
    s->fmod_count = alloc<int>(m1);
    for (size_t j = 0; j < m1; j++) s->fmod_count[j] = 0;
    for (int t = s->ndomains; t < s->ntasks; t++) {
        int f = s->task_first[t];
        if (f >= n || s->snode[f] < 0) continue;
        for_each_pair(s, s->panel, f, [&](int, int, int target) { s->fmod_count[target]++; });
        if (s->colcount[f] == s->snode[f]) s->fmod_count[n]++;
    }

    // 8. The largest update that needs a buffer.
    long long max_update = 0;
    for (int f = 0; f < n; f += s->snode[f]) {
        const long long c = s->colcount[f];
        for_each_pair(s, s->panel, f, [&](int k, int m, int target) {
            long long rem = c - k;
            if (count_of(s, target) == rem && s->panel[target] == m) return;
            long long size = rem * m - static_cast<long long>(m) * (m - 1) / 2;
            if (size > max_update) max_update = size;
        });
    }
    if (max_update < n) max_update = n;
    s->max_update = fit_int("max_update", max_update);
}
