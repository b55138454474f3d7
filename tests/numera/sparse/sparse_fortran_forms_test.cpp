// The Fortran-callable sparse forms called as Fortran calls them (by
// reference, 1-based, with the hidden length of a character argument):
// the deferral index, the forms that reach the same C operation, the unload
// name rules, the arrays left shifted by an error exit, and a negative order.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numera/sparse/sparse.h"
#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

TEST(SparseFortranForms, DeferIndexIsOneBased) {
    int t = 31, k = 0;
    dezuve_defer_(&t, &k);
    EXPECT_EQ(WhichSystem(t)->defer, -1);
    k = 1;
    dezuve_defer_(&t, &k);
    EXPECT_EQ(WhichSystem(t)->defer, 0);
    k = 7;
    zuzev_defer_(&t, &k);
    EXPECT_EQ(WhichSystem(t)->defer, 6);
    int method = 0;
    zuzev_ordering_(&t, &method);
    EXPECT_EQ(WhichSystem(t)->method, 0);
    method = 10;
    dezuve_ordering_(&t, &method);
    EXPECT_EQ(WhichSystem(t)->method, 10);
    dezuve_destroy_(&t);
    EXPECT_EQ(WhichSystem(t), nullptr);
}

// A factored 1-based system of order 3 under token t.
void Factored(int t) {
    static int p[4] = {1, 3, 4, 5};
    static int ind[4] = {1, 2, 2, 3};
    static double v[4] = {4.0, 1.0, 3.0, 2.0};
    int n = 3, nz, method = 0;
    double ops;
    dezuve_ordering_(&t, &method);
    dezuve_preprocess_(&t, &n, p, ind, &nz, &ops);
    dezuve_factor_(&t, &n, p, ind, v);
}

struct NameCase {
    const char *name;
    std::string given;  // the Fortran characters, its length the hidden length
    const char *file;   // the file that must be created
};

class SparseUnloadName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SparseUnloadName, NamesExactlyTheFile) {
    const NameCase &k = GetParam();
    char dir[] = "/tmp/sparse_fnames_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ChildResult r = RunInChild([&] {
        if (chdir(dir) != 0) _exit(3);
        Factored(1);
        int t = 1;
        std::string chars = k.given;
        (dezuve_unload_)(&t, chars.data(), chars.size());  // as Fortran calls it
    });
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string path = std::string(dir) + "/" + k.file;
    struct stat st;
    EXPECT_EQ(stat(path.c_str(), &st), 0) << k.file;
    EXPECT_EQ(st.st_size, 4 * 8);
    unlink(path.c_str());
    EXPECT_EQ(rmdir(dir), 0) << "no other file was created";
}

const NameCase kNames[] = {
    {"NulTerminated", std::string("name\0", 5), "name"},
    {"NulThenJunk", std::string("name\0junk  ", 11), "name"},
    {"BlanksBeforeNulKept", std::string("name  \0", 7), "name  "},
    {"NoNulBlanksTrimmed", "name      ", "name"},
    {"NoNulNoBlanks", "name", "name"},
    {"LeadingBlankKept", std::string(" name\0", 6), " name"},
};

INSTANTIATE_TEST_SUITE_P(Sparse, SparseUnloadName, ::testing::ValuesIn(kNames),
                         [](const auto &info) { return std::string(info.param.name); });

// C callers pass a NUL-terminated name and no length (the header's macros).
TEST(SparseFortranForms, CallersFromCPassNoLength) {
    char dir[] = "/tmp/sparse_fnames_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    ChildResult r = RunInChild([&] {
        if (chdir(dir) != 0) _exit(3);
        Factored(1);
        Factored(2);
        int t = 1;
        char name[] = "from_c  ";
        dezuve_unload_(&t, name);
        t = 2;
        zuzev_unload_(&t, const_cast<char *>("other"));
    });
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string a = std::string(dir) + "/from_c  ", b = std::string(dir) + "/other";
    EXPECT_EQ(access(a.c_str(), F_OK), 0);
    EXPECT_EQ(access(b.c_str(), F_OK), 0);
    unlink(a.c_str());
    unlink(b.c_str());
    EXPECT_EQ(rmdir(dir), 0);
}

