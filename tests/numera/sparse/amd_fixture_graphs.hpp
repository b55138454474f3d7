// Graphs whose minimum degree orders are recorded in amd_fixture_orders.inc:
// grids (ties everywhere, many supernodes and mass eliminations), random
// graphs with dense rows, deferred and fixed nodes, and shuffled lists.
#ifndef TESTS_NUMERA_SPARSE_AMD_FIXTURE_GRAPHS_HPP
#define TESTS_NUMERA_SPARSE_AMD_FIXTURE_GRAPHS_HPP

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace amd_fixture {

// One ordering problem: the adjacency as the ordering takes it.
struct Problem {
    const char *name;
    int n, nfree, defer;
    std::vector<int> pointers, indices;
};

// A fixed linear congruential generator, so the graphs never depend on the
// standard library's distributions.
struct Lcg {
    std::uint64_t s;
    unsigned next(unsigned bound) {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<unsigned>((s >> 33) % bound);
    }
};

inline Problem FromEdges(const char *name, int n, const std::set<std::pair<int, int>> &edges, int nfree,
                         int defer, std::uint64_t shuffle_seed) {
    std::vector<std::vector<int>> adj(static_cast<size_t>(n));
    for (auto [a, b] : edges) {
        adj[static_cast<size_t>(a)].push_back(b);
        adj[static_cast<size_t>(b)].push_back(a);
    }
    Problem p{name, n, nfree, defer, {0}, {}};
    Lcg rng{shuffle_seed};
    for (auto &l : adj) {
        std::sort(l.begin(), l.end());
        if (shuffle_seed != 0)
            for (size_t k = l.size(); k > 1; k--) std::swap(l[k - 1], l[rng.next(static_cast<unsigned>(k))]);
        p.indices.insert(p.indices.end(), l.begin(), l.end());
        p.pointers.push_back(static_cast<int>(p.indices.size()));
    }
    return p;
}

// nx × ny grid, 5-point (diagonals false) or 9-point stencil.
inline std::set<std::pair<int, int>> Grid2(int nx, int ny, bool diagonals) {
    std::set<std::pair<int, int>> e;
    for (int y = 0; y < ny; y++)
        for (int x = 0; x < nx; x++) {
            int i = y * nx + x;
            if (x + 1 < nx) e.insert({i, i + 1});
            if (y + 1 < ny) e.insert({i, i + nx});
            if (diagonals && x + 1 < nx && y + 1 < ny) e.insert({i, i + nx + 1});
            if (diagonals && x > 0 && y + 1 < ny) e.insert({i - 1, i + nx});
        }
    return e;
}

inline std::set<std::pair<int, int>> Grid3(int nx, int ny, int nz) {
    std::set<std::pair<int, int>> e;
    for (int z = 0; z < nz; z++)
        for (int y = 0; y < ny; y++)
            for (int x = 0; x < nx; x++) {
                int i = (z * ny + y) * nx + x;
                if (x + 1 < nx) e.insert({i, i + 1});
                if (y + 1 < ny) e.insert({i, i + nx});
                if (z + 1 < nz) e.insert({i, i + nx * ny});
            }
    return e;
}

// About n·degree/2 random edges, plus `dense` nodes joined to most others.
inline std::set<std::pair<int, int>> Random(std::uint64_t seed, int n, int degree, int dense) {
    Lcg rng{seed};
    std::set<std::pair<int, int>> e;
    for (long k = 0; k < static_cast<long>(n) * degree / 2; k++) {
        int a = static_cast<int>(rng.next(static_cast<unsigned>(n)));
        int b = static_cast<int>(rng.next(static_cast<unsigned>(n)));
        if (a != b) e.insert({std::min(a, b), std::max(a, b)});
    }
    for (int d = 0; d < dense; d++) {
        int c = static_cast<int>(rng.next(static_cast<unsigned>(n)));
        for (int i = 0; i < n; i++)
            if (i != c && rng.next(10) < 7) e.insert({std::min(i, c), std::max(i, c)});
    }
    return e;
}

inline std::vector<Problem> Problems() {
    std::vector<Problem> p;
    p.push_back(FromEdges("grid5_23x19", 23 * 19, Grid2(23, 19, false), 23 * 19, -1, 0));
    p.push_back(FromEdges("grid9_15x15", 15 * 15, Grid2(15, 15, true), 15 * 15, -1, 0));
    p.push_back(FromEdges("grid7_7x6x5", 210, Grid3(7, 6, 5), 210, -1, 0));
    p.push_back(FromEdges("grid5_40x40", 1600, Grid2(40, 40, false), 1600, -1, 0));
    p.push_back(FromEdges("random_dense", 400, Random(11, 400, 2, 2), 400, -1, 0));
    p.push_back(FromEdges("random_defer", 200, Random(12, 200, 4, 1), 200, 170, 0));
    p.push_back(FromEdges("random_fixed", 150, Random(13, 150, 5, 0), 120, -1, 0));
    p.push_back(FromEdges("random_sparse", 250, Random(14, 250, 2, 0), 250, -1, 0));
    p.push_back(FromEdges("shuffled_grid9", 12 * 14, Grid2(12, 14, true), 12 * 14, -1, 99));
    p.push_back(FromEdges("shuffled_random", 220, Random(15, 220, 8, 1), 220, 200, 7));
    return p;
}

}  // namespace amd_fixture

#endif
