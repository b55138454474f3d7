// Full adjacency and the elimination-tree analysis, against brute-force
// symbolic elimination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include <numera/numera.h>

#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

// A record on the stack over a caller's structure, for the phase functions.
struct Analysis {
    DEZUVE_System s{};
    Csc a;
    explicit Analysis(Csc m) : a(std::move(m)) {
        s.n = a.n;
        s.nnz = a.pointers[static_cast<size_t>(a.n)];
        s.pointers = a.pointers.data();
        s.indices = a.indices.data();
        DEZUVE_FormFull(&s);
    }
    // Runs the tree analysis under the ordering perm (new -> old).
    void Run(const std::vector<int> &perm) {
        size_t m = static_cast<size_t>(s.n) + 1;
        for (int **p : {&s.perm, &s.invp, &s.parent, &s.children, &s.colcount, &s.snode})
            *p = static_cast<int *>(malloc(m * sizeof(int)));
        s.child_pointers = static_cast<int *>(malloc((m + 1) * sizeof(int)));
        for (int k = 0; k < s.n; k++) s.perm[k] = perm[static_cast<size_t>(k)];
        s.perm[s.n] = s.n;
        DEZUVE_InvertPerm(s.n, s.perm, s.invp);
        DEZUVE_Order(&s, -1, 10);
    }
    std::vector<int> Vec(const int *p, int count) const { return std::vector<int>(p, p + count); }
    std::vector<int> Neighbours(int j) const {
        return std::vector<int>(s.adj_indices + s.adj_pointers[j], s.adj_indices + s.adj_pointers[j + 1]);
    }
    ~Analysis() {
        for (int *p : {s.adj_pointers, s.adj_indices, s.perm, s.invp, s.parent, s.children, s.colcount,
                       s.snode, s.child_pointers})
            free(p);
    }
};

TEST(SparseAdjacency, TridiagonalOrderFour) {
    Analysis an(Tridiagonal(4));
    EXPECT_EQ(an.Vec(an.s.adj_pointers, 5), (std::vector<int>{0, 1, 3, 5, 6}));
    EXPECT_EQ(an.Neighbours(0), (std::vector<int>{1}));
    EXPECT_EQ(an.Neighbours(1), (std::vector<int>{2, 0}));
    EXPECT_EQ(an.Neighbours(2), (std::vector<int>{3, 1}));
    EXPECT_EQ(an.Neighbours(3), (std::vector<int>{2}));
}

