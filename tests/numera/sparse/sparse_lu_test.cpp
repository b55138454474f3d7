// The unsymmetric engine end to end: residuals on convection-diffusion and
// random structurally unsymmetric matrices for every ordering and thread
// shaping, L, D and U against a dense unpivoted L*D*U, a symmetric input
// giving U^T = L, the pivot messages, the condition estimate through U, the
// row-order check, and unload and reload of both factors.
#include <omp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numera/sparse/sparse.h"
#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

// A general square matrix by its entries.
struct Gen {
    int n = 0;
    std::map<std::pair<int, int>, double> entries;  // (column, row) -> value
    void set(int row, int col, double v) { entries[{col, row}] = v; }
    double at(int row, int col) const {
        auto it = entries.find({col, row});
        return it == entries.end() ? 0.0 : it->second;
    }
    Csc csc() const {
        return CscFromEntries(n, entries);
    }
    std::vector<double> times(const std::vector<double> &x) const {
        std::vector<double> y(static_cast<size_t>(n), 0.0);
        for (auto &[key, v] : entries) y[static_cast<size_t>(key.second)] += v * x[static_cast<size_t>(key.first)];
        return y;
    }
};

// Convection-diffusion on a k^d grid (d = 2 or 3): the Laplacian with an
// upwind-skewed first derivative, so the values are unsymmetric on a
// symmetric pattern and the matrix is diagonally dominant.
Gen ConvectionDiffusion(int k, int d) {
    Gen a;
    a.n = d == 2 ? k * k : k * k * k;
    const int stride[3] = {1, k, k * k};
    const double beta[3] = {0.6, -0.35, 0.2};
    for (int v = 0; v < a.n; v++) {
        int coord[3] = {v % k, (v / k) % k, v / (k * k)};
        a.set(v, v, 2.0 * d + 0.1);
        for (int dim = 0; dim < d; dim++) {
            if (coord[dim] + 1 < k) a.set(v, v + stride[dim], -1.0 + beta[dim]);
            if (coord[dim] > 0) a.set(v, v - stride[dim], -1.0 - beta[dim]);
        }
    }
    return a;
}

// A random matrix whose pattern is not symmetric (each entry is stored in
// one triangle or both), diagonally dominant by rows and columns.
Gen RandomUnsymmetric(int n, double density, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0), p(0.0, 1.0);
    Gen a;
    a.n = n;
    std::vector<double> weight(static_cast<size_t>(n), 0.0);
    for (auto [i, j] : RandomEdges(rng, n, density)) {
        double w = p(rng);
        if (w < 0.4 || w >= 0.7) {
            double v = u(rng);
            a.set(i, j, v);
            weight[static_cast<size_t>(i)] += std::fabs(v);
            weight[static_cast<size_t>(j)] += std::fabs(v);
        }
        if (w >= 0.4) {
            double v = u(rng);
            a.set(j, i, v);
            weight[static_cast<size_t>(i)] += std::fabs(v);
            weight[static_cast<size_t>(j)] += std::fabs(v);
        }
    }
    for (int i = 0; i < n; i++) a.set(i, i, weight[static_cast<size_t>(i)] + 1.0 + 0.5 * u(rng));
    return a;
}

// The caller's ordering of method 10: a fixed pseudo-random permutation for
// small matrices, the reversed order for grids (whose fill under a random
// order would be nearly dense).
std::vector<int> CallerPerm(int n) {
    std::vector<int> p(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) p[static_cast<size_t>(i)] = n - 1 - i;
    std::mt19937 rng(17);
    if (n <= 500) std::shuffle(p.begin(), p.end(), rng);
    return p;
}

// Orders, preprocesses for `threads` threads with ZUZEV; the Csc must
// outlive the calls.
void Analyse(int t, Csc &c, int method, int threads, bool amalgamate = true) {
    AnalyseWith({ZUZEV_Destroy, ZUZEV_Ordering, ZUZEV_Preprocess}, CallerPerm, t, c, method, threads, amalgamate);
}

