// Nested dissection ordering (ordering method 2): the separator cost, the
// refinement pass, the bipartite cover, the multilevel separator, the
// dissection order and the choice between it and minimum degree.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "numera/sparse/engine/engine.hpp"
#include "sparse_support.hpp"

using sparse_test::RunInChild;

namespace {

// A graph in the full adjacency form: symmetric, no self-loops.
struct Graph {
    int n = 0;
    std::vector<int> p{0}, i;
    int *ptr() { return p.data(); }
    int *ind() { return i.empty() ? nullptr : i.data(); }
};

Graph FromEdges(int n, const std::set<std::pair<int, int>> &given) {
    std::set<std::pair<int, int>> edges;  // each edge once, whichever way given
    for (auto [a, b] : given) edges.insert({std::min(a, b), std::max(a, b)});
    std::vector<std::vector<int>> adj(static_cast<size_t>(n));
    for (auto [a, b] : edges) {
        if (a == b) continue;
        adj[static_cast<size_t>(a)].push_back(b);
        adj[static_cast<size_t>(b)].push_back(a);
    }
    Graph g;
    g.n = n;
    for (auto &l : adj) {
        g.i.insert(g.i.end(), l.begin(), l.end());
        g.p.push_back(static_cast<int>(g.i.size()));
    }
    return g;
}

Graph Grid(int nx, int ny, int nz = 1) {
    std::set<std::pair<int, int>> e;
    auto id = [&](int x, int y, int z) { return (z * ny + y) * nx + x; };
    for (int z = 0; z < nz; z++)
        for (int y = 0; y < ny; y++)
            for (int x = 0; x < nx; x++) {
                if (x + 1 < nx) e.insert({id(x, y, z), id(x + 1, y, z)});
                if (y + 1 < ny) e.insert({id(x, y, z), id(x, y + 1, z)});
                if (z + 1 < nz) e.insert({id(x, y, z), id(x, y, z + 1)});
            }
    return FromEdges(nx * ny * nz, e);
}

Graph Path(int n) {
    std::set<std::pair<int, int>> e;
    for (int j = 0; j + 1 < n; j++) e.insert({j, j + 1});
    return FromEdges(n, e);
}

Graph Clique(int n) {
    std::set<std::pair<int, int>> e;
    for (int a = 0; a < n; a++)
        for (int b = a + 1; b < n; b++) e.insert({a, b});
    return FromEdges(n, e);
}

// A random connected graph: a random tree plus `extra` random edges, the
// labels shuffled.
Graph RandomConnected(std::mt19937 &rng, int n, int extra) {
    std::vector<int> label(static_cast<size_t>(n));
    std::iota(label.begin(), label.end(), 0);
    std::shuffle(label.begin(), label.end(), rng);
    std::set<std::pair<int, int>> e;
    for (int v = 1; v < n; v++) {
        int u = std::uniform_int_distribution<int>(0, v - 1)(rng);
        e.insert({label[static_cast<size_t>(u)], label[static_cast<size_t>(v)]});
    }
    std::uniform_int_distribution<int> any(0, n - 1);
    for (int k = 0; k < extra; k++) {
        int a = any(rng), b = any(rng);
        if (a != b) e.insert({std::min(a, b), std::max(a, b)});
    }
    return FromEdges(n, e);
}

// Every node of a grid replaced by three copies joined to each other and to
// every copy of the node's neighbours: all three copies are indistinguishable.
Graph Blown(int nx, int ny) {
    Graph base = Grid(nx, ny);
    std::set<std::pair<int, int>> e;
    for (int v = 0; v < base.n; v++) {
        for (int a = 0; a < 3; a++)
            for (int b = a + 1; b < 3; b++) e.insert({3 * v + a, 3 * v + b});
        for (int q = base.p[static_cast<size_t>(v)]; q < base.p[static_cast<size_t>(v) + 1]; q++) {
            int u = base.i[static_cast<size_t>(q)];
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++) e.insert({std::min(3 * v + a, 3 * u + b), std::max(3 * v + a, 3 * u + b)});
        }
    }
    return FromEdges(3 * base.n, e);
}

// Two copies of g, their nodes interleaved (copy 0 on even numbers).
Graph Interleaved(const Graph &g) {
    std::set<std::pair<int, int>> e;
    for (int c = 0; c < 2; c++)
        for (int v = 0; v < g.n; v++)
            for (int q = g.p[static_cast<size_t>(v)]; q < g.p[static_cast<size_t>(v) + 1]; q++) {
                int u = g.i[static_cast<size_t>(q)];
                e.insert({std::min(2 * v + c, 2 * u + c), std::max(2 * v + c, 2 * u + c)});
            }
    return FromEdges(2 * g.n, e);
}

bool IsPermutation(const std::vector<int> &perm, int n) {
    std::vector<char> seen(static_cast<size_t>(n), 0);
    if (static_cast<int>(perm.size()) < n) return false;
    for (int k = 0; k < n; k++) {
        int v = perm[static_cast<size_t>(k)];
        if (v < 0 || v >= n || seen[static_cast<size_t>(v)]) return false;
        seen[static_cast<size_t>(v)] = 1;
    }
    return true;
}

