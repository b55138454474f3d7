// Nested dissection: the sparse solver's ordering method 2 (DEZUVE_Extreme:
// minimum degree and nested dissection, the cheaper kept) against METIS's
// METIS_NodeND (default options) and against method 1 (DEZUVE_MyAMD alone)
// on 2-D 5-point and 3-D 7-point Laplacians.  Also timed: the nested
// dissection candidate alone (DEZUVE_Reorder with method 2's limit).  The
// calls rotate within one run; each cell is the best of the repetitions.
// lnz (entries of L below the diagonal) of every order is counted here by
// the same elimination-tree walk, from each order's first run.
//
// Usage: bench_sparse_nd [repetitions (default 5)]
// METIS (libmetis-dev) is optional at configure time; without it the METIS
// column reads "-".
#include <numera/numera.h>

#ifdef HAVE_METIS
#include <metis.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sparse_order_bench_support.hpp"

namespace {

using namespace sparse_order_bench;

[[noreturn]] void Fail(const char *what, const Graph &g) {
    std::fprintf(stderr, "%s failed on %s\n", what, g.name.c_str());
    std::exit(1);
}

// Method 2 as the solver's dispatch calls it.
double TimeMethod2(Graph &g, std::vector<int> &perm) {
    perm.assign(static_cast<size_t>(g.n) + 1, 0);
    auto t0 = Clock::now();
    int rc = DEZUVE_Extreme(g.n, g.pointers.data(), g.indices.data(), perm.data());
    auto t1 = Clock::now();
    if (rc != 0) Fail("DEZUVE_Extreme", g);
    perm.resize(static_cast<size_t>(g.n));
    return Seconds(t0, t1);
}

// The nested dissection candidate alone.
double TimeReorder(Graph &g, std::vector<int> &perm) {
    perm.assign(static_cast<size_t>(g.n) + 1, 0);
    const int limit = g.n / 32 > 100 ? g.n / 32 : 100;
    auto t0 = Clock::now();
    int rc = DEZUVE_Reorder(g.n, g.pointers.data(), g.indices.data(), perm.data(), limit);
    auto t1 = Clock::now();
    if (rc != 0) Fail("DEZUVE_Reorder", g);
    perm.resize(static_cast<size_t>(g.n));
    return Seconds(t0, t1);
}

// Method 1: the minimum degree ordering on fresh copies (not timed).
double TimeMethod1(const Graph &g, std::vector<int> &perm) {
    std::vector<int> ap = g.pointers, ai = g.indices, invp(static_cast<size_t>(g.n) + 1);
    perm.assign(static_cast<size_t>(g.n) + 1, 0);
    auto t0 = Clock::now();
    int rc = DEZUVE_MyAMD(g.n, g.n, g.n, ap.data(), ai.data(), perm.data(), invp.data());
    auto t1 = Clock::now();
    if (rc != 0) Fail("DEZUVE_MyAMD", g);
    perm.resize(static_cast<size_t>(g.n));
    return Seconds(t0, t1);
}

#ifdef HAVE_METIS
double TimeMetis(Graph &g, std::vector<int> &perm) {
    idx_t n = g.n;
    idx_t options[METIS_NOPTIONS];
    METIS_SetDefaultOptions(options);
    options[METIS_OPTION_NUMBERING] = 0;
    std::vector<idx_t> xadj(g.pointers.begin(), g.pointers.end()), adj(g.indices.begin(), g.indices.end());
    std::vector<idx_t> p(static_cast<size_t>(n)), ip(static_cast<size_t>(n));
    auto t0 = Clock::now();
    int rc = METIS_NodeND(&n, xadj.data(), adj.data(), nullptr, options, p.data(), ip.data());
    auto t1 = Clock::now();
    if (rc != METIS_OK) Fail("METIS_NodeND", g);
    perm.assign(p.begin(), p.end());  // METIS's perm is new -> old, as ours
    return Seconds(t0, t1);
}
#endif

}  // namespace

int main(int argc, char **argv) {
    int reps = argc > 1 ? std::atoi(argv[1]) : 5;
    if (reps < 1) reps = 1;
    std::vector<Graph> graphs{Laplacian(256, 256, 1), Laplacian(32, 32, 32), Laplacian(512, 512, 1),
                              Laplacian(48, 48, 48)};
    const size_t m = graphs.size();
    constexpr int kinds = 4;  // method 2, ND alone, method 1, METIS
    std::vector<std::vector<double>> best(m, std::vector<double>(kinds, 1e300));
    std::vector<std::vector<long long>> lnz(m, std::vector<long long>(kinds, -1));
    std::vector<int> perm;
    for (int r = 0; r < reps; r++)
        for (size_t k = 0; k < m; k++)
            for (int t = 0; t < kinds; t++) {
                int kind = (t + r) % kinds;
                double s = -1;
                switch (kind) {
                case 0: s = TimeMethod2(graphs[k], perm); break;
                case 1: s = TimeReorder(graphs[k], perm); break;
                case 2: s = TimeMethod1(graphs[k], perm); break;
                default:
#ifdef HAVE_METIS
                    s = TimeMetis(graphs[k], perm);
#endif
                    break;
                }
                if (s < 0) continue;
                best[k][static_cast<size_t>(kind)] = std::min(best[k][static_cast<size_t>(kind)], s);
                if (lnz[k][static_cast<size_t>(kind)] < 0) lnz[k][static_cast<size_t>(kind)] = CountLnz(graphs[k], perm);
            }
#ifndef HAVE_METIS
    std::printf("METIS was not found at configure time (libmetis-dev): no METIS column\n");
#endif
    std::printf("best of %d, times in ms; ratio = method 2 / METIS_NodeND (below 1: ours faster)\n\n", reps);
    std::printf("| matrix | n | method 2 [ms] | ND alone [ms] | method 1 [ms] | METIS [ms] | ratio | lnz method 2 | lnz ND | lnz method 1 | lnz METIS |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (size_t k = 0; k < m; k++) {
        const auto &b = best[k];
        const auto &l = lnz[k];
        char metis[32] = "-", ratio[32] = "-", lmetis[32] = "-";
        if (l[3] >= 0) {
            std::snprintf(metis, sizeof metis, "%.1f", b[3] * 1e3);
            std::snprintf(ratio, sizeof ratio, "%.2f", b[0] / b[3]);
            std::snprintf(lmetis, sizeof lmetis, "%lld", l[3]);
        }
        std::printf("| %s | %d | %.1f | %.1f | %.1f | %s | %s | %lld | %lld | %lld | %s |\n", graphs[k].name.c_str(),
                    graphs[k].n, b[0] * 1e3, b[1] * 1e3, b[2] * 1e3, metis, ratio, l[0], l[1], l[2], lmetis);
    }
    return 0;
}
