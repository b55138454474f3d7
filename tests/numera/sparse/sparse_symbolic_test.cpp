// Amalgamation and the symbolic factor: the model's merges on paths, the
// factor storage arrays, and row lists against brute-force elimination.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <numeric>

#include <numera/numera.h>

#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

// Preprocesses a under token t with the natural ordering (or perm) and
// the given amalgamation switch.
DEZUVE_System *Pre(int t, Csc &a, bool amalgamate, const std::vector<int> *perm = nullptr) {
    if (perm) DEZUVE_Backdoor_Ordering(t, a.n, const_cast<int *>(perm->data()));
    else DEZUVE_Ordering(t, 0);
    WhichSystem(t)->amalgamate = amalgamate ? 1 : 0;
    int nz;
    double ops;
    DEZUVE_Preprocess(t, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
    return WhichSystem(t);
}

std::vector<int> V(const int *p, int count) { return std::vector<int>(p, p + count); }

std::vector<std::pair<int, int>> Supers(const DEZUVE_System *s) {
    std::vector<std::pair<int, int>> out;
    for (int f = 0; f < s->n; f += s->snode[f]) out.push_back({f, f + s->snode[f] - 1});
    return out;
}

TEST(SparseAmalgamate, TridiagonalFiveBecomesOneSupernode) {
    ChildResult r = RunInChild([] {
        setenv("DEZUVE_VERBOSE", "1", 1);
        omp_set_num_threads(1);
        Csc a = Tridiagonal(5);
        Pre(1, a, true);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "4/1 supers, 17/55 (3.24) ops before/after amalgamation\n");
    EXPECT_EQ(r.out.find("Model says"), std::string::npos);
}

TEST(SparseAmalgamate, TridiagonalThirtyAndDiagonal) {
    Csc a = Tridiagonal(30);
    DEZUVE_System *s = Pre(2, a, true);
    EXPECT_EQ(Supers(s), (std::vector<std::pair<int, int>>{{0, 7}, {8, 29}}));
    EXPECT_EQ(s->ops, 4079);
    for (int k = 0; k <= 30; k++) EXPECT_EQ(s->perm[k], k);
    DEZUVE_Destroy(2);
    ChildResult r = RunInChild([] {
        setenv("DEZUVE_VERBOSE", "1", 1);
        omp_set_num_threads(1);
        Csc d = Diagonal(6);
        DEZUVE_System *sd = Pre(3, d, true);
        for (int k = 0; k <= 6; k++) printf("%d", sd->perm[k]);
        printf("\n");
    });
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "6/6 supers, 6/6 (1.00) ops before/after amalgamation\n");
    EXPECT_NE(r.out.find("\n0123456\n"), std::string::npos) << r.out;
}

TEST(SparseSymbolic, StorageOfSmallShapes) {
    Csc t4 = Tridiagonal(4);
    DEZUVE_System *s = Pre(4, t4, false);
    EXPECT_EQ(s->lind, 6);
    EXPECT_EQ(s->lnz, 7);
    EXPECT_EQ(V(s->lindices, 6), (std::vector<int>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(V(s->lindptr, 5), (std::vector<int>{0, 2, 4, 5, 6}));
    EXPECT_EQ(V(s->lcolptr, 5), (std::vector<int>{0, 2, 4, 6, 7}));
    s = Pre(4, t4, true);
    EXPECT_EQ(s->lind, 4);
    EXPECT_EQ(s->lnz, 10);
    EXPECT_EQ(V(s->lindices, 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(V(s->lindptr, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(V(s->lcolptr, 5), (std::vector<int>{0, 4, 7, 9, 10}));
    Csc d = Diagonal(5);
    s = Pre(4, d, true);
    EXPECT_EQ(s->lnz, 5);
    EXPECT_EQ(s->lind, 5);
    EXPECT_EQ(V(s->lindptr, 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(V(s->lcolptr, 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    const int n = 7;
    Csc f = Full(n);
    s = Pre(4, f, true);
    EXPECT_EQ(s->lind, n);
    EXPECT_EQ(s->lnz, n * (n + 1) / 2);
    for (int j = 0; j <= n; j++) {
        EXPECT_EQ(s->lindptr[j], j);
        EXPECT_EQ(s->lcolptr[j], j * n - j * (j - 1) / 2);
    }
    ChildResult r = RunInChild([s] { DumpStruct(s, 2, 3); });
    EXPECT_EQ(r.out, "2: 2 3 4 \n");
    DEZUVE_Destroy(4);
}

// Row structure of every column of L by brute-force elimination of the
// pattern of a in the numbering perm (new -> old).
std::vector<std::vector<int>> Structure(const Csc &a, const int *perm) {
    int n = a.n;
    std::vector<int> invp(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) invp[static_cast<size_t>(perm[k])] = k;
    std::vector<std::set<int>> cols(static_cast<size_t>(n));
    for (int j = 0; j < n; j++)
        for (int k = a.pointers[static_cast<size_t>(j)]; k < a.pointers[static_cast<size_t>(j) + 1]; k++) {
            int r = invp[static_cast<size_t>(a.indices[static_cast<size_t>(k)])], c = invp[static_cast<size_t>(j)];
            cols[static_cast<size_t>(std::min(r, c))].insert(std::max(r, c));
        }
    for (int k = 0; k < n; k++) {
        cols[static_cast<size_t>(k)].insert(k);
        auto it = cols[static_cast<size_t>(k)].upper_bound(k);
        if (it != cols[static_cast<size_t>(k)].end()) {
            int p = *it;
            for (auto q = it; q != cols[static_cast<size_t>(k)].end(); ++q)
                if (*q != p) cols[static_cast<size_t>(p)].insert(*q);
        }
    }
    std::vector<std::vector<int>> out;
    for (auto &c : cols) out.emplace_back(c.begin(), c.end());
    return out;
}

TEST(SparseSymbolic, RandomGraphsAgreeWithBruteForce) {
    // In a child: the "vs" report would come on standard output.
    ChildResult r = RunInChild([] {
        std::mt19937 rng(777);
        for (int trial = 0; trial < 300; trial++) {
            int n = 1 + static_cast<int>(rng() % 50);
            Csc a = LowerFromEdges(n, RandomEdges(rng, n, (trial % 4 == 0) ? 0.25 : 2.5 / n));
            bool amalgamate = trial % 2 == 1;
            std::vector<int> perm(static_cast<size_t>(n));
            std::iota(perm.begin(), perm.end(), 0);
            std::shuffle(perm.begin(), perm.end(), rng);
            DEZUVE_Ordering(9, 1);
            if (trial % 3 == 0) DEZUVE_Backdoor_Ordering(9, n, perm.data());
            WhichSystem(9)->amalgamate = amalgamate;
            int nz;
            double ops;
            DEZUVE_Preprocess(9, n, a.pointers.data(), a.indices.data(), &nz, &ops);
            DEZUVE_System *s = WhichSystem(9);
            auto L = Structure(a, s->perm);
            bool ok = true;
            for (int f = 0; f < n; f += s->snode[f]) {
                int c = s->lcolptr[f + 1] - s->lcolptr[f];
                std::vector<int> list(s->lindices + s->lindptr[f], s->lindices + s->lindptr[f] + c);
                for (int k = 0; k < s->snode[f]; k++) {
                    ok = ok && s->lindptr[f + k] == s->lindptr[f] + k && list[static_cast<size_t>(k)] == f + k &&
                         s->lcolptr[f + k + 1] - s->lcolptr[f + k] == c - k;
                    // Every true entry of each column is in the list.
                    for (int row : L[static_cast<size_t>(f + k)])
                        ok = ok && std::binary_search(list.begin(), list.end(), row);
                }
                ok = ok && std::is_sorted(list.begin(), list.end());
                if (!amalgamate) ok = ok && list == L[static_cast<size_t>(f)];
            }
            if (!ok) printf("mismatch in trial %d\n", trial);
        }
        DEZUVE_Destroy(9);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

}  // namespace
