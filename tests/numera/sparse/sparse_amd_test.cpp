// The approximate minimum degree ordering: small graphs whose order is
// fixed step by step, and random graphs that must always give a
// permutation with deferred and dense nodes last.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include <numera/numera.h>

#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

// Neighbour lists (ascending) of an undirected graph in the adjacency form.
struct Graph {
    int n;
    std::vector<int> pointers{0}, indices;
    Graph(int nodes, const std::set<std::pair<int, int>> &edges) : n(nodes) {
        std::vector<std::vector<int>> adj(static_cast<size_t>(n));
        for (auto [a, b] : edges) {
            adj[static_cast<size_t>(a)].push_back(b);
            adj[static_cast<size_t>(b)].push_back(a);
        }
        for (auto &l : adj) {
            std::sort(l.begin(), l.end());
            indices.insert(indices.end(), l.begin(), l.end());
            pointers.push_back(static_cast<int>(indices.size()));
        }
    }
};

// Runs the ordering on copies; returns perm[0 .. n-1] and checks the pair.
std::vector<int> Order(const Graph &g, int nfree, int defer) {
    std::vector<int> ap = g.pointers, ai = g.indices;
    ai.push_back(-7);  // never read: guards an empty vector's data()
    std::vector<int> perm(static_cast<size_t>(g.n) + 1, -5), invp(static_cast<size_t>(g.n) + 1, -5);
    EXPECT_EQ(DEZUVE_MyAMD(g.n, nfree, defer, ap.data(), ai.data(), perm.data(), invp.data()), 0);
    EXPECT_EQ(perm[static_cast<size_t>(g.n)], g.n);
    EXPECT_EQ(invp[static_cast<size_t>(g.n)], g.n);
    std::vector<int> seen(static_cast<size_t>(g.n), 0);
    for (int k = 0; k < g.n; k++) {
        int v = perm[static_cast<size_t>(k)];
        EXPECT_TRUE(v >= 0 && v < g.n) << v;
        if (v < 0 || v >= g.n) return {};
        seen[static_cast<size_t>(v)]++;
        EXPECT_EQ(invp[static_cast<size_t>(v)], k);
    }
    for (int c : seen) EXPECT_EQ(c, 1);
    perm.pop_back();
    return perm;
}

std::set<std::pair<int, int>> Star(int leaves) {
    std::set<std::pair<int, int>> e;
    for (int i = 1; i <= leaves; i++) e.insert({0, i});
    return e;
}

TEST(SparseAmd, SmallGraphs) {
    EXPECT_EQ(Order(Graph(3, {{0, 1}, {1, 2}}), 3, -1), (std::vector<int>{2, 1, 0}));
    std::set<std::pair<int, int>> k4;
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) k4.insert({i, j});
    EXPECT_EQ(Order(Graph(4, k4), 4, -1), (std::vector<int>{3, 0, 1, 2}));
    std::vector<int> id(5);
    std::iota(id.begin(), id.end(), 0);
    EXPECT_EQ(Order(Graph(5, {}), 5, -1), id);
    EXPECT_EQ(Order(Graph(5, {{0, 4}, {1, 2}, {2, 3}}), 0, -1), id);  // nothing free
    EXPECT_EQ(Order(Graph(0, {}), 0, -1), std::vector<int>{});
}

TEST(SparseAmd, StarCentreSetAsideLeavesDescending) {
    std::vector<int> p = Order(Graph(101, Star(100)), 101, -1);
    ASSERT_EQ(p.size(), 101u);
    EXPECT_EQ(p[100], 0);
    for (int k = 0; k < 100; k++) EXPECT_EQ(p[static_cast<size_t>(k)], 100 - k);
}

TEST(SparseAmd, DeferredNodesComeLastEvenWhenIsolated) {
    // Nodes 3, 4 and 5 deferred; 4 has no neighbour at all.  Set-aside
    // nodes go last by increasing size, equal sizes in index order.
    std::vector<int> p = Order(Graph(6, {{0, 3}, {1, 2}, {2, 5}}), 6, 3);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(std::vector<int>(p.begin() + 3, p.end()), (std::vector<int>{4, 3, 5}));
}

