// The numeric set-up: task lists by thread count, update counts and the
// update buffer, on grids preprocessed with the default ordering.
#include <gtest/gtest.h>

#include <omp.h>


#include <numera/numera.h>

#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

// Lower triangle of the 5-point (2-D) or 7-point (3-D) Laplacian pattern.
Csc Laplacian(int m, int dims) {
    std::set<std::pair<int, int>> e;
    int n = 1;
    for (int d = 0; d < dims; d++) n *= m;
    for (int v = 0; v < n; v++) {
        int stride = 1;
        for (int d = 0; d < dims; d++) {
            int coord = (v / stride) % m;
            if (coord + 1 < m) e.insert({v, v + stride});
            stride *= m;
        }
    }
    return LowerFromEdges(n, e);
}

// Preprocesses under token t with `threads` recorded threads.
DEZUVE_System *Pre(int t, Csc &a, int threads, int method = 1, bool lu = false, int *nz = nullptr,
                   double *ops = nullptr) {
    DEZUVE_Ordering(t, method);
    WhichSystem(t)->nthreads = threads;
    int z;
    double o;
    (lu ? ZUZEV_Preprocess : DEZUVE_Preprocess)(t, a.n, a.pointers.data(), a.indices.data(), &z, &o);
    if (nz) *nz = z;
    if (ops) *ops = o;
    return WhichSystem(t);
}

// Checks the layout against its definitions: panels inside supernodes and
// at most block_size wide (one per supernode inside domains), tasks
// covering every column once in order, and each panel's update count equal
// to the number of supernodes with rows in it.
void CheckLayout(const DEZUVE_System *s) {
    const int n = s->n;
    // Domains, then panels, each group ascending; every column once.
    std::vector<int> covered(static_cast<size_t>(n), 0);
    for (int t = 0; t < s->ntasks; t++) {
        ASSERT_GT(s->task_end[t], s->task_first[t]);
        if (t > 0 && t != s->ndomains) {
            ASSERT_GE(s->task_first[t], s->task_end[t - 1]);
        }
        for (int j = s->task_first[t]; j < s->task_end[t]; j++) covered[static_cast<size_t>(j)]++;
    }
    for (int c : covered) ASSERT_EQ(c, 1);
    std::vector<int> updates(static_cast<size_t>(n) + 1, 0);
    for (int f = 0; f < n; f += s->snode[f]) {
        std::set<int> panels;
        int c = s->lcolptr[f + 1] - s->lcolptr[f];
        for (int k = s->snode[f]; k < c; k++) {
            int r = s->lindices[s->lindptr[f] + k];
            panels.insert(s->panel[r] >= 0 ? r : r + s->panel[r]);
        }
        for (int q : panels) updates[static_cast<size_t>(q)]++;
        if (panels.empty()) updates[static_cast<size_t>(n)]++;
        for (int j = f; j < f + s->snode[f]; j += s->panel[j]) {
            ASSERT_GT(s->panel[j], 0);
            ASSERT_LE(j + s->panel[j], f + s->snode[f]);
            if (s->nthreads > 1 && s->panel[j] != s->snode[j]) {
                ASSERT_LE(s->panel[j], s->block_size);
            }
        }
    }
    for (int j = 0; j <= n; j++) EXPECT_EQ(s->mod_count[j], updates[static_cast<size_t>(j)]) << j;
    EXPECT_GE(s->max_update, n);
}

TEST(SparseSetup, OneThreadIsOneTask) {
    Csc a = Laplacian(30, 2);
    DEZUVE_System *s = Pre(1, a, 1);
    EXPECT_EQ(s->ntasks, 1);
    EXPECT_EQ(s->ndomains, 1);
    EXPECT_EQ(s->task_first[0], 0);
    EXPECT_EQ(s->task_end[0], a.n);
    EXPECT_EQ(s->block_size, 100000);
    for (int j = 0; j <= a.n; j++) EXPECT_EQ(s->fmod_count[j], 0);
    for (int j = 0; j < a.n; j++) EXPECT_EQ(s->panel[j], s->snode[j]);
    CheckLayout(s);
    DEZUVE_Destroy(1);
}

