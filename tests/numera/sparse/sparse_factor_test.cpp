// Numeric factorisation and solves of the symmetric engine end to end:
// residuals on Laplacians and random SPD matrices for every ordering and
// thread shaping, L and D against a dense unpivoted L*D*L^T, the dense
// trailing block against the sparse path, unload and reload, the condition
// estimate, the DUMP text and the refusal of another pattern.
#include <fcntl.h>
#include <omp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numera/sparse/sparse.h"
#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

// A symmetric matrix given by its lower triangle entries (row >= column).
struct Sym {
    int n = 0;
    std::map<std::pair<int, int>, double> lower;  // (column, row) -> value
    Csc csc() const {
        return CscFromEntries(n, lower);
    }
    void add(int i, int j, double v) {
        if (i < j) std::swap(i, j);
        lower[{j, i}] = v;
    }
    std::vector<double> times(const std::vector<double> &x) const {
        std::vector<double> y(static_cast<size_t>(n), 0.0);
        for (auto &[key, v] : lower) {
            int c = key.first, r = key.second;
            y[static_cast<size_t>(r)] += v * x[static_cast<size_t>(c)];
            if (r != c) y[static_cast<size_t>(c)] += v * x[static_cast<size_t>(r)];
        }
        return y;
    }
    double at(int i, int j) const {
        if (i < j) std::swap(i, j);
        auto it = lower.find({j, i});
        return it == lower.end() ? 0.0 : it->second;
    }
};

Sym Laplacian2(int k) {
    Sym a;
    a.n = k * k;
    for (int y = 0; y < k; y++)
        for (int x = 0; x < k; x++) {
            int v = y * k + x;
            a.add(v, v, 4.0);
            if (x + 1 < k) a.add(v, v + 1, -1.0);
            if (y + 1 < k) a.add(v, v + k, -1.0);
        }
    return a;
}

Sym Laplacian3(int k) {
    Sym a;
    a.n = k * k * k;
    for (int z = 0; z < k; z++)
        for (int y = 0; y < k; y++)
            for (int x = 0; x < k; x++) {
                int v = (z * k + y) * k + x;
                a.add(v, v, 6.0);
                if (x + 1 < k) a.add(v, v + 1, -1.0);
                if (y + 1 < k) a.add(v, v + k, -1.0);
                if (z + 1 < k) a.add(v, v + k * k, -1.0);
            }
    return a;
}

// Random pattern, random off-diagonal values, diagonally dominant.
Sym RandomSpd(int n, double density, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Sym a;
    a.n = n;
    std::vector<double> row(static_cast<size_t>(n), 0.0);
    for (auto [i, j] : RandomEdges(rng, n, density)) {
        double v = u(rng);
        a.add(i, j, v);
        row[static_cast<size_t>(i)] += std::fabs(v);
        row[static_cast<size_t>(j)] += std::fabs(v);
    }
    for (int i = 0; i < n; i++) a.add(i, i, row[static_cast<size_t>(i)] + 1.0 + 0.5 * u(rng));
    return a;
}

std::vector<int> ReversePerm(int n) {
    std::vector<int> p(static_cast<size_t>(n));
    for (int i = 0; i < n; i++) p[static_cast<size_t>(i)] = n - 1 - i;
    return p;
}

// Orders (method 10: the reversed order), preprocesses for `threads`
// threads and factors; the caller's Csc must outlive the calls.
void Analyse(int t, Csc &c, int method, int threads, bool amalgamate = true) {
    AnalyseWith({DEZUVE_Destroy, DEZUVE_Ordering, DEZUVE_Preprocess}, ReversePerm, t, c, method, threads, amalgamate);
}