TEST(SparseAmd, FixedNodesKeepTheirPositions) {
    std::vector<int> p = Order(Graph(6, {{0, 4}, {1, 5}, {2, 3}, {3, 4}, {0, 1}}), 4, -1);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[4], 4);
    EXPECT_EQ(p[5], 5);
}

TEST(SparseAmd, RandomGraphsGivePermutations) {
    std::mt19937 rng(2024);
    for (int trial = 0; trial < 1000; trial++) {
        int n = 1 + static_cast<int>(rng() % 80);
        double density = (trial % 3 == 0) ? 0.3 : 3.0 / n;
        auto edges = RandomEdges(rng, n, density);
        // A few dense rows.
        int dense = static_cast<int>(rng() % 3);
        for (int d = 0; d < dense && n > 2; d++) {
            int c = static_cast<int>(rng() % static_cast<unsigned>(n));
            for (int i = 0; i < n; i++)
                if (i != c && rng() % 10 != 0) edges.insert({std::min(i, c), std::max(i, c)});
        }
        Graph g(n, edges);
        int defer = (trial % 2 == 0) ? -1 : static_cast<int>(rng() % static_cast<unsigned>(n + 1));
        int nfree = (trial % 7 == 0) ? static_cast<int>(rng() % static_cast<unsigned>(n + 1)) : n;
        std::vector<int> p = Order(g, nfree, defer);
        ASSERT_EQ(p.size(), static_cast<size_t>(n)) << trial;
        if (defer >= 0 && defer < nfree) {
            for (int k = 0; k < defer; k++) EXPECT_LT(p[static_cast<size_t>(k)], defer) << trial;
        }
        for (int k = nfree; k < n; k++) EXPECT_EQ(p[static_cast<size_t>(k)], k) << trial;
    }
}

TEST(SparseAmd, PreprocessWithTheDefaultOrdering) {
    // A 2-D grid: the minimum degree ordering fills far less than the
    // natural one, and the analysis of its result holds.
    const int m = 30, n = m * m;
    std::set<std::pair<int, int>> e;
    for (int y = 0; y < m; y++)
        for (int x = 0; x < m; x++) {
            if (x + 1 < m) e.insert({y * m + x, y * m + x + 1});
            if (y + 1 < m) e.insert({y * m + x, (y + 1) * m + x});
        }
    Csc a = LowerFromEdges(n, e);
    int nz_amd = 0, nz_nat = 0;
    double ops_amd = 0, ops_nat = 0;
    DEZUVE_Preprocess(80, n, a.pointers.data(), a.indices.data(), &nz_amd, &ops_amd);
    DEZUVE_Ordering(81, 0);
    DEZUVE_Preprocess(81, n, a.pointers.data(), a.indices.data(), &nz_nat, &ops_nat);
    EXPECT_EQ(WhichSystem(80)->method, 1);
    EXPECT_LT(nz_amd, nz_nat * 2 / 3);
    EXPECT_LT(ops_amd, ops_nat / 2);
    const int *perm = WhichSystem(80)->perm;
    std::vector<int> sorted(perm, perm + n + 1);
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k <= n; k++) EXPECT_EQ(sorted[static_cast<size_t>(k)], k);
    DEZUVE_Destroy(80);
    DEZUVE_Destroy(81);
    // No edges at all: every node isolated, kept in order.
    Csc d = Diagonal(5);
    DEZUVE_Preprocess(82, d.n, d.pointers.data(), d.indices.data(), &nz_amd, &ops_amd);
    EXPECT_EQ(nz_amd, 5);
    for (int k = 0; k <= 5; k++) EXPECT_EQ(WhichSystem(82)->perm[k], k);
    DEZUVE_Destroy(82);
}

}  // namespace