// An error exit leaves the arrays 0-based and prints 0-based rows.
TEST(SparseFortranForms, ErrorLeavesTheArraysShifted) {
    int p[4] = {1, 3, 4, 5};
    int ind[4] = {1, 4, 2, 3};
    ChildResult r = RunInChild([&] {
        int t = 1, n = 3, nz;
        double ops;
        dezuve_preprocess_(&t, &n, p, ind, &nz, &ops);
    });
    EXPECT_EQ(r.out, "DEZUVE Error: Index out of range (3)\n");
    EXPECT_EQ(r.status, 1);
    ChildResult shifted = RunInChild([&] {
        int t = 1, n = 3, nz;
        double ops;
        // Report the arrays as they are when the process ends.
        static int *pp = p, *ii = ind;
        atexit([] { printf("%d %d %d %d / %d %d %d %d\n", pp[0], pp[1], pp[2], pp[3], ii[0], ii[1], ii[2], ii[3]); });
        dezuve_preprocess_(&t, &n, p, ind, &nz, &ops);
    });
    EXPECT_EQ(shifted.out, "DEZUVE Error: Index out of range (3)\n0 2 3 4 / 0 3 1 2\n");
}

// A negative order is passed on unshifted (there is no pointers(n+1) to
// read); the C operation refuses it.
TEST(SparseFortranForms, NegativeOrderIsRefusedWithoutShifting) {
    ChildResult r = RunInChild([] {
        int t = 1, n = -2, nz;
        double ops;
        int p[1] = {1};
        zuzev_preprocess_(&t, &n, p, p, &nz, &ops);
    });
    EXPECT_EQ(r.out, "DEZUVE Error: invalid order n = -2\n");
    EXPECT_EQ(r.status, 1);
}

// The structure forms give the arrays back unchanged and the preprocess
// forms the counts of their C operations.
TEST(SparseFortranForms, ArraysComeBackAndCountsMatchC) {
    Csc a = FromColumns({{0, 1, 3}, {0, 1, 2}, {1, 2}, {0, 3}});
    a.values = {10, 1, 2, 3, 10, 1, 2, 10, 1, 10};
    std::vector<int> p1 = a.pointers, i1 = a.indices;
    for (int &v : p1) v++;
    for (int &v : i1) v++;
    const std::vector<int> p0 = p1, i0 = i1;
    int t = 40, n = a.n, nz, cnz, method = 1;
    double ops, cops;
    zuzev_ordering_(&t, &method);
    zuzev_preprocess_(&t, &n, p1.data(), i1.data(), &nz, &ops);
    EXPECT_EQ(p1, p0);
    EXPECT_EQ(i1, i0);
    ZUZEV_Preprocess(41, a.n, a.pointers.data(), a.indices.data(), &cnz, &cops);
    EXPECT_EQ(nz, cnz);
    EXPECT_EQ(ops, cops);
    EXPECT_EQ(nz, 2 * WhichSystem(t)->lnz);
    zuzev_factor_(&t, &n, p1.data(), i1.data(), a.values.data());
    EXPECT_EQ(p1, p0);
    EXPECT_EQ(i1, i0);
    std::vector<double> b = {1, 2, 3, 4}, x(4);
    zuzev_solve_(&t, x.data(), b.data());
    // A x = b with A from the columns.
    for (int i = 0; i < 4; i++) {
        double s = 0;
        for (int j = 0; j < 4; j++)
            for (int q = a.pointers[static_cast<size_t>(j)]; q < a.pointers[static_cast<size_t>(j) + 1]; q++)
                if (a.indices[static_cast<size_t>(q)] == i) s += a.values[static_cast<size_t>(q)] * x[static_cast<size_t>(j)];
        EXPECT_NEAR(s, b[static_cast<size_t>(i)], 1e-12);
    }
    zuzev_destroy_(&t);
    ZUZEV_Destroy(41);
}

}  // namespace