std::vector<double> FactorSolve(int t, Csc &c, int method, int threads, const std::vector<double> &b) {
    Analyse(t, c, method, threads);
    DEZUVE_Factor(t, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    std::vector<double> x(b.size());
    std::vector<double> bb = b;
    DEZUVE_Solve(t, x.data(), bb.data());
    EXPECT_EQ(bb, b) << "b is left unchanged";
    return x;
}

// ---- Residuals for every ordering and thread shaping ----

struct Case {
    const char *name;
    Sym (*make)();
};

Sym Lap200() { return Laplacian2(200); }
Sym Lap24() { return Laplacian3(24); }
Sym Rand500() { return RandomSpd(500, 0.01, 7); }
Sym Rand60() { return RandomSpd(60, 0.2, 11); }

class Residuals : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(Residuals, AgreeAcrossThreadsAndStayBelow1e12) {
    const int which = std::get<0>(GetParam());
    const int method = std::get<1>(GetParam());
    static const Case cases[] = {{"2-D 200^2", Lap200}, {"3-D 24^3", Lap24}, {"random 500", Rand500},
                                 {"random 60", Rand60}};
    Sym a = cases[which].make();
    Csc c = a.csc();
    std::vector<double> b = RandomVector(a.n, 3);
    std::vector<double> first;
    for (int threads : {1, 2, 4}) {
        std::vector<double> x = FactorSolve(1, c, method, threads, b);
        EXPECT_LE(RelResidual(a, x, b), 1e-12) << cases[which].name << " threads " << threads;
        if (first.empty()) {
            first = x;
        } else {
            double d = 0, m = 0;
            for (size_t i = 0; i < x.size(); i++) {
                d = std::max(d, std::fabs(x[i] - first[i]));
                m = std::max(m, std::fabs(first[i]));
            }
            EXPECT_LE(d / m, 1e-11) << cases[which].name << " threads " << threads;
        }
    }
    DEZUVE_Destroy(1);
}

INSTANTIATE_TEST_SUITE_P(Sparse, Residuals,
                         ::testing::Combine(::testing::Values(0, 1, 2, 3), ::testing::Values(0, 1, 10)));

// The several-thread layouts really differ from the one-thread one (domains
// and panels), and nothing is printed on valid input ("Error %d" included).
TEST(SparseFactor, LayoutsDifferAndValidInputPrintsNothing) {
    ChildResult r = RunInChild([] {
        Sym a = Laplacian3(16);
        Csc c = a.csc();
        std::vector<double> b = RandomVector(a.n, 5);
        Analyse(2, c, 1, 4);
        DEZUVE_System *s = WhichSystem(2);
        if (s->ndomains < 2 || s->ntasks <= s->ndomains) printf("no domains: %d %d\n", s->ndomains, s->ntasks);
        bool split = false;
        for (int j = 0; j < c.n; j++) split = split || s->panel[j] != s->snode[j];
        if (!split) printf("no supernode split into panels\n");
        DEZUVE_Factor(2, c.n, c.pointers.data(), c.indices.data(), c.values.data());
        std::vector<double> x(b.size());
        DEZUVE_Solve(2, x.data(), b.data());
        if (RelResidual(a, x, b) > 1e-12) printf("residual %g\n", RelResidual(a, x, b));
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// ---- L and D against a dense unpivoted L*D*L^T ----

class AgainstDense : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

TEST_P(AgainstDense, LAndDMatch) {
    const int n = std::get<0>(GetParam());
    const int method = std::get<1>(GetParam());
    const int threads = std::get<2>(GetParam());
    for (unsigned seed = 1; seed <= 4; seed++) {
        Sym a = RandomSpd(n, seed == 4 ? 1.0 : 0.15 + 0.1 * seed, seed * 17 + static_cast<unsigned>(n));
        Csc c = a.csc();
        // Without amalgamation, one-column supernodes meet one-column panels.
        Analyse(3, c, method, threads, seed % 2 == 0);
        DEZUVE_Factor(3, c.n, c.pointers.data(), c.indices.data(), c.values.data());
        DEZUVE_System *s = WhichSystem(3);
        // Dense reference of P A P^T.
        std::vector<double> m(static_cast<size_t>(n * n));
        auto M = [&](int i, int j) -> double & { return m[static_cast<size_t>(j * n + i)]; };
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) M(i, j) = a.at(s->perm[i], s->perm[j]);
        std::vector<double> d(static_cast<size_t>(n));
        for (int j = 0; j < n; j++) {
            for (int k = 0; k < j; k++) {
                double lk = M(j, k) * d[static_cast<size_t>(k)];
                for (int i = j; i < n; i++) M(i, j) -= M(i, k) * lk;
            }
            d[static_cast<size_t>(j)] = M(j, j);
            for (int i = j + 1; i < n; i++) M(i, j) /= d[static_cast<size_t>(j)];
        }
        int stored = 0;
        for (int j = 0; j < n; j++) {
            const int cnt = s->lcolptr[j + 1] - s->lcolptr[j];
            const double *v = s->lvalues + s->lcolptr[j];
            const int *rows = s->lindices + s->lindptr[j];
            EXPECT_EQ(rows[0], j);
            EXPECT_NEAR(1.0 / v[0], d[static_cast<size_t>(j)], 1e-12 * std::fabs(d[static_cast<size_t>(j)]));
            std::vector<bool> seen(static_cast<size_t>(n), false);
            for (int k = 1; k < cnt; k++) {
                EXPECT_NEAR(v[k], M(rows[k], j), 1e-12) << "L(" << rows[k] << ", " << j << ")";
                seen[static_cast<size_t>(rows[k])] = true;
            }
            for (int i = j + 1; i < n; i++) {
                if (seen[static_cast<size_t>(i)]) continue;
                EXPECT_NEAR(M(i, j), 0.0, 1e-13) << "outside the structure";
            }
            stored += cnt;
        }
        EXPECT_EQ(stored, s->lnz);
        DEZUVE_Destroy(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Sparse, AgainstDense,
                         ::testing::Combine(::testing::Values(1, 2, 7, 30), ::testing::Values(0, 1, 10),
                                            ::testing::Values(1, 2)));

// An exactly zero sparse pivot becomes 1.0e-30 (stored as its reciprocal)
// and the factorisation goes on; the column below it is scaled by 1e30.
TEST(SparseFactor, ZeroPivotBecomesTiny) {
    Sym a;
    a.n = 3;
    a.add(0, 0, 0.0);
    a.add(1, 0, 1e-30);
    a.add(1, 1, 2.0);
    a.add(2, 2, 5.0);
    Csc c = a.csc();
    Analyse(4, c, 0, 1);
    DEZUVE_Factor(4, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    DEZUVE_System *s = WhichSystem(4);
    EXPECT_EQ(s->lvalues[s->lcolptr[0]], 1.0 / 1.0e-30);
    EXPECT_DOUBLE_EQ(s->lvalues[s->lcolptr[0] + 1], 1.0);
    EXPECT_DOUBLE_EQ(1.0 / s->lvalues[s->lcolptr[1]], 2.0 - 1e-30);
    DEZUVE_Destroy(4);
}

// ---- Dense trailing block ----

TEST(SparseDense, FullMatrixUsesTheWindowAndAgreesWithNoDense) {
    Sym a = RandomSpd(1200, 1.0, 99);
    Csc c = a.csc();
    std::vector<double> b = RandomVector(a.n, 8);
    unsetenv("DEZUVE_NODENSE");
    Analyse(5, c, 1, 2);
    EXPECT_EQ(WhichSystem(5)->use_dense, 1);
    EXPECT_EQ(WhichSystem(5)->dense_block, 150);
    DEZUVE_Factor(5, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    std::vector<double> x1(b.size());
    DEZUVE_Solve(5, x1.data(), b.data());
    setenv("DEZUVE_NODENSE", "1", 1);
    Analyse(5, c, 1, 2);
    unsetenv("DEZUVE_NODENSE");
    EXPECT_EQ(WhichSystem(5)->use_dense, 0);
    DEZUVE_Factor(5, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    std::vector<double> x2(b.size());
    DEZUVE_Solve(5, x2.data(), b.data());
    double d = 0, m = 0;
    for (size_t i = 0; i < b.size(); i++) {
        d = std::max(d, std::fabs(x1[i] - x2[i]));
        m = std::max(m, std::fabs(x2[i]));
    }
    EXPECT_LE(d / m, 1e-12);
    EXPECT_LE(RelResidual(a, x1, b), 1e-12);
    DEZUVE_Destroy(5);
}

// Packed lower triangle of a full matrix of order N, column by column.
std::vector<double> Packed(const Sym &a) {
    std::vector<double> t;
    for (int c = 0; c < a.n; c++)
        for (int r = c; r < a.n; r++) t.push_back(a.at(r, c));
    return t;
}

class DenseDirect : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(DenseDirect, MatchesTheSparsePath) {
    const int N = std::get<0>(GetParam()), B = std::get<1>(GetParam());
    Sym a = RandomSpd(N, 1.0, 5 + static_cast<unsigned>(N));
    Csc c = a.csc();
    setenv("DEZUVE_NODENSE", "1", 1);
    Analyse(6, c, 0, 1);
    unsetenv("DEZUVE_NODENSE");
    DEZUVE_Factor(6, c.n, c.pointers.data(), c.indices.data(), c.values.data());
    DEZUVE_System *s = WhichSystem(6);
    ASSERT_EQ(s->snode[0], N) << "one supernode";
    std::vector<double> t = Packed(a);
    const int nb = (N + B - 1) / B;
    std::vector<int> status(static_cast<size_t>(nb * nb), 0);
    s->dense_row = -1;
    s->dense_col = 0;
    DEZUVE_Dense(s, t.data(), N, B, status.data());
    EXPECT_EQ(s->dense_row, nb);
    EXPECT_EQ(s->dense_col, nb);
    for (int j = 0; j < nb; j++)
        for (int i = 0; i < nb; i++) EXPECT_EQ(status[static_cast<size_t>(j * nb + i)], i >= j ? 1 : 0);
    size_t k = 0;
    for (int col = 0; col < N; col++)
        for (int r = col; r < N; r++, k++) {
            double sparse = s->lvalues[k];
            if (r == col) sparse = 1.0 / sparse;
            EXPECT_NEAR(t[k], sparse, 1e-12 * std::max(1.0, std::fabs(sparse))) << r << ", " << col;
        }
    DEZUVE_Destroy(6);
}

INSTANTIATE_TEST_SUITE_P(Sparse, DenseDirect,
                         ::testing::Values(std::make_tuple(7, 6), std::make_tuple(7, 2),
                                           std::make_tuple(150, 150), std::make_tuple(151, 150),
                                           std::make_tuple(151, 48)));

TEST(SparseDense, OddBlockSizeIsRefused) {
    ChildResult r = RunInChild([] {
        DEZUVE_System rec;
        memset(&rec, 0, sizeof rec);
        rec.dense_row = -1;
        double t[3] = {1, 0, 1};
        int st[1] = {0};
        DEZUVE_Dense(&rec, t, 2, 5, st);
    });
    EXPECT_EQ(r.out, "Block size must be a multiple of 2!\n");
    EXPECT_EQ(r.status, 1);
}

// All ones: d_0 = 1, d_1 = 0, whose infinite reciprocal propagates; no
// message, no stop.
TEST(SparseDense, SingularBlockCompletesWithInfiniteValues) {
    ChildResult r = RunInChild([] {
        DEZUVE_System rec;
        memset(&rec, 0, sizeof rec);
        for (int B : {4, 2}) {
            rec.dense_row = -1;
            rec.dense_col = 0;
            std::vector<double> t(10, 1.0);
            std::vector<int> st(static_cast<size_t>(((4 + B - 1) / B) * ((4 + B - 1) / B)), 0);
            DEZUVE_Dense(&rec, t.data(), 4, B, st.data());
            // d_1 = 0 sits at index 4 (column 1's diagonal); below it 0 * inf.
            if (t[4] != 0.0) printf("d1 %g\n", t[4]);
            bool nonfinite = false;
            for (int k = 5; k < 10; k++) nonfinite = nonfinite || !std::isfinite(t[static_cast<size_t>(k)]);
            if (!nonfinite) printf("all finite with B %d\n", B);
        }
    });
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 0);
}

// ---- Solves ----

TEST(SparseSolve, SameArrayRepeatableZeroAndDiagonal) {
    Sym a = RandomSpd(200, 0.03, 21);
    Csc c = a.csc();
    std::vector<double> b = RandomVector(a.n, 4);
    std::vector<double> x = FactorSolve(7, c, 1, 2, b);
    std::vector<double> again(b.size());
    DEZUVE_Solve(7, again.data(), b.data());
    EXPECT_EQ(std::memcmp(again.data(), x.data(), x.size() * sizeof(double)), 0) << "bit-identical";
    std::vector<double> inplace = b;
    DEZUVE_Solve(7, inplace.data(), inplace.data());
    EXPECT_EQ(std::memcmp(inplace.data(), x.data(), x.size() * sizeof(double)), 0);
    std::vector<double> zero(b.size(), 0.0), xz(b.size(), 7.0);
    DEZUVE_Solve(7, xz.data(), zero.data());
    for (double v : xz) EXPECT_EQ(v, 0.0);
    DEZUVE_Destroy(7);

    Sym d;
    d.n = 9;
    for (int i = 0; i < 9; i++) d.add(i, i, 1.0 + i * i);
    Csc dc = d.csc();
    std::vector<double> db = RandomVector(9, 1);
    for (int method : {0, 1, 10}) {
        std::vector<double> dx = FactorSolve(7, dc, method, 1, db);
        for (int i = 0; i < 9; i++) EXPECT_DOUBLE_EQ(dx[static_cast<size_t>(i)], db[static_cast<size_t>(i)] / (1.0 + i * i));
    }
    DEZUVE_Destroy(7);
}

TEST(SparseSolve, FactorAgainOverwritesTheValues) {
    Sym a = RandomSpd(80, 0.1, 2), a2 = a;
    for (auto &[key, v] : a2.lower) v = key.first == key.second ? v * 3.0 : -v;
    Csc c = a.csc(), c2 = a2.csc();
    std::vector<double> b = RandomVector(a.n, 6);
    FactorSolve(8, c, 1, 1, b);
    DEZUVE_Factor(8, c2.n, c2.pointers.data(), c2.indices.data(), c2.values.data());
    std::vector<double> x(b.size());
    DEZUVE_Solve(8, x.data(), b.data());
    EXPECT_LE(RelResidual(a2, x, b), 1e-12);
    DEZUVE_Destroy(8);
}

std::string TempDir() {
    char tmpl[] = "/tmp/sparse_factor_XXXXXX";
    char *d = mkdtemp(tmpl);
    return d != nullptr ? d : "/tmp";
}

TEST(SparseUnload, UnloadSolveUnloadSolve) {
    std::string dir = TempDir();
    Sym a = RandomSpd(120, 0.05, 12);
    Csc c = a.csc();
    std::vector<double> b = RandomVector(a.n, 2);
    int i = 0;
    for (mode_t mask : {mode_t(022), mode_t(0)}) {
        std::string path = dir + "/factor" + std::to_string(i++);
        std::vector<double> x0 = FactorSolve(9, c, 1, 2, b);
        const int lnz = WhichSystem(9)->lnz;
        mode_t old = umask(mask);
        DEZUVE_Unload(9, path.data());
        umask(old);
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 8L * lnz);
        EXPECT_EQ(WhichSystem(9)->lvalues, nullptr);
        // An old time stamp shows whether the file is written again.
        struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        std::vector<double> x1(b.size());
        DEZUVE_Solve(9, x1.data(), b.data());
        EXPECT_EQ(x1, x0);
        DEZUVE_Unload(9, path.data());
        EXPECT_EQ(WhichSystem(9)->lvalues, nullptr);
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, 1000000);
        EXPECT_EQ(st.st_size, 8L * lnz);
        std::vector<double> x2(b.size());
        DEZUVE_Solve(9, x2.data(), b.data());
        EXPECT_EQ(x2, x0);
        unlink(path.c_str());
        DEZUVE_Destroy(9);
    }
    rmdir(dir.c_str());
}

// ---- Messages ----

// Output from the first line that starts with `key` on.
std::string From(const std::string &out, const std::string &key) {
    size_t at = out.find(key);
    return at == std::string::npos ? std::string() : out.substr(at);
}

TEST(SparseCondition, EstimateComesBeforeTheFactorLine) {
    struct Diag {
        std::vector<double> d;
        const char *expect;
    };
    for (const Diag &c : {Diag{{1, 1, 1, 1, 1}, "Condition estimate is 1.0e+00\n"},
                          Diag{{1, 1e-6}, "Condition estimate is 1.0e+06\n"}}) {
        ChildResult r = RunInChild([&] {
            setenv("DEZUVE_VERBOSE", "1", 1);
            omp_set_num_threads(1);
            Sym a;
            a.n = static_cast<int>(c.d.size());
            for (int i = 0; i < a.n; i++) a.add(i, i, c.d[static_cast<size_t>(i)]);
            Csc m = a.csc();
            DEZUVE_Ordering(10, 1);
            int nz;
            double ops;
            DEZUVE_Preprocess(10, m.n, m.pointers.data(), m.indices.data(), &nz, &ops);
            printf("--\n");
            DEZUVE_Factor(10, m.n, m.pointers.data(), m.indices.data(), m.values.data());
        });
        std::string tail = From(r.out, "--\n");
        ASSERT_GE(tail.size(), 3u);
        tail = tail.substr(3);
        EXPECT_EQ(tail.substr(0, std::strlen(c.expect)), c.expect) << r.out;
        EXPECT_EQ(tail.find("DEZUVE_Factor() times: "), std::strlen(c.expect)) << r.out;
        EXPECT_EQ(r.status, 0);
    }
    // Not verbose: no estimate.
    ChildResult quiet = RunInChild([] {
        unsetenv("DEZUVE_VERBOSE");
        unsetenv("ZUZEV_VERBOSE");
        Sym a = RandomSpd(20, 0.2, 1);
        Csc m = a.csc();
        Analyse(11, m, 1, 1);
        DEZUVE_Factor(11, m.n, m.pointers.data(), m.indices.data(), m.values.data());
    });
    EXPECT_EQ(quiet.out, "");
}

TEST(SparseFill, DumpPrintsTheFactorValues) {
    ChildResult r = RunInChild([] {
        unsetenv("DEZUVE_VERBOSE");
        setenv("DUMP", "", 1);
        Sym a;
        a.n = 2;
        a.add(0, 0, 4.0);
        a.add(1, 0, 1.0);
        a.add(1, 1, 3.0);
        Csc m = a.csc();
        Analyse(12, m, 0, 1);
        DEZUVE_Factor(12, m.n, m.pointers.data(), m.indices.data(), m.values.data());
    });
    EXPECT_EQ(r.out, "0: 0 4.0000e+00 1 1.0000e+00 \n1: 1 3.0000e+00 \n");
    EXPECT_EQ(r.status, 0);
}

// Fill positions are exactly 0.0 before the factorisation, an entry given
// twice keeps the later value, a missing diagonal gives 0.0.
TEST(SparseFill, ValuesInTheNewNumbering) {
    // Arrow pattern under the reversed order: column 0 couples to all.
    Csc m;
    m.n = 4;
    m.pointers = {0, 5, 6, 7, 8};
    m.indices = {0, 1, 2, 3, 3, 1, 2, 3};
    m.values = {10, 1, 2, 3, 4, 20, 30, 40};
    std::vector<int> natural = {0, 1, 2, 3};
    DEZUVE_Backdoor_Ordering(13, 4, natural.data());
    WhichSystem(13)->amalgamate = 0;
    int nz;
    double ops;
    DEZUVE_Preprocess(13, m.n, m.pointers.data(), m.indices.data(), &nz, &ops);
    DEZUVE_System *s = WhichSystem(13);
    s->pointers = m.pointers.data();
    s->indices = m.indices.data();
    s->values = m.values.data();
    DEZUVE_FillL(s);
    auto L = [&](int r, int col) {
        const int *rows = s->lindices + s->lindptr[col];
        for (int k = 0; k < s->lcolptr[col + 1] - s->lcolptr[col]; k++)
            if (rows[k] == r) return s->lvalues[s->lcolptr[col] + k];
        return -999.0;
    };
    EXPECT_EQ(L(0, 0), 10);
    EXPECT_EQ(L(1, 0), 1);
    EXPECT_EQ(L(3, 0), 4) << "the later of two entries";
    EXPECT_EQ(L(2, 1), 0.0) << "fill";
    EXPECT_EQ(L(3, 2), 0.0) << "fill";
    EXPECT_EQ(L(3, 3), 40);
    // Without column 2's diagonal: 0.0 there, nothing else disturbed.
    Csc m2 = m;
    m2.values[6] = 30;
    m2.indices = {0, 1, 2, 3, 3, 1, 3, 3};
    s->indices = m2.indices.data();
    s->values = m2.values.data();
    DEZUVE_FillL(s);
    EXPECT_EQ(L(2, 2), 0.0);
    EXPECT_EQ(L(3, 2), 30);
    EXPECT_EQ(L(3, 3), 40);
    EXPECT_EQ(L(2, 1), 0.0);
    DEZUVE_Destroy(13);
}

// The LU fill: L by columns and U by rows in the new numbering; an empty
// input column contributes nothing.
TEST(SparseFill, LuFillPlacesBothTriangles) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(1.0, 2.0);
    const int n = 40;
    std::map<std::pair<int, int>, double> a;  // (column, row)
    for (auto [i, j] : RandomEdges(rng, n, 0.08)) {
        a[{i, j}] = u(rng);
        if (u(rng) < 1.5) a[{j, i}] = -u(rng);
    }
    for (int i = 0; i < n; i++)
        if (i != 7) a[{i, i}] = 10 + i;
    Csc c;
    c.n = n;
    int col = 0;
    for (auto &[key, v] : a) {
        while (col < key.first) {
            c.pointers.push_back(static_cast<int>(c.indices.size()));
            col++;
        }
        c.indices.push_back(key.second);
        c.values.push_back(v);
    }
    while (col < n) {
        c.pointers.push_back(static_cast<int>(c.indices.size()));
        col++;
    }
    auto A = [&](int r, int cc) {
        auto it = a.find({cc, r});
        return it == a.end() ? 0.0 : it->second;
    };
    int nz;
    double ops;
    DEZUVE_Ordering(15, 1);
    ZUZEV_Preprocess(15, n, c.pointers.data(), c.indices.data(), &nz, &ops);
    DEZUVE_System *s = WhichSystem(15);
    s->pointers = c.pointers.data();
    s->indices = c.indices.data();
    s->values = c.values.data();
    ZUZEV_FillLU(s);
    for (int j = 0; j < n; j++) {
        const int *rows = s->lindices + s->lindptr[j];
        for (int k = 0; k < s->lcolptr[j + 1] - s->lcolptr[j]; k++) {
            int r = rows[k];
            EXPECT_EQ(s->lvalues[s->lcolptr[j] + k], A(s->perm[r], s->perm[j])) << r << ", " << j;
            EXPECT_EQ(s->uvalues[s->lcolptr[j] + k], A(s->perm[j], s->perm[r])) << r << ", " << j;
        }
    }
    DEZUVE_Destroy(15);
}

TEST(SparseFill, AnotherPatternIsRefused) {
    ChildResult r = RunInChild([] {
        Csc m = Tridiagonal(6);
        DEZUVE_Ordering(14, 0);
        WhichSystem(14)->amalgamate = 0;
        int nz;
        double ops;
        DEZUVE_Preprocess(14, m.n, m.pointers.data(), m.indices.data(), &nz, &ops);
        // Same counts, one entry moved outside the structure of L.
        Csc other = m;
        other.indices[1] = 5;
        std::sort(other.indices.begin() + other.pointers[0], other.indices.begin() + other.pointers[1]);
        DEZUVE_Factor(14, other.n, other.pointers.data(), other.indices.data(), other.values.data());
        printf("factored\n");
    });
    EXPECT_EQ(r.out, "DEZUVE Error: matrix does not match the preprocessed structure\n");
    EXPECT_EQ(r.status, 1);
}

}  // namespace