std::vector<double> FactorSolve(int t, Csc &c, const std::vector<double> &b) {
    ZUZEV_Factor(t, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    std::vector<double> x(b.size());
    std::vector<double> bb = b;
    ZUZEV_Solve(t, x.data(), bb.data());
    EXPECT_EQ(bb, b) << "b is left unchanged";
    return x;
}

// ---- Residuals for every ordering and thread shaping ----

struct Case {
    const char *name;
    Gen (*make)();
};

Gen Cd2() { return ConvectionDiffusion(120, 2); }
Gen Cd3() { return ConvectionDiffusion(16, 3); }
Gen Rand400() { return RandomUnsymmetric(400, 0.015, 5); }
Gen Rand50() { return RandomUnsymmetric(50, 0.25, 9); }

class LuResiduals : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(LuResiduals, StayBelow1e10ForEveryThreadShaping) {
    static const Case cases[] = {{"2-D 120^2", Cd2}, {"3-D 16^3", Cd3}, {"random 400", Rand400},
                                 {"random 50", Rand50}};
    const Case &k = cases[std::get<0>(GetParam())];
    const int method = std::get<1>(GetParam());
    Gen a = k.make();
    Csc c = a.csc();
    std::vector<double> b = RandomVector(a.n, 3);
    for (int threads : {1, 2, 4}) {
        Analyse(1, c, method, threads);
        std::vector<double> x = FactorSolve(1, c, b);
        EXPECT_LE(RelResidual(a, x, b), 1e-10) << k.name << " threads " << threads;
    }
    ZUZEV_Destroy(1);
}

INSTANTIATE_TEST_SUITE_P(Sparse, LuResiduals,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(0, 1, 10)));