// Sum of the squared column counts of L (diagonal included) for the order
// perm (new -> old), from the row subtrees of the elimination tree: row i
// has an entry in every column on the tree paths from its lower neighbours
// up to i.
double ScoreOf(const Graph &g, const std::vector<int> &perm) {
    const int n = g.n;
    std::vector<int> invp(static_cast<size_t>(n)), parent(static_cast<size_t>(n), -1),
        mark(static_cast<size_t>(n), -1), count(static_cast<size_t>(n), 1);
    for (int k = 0; k < n; k++) invp[static_cast<size_t>(perm[static_cast<size_t>(k)])] = k;
    for (int i = 0; i < n; i++) {
        mark[static_cast<size_t>(i)] = i;
        int old = perm[static_cast<size_t>(i)];
        for (int q = g.p[static_cast<size_t>(old)]; q < g.p[static_cast<size_t>(old) + 1]; q++) {
            int j = invp[static_cast<size_t>(g.i[static_cast<size_t>(q)])];
            if (j >= i) continue;
            for (; mark[static_cast<size_t>(j)] != i; j = parent[static_cast<size_t>(j)]) {
                if (parent[static_cast<size_t>(j)] == -1) parent[static_cast<size_t>(j)] = i;
                mark[static_cast<size_t>(j)] = i;
                count[static_cast<size_t>(j)]++;
            }
        }
    }
    double s = 0;
    for (int c : count) s += static_cast<double>(c) * c;
    return s;
}

// Checks a partition of a weighted graph: sides 0, 1, 2 only, no edge from
// side 0 to side 1, part weights matching.
void ExpectValidPartition(int n, const int *p, const int *ind, const int *w, const int *side,
                          const int *pw, int total) {
    long long sum[3] = {0, 0, 0};
    for (int v = 0; v < n; v++) {
        ASSERT_TRUE(side[v] >= 0 && side[v] <= 2) << "node " << v;
        sum[side[v]] += w ? w[v] : 1;
        if (side[v] == 2) continue;
        for (int q = p[v]; q < p[v + 1]; q++)
            ASSERT_FALSE(side[ind[q]] == 1 - side[v]) << "edge " << v << "-" << ind[q];
    }
    EXPECT_EQ(sum[0] + sum[1] + sum[2], total);
    for (int s = 0; s < 3; s++) EXPECT_EQ(sum[s], pw[s]) << "part " << s;
}

// ---- The cost ----

struct CostCase {
    int a, b, s;
    double cost;
};

class SepCost : public ::testing::TestWithParam<CostCase> {};

TEST_P(SepCost, TableAndSidesSwapped) {
    const CostCase &c = GetParam();
    EXPECT_DOUBLE_EQ(DEZUVE_SepCost(c.a, c.b, c.s), c.cost);
    EXPECT_DOUBLE_EQ(DEZUVE_SepCost(c.b, c.a, c.s), c.cost);
}

INSTANTIATE_TEST_SUITE_P(Dissection, SepCost,
                         ::testing::Values(CostCase{0, 0, 7, 49.0}, CostCase{10, 10, 3, 3.6},
                                           CostCase{30, 10, 3, 2000000.0},
                                           CostCase{10, 0, 0, 1000000.0},
                                           CostCase{19, 10, 4, 4.0 * (1.0 + 0.2 * 1.9)},
                                           CostCase{20, 10, 4, 1000000.0}));

TEST(SepCostDomain, NegativeWeightStops) {
    for (auto w : std::vector<std::vector<int>>{{-1, 0, 0}, {0, -1, 5}, {3, 3, -2}}) {
        auto r = RunInChild([&] { DEZUVE_SepCost(w[0], w[1], w[2]); });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "Negative domain\n");
    }
}

// ---- One refinement pass ----

struct Buckets {
    std::vector<int> f0, f1, t0, t1;
    int *first[2], *tail[2];
    explicit Buckets(int N)
        : f0(static_cast<size_t>(2 * N + 1), -1), f1(f0), t0(f0), t1(f0) {
        first[0] = f0.data();
        first[1] = f1.data();
        tail[0] = t0.data();
        tail[1] = t1.data();
    }
    bool Empty() const {
        auto empty = [](const std::vector<int> &v) {
            return std::all_of(v.begin(), v.end(), [](int x) { return x == -1; });
        };
        return empty(f0) && empty(f1) && empty(t0) && empty(t1);
    }
};