TEST(SparseSetup, SmallTreeAtTwoThreadsIsOneDomain) {
    Csc a = Tridiagonal(40);  // ops well below 10^6, several supernodes
    DEZUVE_System *s = Pre(2, a, 2, 0);
    ASSERT_GT(s->snode[0], 0);
    EXPECT_LT(s->snode[0], a.n);
    EXPECT_EQ(s->ntasks, 1);
    EXPECT_EQ(s->ndomains, 1);
    EXPECT_EQ(s->task_end[0], a.n);
    EXPECT_EQ(s->mod_count[a.n], 1);
    CheckLayout(s);
    DEZUVE_Destroy(2);
}

class SparseGrids : public ::testing::TestWithParam<int> {};

TEST_P(SparseGrids, LaplaciansPreprocessAtEveryThreadCount) {
    // In a child: the work-tree check would end the process.
    const int threads = GetParam();
    ChildResult r = RunInChild([threads] {
        for (int dims : {2, 3}) {
            Csc a = dims == 2 ? Laplacian(100, 2) : Laplacian(20, 3);
            int nz = 0, nz2 = 0;
            double ops = 0, ops2 = 0;
            DEZUVE_System *s = Pre(3, a, threads, 1, false, &nz, &ops);
            if (nz != s->lnz || ops != s->ops || nz <= a.pointers.back() || ops <= 0) printf("counts\n");
            if (threads > 1 && (s->ndomains < 1 || s->ntasks <= s->ndomains)) printf("tasks\n");
            if (s->max_update < a.n) printf("max_update\n");
            DEZUVE_Destroy(3);
            DEZUVE_System *u = Pre(4, a, threads, 1, true, &nz2, &ops2);
            if (nz2 != 2 * u->lnz || ops2 != 2 * u->ops || u->lnz != nz) printf("lu counts\n");
            DEZUVE_Destroy(4);
        }
        printf("done\n");
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "done\n");
}

INSTANTIATE_TEST_SUITE_P(Threads, SparseGrids, ::testing::Values(1, 2, 4));

TEST(SparseSetup, LayoutOfAThreeDimensionalGrid) {
    Csc a = Laplacian(12, 3);
    for (int threads : {2, 4, 8}) {
        DEZUVE_System *s = Pre(5, a, threads);
        EXPECT_GE(s->block_size, 24);
        EXPECT_LE(s->block_size, 64);
        CheckLayout(s);
        // Domains come first and are whole subtrees ending a supernode.
        for (int t = 0; t < s->ndomains; t++) {
            int e = s->task_end[t];
            EXPECT_TRUE(e == a.n || s->snode[e] > 0);
        }
    }
    DEZUVE_Destroy(5);
}

TEST(SparseSetup, VerboseLinesInOrder) {
    ChildResult r = RunInChild([] {
        setenv("DEZUVE_VERBOSE", "1", 1);
        omp_set_num_threads(2);
        Csc a = Tridiagonal(4);
        DEZUVE_Ordering(6, 0);
        int nz;
        double ops;
        DEZUVE_Preprocess(6, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(MaskTimes(r.out),
              "3/1 supers, 13/30 (2.31) ops before/after amalgamation\n"
              "Critical path length 30, excess concurrency 0.50, block size 24\n"
              "Supers: 1: 0  2: 0  3: 0  4: 1  \n"
              "Panels: 1: 0  2: 0  3: 0  4: 1  \n"
              "1 total tasks, 0 domains, 0.00 of work in domains\n"
              "1 supers, 4.00 nodes/super, 4 max super, 4 longest column\n"
              "A.n = 4, A.m = 7, L.m = 10, L.ind = 4, ops = 30\n"
              "DEZUVE_Preprocess() times: N.Ns to order, N.Ns overall\n");
}

}  // namespace