// The factor of an unsymmetric system solves A x = b, not A^T x = b, and a
// valid input prints nothing (no "Bad diag", no warning, no "Error").
TEST(SparseLu, SolvesTheMatrixNotItsTransposeQuietly) {
    ChildResult r = RunInChild([] {
        Gen a = ConvectionDiffusion(14, 3);
        Csc c = a.csc();
        std::vector<double> b = RandomVector(a.n, 8);
        Analyse(3, c, 1, 4);
        DEZUVE_System *s = WhichSystem(3);
        bool split = false;
        for (int j = 0; j < c.n; j++) split = split || s->panel[j] != s->snode[j];
        if (!split || s->ndomains < 2) printf("layout without panels or domains\n");
        std::vector<double> x = FactorSolve(3, c, b);
        if (RelResidual(a, x, b) > 1e-10) printf("residual %g\n", RelResidual(a, x, b));
        Gen at;
        at.n = a.n;
        for (auto &[key, v] : a.entries) at.set(key.first, key.second, v);
        if (RelResidual(at, x, b) < 1e-3) printf("solved the transpose\n");
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// ---- L, D and U against a dense unpivoted L*D*U of P*A*P^T ----

// Without amalgamation the supernodes of a sparse matrix are mostly single
// columns, which takes the one-column update forms.
class LuAgainstDense : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(LuAgainstDense, FactorsMatch) {
    const int n = std::get<0>(GetParam());
    const int threads = std::get<1>(GetParam());
    Gen a = RandomUnsymmetric(n, 0.12, static_cast<unsigned>(n));
    Csc c = a.csc();
    Analyse(4, c, 1, threads, std::get<2>(GetParam()));
    ZUZEV_Factor(4, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    DEZUVE_System *s = WhichSystem(4);
    // Dense B = P A P^T, B(i, j) = A(perm[i], perm[j]), factored in long
    // double: B = L D U with unit L and U.
    std::vector<std::vector<long double>> B(static_cast<size_t>(n), std::vector<long double>(static_cast<size_t>(n)));
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) B[static_cast<size_t>(i)][static_cast<size_t>(j)] = a.at(s->perm[i], s->perm[j]);
    for (int k = 0; k < n; k++) {
        const long double d = B[static_cast<size_t>(k)][static_cast<size_t>(k)];
        for (int i = k + 1; i < n; i++) {
            B[static_cast<size_t>(i)][static_cast<size_t>(k)] /= d;
            B[static_cast<size_t>(k)][static_cast<size_t>(i)] /= d;
        }
        for (int i = k + 1; i < n; i++)
            for (int j = k + 1; j < n; j++)
                B[static_cast<size_t>(i)][static_cast<size_t>(j)] -=
                    B[static_cast<size_t>(i)][static_cast<size_t>(k)] * d * B[static_cast<size_t>(k)][static_cast<size_t>(j)];
    }
    // Every stored value matches; everything outside the structure is zero.
    std::vector<std::vector<bool>> stored(static_cast<size_t>(n), std::vector<bool>(static_cast<size_t>(n), false));
    for (int j = 0; j < n; j++) {
        const int *rows = s->lindices + s->lindptr[j];
        const int cnt = s->lcolptr[j + 1] - s->lcolptr[j];
        const double *L = s->lvalues + s->lcolptr[j];
        const double *U = s->uvalues + s->lcolptr[j];
        const double d = static_cast<double>(B[static_cast<size_t>(j)][static_cast<size_t>(j)]);
        EXPECT_NEAR(L[0], 1.0 / d, 1e-12 * std::fabs(1.0 / d)) << j;
        EXPECT_EQ(U[0], L[0]) << j;
        for (int k = 1; k < cnt; k++) {
            const int i = rows[k];
            stored[static_cast<size_t>(i)][static_cast<size_t>(j)] = true;
            EXPECT_NEAR(L[k], static_cast<double>(B[static_cast<size_t>(i)][static_cast<size_t>(j)]), 1e-12) << i << "," << j;
            EXPECT_NEAR(U[k], static_cast<double>(B[static_cast<size_t>(j)][static_cast<size_t>(i)]), 1e-12) << j << "," << i;
        }
    }
    for (int j = 0; j < n; j++)
        for (int i = j + 1; i < n; i++)
            if (!stored[static_cast<size_t>(i)][static_cast<size_t>(j)]) {
                EXPECT_NEAR(static_cast<double>(B[static_cast<size_t>(i)][static_cast<size_t>(j)]), 0.0, 1e-14);
                EXPECT_NEAR(static_cast<double>(B[static_cast<size_t>(j)][static_cast<size_t>(i)]), 0.0, 1e-14);
            }
    ZUZEV_Destroy(4);
}

INSTANTIATE_TEST_SUITE_P(Sparse, LuAgainstDense,
                         ::testing::Combine(::testing::Values(12, 40, 90), ::testing::Values(1, 3),
                                            ::testing::Bool()));

TEST(SparseLu, SymmetricInputGivesUTransposeEqualToL) {
    Gen a = ConvectionDiffusion(30, 2);
    for (auto &[key, v] : a.entries)
        if (key.first != key.second) v = -1.0 - 0.01 * ((key.first + key.second) % 7);
    Csc c = a.csc();
    Analyse(5, c, 1, 2);
    ZUZEV_Factor(5, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    DEZUVE_System *s = WhichSystem(5);
    double worst = 0.0;
    for (int k = 0; k < s->lnz; k++)
        worst = std::max(worst, std::fabs(s->lvalues[k] - s->uvalues[k]) / std::max(1.0, std::fabs(s->lvalues[k])));
    EXPECT_LE(worst, 1e-13);
    ZUZEV_Destroy(5);
}

// DEZUVE_Factor and DEZUVE_Solve follow the engine chosen by Preprocess.
TEST(SparseLu, DezuveEntriesRunTheLuEngine) {
    Gen a = RandomUnsymmetric(80, 0.08, 21);
    Csc c = a.csc();
    std::vector<double> b = RandomVector(a.n, 2);
    Analyse(6, c, 1, 1);
    DEZUVE_Factor(6, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    std::vector<double> x(b.size());
    DEZUVE_Solve(6, x.data(), b.data());
    EXPECT_LE(RelResidual(a, x, b), 1e-10);
    DEZUVE_Destroy(6);
}

// ---- Pivot messages ----

TEST(SparseLu, ExactZeroPivotWarnsAndFinishes) {
    ChildResult r = RunInChild([] {
        Gen a;
        a.n = 3;
        a.set(0, 0, 0.0);
        a.set(0, 1, 1.0);
        a.set(1, 0, 2.0);
        a.set(1, 1, 1.0);
        a.set(2, 2, 0.0);
        Csc c = a.csc();
        Analyse(7, c, 0, 1);
        ZUZEV_Factor(7, c.n, c.pointers.data(), c.indices.data(), c.values.data());
        DEZUVE_System *s = WhichSystem(7);
        printf("state %d, 1/d0 %g, 1/d2 %g\n", s->state, s->lvalues[s->lcolptr[0]], s->lvalues[s->lcolptr[2]]);
    });
    EXPECT_EQ(r.out,
              "Warning: exact zero on diagonal\nWarning: exact zero on diagonal\n"
              "state 2, 1/d0 1e+30, 1/d2 1e+30\n");
    EXPECT_EQ(r.status, 0);
}

struct DiagCase {
    const char *name;
    double dl, du;
    const char *out;
};

class LuDiagonalCheck : public ::testing::TestWithParam<DiagCase> {};

// The diagonal copies of a one-column panel set by hand, then completed.
TEST_P(LuDiagonalCheck, ComparesTheTwoCopies) {
    const DiagCase &k = GetParam();
    ChildResult r = RunInChild([&] {
        // Columns 0 and 1 are both children of 2: three supernodes of one
        // column each.
        Gen a;
        a.n = 3;
        a.set(0, 0, 1.0);
        a.set(1, 1, 1.0);
        a.set(2, 2, 1.0);
        a.set(2, 0, 4.0);
        a.set(0, 2, 8.0);
        a.set(2, 1, 1.0);
        a.set(1, 2, 1.0);
        Csc c = a.csc();
        ZUZEV_Ordering(8, 0);
        WhichSystem(8)->amalgamate = 0;
        WhichSystem(8)->nthreads = 1;
        int nz;
        double ops;
        ZUZEV_Preprocess(8, c.n, c.pointers.data(), c.indices.data(), &nz, &ops);
        ZUZEV_Factor(8, c.n, c.pointers.data(), c.indices.data(), c.values.data());
        DEZUVE_System *s = WhichSystem(8);
        const int j = s->invp[0];
        if (j != 0 || s->panel[j] != 1 || s->lcolptr[j + 1] - s->lcolptr[j] != 2)
            printf("column %d, panel %d\n", j, s->panel[j]);
        double *L = s->lvalues + s->lcolptr[j], *U = s->uvalues + s->lcolptr[j];
        L[0] = k.dl;
        U[0] = k.du;
        L[1] = 4.0;
        U[1] = 8.0;
        ZUZEV_CompletePanel(s, j, L, U);
        printf("%g %g %g %g\n", L[0], U[0], L[1], U[1]);
    });
    EXPECT_EQ(r.out, k.out);
    EXPECT_EQ(r.status, 0);
}

const DiagCase kDiagCases[] = {
    {"Equal", 2.0, 2.0, "2 2 2 4\n"},
    {"WithinTolerance", 2.0, 2.0 * (1.0 + 5e-7), "2 2 2 4\n"},
    {"BeyondTolerance", 2.0, 2.00001, "Bad diag in 0 (2.000e+00 2.000e+00)\n2 2.00001 2 4\n"},
    {"UCopyZero", 2.0, 0.0, "Bad diag in 0 (2.000e+00 0.000e+00)\n2 0 2 4\n"},
    {"BothZero", 0.0, 0.0, "Warning: exact zero on diagonal\n1e-30 0 4e+30 8e+30\n"},
    {"LCopyZero", 0.0, 1.0,
     "Bad diag in 0 (0.000e+00 1.000e+00)\nWarning: exact zero on diagonal\n1e-30 1 4e+30 8e+30\n"},
    {"NegativeZero", -0.0, -0.0, "Warning: exact zero on diagonal\n1e-30 -0 4e+30 8e+30\n"},
};

INSTANTIATE_TEST_SUITE_P(Sparse, LuDiagonalCheck, ::testing::ValuesIn(kDiagCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- Condition estimate and input checks ----

TEST(SparseLu, ConditionEstimateGoesBackThroughU) {
    ChildResult r = RunInChild([] {
        setenv("ZUZEV_VERBOSE", "1", 1);
        Gen a;
        a.n = 2;
        a.set(0, 0, 1.0);
        a.set(0, 1, 100.0);
        a.set(1, 1, 1.0);
        Csc c = a.csc();
        Analyse(9, c, 0, 1);
        ZUZEV_Factor(9, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    });
    // With L^T in place of U the estimate would be 1.0e+02.
    EXPECT_NE(r.out.find("\nCondition estimate is 9.9e+03\nZUZEV_Factor() times: "), std::string::npos) << r.out;
    EXPECT_EQ(r.status, 0);
}

TEST(SparseLu, RepeatedRowIsRefused) {
    const char *msg = "DEZUVE Error: non-zeros in column must appear in row-order\n";
    ChildResult pre = RunInChild([] {
        Csc a = FromColumns({{0, 1}, {1, 1}});
        ZUZEV_Ordering(1, 0);
        int nz;
        double ops;
        ZUZEV_Preprocess(1, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
    });
    EXPECT_EQ(pre.out, msg);
    EXPECT_EQ(pre.status, 1);
    ChildResult fac = RunInChild([] {
        Csc a = FromColumns({{0, 1}, {0, 1}});
        ZUZEV_Ordering(1, 0);
        int nz;
        double ops;
        ZUZEV_Preprocess(1, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
        Csc b = FromColumns({{0, 1}, {1, 1}});
        ZUZEV_Factor(1, b.n, b.pointers.data(), b.indices.data(), b.values.data());
    });
    EXPECT_EQ(fac.out, msg);
    EXPECT_EQ(fac.status, 1);
}

// ---- Unload and reload of both factors ----

TEST(SparseLu, UnloadWritesBothFactorsOwnerOnly) {
    Gen a = ConvectionDiffusion(20, 2);
    Csc c = a.csc();
    std::vector<double> b = RandomVector(a.n, 4);
    Analyse(10, c, 1, 2);
    std::vector<double> x0 = FactorSolve(10, c, b);
    DEZUVE_System *s = WhichSystem(10);
    std::vector<double> lv(s->lvalues, s->lvalues + s->lnz), uv(s->uvalues, s->uvalues + s->lnz);
    char path[] = "/tmp/sparse_lu_unload_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(chmod(path, 0644), 0);  // an existing file is narrowed to owner-only
    mode_t old = umask(0);
    ZUZEV_Unload(10, path);
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(path, &st), 0);
    EXPECT_EQ(st.st_size, static_cast<off_t>(16) * s->lnz);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    FILE *f = fopen(path, "rb");
    std::vector<double> file(2 * static_cast<size_t>(s->lnz));
    ASSERT_EQ(fread(file.data(), sizeof(double), file.size(), f), file.size());
    fclose(f);
    EXPECT_TRUE(std::equal(lv.begin(), lv.end(), file.begin()));
    EXPECT_TRUE(std::equal(uv.begin(), uv.end(), file.begin() + s->lnz));
    EXPECT_EQ(s->lvalues, nullptr);
    EXPECT_EQ(s->uvalues, nullptr);
    std::vector<double> x1(b.size());
    ZUZEV_Solve(10, x1.data(), b.data());
    EXPECT_EQ(x1, x0);
    ZUZEV_Destroy(10);
    unlink(path);
}

}  // namespace