TEST(SparseAdjacency, UnsymmetricDuplicatesAndDiagonal) {
    // Column 0: rows 2, 0, 2 (a repeat and the diagonal); column 1: row 0
    // (A(0,1) with A(1,0) also stored? no); column 2: rows 2 and 1.
    Analysis an(FromColumns({{2, 0, 2, 1}, {0}, {2, 1}}));
    EXPECT_EQ(an.Neighbours(0), (std::vector<int>{2, 1}));  // A(1,0) and A(0,1) both stored: once
    EXPECT_EQ(an.Neighbours(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(an.Neighbours(2), (std::vector<int>{1, 0}));
    EXPECT_EQ(an.s.adj_pointers[3], 6);
}

// Brute-force symbolic elimination of the pattern of `a` (lower triangle or
// whole) in the new numbering given by perm (new -> old): parent and column
// counts of L.
void BruteForce(const Csc &a, const std::vector<int> &perm, std::vector<int> &parent,
                std::vector<int> &colcount) {
    int n = a.n;
    std::vector<int> invp(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) invp[static_cast<size_t>(perm[static_cast<size_t>(k)])] = k;
    std::vector<std::vector<char>> L(static_cast<size_t>(n), std::vector<char>(static_cast<size_t>(n), 0));
    for (int j = 0; j < n; j++)
        for (int k = a.pointers[static_cast<size_t>(j)]; k < a.pointers[static_cast<size_t>(j) + 1]; k++) {
            int r = invp[static_cast<size_t>(a.indices[static_cast<size_t>(k)])], c = invp[static_cast<size_t>(j)];
            if (r != c) L[static_cast<size_t>(std::max(r, c))][static_cast<size_t>(std::min(r, c))] = 1;
        }
    parent.assign(static_cast<size_t>(n), n);
    colcount.assign(static_cast<size_t>(n), 1);
    for (int k = 0; k < n; k++) {
        std::vector<int> below;
        for (int i = k + 1; i < n; i++)
            if (L[static_cast<size_t>(i)][static_cast<size_t>(k)]) below.push_back(i);
        colcount[static_cast<size_t>(k)] += static_cast<int>(below.size());
        if (!below.empty()) parent[static_cast<size_t>(k)] = below[0];
        for (int i : below)
            for (int j : below)
                if (j < i) L[static_cast<size_t>(i)][static_cast<size_t>(j)] = 1;
    }
}

// Fundamental supernodes from a tree and counts, as widths at first columns.
std::vector<int> Supernodes(const std::vector<int> &parent, const std::vector<int> &cc) {
    int n = static_cast<int>(parent.size());
    std::vector<int> kids(static_cast<size_t>(n) + 1, 0), widths;
    for (int j = 0; j < n; j++) kids[static_cast<size_t>(parent[static_cast<size_t>(j)])]++;
    for (int j = 0; j < n; j++) {
        bool joins = j > 0 && parent[static_cast<size_t>(j) - 1] == j && kids[static_cast<size_t>(j)] == 1 &&
                     cc[static_cast<size_t>(j)] + 1 == cc[static_cast<size_t>(j) - 1];
        if (joins) widths.back()++;
        else widths.push_back(1);
    }
    return widths;
}

double OpsOf(const std::vector<int> &widths, const std::vector<int> &cc) {
    double ops = 0;
    size_t f = 0;
    for (int w : widths) {
        double s = w, r = cc[f] - w;
        ops += s * (s + 1) * (2 * s + 1) / 6 + s * s * r + s * r * (r + 1);
        f += static_cast<size_t>(w);
    }
    return ops;
}

std::vector<int> Identity(int n) {
    std::vector<int> p(static_cast<size_t>(n));
    std::iota(p.begin(), p.end(), 0);
    return p;
}

struct ShapeCase {
    const char *name;
    Csc a;
    std::vector<int> widths;  // expected supernode widths
    double ops;
};

class SparseTreeShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SparseTreeShapes, SupernodesAndOps) {
    const ShapeCase &c = GetParam();
    Analysis an(c.a);
    an.Run(Identity(c.a.n));
    std::vector<int> widths;
    for (int j = 0; j < an.s.n; j += an.s.snode[j]) {
        widths.push_back(an.s.snode[j]);
        for (int k = 1; k < an.s.snode[j]; k++) EXPECT_EQ(an.s.snode[j + k], -k);
    }
    EXPECT_EQ(widths, c.widths);
    EXPECT_EQ(an.s.ops, c.ops);
}

std::vector<int> Ones(int n) { return std::vector<int>(static_cast<size_t>(n), 1); }
std::vector<int> TridiagonalWidths(int n) {
    std::vector<int> w = Ones(n - 2);
    w.push_back(2);
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    All, SparseTreeShapes,
    ::testing::Values(ShapeCase{"Diagonal", Diagonal(7), Ones(7), 7},
                      ShapeCase{"One", Diagonal(1), Ones(1), 1},
                      ShapeCase{"Full", Full(9), {9}, 9.0 * 10 * 19 / 6},
                      ShapeCase{"Tridiagonal2", Tridiagonal(2), {2}, 5},
                      ShapeCase{"Tridiagonal9", Tridiagonal(9), TridiagonalWidths(9), 4.0 * 7 + 5},
                      // Column 2 has two children (0 and 1) with matching counts: it
                      // never joins column 1's supernode.
                      ShapeCase{"TwoChildren", LowerFromEdges(3, {{0, 2}, {1, 2}}), {1, 1, 1}, 4 + 4 + 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SparseTree, ForestRootsInAscendingOrder) {
    // Trees {0, 3} and {1, 2}: both roots under the virtual root, in order.
    Analysis an(LowerFromEdges(4, {{0, 3}, {1, 2}}));
    an.Run(Identity(4));
    EXPECT_EQ(an.Vec(an.s.perm, 5), (std::vector<int>{1, 2, 0, 3, 4}));
    EXPECT_EQ(an.Vec(an.s.parent, 5), (std::vector<int>{1, 4, 3, 4, 4}));
    EXPECT_EQ(an.Vec(an.s.child_pointers, 6), (std::vector<int>{0, 0, 1, 1, 2, 4}));
    EXPECT_EQ(an.Vec(an.s.children, 4), (std::vector<int>{0, 2, 1, 3}));
}

TEST(SparseTree, RandomGraphsAgreeWithBruteForce) {
    std::mt19937 rng(12345);
    for (int trial = 0; trial < 200; trial++) {
        int n = 1 + static_cast<int>(rng() % 40);
        double density = (rng() % 4 == 0) ? 0.3 : 2.0 / n;
        Csc a = LowerFromEdges(n, RandomEdges(rng, n, density));
        std::vector<int> perm = Identity(n);
        std::shuffle(perm.begin(), perm.end(), rng);
        std::vector<int> p0, c0;
        BruteForce(a, perm, p0, c0);
        Analysis an(a);
        an.Run(perm);
        const DEZUVE_System &s = an.s;
        std::vector<int> newperm = an.Vec(s.perm, n + 1);
        ASSERT_EQ(newperm[static_cast<size_t>(n)], n);
        for (int k = 0; k <= n; k++) ASSERT_EQ(s.invp[s.perm[k]], k);
        std::vector<int> p1, c1;
        newperm.pop_back();
        BruteForce(a, newperm, p1, c1);
        ASSERT_EQ(an.Vec(s.parent, n), p1) << trial;
        ASSERT_EQ(an.Vec(s.colcount, n), c1) << trial;
        // The postorder is an equivalent ordering: same fill.
        EXPECT_EQ(std::accumulate(c0.begin(), c0.end(), 0), std::accumulate(c1.begin(), c1.end(), 0));
        // Postorder: every subtree is a contiguous range ending at its root.
        std::vector<int> first = Identity(n);
        for (int j = 0; j < n; j++) {
            ASSERT_GT(p1[static_cast<size_t>(j)], j);
            if (p1[static_cast<size_t>(j)] < n)
                first[static_cast<size_t>(p1[static_cast<size_t>(j)])] =
                    std::min(first[static_cast<size_t>(p1[static_cast<size_t>(j)])], first[static_cast<size_t>(j)]);
        }
        for (int j = 0; j < n; j++)
            for (int i = first[static_cast<size_t>(j)]; i < j; i++) {
                int x = i;
                while (x < j) x = p1[static_cast<size_t>(x)];
                ASSERT_EQ(x, j);
            }
        std::vector<int> widths;
        for (int j = 0; j < n; j += s.snode[j]) widths.push_back(s.snode[j]);
        ASSERT_EQ(widths, Supernodes(p1, c1));
        EXPECT_EQ(s.ops, OpsOf(widths, c1));
        // The scoring copy: sum of squared counts and the same postorder.
        std::vector<int> ep = perm, ei(static_cast<size_t>(n) + 1);
        ep.push_back(n);
        DEZUVE_InvertPerm(n, ep.data(), ei.data());
        double score = DEZUVE_Evaluate(n, s.adj_pointers, s.adj_indices, ep.data(), ei.data());
        double sq = 0;
        for (int c : c1) sq += static_cast<double>(c) * c;
        EXPECT_EQ(score, sq);
        ep.pop_back();
        EXPECT_EQ(ep, newperm);
    }
}

TEST(SparseTree, ParentToChildListsAscending) {
    int parent[6] = {2, 2, 5, 5, 5, 5};
    int cp[7], ch[6];
    DEZUVE_ParentToChild(cp, ch, 5, parent);
    EXPECT_EQ(std::vector<int>(cp, cp + 7), (std::vector<int>{0, 0, 0, 2, 2, 2, 5}));
    EXPECT_EQ(std::vector<int>(ch, ch + 5), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(SparseTree, ComputeOpsOfAPartition) {
    int snode[5] = {3, -1, -2, 1, 0};
    int colcount[5] = {5, 4, 3, 1, 0};
    double ops = 0;
    DEZUVE_ComputeOps(4, snode, colcount, &ops);
    // 3 columns over 2 more rows: 14 + 9*2 + 3*2*3, then a single column.
    EXPECT_EQ(ops, 14 + 18 + 18 + 1);
}

TEST(SparseTree, ReversedPathOfAMillion) {
    // A path numbered backwards: the tree is a chain through the whole
    // ordering after a long union-find run.
    const int n = 1000000;
    Analysis an(Tridiagonal(n));
    std::vector<int> perm(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) perm[static_cast<size_t>(k)] = n - 1 - k;
    an.Run(perm);
    EXPECT_EQ(an.s.ops, 4.0 * (n - 2) + 5);
    EXPECT_EQ(an.s.parent[0], 1);
    EXPECT_EQ(an.s.parent[n - 1], n);
}

}  // namespace
