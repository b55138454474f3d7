// The sparse interface: tokens, the record, messages and exits, sorting,
// preprocessing counts and statistics, unload and reload.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>

#include <omp.h>

#include <numera/numera.h>

#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

// Preprocesses `a` under token t with the natural ordering.
void PreprocessNatural(int t, Csc &a, int *nz = nullptr, double *ops = nullptr, bool lu = false) {
    int nzv = 0;
    double opsv = 0;
    DEZUVE_Ordering(t, 0);
    (lu ? ZUZEV_Preprocess : DEZUVE_Preprocess)(t, a.n, a.pointers.data(), a.indices.data(), &nzv, &opsv);
    if (nz) *nz = nzv;
    if (ops) *ops = opsv;
}

std::string TempDir() {
    char tmpl[] = "/tmp/sparse_test_XXXXXX";
    const char *d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

long FileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

TEST(SparseTokens, TwentySystemsThenTheTwentyFirstFails) {
    ChildResult r = RunInChild([] {
        for (int t = 0; t < 20; t++) DEZUVE_Ordering(1000 + t, 0);
        DEZUVE_Destroy(1005);
        DEZUVE_Defer(77, 3);  // takes the freed slot
        printf("ok\n");
        ZUZEV_Ordering(78, 0);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "ok\nDEZUVE Error: exceeded maximum of 20 systems at a time\n");
}

TEST(SparseTokens, ConfigurationCreatesRecordWithDefaults) {
    ASSERT_EQ(WhichSystem(4242), nullptr);
    DEZUVE_Ordering(4242, 2);
    DEZUVE_System *s = WhichSystem(4242);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->token, 4242);
    EXPECT_EQ(s->state, 0);
    EXPECT_EQ(s->method, 2);
    EXPECT_EQ(s->defer, -1);
    EXPECT_EQ(s->amalgamate, 1);
    EXPECT_GE(s->nthreads, 1);
    EXPECT_EQ(s->perm, nullptr);
    ZUZEV_Defer(4243, 5);
    EXPECT_EQ(WhichSystem(4243)->defer, 5);
    EXPECT_EQ(WhichSystem(4243)->method, 1);
    // The table holds them, first empty slot first.
    int found = 0;
    for (int i = 0; i < 20; i++)
        if (All_Systems[i] == s || All_Systems[i] == WhichSystem(4243)) found++;
    EXPECT_EQ(found, 2);
    DEZUVE_Destroy(4242);
    ZUZEV_Destroy(4243);
    EXPECT_EQ(WhichSystem(4242), nullptr);
    EXPECT_EQ(RemoveSystem(4243), nullptr);
}

TEST(SparseTokens, RecordLayoutFollowsTheFieldTable) {
    // Fields in the order of the record, each after the one before.
    const size_t order[] = {
        offsetof(DEZUVE_System, token), offsetof(DEZUVE_System, state), offsetof(DEZUVE_System, n),
        offsetof(DEZUVE_System, nnz), offsetof(DEZUVE_System, lnz), offsetof(DEZUVE_System, lind),
        offsetof(DEZUVE_System, max_update), offsetof(DEZUVE_System, critical_path),
        offsetof(DEZUVE_System, ops), offsetof(DEZUVE_System, lu), offsetof(DEZUVE_System, pointers),
        offsetof(DEZUVE_System, indices), offsetof(DEZUVE_System, values), offsetof(DEZUVE_System, snode),
        offsetof(DEZUVE_System, panel), offsetof(DEZUVE_System, mod_count),
        offsetof(DEZUVE_System, fmod_count), offsetof(DEZUVE_System, parent),
        offsetof(DEZUVE_System, colcount), offsetof(DEZUVE_System, child_pointers),
        offsetof(DEZUVE_System, children), offsetof(DEZUVE_System, perm), offsetof(DEZUVE_System, invp),
        offsetof(DEZUVE_System, chunk), offsetof(DEZUVE_System, ntasks), offsetof(DEZUVE_System, ndomains),
        offsetof(DEZUVE_System, task_first), offsetof(DEZUVE_System, task_end),
        offsetof(DEZUVE_System, adj_pointers), offsetof(DEZUVE_System, adj_indices),
        offsetof(DEZUVE_System, lcolptr), offsetof(DEZUVE_System, lindptr),
        offsetof(DEZUVE_System, lindices), offsetof(DEZUVE_System, lvalues),
        offsetof(DEZUVE_System, uvalues), offsetof(DEZUVE_System, cache_size),
        offsetof(DEZUVE_System, verbose), offsetof(DEZUVE_System, nthreads),
        offsetof(DEZUVE_System, block_size), offsetof(DEZUVE_System, amalgamate),
        offsetof(DEZUVE_System, method), offsetof(DEZUVE_System, defer),
        offsetof(DEZUVE_System, remaining), offsetof(DEZUVE_System, next_row),
        offsetof(DEZUVE_System, update_link), offsetof(DEZUVE_System, next_task),
        offsetof(DEZUVE_System, dense_status), offsetof(DEZUVE_System, use_dense),
        offsetof(DEZUVE_System, dense_block), offsetof(DEZUVE_System, dense_row),
        offsetof(DEZUVE_System, dense_col), offsetof(DEZUVE_System, unloaded),
        offsetof(DEZUVE_System, in_memory), offsetof(DEZUVE_System, unload_file)};
    for (size_t k = 1; k < sizeof order / sizeof order[0]; k++) EXPECT_LT(order[k - 1], order[k]) << k;
    EXPECT_EQ(sizeof(DEZUVE_System) - offsetof(DEZUVE_System, unload_file), 200u);
}

// One call sequence run in a child, with the exact output and status it must give.
struct MessageCase {
    const char *name;
    std::function<void()> body;
    const char *out;
    int status;
};

Csc g_tri4 = Tridiagonal(4);

void Pre(int t, Csc a, int method = 0, bool lu = false) {
    int nz;
    double ops;
    DEZUVE_Ordering(t, method);
    (lu ? ZUZEV_Preprocess : DEZUVE_Preprocess)(t, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
}

const MessageCase kMessages[] = {
    {"FactorUnknown", [] { DEZUVE_Factor(7, 0, nullptr, nullptr, nullptr); },
     "DEZUVE Error: token 7 does not exist\n", 1},
    {"SolveUnknown", [] { ZUZEV_Solve(-3, nullptr, nullptr); }, "DEZUVE Error: token -3 does not exist\n", 1},
    {"DestroyBeforeAnySystem", [] { DEZUVE_Destroy(9); }, "DEZUVE Error: token 9 does not exist\n", 1},
    {"UnloadUnknown", [] { DEZUVE_Unload(5, const_cast<char *>("x")); },
     "DEZUVE Error: token 5 does not exit\n", 1},
    {"FactorBeforePreprocess",
     [] {
         DEZUVE_Defer(1, 2);
         Csc a = Tridiagonal(4);
         DEZUVE_Factor(1, a.n, a.pointers.data(), a.indices.data(), a.values.data());
     },
     "DEZUVE Error: must perform Preprocess before doing Factor\n", 1},
    {"SolveBeforeFactor",
     [] {
         Pre(1, Tridiagonal(4));
         double x[4], b[4] = {};
         DEZUVE_Solve(1, x, b);
     },
     "DEZUVE Error: must perform Factor before doing Solve\n", 1},
    {"UnloadBeforeFactorWarnsAndCreatesNothing",
     [] {
         Pre(1, Tridiagonal(4));
         char name[] = "/nonexistent-dir-sparse/never";
         DEZUVE_Unload(1, name);
         printf("state %d\n", WhichSystem(1)->state);
     },
     "DEZUVE Warning: Can't unload until factor is computed\nstate 1\n", 0},
    {"PointersFirstEntry",
     [] {
         Csc a = FromColumns({{5}, {1}});  // bad index too, but pointers[0] comes first
         a.pointers[0] = 1;
         Pre(1, a);
     },
     "DEZUVE Error: pointers[] array invalid\n", 1},
    {"PointersDecrease",
     [] {
         Csc a = FromColumns({{0, 1}, {1}, {2}});
         a.pointers[2] = 1;
         Pre(1, a);
     },
     "DEZUVE Error: pointers array invalid\n", 1},
    {"IndexNegativeWithLowerCheck", [] { Pre(1, FromColumns({{0}, {-1}})); },
     "DEZUVE Error: Index out of range (-1)\n", 1},
    {"IndexEqualToN", [] { Pre(1, FromColumns({{0, 2}, {1}})); }, "DEZUVE Error: Index out of range (2)\n", 1},
    {"AboveDiagonal", [] { Pre(1, FromColumns({{0}, {0, 1}})); },
     "DEZUVE Error: input matrix must be lower triangular\n", 1},
    {"TriangleInStorageOrder", [] { Pre(1, FromColumns({{0}, {0, 3}})); },
     "DEZUVE Error: input matrix must be lower triangular\n", 1},
    {"RangeInStorageOrder", [] { Pre(1, FromColumns({{0}, {3, 0}})); },
     "DEZUVE Error: Index out of range (3)\n", 1},
    {"UnsymmetricTakesUpperEntries",
     [] {
         int nz;
         double ops;
         Csc a = FromColumns({{0}, {0, 1}});
         ZUZEV_Ordering(1, 0);
         ZUZEV_Preprocess(1, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
         printf("%d %.0f\n", nz, ops);
     },
     "6 10\n", 0},
    {"UnsymmetricRowOrder", [] { Pre(1, FromColumns({{1, 0}, {1}}), 0, true); },
     "DEZUVE Error: non-zeros in column must appear in row-order\n", 1},
    {"NegativeOrder",
     [] {
         int p[1] = {0};
         int nz;
         double ops;
         DEZUVE_Preprocess(1, -1, p, p, &nz, &ops);
     },
     "DEZUVE Error: invalid order n = -1\n", 1},
    {"BackdoorEntryEqualToN",
     [] {
         int p[3] = {0, 3, 1};
         DEZUVE_Backdoor_Ordering(1, 3, p);
     },
     "Bad permutation\n", 1},
    {"BackdoorRepeat",
     [] {
         int p[3] = {0, 1, 1};
         DEZUVE_Backdoor_Ordering(1, 3, p);
     },
     "Bad permutation\n", 1},
    {"BackdoorOfAnotherOrder",
     [] {
         int p[3] = {2, 1, 0};
         DEZUVE_Backdoor_Ordering(1, 3, p);
         int nz;
         double ops;
         DEZUVE_Preprocess(1, g_tri4.n, g_tri4.pointers.data(), g_tri4.indices.data(), &nz, &ops);
     },
     "Bad permutation\n", 1},
    {"MethodTenWithoutOrdering", [] { Pre(1, Tridiagonal(4), 10); },
     "DEZUVE Error: no ordering stored for method 10\n", 1},
    {"UnknownMethod", [] { Pre(1, Tridiagonal(4), 5); }, "DEZUVE Error: unknown ordering method 5\n", 1},
    {"FactorOfAnotherOrder",
     [] {
         Pre(1, Tridiagonal(4));
         Csc b = Tridiagonal(5);
         DEZUVE_Factor(1, b.n, b.pointers.data(), b.indices.data(), b.values.data());
     },
     "DEZUVE Error: matrix does not match the preprocessed structure\n", 1},
    {"UnloadNameTooLong",
     [] {
         Pre(1, Diagonal(0));
         DEZUVE_Factor(1, 0, g_tri4.pointers.data(), nullptr, nullptr);
         std::string name(200, 'a');
         DEZUVE_Unload(1, name.data());
     },
     "DEZUVE Error: file name too long for Unload (at most 199 characters)\n", 1},
    {"UnloadCannotOpen",
     [] {
         Pre(1, Diagonal(0));
         DEZUVE_Factor(1, 0, g_tri4.pointers.data(), nullptr, nullptr);
         char name[] = "/nonexistent-dir-sparse/f";
         DEZUVE_Unload(1, name);
     },
     "DEZUVE Error: could not open file /nonexistent-dir-sparse/f for Unload\n", 1},
};

class SparseMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(SparseMessages, PrintsTheLineAndExits) {
    ChildResult r = RunInChild(GetParam().body);
    EXPECT_EQ(r.out, GetParam().out);
    EXPECT_EQ(r.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(All, SparseMessages, ::testing::ValuesIn(kMessages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SparseSort, SortsRowsStablyMovingValues) {
    Csc a = FromColumns({{3, 1, 2, 1}, {1, 2}, {3, 2}, {3}});
    // Mark the two equal rows of column 0 so their order shows.
    a.values = {30, 10, 20, 11, 1, 2, 32, 22, 33};
    std::vector<int> ind = a.indices;
    DEZUVE_SortStructure(a.n, a.pointers.data(), a.indices.data(), a.values.data());
    EXPECT_EQ(a.indices, (std::vector<int>{1, 1, 2, 3, 1, 2, 2, 3, 3}));
    EXPECT_EQ(a.values, (std::vector<double>{10, 11, 20, 30, 1, 2, 22, 32, 33}));
    // The structure check runs first, without the triangle check.
    ChildResult r = RunInChild([] {
        Csc b = FromColumns({{0, 4}});
        DEZUVE_SortStructure(b.n, b.pointers.data(), b.indices.data(), b.values.data());
    });
    EXPECT_EQ(r.out, "DEZUVE Error: Index out of range (4)\n");
    EXPECT_EQ(r.status, 1);
}

TEST(SparsePreprocess, CountsOfBothEngines) {
    Csc full = Full(6);
    int nz = 0;
    double ops = 0;
    PreprocessNatural(31, full, &nz, &ops);
    EXPECT_EQ(nz, 21);
    EXPECT_EQ(ops, 6.0 * 7 * 13 / 6);
    EXPECT_EQ(WhichSystem(31)->state, 1);
    EXPECT_EQ(WhichSystem(31)->lu, 0);
    // The unsymmetric engine on the whole pattern of the same matrix.
    std::vector<std::vector<int>> cols(6);
    for (int j = 0; j < 6; j++)
        for (int i = 0; i < 6; i++) cols[j].push_back(i);
    Csc whole = FromColumns(cols);
    int nz2 = 0;
    double ops2 = 0;
    PreprocessNatural(32, whole, &nz2, &ops2, true);
    EXPECT_EQ(nz2, 2 * WhichSystem(32)->lnz);
    EXPECT_EQ(ops2, 2 * WhichSystem(32)->ops);
    EXPECT_EQ(WhichSystem(32)->lnz, 21);
    EXPECT_EQ(WhichSystem(32)->lu, 1);
    EXPECT_EQ(WhichSystem(32)->cache_size, DEZUVE_cachesize() / 2);
    // The analysis' working arrays are gone, the ordering stays.
    EXPECT_EQ(WhichSystem(32)->adj_pointers, nullptr);
    EXPECT_EQ(WhichSystem(32)->parent, nullptr);
    EXPECT_NE(WhichSystem(32)->perm, nullptr);
    DEZUVE_Destroy(31);
    ZUZEV_Destroy(32);
}

TEST(SparsePreprocess, BackdoorOrderingIsUsedAndKept) {
    // A star with its centre first: the caller moves the centre last, so
    // no fill appears.
    std::set<std::pair<int, int>> e;
    for (int i = 1; i < 6; i++) e.insert({0, i});
    Csc star = LowerFromEdges(6, e);
    int p[6] = {1, 2, 3, 4, 5, 0};
    DEZUVE_Backdoor_Ordering(40, 6, p);
    WhichSystem(40)->amalgamate = 0;  // keep the fundamental supernodes
    int nz = 0;
    double ops = 0;
    DEZUVE_Preprocess(40, star.n, star.pointers.data(), star.indices.data(), &nz, &ops);
    EXPECT_EQ(nz, 11);
    DEZUVE_System *s = WhichSystem(40);
    EXPECT_EQ(s->method, 10);
    EXPECT_EQ(s->perm[5], 0);
    EXPECT_EQ(s->perm[6], 6);
    for (int i = 0; i <= 6; i++) EXPECT_EQ(s->invp[s->perm[i]], i);
    // Preprocessing again keeps the caller's ordering.
    DEZUVE_Preprocess(40, star.n, star.pointers.data(), star.indices.data(), &nz, &ops);
    EXPECT_EQ(nz, 11);
    // The natural ordering fills the whole matrix.
    DEZUVE_Ordering(40, 0);
    DEZUVE_Preprocess(40, star.n, star.pointers.data(), star.indices.data(), &nz, &ops);
    EXPECT_EQ(nz, 21);
    DEZUVE_Destroy(40);
}

TEST(SparsePreprocess, VerboseStatisticsLines) {
    ChildResult r = RunInChild([] {
        setenv("DEZUVE_VERBOSE", "", 1);
        omp_set_num_threads(1);
        Csc a = Tridiagonal(4);
        int nz;
        double ops;
        ZUZEV_Ordering(3, 0);
        DEZUVE_Preprocess(3, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
        printf("%d %.0f\n", nz, ops);
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(MaskTimes(r.out),
              "3/1 supers, 13/30 (2.31) ops before/after amalgamation\n"
              "Supers: 1: 0  2: 0  3: 0  4: 1  \n"
              "Panels: 1: 0  2: 0  3: 0  4: 1  \n"
              "1 supers, 4.00 nodes/super, 4 max super, 4 longest column\n"
              "A.n = 4, A.m = 7, L.m = 10, L.ind = 4, ops = 30\n"
              "DEZUVE_Preprocess() times: N.Ns to order, N.Ns overall\n"
              "10 30\n");
    // Without the variable at creation nothing is printed.
    ChildResult quiet = RunInChild([] {
        unsetenv("DEZUVE_VERBOSE");
        unsetenv("ZUZEV_VERBOSE");
        Csc a = Tridiagonal(4);
        Pre(3, a);
        setenv("ZUZEV_VERBOSE", "1", 1);  // too late for token 3
        Pre(3, a);
    });
    EXPECT_EQ(quiet.out, "");
}

TEST(SparsePreprocess, EmptySystemIsTrivial) {
    int p[1] = {0};
    int nz = -1;
    double ops = -1;
    DEZUVE_Preprocess(50, 0, p, nullptr, &nz, &ops);
    EXPECT_EQ(nz, 0);
    EXPECT_EQ(ops, 0.0);
    DEZUVE_Factor(50, 0, p, nullptr, nullptr);
    EXPECT_EQ(WhichSystem(50)->state, 2);
    double x = 0, b = 0;
    DEZUVE_Solve(50, &x, &b);
    DEZUVE_Destroy(50);
}

TEST(SparsePreprocess, PathOfAMillionColumns) {
    Csc a = Tridiagonal(1000000);
    int nz = 0;
    double ops = 0;
    DEZUVE_Ordering(60, 0);
    WhichSystem(60)->amalgamate = 0;
    DEZUVE_Preprocess(60, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
    EXPECT_EQ(nz, 2 * 1000000 - 1);
    EXPECT_EQ(ops, 4.0 * (1000000 - 2) + 5);
    // Amalgamated, and ordered by minimum degree.
    for (int method : {0, 1}) {
        DEZUVE_Ordering(61, method);
        DEZUVE_Preprocess(61, a.n, a.pointers.data(), a.indices.data(), &nz, &ops);
        EXPECT_GT(nz, 2 * 1000000 - 1);
        EXPECT_LT(nz, 30 * 1000000);
    }
    DEZUVE_Destroy(60);
    DEZUVE_Destroy(61);
}

// A preprocessed tridiagonal system of order 4 (lnz = 10) made to look
// factored, with known values in memory; lu picks the engine.
DEZUVE_System *FakeFactored(int t, bool lu) {
    Csc a = Tridiagonal(4);
    Pre(t, a, 0, lu);
    DEZUVE_System *s = WhichSystem(t);
    s->lvalues = static_cast<double *>(malloc(static_cast<size_t>(s->lnz) * sizeof(double)));
    for (int k = 0; k < s->lnz; k++) s->lvalues[k] = 0.5 + k;
    if (lu) {
        s->uvalues = static_cast<double *>(malloc(static_cast<size_t>(s->lnz) * sizeof(double)));
        for (int k = 0; k < s->lnz; k++) s->uvalues[k] = -1.25 - k;
    }
    s->state = 2;
    s->in_memory = 1;
    return s;
}

TEST(SparseUnload, WritesRawValuesOwnerOnly) {
    std::string dir = TempDir();
    for (bool lu : {false, true}) {
        std::string path = dir + (lu ? "/lu.bin" : "/ldl.bin");
        // An existing, world-readable file is narrowed too.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "old contents that are longer than the factor values, by far: 1234567890"
                            "1234567890123456789012345678901234567890",
                        112),
                  112);
        close(fd);
        chmod(path.c_str(), 0644);
        mode_t old = umask(0);
        DEZUVE_System *s = FakeFactored(70, lu);
        ZUZEV_Unload(70, path.data());
        umask(old);
        EXPECT_EQ(s->unloaded, 1);
        EXPECT_EQ(s->in_memory, 0);
        EXPECT_EQ(s->lvalues, nullptr);
        EXPECT_EQ(s->uvalues, nullptr);
        EXPECT_STREQ(s->unload_file, path.c_str());
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        const int lnz = s->lnz;
        ASSERT_EQ(lnz, 10);
        ASSERT_EQ(st.st_size, (lu ? 16 : 8) * lnz);
        std::ifstream in(path, std::ios::binary);
        std::vector<double> v(static_cast<size_t>(lu ? 2 * lnz : lnz));
        in.read(reinterpret_cast<char *>(v.data()), static_cast<std::streamsize>(v.size() * 8));
        for (int k = 0; k < lnz; k++) EXPECT_EQ(v[static_cast<size_t>(k)], 0.5 + k);
        if (lu) {
            for (int k = 0; k < lnz; k++) EXPECT_EQ(v[static_cast<size_t>(lnz + k)], -1.25 - k);
        }
        // Once unloaded, a second Unload writes nothing.
        unlink(path.c_str());
        DEZUVE_Unload(70, path.data());
        EXPECT_EQ(FileSize(path), -1);
        // The values come back with the next solve; then the Unload only
        // drops them again.
        ChildResult r = RunInChild([] {
            double x[4], b[4] = {1, 2, 3, 4};
            DEZUVE_Solve(70, x, b);
        });
        EXPECT_EQ(r.out, "DEZUVE Error: could not open file " + path + " for reload\n");
        EXPECT_EQ(r.status, 1);
        DEZUVE_Destroy(70);
    }
    rmdir(dir.c_str());
}

TEST(SparseUnload, SolveReloadsAndRefusesBadFiles) {
    std::string dir = TempDir();
    std::string path = dir + "/f.bin";
    DEZUVE_System *s = FakeFactored(71, true);
    DEZUVE_Unload(71, path.data());
    ASSERT_EQ(FileSize(path), 160);
    // The reload succeeds and the solve runs.
    EXPECT_EQ(s->uvalues, nullptr);
    ChildResult ok = RunInChild([] {
        double x[4], b[4] = {1, 2, 3, 4};
        DEZUVE_Solve(71, x, b);
    });
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(ok.status, 0);
    // Truncated, grown, or replaced by a directory: the reload error.
    for (long size : {0L, 8L, 80L, 159L, 161L, 200L}) {
        ASSERT_EQ(truncate(path.c_str(), size), 0);
        ChildResult r = RunInChild([] {
            double x[4], b[4] = {1, 2, 3, 4};
            DEZUVE_Solve(71, x, b);
        });
        EXPECT_EQ(r.out, "DEZUVE Error: problem reloading matrix\n") << size;
        EXPECT_EQ(r.status, 1);
    }
    unlink(path.c_str());
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    ChildResult d = RunInChild([] {
        double x[4], b[4] = {};
        DEZUVE_Solve(71, x, b);
    });
    EXPECT_EQ(d.out, "DEZUVE Error: problem reloading matrix\n");
    rmdir(path.c_str());
    DEZUVE_Destroy(71);
    rmdir(dir.c_str());
}

TEST(SparseUnload, EmptySystemRoundTrip) {
    std::string dir = TempDir();
    std::string path = dir + "/empty.bin";
    int p[1] = {0};
    int nz;
    double ops;
    DEZUVE_Preprocess(72, 0, p, nullptr, &nz, &ops);
    DEZUVE_Factor(72, 0, p, nullptr, nullptr);
    DEZUVE_Unload(72, path.data());
    EXPECT_EQ(FileSize(path), 0);
    DEZUVE_Solve(72, nullptr, nullptr);
    EXPECT_EQ(WhichSystem(72)->in_memory, 1);
    unlink(path.c_str());
    DEZUVE_Unload(72, path.data());  // drops the copy, writes nothing
    EXPECT_EQ(FileSize(path), -1);
    EXPECT_EQ(WhichSystem(72)->in_memory, 0);
    DEZUVE_Destroy(72);
    rmdir(dir.c_str());
}

}  // namespace
