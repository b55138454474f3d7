// Pieces shared by the ordering benchmarks (bench_sparse_order,
// bench_sparse_nd): the Laplacian graphs they order, the lnz count of an
// order by an elimination-tree walk, and the timer.
#ifndef NUMERA_BENCH_SPARSE_ORDER_BENCH_SUPPORT_HPP
#define NUMERA_BENCH_SPARSE_ORDER_BENCH_SUPPORT_HPP

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace sparse_order_bench {

struct Graph {
    std::string name;
    int n = 0;
    std::vector<int> pointers{0}, indices;
};

// 5-point (nz == 1) or 7-point Laplacian on an nx x ny x nz grid as
// neighbour lists in ascending order, no diagonal: the adjacency form the
// solver's preprocessing hands to the ordering.
inline Graph Laplacian(int nx, int ny, int nz) {
    Graph g;
    g.name = nz == 1 ? "2-D " + std::to_string(nx) + "^2" : "3-D " + std::to_string(nx) + "^3";
    g.n = nx * ny * nz;
    g.indices.reserve(static_cast<size_t>(g.n) * (nz == 1 ? 4 : 6));
    for (int z = 0; z < nz; z++)
        for (int y = 0; y < ny; y++)
            for (int x = 0; x < nx; x++) {
                int i = (z * ny + y) * nx + x;
                if (z > 0) g.indices.push_back(i - nx * ny);
                if (y > 0) g.indices.push_back(i - nx);
                if (x > 0) g.indices.push_back(i - 1);
                if (x + 1 < nx) g.indices.push_back(i + 1);
                if (y + 1 < ny) g.indices.push_back(i + nx);
                if (z + 1 < nz) g.indices.push_back(i + nx * ny);
                g.pointers.push_back(static_cast<int>(g.indices.size()));
            }
    return g;
}

// Off-diagonal entries of the Cholesky factor of the graph permuted by perm
// (perm[new] = old): each row's subtree of the elimination tree is walked
// once, building the tree as it goes.
inline long long CountLnz(const Graph &g, const std::vector<int> &perm) {
    const int n = g.n;
    std::vector<int> invp(static_cast<size_t>(n)), parent(static_cast<size_t>(n), -1),
        mark(static_cast<size_t>(n), -1);
    for (int k = 0; k < n; k++) invp[static_cast<size_t>(perm[static_cast<size_t>(k)])] = k;
    long long lnz = 0;
    for (int k = 0; k < n; k++) {
        mark[static_cast<size_t>(k)] = k;
        int old = perm[static_cast<size_t>(k)];
        for (int q = g.pointers[static_cast<size_t>(old)]; q < g.pointers[static_cast<size_t>(old) + 1]; q++) {
            int j = invp[static_cast<size_t>(g.indices[static_cast<size_t>(q)])];
            if (j >= k) continue;
            while (mark[static_cast<size_t>(j)] != k) {
                if (parent[static_cast<size_t>(j)] == -1) parent[static_cast<size_t>(j)] = k;
                lnz++;
                mark[static_cast<size_t>(j)] = k;
                j = parent[static_cast<size_t>(j)];
            }
        }
    }
    return lnz;
}

using Clock = std::chrono::steady_clock;

// Seconds from a to b.
inline double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace sparse_order_bench

#endif  // NUMERA_BENCH_SPARSE_ORDER_BENCH_SUPPORT_HPP