TEST(RefineKL, FromAllSeparatorToAValidCheaperPartitionThenStable) {
    Graph g = Grid(12, 9);
    const int n = g.n;
    std::vector<int> w(static_cast<size_t>(n), 1), side(static_cast<size_t>(n), 2), sep(static_cast<size_t>(n));
    std::iota(sep.begin(), sep.end(), 0);
    int nsep = n, pw[3] = {0, 0, n}, improved = -1;
    Buckets b(n);
    ASSERT_EQ(DEZUVE_RefineKL(sep.data(), &nsep, &improved, side.data(), pw, n, n, g.ptr(), g.ind(),
                              w.data(), b.first, b.tail),
              0);
    EXPECT_EQ(improved, 1);
    EXPECT_TRUE(b.Empty());
    ExpectValidPartition(n, g.ptr(), g.ind(), w.data(), side.data(), pw, n);
    EXPECT_LT(DEZUVE_SepCost(pw[0], pw[1], pw[2]), DEZUVE_SepCost(0, 0, n));
    // Balanced: the sides differ by less than a factor of 2.
    EXPECT_LT(std::max(pw[0], pw[1]), 2 * std::min(pw[0], pw[1]));
    // Passes until one finds nothing: that one changes nothing.
    for (int pass = 0; pass < 100 && improved; pass++) {
        std::vector<int> before = side;
        int bpw[3] = {pw[0], pw[1], pw[2]};
        ASSERT_EQ(DEZUVE_RefineKL(sep.data(), &nsep, &improved, side.data(), pw, n, n, g.ptr(),
                                  g.ind(), w.data(), b.first, b.tail),
                  0);
        EXPECT_TRUE(b.Empty());
        if (!improved) {
            EXPECT_EQ(side, before);
            EXPECT_EQ(std::vector<int>(pw, pw + 3), std::vector<int>(bpw, bpw + 3));
        } else {
            EXPECT_LT(DEZUVE_SepCost(pw[0], pw[1], pw[2]), DEZUVE_SepCost(bpw[0], bpw[1], bpw[2]));
        }
    }
    EXPECT_EQ(improved, 0);
    // The separator list: the separator nodes in increasing order.
    std::vector<int> expect;
    for (int v = 0; v < n; v++)
        if (side[static_cast<size_t>(v)] == 2) expect.push_back(v);
    EXPECT_EQ(std::vector<int>(sep.begin(), sep.begin() + nsep), expect);
}

