// Minimum degree ordering: DEZUVE_MyAMD as the sparse solver's default
// ordering (method 1) runs it, on a fresh copy of the graph, against
// SuiteSparse AMD's amd_order (default controls) on 2-D 5-point and 3-D
// 7-point Laplacians.  Ours and AMD's calls alternate within one run (the
// order swaps every repetition); each cell is the best of the repetitions.
// lnz (entries of L below the diagonal) of both orders is counted here by
// the same elimination-tree walk.  Prints a table: our time, AMD's, the
// ratio ours / AMD (below 1: ours faster) and both lnz.
//
// Usage: bench_sparse_order [repetitions (default 5)]
// SuiteSparse AMD (libsuitesparse-dev) is optional at configure time; when
// it is missing this program prints so and times nothing.
#include <numera/numera.h>

#ifdef HAVE_SUITESPARSE_AMD
#include <amd.h>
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

// Method 1's call: fresh copies of the adjacency (the ordering overwrites
// them), then the ordering itself, which alone is timed.
double TimeOurs(const Graph &g, std::vector<int> &perm) {
    std::vector<int> ap = g.pointers, ai = g.indices;
    std::vector<int> invp(static_cast<size_t>(g.n) + 1);
    perm.assign(static_cast<size_t>(g.n) + 1, 0);
    auto t0 = std::chrono::steady_clock::now();
    int rc = DEZUVE_MyAMD(g.n, g.n, g.n, ap.data(), ai.data(), perm.data(), invp.data());
    auto t1 = std::chrono::steady_clock::now();
    if (rc != 0) {
        std::fprintf(stderr, "DEZUVE_MyAMD failed on %s\n", g.name.c_str());
        std::exit(1);
    }
    perm.resize(static_cast<size_t>(g.n));
    return Seconds(t0, t1);
}

#ifdef HAVE_SUITESPARSE_AMD
double TimeAmd(const Graph &g, std::vector<int> &perm) {
    double control[AMD_CONTROL], info[AMD_INFO];
    amd_defaults(control);
    perm.assign(static_cast<size_t>(g.n), 0);
    auto t0 = std::chrono::steady_clock::now();
    int rc = amd_order(g.n, g.pointers.data(), g.indices.data(), perm.data(), control, info);
    auto t1 = std::chrono::steady_clock::now();
    if (rc != AMD_OK) {
        std::fprintf(stderr, "amd_order failed on %s (%d)\n", g.name.c_str(), rc);
        std::exit(1);
    }
    return Seconds(t0, t1);
}
#endif

}  // namespace

int main(int argc, char **argv) {
#ifndef HAVE_SUITESPARSE_AMD
    (void)argc;
    (void)argv;
    std::printf("SuiteSparse AMD was not found at configure time (libsuitesparse-dev): nothing to compare\n");
    return 0;
#else
    int reps = argc > 1 ? std::atoi(argv[1]) : 5;
    if (reps < 1) reps = 1;
    std::vector<Graph> graphs;
    for (int s : {100, 300, 500, 1000}) graphs.push_back(Laplacian(s, s, 1));
    for (int s : {20, 40}) graphs.push_back(Laplacian(s, s, s));
    const size_t m = graphs.size();
    std::vector<double> ours(m, 1e300), amd(m, 1e300);
    std::vector<long long> lnz_ours(m), lnz_amd(m);
    std::vector<int> perm;
    for (int r = 0; r < reps; r++) {
        for (size_t k = 0; k < m; k++) {
            for (int side = 0; side < 2; side++) {
                if ((side + r) % 2 == 0) {
                    ours[k] = std::min(ours[k], TimeOurs(graphs[k], perm));
                    if (r == 0) lnz_ours[k] = CountLnz(graphs[k], perm);
                } else {
                    amd[k] = std::min(amd[k], TimeAmd(graphs[k], perm));
                    if (r == 0) lnz_amd[k] = CountLnz(graphs[k], perm);
                }
            }
        }
    }
    std::printf("best of %d, times in ms\n\n", reps);
    std::printf("| matrix | n | ours [ms] | AMD [ms] | ratio | lnz ours | lnz AMD |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (size_t k = 0; k < m; k++)
        std::printf("| %s | %d | %.2f | %.2f | %.2f | %lld | %lld |\n", graphs[k].name.c_str(), graphs[k].n,
                    ours[k] * 1e3, amd[k] * 1e3, ours[k] / amd[k], lnz_ours[k], lnz_amd[k]);
    return 0;
#endif
}