TEST(RefineKL, AdjacencyWeightAboveTotalStops) {
    // Node weights summing to more than the N given: a separator node sees
    // more than N on one side.
    Graph g = Path(3);
    std::vector<int> w{5, 1, 5}, side{0, 2, 1}, sep{1};
    int nsep = 1, pw[3] = {5, 5, 1}, improved = 0;
    Buckets b(3);
    auto r = RunInChild([&] {
        DEZUVE_RefineKL(sep.data(), &nsep, &improved, side.data(), pw, 3, 3, g.ptr(), g.ind(),
                        w.data(), b.first, b.tail);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Bad adj 0 1 5\n");
}

// ---- The bipartite cover ----

// Size of a minimum vertex cover by trying every subset.
int BruteCover(int nl, int nr, const std::vector<std::pair<int, int>> &edges) {
    const int nb = nl + nr;
    int best = nb;
    for (unsigned s = 0; s < (1u << nb); s++) {
        int size = __builtin_popcount(s);
        if (size >= best) continue;
        bool ok = true;
        for (auto [l, r] : edges)
            if (!((s >> l) & 1u) && !((s >> r) & 1u)) {
                ok = false;
                break;
            }
        if (ok) best = size;
    }
    return best;
}

TEST(BipartiteCover, MinimumOnRandomSmallGraphs) {
    std::mt19937 rng(18);
    for (int trial = 0; trial < 300; trial++) {
        int nl = std::uniform_int_distribution<int>(1, 7)(rng);
        int nr = std::uniform_int_distribution<int>(0, 7)(rng);
        double density = std::uniform_real_distribution<double>(0.1, 0.7)(rng);
        std::vector<std::pair<int, int>> edges;
        std::vector<int> bp{0}, bi;
        for (int l = 0; l < nl; l++) {
            for (int r = nl; r < nl + nr; r++)
                if (std::uniform_real_distribution<double>(0, 1)(rng) < density) {
                    edges.push_back({l, r});
                    bi.push_back(r);
                }
            bp.push_back(static_cast<int>(bi.size()));
        }
        std::vector<int> cover(static_cast<size_t>(nl + nr) + 1);
        int count = -1;
        bi.push_back(0);
        ASSERT_EQ(numera_sparse::BipartiteSeparator(nl, nr, bp.data(), bi.data(), &count, cover.data()), 0);
        std::set<int> in(cover.begin(), cover.begin() + count);
        ASSERT_EQ(static_cast<int>(in.size()), count);
        for (auto [l, r] : edges) EXPECT_TRUE(in.count(l) || in.count(r)) << "trial " << trial;
        EXPECT_EQ(count, BruteCover(nl, nr, edges)) << "trial " << trial;
        // Left nodes first, each group ascending.
        EXPECT_TRUE(std::is_sorted(cover.begin(), cover.begin() + count));
    }
}

TEST(Improve, ThreeColumnSeparatorShrinksToOne) {
    // A 5 x 9 grid (x = column): columns 0-2 side 0, 3-5 separator, 6-8
    // side 1.  Covering the separator's edges to side 1 needs column 5
    // only; columns 3 and 4 join side 0.
    const int nx = 9, ny = 5;
    Graph g = Grid(nx, ny);
    std::vector<int> side(static_cast<size_t>(g.n)), sep;
    for (int y = 0; y < ny; y++)
        for (int x = 0; x < nx; x++) side[static_cast<size_t>(y * nx + x)] = x < 3 ? 0 : x < 6 ? 2 : 1;
    for (int v = 0; v < g.n; v++)
        if (side[static_cast<size_t>(v)] == 2) sep.push_back(v);
    int nsep = static_cast<int>(sep.size()), pw[3] = {15, 15, 15};
    ASSERT_EQ(DEZUVE_Improve(g.n, g.ptr(), g.ind(), pw, &nsep, sep.data(), side.data()), 0);
    EXPECT_EQ(std::vector<int>(pw, pw + 3), (std::vector<int>{25, 15, 5}));
    std::vector<int> expect_sep;
    for (int y = 0; y < ny; y++) expect_sep.push_back(y * nx + 5);
    EXPECT_EQ(std::vector<int>(sep.begin(), sep.begin() + nsep), expect_sep);
    for (int y = 0; y < ny; y++)
        for (int x = 0; x < nx; x++)
            EXPECT_EQ(side[static_cast<size_t>(y * nx + x)], x < 5 ? 0 : x == 5 ? 2 : 1);
}

TEST(Improve, EmptyCoverMovesTheWholeSeparatorWhenCheaper) {
    // Edges 0-1, 1-2, 3-4; sides {0, 1} and {3, 4, 5}, separator {2}.  The
    // separator has no neighbour on the heavier side 1: the cover is empty
    // and node 2 joins side 0, which balances the sides.
    Graph g = FromEdges(6, {{0, 1}, {1, 2}, {3, 4}});
    std::vector<int> side{0, 0, 2, 1, 1, 1}, sep{2};
    int nsep = 1, pw[3] = {2, 3, 1};
    ASSERT_EQ(DEZUVE_Improve(g.n, g.ptr(), g.ind(), pw, &nsep, sep.data(), side.data()), 0);
    EXPECT_EQ(nsep, 0);
    EXPECT_EQ(std::vector<int>(pw, pw + 3), (std::vector<int>{3, 3, 0}));
    EXPECT_EQ(side, (std::vector<int>{0, 0, 0, 1, 1, 1}));
}

TEST(Improve, NoCheaperCoverChangesNothing) {
    // Path 0-1-2-3-4 with sides {0} and {4}: covering either side's edges
    // by one node would unbalance the sides.
    Graph g = Path(5);
    std::vector<int> side{0, 2, 2, 2, 1}, sep{1, 2, 3};
    int nsep = 3, pw[3] = {1, 1, 3};
    ASSERT_EQ(DEZUVE_Improve(g.n, g.ptr(), g.ind(), pw, &nsep, sep.data(), side.data()), 0);
    EXPECT_EQ(nsep, 3);
    EXPECT_EQ(side, (std::vector<int>{0, 2, 2, 2, 1}));
    EXPECT_EQ(std::vector<int>(pw, pw + 3), (std::vector<int>{1, 1, 3}));
}

// ---- The multilevel separator ----

int g_levels_checked = 0;
int g_total = 0;
void CheckLevel(int k, int n, const int *p, const int *ind, const int *w, const int *side, const int *pw) {
    (void)k;
    g_levels_checked++;
    long long wsum = 0;
    for (int v = 0; v < n; v++) wsum += w[v];
    EXPECT_EQ(wsum, g_total) << "level " << k;
    ExpectValidPartition(n, p, ind, w, side, pw, g_total);
}

struct SepGraph {
    const char *name;
    std::function<Graph()> make;
    bool balanced;  // both sides within a factor of 2
};

class NodeSep : public ::testing::TestWithParam<SepGraph> {};

TEST_P(NodeSep, ValidOnEveryLevel) {
    Graph g = GetParam().make();
    std::vector<int> side(static_cast<size_t>(g.n), -1);
    g_levels_checked = 0;
    g_total = g.n;
    numera_sparse::nodesep_level_check = CheckLevel;
    int r = DEZUVE_NodeSep(g.n, g.ptr(), g.ind(), side.data());
    numera_sparse::nodesep_level_check = nullptr;
    ASSERT_EQ(r, 0);
    EXPECT_GE(g_levels_checked, 1);
    int pw[3] = {0, 0, 0};
    for (int s : side)
        if (s >= 0 && s <= 2) pw[s]++;
    ExpectValidPartition(g.n, g.ptr(), g.ind(), nullptr, side.data(), pw, g.n);
    EXPECT_GT(pw[0], 0);
    EXPECT_GT(pw[1], 0);
    if (GetParam().balanced) {
        EXPECT_LT(std::max(pw[0], pw[1]), 2 * std::min(pw[0], pw[1]));
    }
}

std::mt19937 &Rng() {
    static std::mt19937 rng(1807);
    return rng;
}

INSTANTIATE_TEST_SUITE_P(
    Dissection, NodeSep,
    ::testing::Values(SepGraph{"Grid2D", [] { return Grid(40, 30); }, true},
                      SepGraph{"Grid2DSmall", [] { return Grid(7, 6); }, true},
                      SepGraph{"Grid3D", [] { return Grid(12, 11, 10); }, true},
                      SepGraph{"Random500", [] { return RandomConnected(Rng(), 500, 300); }, false},
                      SepGraph{"Random3000", [] { return RandomConnected(Rng(), 3000, 1500); }, false},
                      SepGraph{"Tree", [] { return RandomConnected(Rng(), 800, 0); }, false},
                      SepGraph{"Path", [] { return Path(1000); }, true},
                      SepGraph{"Flattens", [] { return Blown(20, 15); }, true}),
    [](const ::testing::TestParamInfo<SepGraph> &i) { return std::string(i.param.name); });

TEST(NodeSepClique, AllSeparator) {
    for (int m : {5, 60, 300}) {
        Graph g = Clique(m);
        std::vector<int> side(static_cast<size_t>(m), -1);
        ASSERT_EQ(DEZUVE_NodeSep(m, g.ptr(), g.ind(), side.data()), 0);
        EXPECT_EQ(std::count(side.begin(), side.end(), 2), m) << m;
    }
}

// ---- The dissection order ----

std::vector<int> Reorder(Graph &g, int limit) {
    std::vector<int> perm(static_cast<size_t>(g.n) + 1, -1);
    EXPECT_EQ(DEZUVE_Reorder(g.n, g.ptr(), g.ind(), perm.data(), limit), 0);
    perm.resize(static_cast<size_t>(g.n));
    return perm;
}

// The connected components of g (node lists ascending), in order of their
// smallest node.
std::vector<std::vector<int>> Components(const Graph &g) {
    std::vector<int> label(static_cast<size_t>(g.n), -1);
    std::vector<std::vector<int>> comps;
    for (int s = 0; s < g.n; s++) {
        if (label[static_cast<size_t>(s)] != -1) continue;
        std::vector<int> c{s}, stack{s};
        label[static_cast<size_t>(s)] = static_cast<int>(comps.size());
        while (!stack.empty()) {
            int v = stack.back();
            stack.pop_back();
            for (int q = g.p[static_cast<size_t>(v)]; q < g.p[static_cast<size_t>(v) + 1]; q++) {
                int u = g.i[static_cast<size_t>(q)];
                if (label[static_cast<size_t>(u)] == -1) {
                    label[static_cast<size_t>(u)] = label[static_cast<size_t>(s)];
                    c.push_back(u);
                    stack.push_back(u);
                }
            }
        }
        std::sort(c.begin(), c.end());
        comps.push_back(c);
    }
    return comps;
}

// What the dissection of a graph of at most `limit` nodes must give: each
// component of 4 or more nodes ordered by minimum degree on its own local
// graph, the others in their order, components in order of first node.
std::vector<int> ExpectedSmallOrder(const Graph &g, bool flat) {
    std::vector<int> out;
    for (const auto &c : Components(g)) {
        if (c.size() < 4 || flat) {
            out.insert(out.end(), c.begin(), c.end());
            continue;
        }
        std::vector<int> local(static_cast<size_t>(g.n), -1);
        for (size_t k = 0; k < c.size(); k++) local[static_cast<size_t>(c[k])] = static_cast<int>(k);
        std::vector<int> lp{0}, li;
        for (int v : c) {
            for (int q = g.p[static_cast<size_t>(v)]; q < g.p[static_cast<size_t>(v) + 1]; q++)
                li.push_back(local[static_cast<size_t>(g.i[static_cast<size_t>(q)])]);
            lp.push_back(static_cast<int>(li.size()));
        }
        int cn = static_cast<int>(c.size());
        std::vector<int> perm(static_cast<size_t>(cn) + 1), invp(static_cast<size_t>(cn) + 1);
        li.push_back(0);
        EXPECT_EQ(DEZUVE_MyAMD(cn, cn, cn, lp.data(), li.data(), perm.data(), invp.data()), 0);
        for (int k = 0; k < cn; k++) out.push_back(c[static_cast<size_t>(perm[static_cast<size_t>(k)])]);
    }
    return out;
}

Graph SmallMixed() {
    // Components: a 5 x 4 grid on nodes 0, 3, 6, ... (every third), a path
    // of 3 on some others, a triangle, isolated nodes, a random tree.
    std::set<std::pair<int, int>> e;
    const int n = 90;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++) {
            int v = 3 * (y * 5 + x);
            if (x + 1 < 5) e.insert({v, v + 3});
            if (y + 1 < 4) e.insert({v, v + 15});
        }
    e.insert({1, 4});
    e.insert({4, 7});
    e.insert({10, 13});
    e.insert({13, 16});
    e.insert({10, 16});
    std::mt19937 rng(5);
    for (int v = 62; v < 90; v++) {
        int u = std::uniform_int_distribution<int>(61, v - 1)(rng);
        e.insert({u, v});
    }
    return FromEdges(n, e);
}

TEST(Reorder, SmallGraphIsOneMinimumDegreeRunPerComponent) {
    Graph g = SmallMixed();
    EXPECT_EQ(Reorder(g, 100), ExpectedSmallOrder(g, false));
    Graph grid = Grid(10, 10);
    EXPECT_EQ(Reorder(grid, 100), ExpectedSmallOrder(grid, false));
}

TEST(Reorder, FlatKeepsTheLeafOrder) {
    auto r = RunInChild([] {
        setenv("FLAT", "", 1);
        Graph g = SmallMixed();
        bool ok = Reorder(g, 100) == ExpectedSmallOrder(g, true);
        printf("%d", ok ? 1 : 0);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "1");
}

TEST(Reorder, FewerThanFourNodesKeepTheIdentity) {
    for (int n : {0, 1, 2, 3}) {
        Graph g = Clique(n);
        std::vector<int> id(static_cast<size_t>(n));
        std::iota(id.begin(), id.end(), 0);
        EXPECT_EQ(Reorder(g, 100), id);
    }
}

// Positions of each component's nodes in perm form one contiguous range.
void ExpectComponentsContiguous(const Graph &g, const std::vector<int> &perm) {
    std::vector<int> pos(static_cast<size_t>(g.n));
    for (int k = 0; k < g.n; k++) pos[static_cast<size_t>(perm[static_cast<size_t>(k)])] = k;
    int next = 0;
    for (const auto &c : Components(g)) {
        std::vector<int> ps;
        for (int v : c) ps.push_back(pos[static_cast<size_t>(v)]);
        std::sort(ps.begin(), ps.end());
        EXPECT_EQ(ps.front(), next);
        EXPECT_EQ(ps.back(), next + static_cast<int>(c.size()) - 1);
        next += static_cast<int>(c.size());
    }
}

TEST(Reorder, DisconnectedGraphIsNeverCutAcross) {
    Graph g = Interleaved(Grid(30, 25));
    std::vector<int> perm = Reorder(g, 100);
    ASSERT_TRUE(IsPermutation(perm, g.n));
    ExpectComponentsContiguous(g, perm);
}

// The last nodes of a dissection order of a connected graph are the top
// separator: cut off, they leave no edge between what precedes the first
// side's end and what follows it.  Checked here through the score: a
// dissection order of a large grid fills far less than the natural order.
TEST(Reorder, LargeGridOrdersAreValidAndFillLittle) {
    for (auto make : {std::function<Graph()>([] { return Grid(64, 64); }),
                      std::function<Graph()>([] { return Grid(14, 14, 14); }),
                      std::function<Graph()>([] { return RandomConnected(Rng(), 5000, 2500); })}) {
        Graph g = make();
        std::vector<int> perm = Reorder(g, 100);
        ASSERT_TRUE(IsPermutation(perm, g.n));
        std::vector<int> id(static_cast<size_t>(g.n));
        std::iota(id.begin(), id.end(), 0);
        EXPECT_LT(ScoreOf(g, perm), ScoreOf(g, id));
    }
}

TEST(Reorder, RandomGraphsWithSmallLimitsCutDeep) {
    // Small limits cut pieces of a few nodes: deep dissections, pieces
    // whose sides are smaller than 4, separators of every size.
    std::mt19937 rng(77);
    for (int trial = 0; trial < 150; trial++) {
        int n = std::uniform_int_distribution<int>(4, 400)(rng);
        int extra = std::uniform_int_distribution<int>(0, 2 * n)(rng);
        Graph g = RandomConnected(rng, n, extra);
        if (trial % 3 == 0) {
            // Drop edges at random: usually disconnected.
            std::set<std::pair<int, int>> e;
            for (int v = 0; v < g.n; v++)
                for (int q = g.p[static_cast<size_t>(v)]; q < g.p[static_cast<size_t>(v) + 1]; q++)
                    if (v < g.i[static_cast<size_t>(q)] && rng() % 3 != 0) e.insert({v, g.i[static_cast<size_t>(q)]});
            g = FromEdges(n, e);
        }
        int limit = std::uniform_int_distribution<int>(1, 40)(rng);
        std::vector<int> perm = Reorder(g, limit);
        ASSERT_TRUE(IsPermutation(perm, g.n)) << "trial " << trial;
        ExpectComponentsContiguous(g, perm);
    }
}

TEST(Reorder, CliqueAboveTheLimitIsOrdered) {
    Graph g = Clique(150);
    std::vector<int> perm = Reorder(g, 100);
    EXPECT_TRUE(IsPermutation(perm, g.n));
}

// ---- Method 2: the cheaper candidate ----

// The two candidates as DEZUVE_Extreme forms them, postordered, and their
// scores.
struct Candidates {
    std::vector<int> amd, nd;
    double amd_score, nd_score;
};

Candidates FormCandidates(Graph &g) {
    const int n = g.n;
    Candidates c;
    std::vector<int> perm(static_cast<size_t>(n) + 1), invp(static_cast<size_t>(n) + 1);
    std::vector<int> ap = g.p, ai = g.i;
    ai.push_back(0);
    EXPECT_EQ(DEZUVE_MyAMD(n, n, n, ap.data(), ai.data(), perm.data(), invp.data()), 0);
    c.amd_score = DEZUVE_Evaluate(n, g.ptr(), g.ind(), perm.data(), invp.data());
    c.amd.assign(perm.begin(), perm.begin() + n);
    const int limit = n / 32 > 100 ? n / 32 : 100;
    EXPECT_EQ(DEZUVE_Reorder(n, g.ptr(), g.ind(), perm.data(), limit), 0);
    perm[static_cast<size_t>(n)] = n;
    DEZUVE_InvertPerm(n, perm.data(), invp.data());
    c.nd_score = DEZUVE_Evaluate(n, g.ptr(), g.ind(), perm.data(), invp.data());
    c.nd.assign(perm.begin(), perm.begin() + n);
    return c;
}

std::string Join(const std::vector<int> &v) {
    std::ostringstream o;
    for (int x : v) o << x << ' ';
    return o.str();
}

struct ExtremeGraph {
    const char *name;
    std::function<Graph()> make;
};

class Extreme : public ::testing::TestWithParam<ExtremeGraph> {};

// Two children start from the same generator state: one runs
// DEZUVE_Extreme, the other forms both candidates itself.
TEST_P(Extreme, TakesTheStrictlyCheaperCandidate) {
    Graph g = GetParam().make();
    auto ours = RunInChild([&] {
        std::vector<int> out(static_cast<size_t>(g.n) + 1, -1);
        int r = DEZUVE_Extreme(g.n, g.ptr(), g.ind(), out.data());
        printf("%d\n%s", r, Join(std::vector<int>(out.begin(), out.begin() + g.n)).c_str());
    });
    auto ref = RunInChild([&] {
        Candidates c = FormCandidates(g);
        bool nd = c.nd_score < c.amd_score;
        printf("0\n%s|%.17g %.17g", Join(nd ? c.nd : c.amd).c_str(), c.amd_score, c.nd_score);
    });
    ASSERT_EQ(ours.status, 0);
    ASSERT_EQ(ref.status, 0);
    size_t bar = ref.out.find('|');
    ASSERT_NE(bar, std::string::npos);
    const std::string expect = ref.out.substr(0, bar);
    EXPECT_TRUE(ours.out == expect) << "orders differ from character "
                                    << std::mismatch(ours.out.begin(), ours.out.end(), expect.begin(), expect.end()).first - ours.out.begin();
    double amd_score = 0, nd_score = 0;
    sscanf(ref.out.c_str() + bar + 1, "%lg %lg", &amd_score, &nd_score);
    // The scores the engine compares are the sums of squared column
    // counts: checked against the independent count here.
    std::vector<int> chosen;
    std::istringstream in(ours.out.substr(2));
    for (int x; in >> x;) chosen.push_back(x);
    ASSERT_TRUE(IsPermutation(chosen, g.n));
    EXPECT_EQ(ScoreOf(g, chosen), std::min(amd_score, nd_score));
    EXPECT_LE(ScoreOf(g, chosen), amd_score);
}

INSTANTIATE_TEST_SUITE_P(
    Dissection, Extreme,
    ::testing::Values(ExtremeGraph{"Grid2D", [] { return Grid(70, 60); }},
                      ExtremeGraph{"Grid3D", [] { return Grid(16, 16, 15); }},
                      ExtremeGraph{"Random", [] { return RandomConnected(Rng(), 4000, 4000); }},
                      ExtremeGraph{"Small", [] { return SmallMixed(); }},
                      ExtremeGraph{"Three", [] { return Path(3); }},
                      ExtremeGraph{"Empty", [] { return Graph{}; }}),
    [](const ::testing::TestParamInfo<ExtremeGraph> &i) { return std::string(i.param.name); });

TEST(ExtremeChoice, TieKeepsMinimumDegree) {
    // Two interleaved paths: every order that eliminates from the ends is
    // free of fill, so both candidates score the same; they differ as
    // orders.
    Graph g = Interleaved(Path(40));
    auto r = RunInChild([&] {
        Candidates c = FormCandidates(g);
        printf("%d %d", c.amd_score == c.nd_score ? 1 : 0, c.amd != c.nd ? 1 : 0);
    });
    EXPECT_EQ(r.out, "1 1");
    Candidates c = FormCandidates(g);
    std::vector<int> out(static_cast<size_t>(g.n) + 1);
    ASSERT_EQ(DEZUVE_Extreme(g.n, g.ptr(), g.ind(), out.data()), 0);
    out.resize(static_cast<size_t>(g.n));
    EXPECT_EQ(out, c.amd);
}

TEST(ExtremeChoice, FewerThanFourNodes) {
    // The identity candidate wins only when strictly cheaper.
    for (int n : {1, 2, 3}) {
        for (Graph g : {Clique(n), Path(n), Graph(FromEdges(n, {}))}) {
            Candidates c = FormCandidates(g);
            std::vector<int> out(static_cast<size_t>(n) + 1);
            ASSERT_EQ(DEZUVE_Extreme(g.n, g.ptr(), g.ind(), out.data()), 0);
            out.resize(static_cast<size_t>(n));
            EXPECT_EQ(out, c.nd_score < c.amd_score ? c.nd : c.amd);
        }
    }
}

// The order of a fresh process, printed for the test below.
TEST(ExtremeChild, PrintsOrder) {
    if (getenv("ND_PRINT_ORDER") == nullptr) GTEST_SKIP() << "run by FreshProcessesAgree";
    Graph g = Grid(60, 60);
    std::vector<int> out(static_cast<size_t>(g.n) + 1);
    std::vector<int> sep(static_cast<size_t>(g.n));
    Graph r = RandomConnected(Rng(), 2000, 1000);
    DEZUVE_NodeSep(r.n, r.ptr(), r.ind(), sep.data());
    DEZUVE_Extreme(g.n, g.ptr(), g.ind(), out.data());
    printf("ORDER %s\nSEP %s\n", Join(out).c_str(), Join(sep).c_str());
}

std::string RunFresh() {
    std::string cmd = "ND_PRINT_ORDER=1 /proc/" + std::to_string(getpid()) +
                      "/exe --gtest_filter=ExtremeChild.PrintsOrder 2>&1";
    FILE *f = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    size_t r;
    while (f && (r = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, r);
    if (f) pclose(f);
    size_t a = out.find("ORDER ");
    size_t b = out.find("\n", out.find("SEP "));
    return a == std::string::npos || b == std::string::npos ? "" : out.substr(a, b - a);
}

TEST(ExtremeChoice, FreshProcessesAgree) {
    std::string one = RunFresh(), two = RunFresh();
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one, two);
}

TEST(ExtremeChoice, ApplicationRandomStreamUntouched) {
    auto r = RunInChild([] {
        srandom(4242);
        long a = random(), b = random();
        srandom(4242);
        long a2 = random();
        Graph g = Grid(50, 50);
        std::vector<int> out(static_cast<size_t>(g.n) + 1);
        DEZUVE_Extreme(g.n, g.ptr(), g.ind(), out.data());
        long b2 = random();
        printf("%d", a == a2 && b == b2 ? 1 : 0);
    });
    EXPECT_EQ(r.out, "1");
}

// ---- The structure dump ----

// The file the dump of the full graph on 3 nodes must give: its lower
// triangle with the diagonal, 6 entries, 1-based, in fields of 2.
const std::string kMat3 = std::string(76, ' ') + "MAT3\n" +
                          "             2             1             1             0             0\n"
                          "PSA" + std::string(11 + 13, ' ') + "3             3             6             0\n"
                          "(40I2)          (40I2)          (4E20.12)         (4E20.12)    \n"
                          " 1 4 6 7\n"
                          " 1 2 3 2 3 3\n";

// Runs body in a child whose working directory is a fresh temporary
// directory with DUMP_STR set; prints what "mat.str" then holds, or
// "(none)".
std::string DumpIn(const std::function<void()> &body, bool blocked = false) {
    auto r = RunInChild([&] {
        char dir[] = "/tmp/nd_dumpXXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0) _exit(3);
        if (blocked && mkdir("mat.str", 0700) != 0) _exit(4);
        setenv("DUMP_STR", "1", 1);
        body();
        std::ifstream in("mat.str");
        std::stringstream text;
        if (in && !blocked)
            text << in.rdbuf();
        else
            text << "(none)";
        rmdir("mat.str");
        unlink("mat.str");
        if (chdir("/") != 0 || rmdir(dir) != 0) _exit(5);
        printf("%s", text.str().c_str());
    });
    EXPECT_EQ(r.status, 0);
    return r.out;
}

TEST(DumpStr, ExtremeWritesTheGraph) {
    EXPECT_EQ(DumpIn([] {
                  Graph g = Clique(3);
                  std::vector<int> out(4);
                  DEZUVE_Extreme(3, g.ptr(), g.ind(), out.data());
              }),
              kMat3);
}

TEST(DumpStr, PreprocessWithMethod2WritesTheGraph) {
    EXPECT_EQ(DumpIn([] {
                  sparse_test::Csc a = sparse_test::Full(3);
                  int nz = 0;
                  double ops = 0;
                  DEZUVE_Ordering(5, 2);
                  DEZUVE_Preprocess(5, 3, a.pointers.data(), a.indices.data(), &nz, &ops);
                  DEZUVE_Destroy(5);
              }),
              kMat3);
}

TEST(DumpStr, UnopenableFileIsSkippedSilently) {
    // "mat.str" is a directory: nothing is written, nothing printed, and
    // the ordering is still formed.
    EXPECT_EQ(DumpIn(
                  [] {
                      Graph g = Grid(5, 5);
                      std::vector<int> out(26, -1);
                      int r = DEZUVE_Extreme(g.n, g.ptr(), g.ind(), out.data());
                      out.resize(25);
                      if (r != 0 || !IsPermutation(out, 25)) printf("bad order");
                  },
                  true),
              "(none)");
}

// ---- Through the solver ----

TEST(Method2, SolvesThroughPreprocessFactorSolve) {
    std::mt19937 rng(2);
    for (int method : {1, 2})
    for (Graph g : {Grid(45, 40), Grid(9, 9, 9), RandomConnected(rng, 3500, 2000)}) {
        // SPD: the graph Laplacian plus the identity, as a lower triangle.
        const int n = g.n;
        sparse_test::Csc a;
        a.n = n;
        for (int j = 0; j < n; j++) {
            a.indices.push_back(j);
            a.values.push_back(1.0 + (g.p[static_cast<size_t>(j) + 1] - g.p[static_cast<size_t>(j)]));
            for (int q = g.p[static_cast<size_t>(j)]; q < g.p[static_cast<size_t>(j) + 1]; q++) {
                int i = g.i[static_cast<size_t>(q)];
                if (i > j) {
                    a.indices.push_back(i);
                    a.values.push_back(-1.0);
                }
            }
            a.pointers.push_back(static_cast<int>(a.indices.size()));
        }
        std::vector<double> x(static_cast<size_t>(n)), b(static_cast<size_t>(n));
        for (int k = 0; k < n; k++) b[static_cast<size_t>(k)] = std::sin(k + 1.0);
        int nz = 0;
        double ops = 0;
        DEZUVE_Ordering(18, method);
        DEZUVE_Preprocess(18, n, a.pointers.data(), a.indices.data(), &nz, &ops);
        DEZUVE_Factor(18, n, a.pointers.data(), a.indices.data(), a.values.data());
        DEZUVE_Solve(18, x.data(), b.data());
        DEZUVE_Destroy(18);
        // Residual of the symmetric matrix from its lower triangle.
        std::vector<double> ax(static_cast<size_t>(n), 0.0);
        for (int j = 0; j < n; j++)
            for (int q = a.pointers[static_cast<size_t>(j)]; q < a.pointers[static_cast<size_t>(j) + 1]; q++) {
                int i = a.indices[static_cast<size_t>(q)];
                double v = a.values[static_cast<size_t>(q)];
                ax[static_cast<size_t>(i)] += v * x[static_cast<size_t>(j)];
                if (i != j) ax[static_cast<size_t>(j)] += v * x[static_cast<size_t>(i)];
            }
        double worst = 0;
        for (int k = 0; k < n; k++) worst = std::max(worst, std::fabs(ax[static_cast<size_t>(k)] - b[static_cast<size_t>(k)]));
        EXPECT_LT(worst, 1e-10) << n << " method " << method;
    }
}

}  // namespace
