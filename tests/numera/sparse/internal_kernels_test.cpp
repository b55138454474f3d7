// The supernode update kernels at every instruction-set level against the
// plain double loop, over every column-group remainder, and the level-1
// loops of the engine.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "numera/sparse/engine/engine.hpp"
#include "numera/sparse/sparse.h"

namespace {

// One supernode of `width` columns whose first column holds `rows` values,
// laid out as the factor storage does (column c: rows - c values).
struct Block {
    int width, rows;
    std::vector<int> lcolptr;
    std::vector<double> l, u;
    DEZUVE_System rec;
    Block(int w, int m, unsigned seed) : width(w), rows(m) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> d(-1.0, 1.0);
        lcolptr.push_back(0);
        for (int c = 0; c < w; c++) lcolptr.push_back(lcolptr.back() + m - c);
        for (int k = 0; k < lcolptr.back(); k++) {
            l.push_back(d(rng));
            u.push_back(d(rng));
        }
        std::memset(&rec, 0, sizeof rec);
        rec.lcolptr = lcolptr.data();
        rec.lvalues = l.data();
        rec.uvalues = u.data();
    }
    // Value of column q at position p (p >= q), both relative to column 0.
    double L(int p, int q) const { return l[static_cast<size_t>(lcolptr[q] + p - q)]; }
    double U(int p, int q) const { return u[static_cast<size_t>(lcolptr[q] + p - q)]; }
};

// dest[i] -= sum_q X(k+i, q) d_q Y(k, q) over the group [a, b).
template <class X, class Y>
std::vector<double> Reference(const Block &s, int a, int b, int k, std::vector<double> dest, X x, Y y) {
    for (size_t i = 0; i < dest.size(); i++) {
        double sum = 0;
        for (int q = a; q < b; q++) sum += x(a + k + static_cast<int>(i), q) * s.L(q, q) * y(a + k, q);
        dest[i] -= sum;
    }
    return dest;
}

std::vector<double> Random(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    std::vector<double> v(n);
    for (auto &x : v) x = d(rng);
    return v;
}

void ExpectNear(const std::vector<double> &got, const std::vector<double> &want, const char *what) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-13) << what << " at " << i;
}

using platform_isa::Level;

class Kernels : public ::testing::TestWithParam<Level> {
protected:
    void SetUp() override {
        if (!numera_sparse::kernels_force(GetParam())) GTEST_SKIP() << "the processor lacks this level";
        ASSERT_EQ(numera_sparse::kernel_level(), GetParam());
    }
    void TearDown() override { numera_sparse::kernels_reset(); }
};

TEST_P(Kernels, SupernodeUpdatesMatchThePlainLoop) {
    for (int nc : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 17, 26}) {
        for (int extra : {0, 1, 2, 5, 11, 30, 53}) {
            // Group [a, a + nc) of a supernode of nc + 2 columns; the
            // targets lie below the group, at k relative to column a.
            const int a = 1, w = nc + 3, m0 = w + extra;
            Block s(w, m0, static_cast<unsigned>(nc * 31 + extra));
            const int ma = m0 - a;
            for (int k = nc; k < ma; k++) {
                const int m = ma - k;
                auto L = [&](int p, int q) { return s.L(p, q); };
                auto U = [&](int p, int q) { return s.U(p, q); };
                std::vector<double> d1 = Random(static_cast<size_t>(m), static_cast<unsigned>(k));
                std::vector<double> d2 = Random(static_cast<size_t>(m), static_cast<unsigned>(k + 100));
                d2.pop_back();  // m - 1 values
                std::vector<double> want1 = Reference(s, a, a + nc, k, d1, L, L);
                std::vector<double> want2 = Reference(s, a, a + nc, k + 1, d2, L, L);
                std::vector<double> got1 = d1, got2 = d2;
                DEZUVE_ModifyBySupernode4(&s.rec, a, a + nc, k, nullptr, got1.data());
                ExpectNear(got1, want1, "one target");
                got1 = d1;
                // A guard value after destination 2: m = 1 must not touch it.
                got2.push_back(12345.0);
                DEZUVE_ModifyTwoBySupernode6(&s.rec, a, a + nc, k, nullptr, got1.data(), got2.data());
                EXPECT_EQ(got2.back(), 12345.0);
                got2.pop_back();
                ExpectNear(got1, want1, "first of two");
                ExpectNear(got2, want2, "second of two");
                // LU: L targets take U^t coefficients and the other way round.
                std::vector<double> wl = Reference(s, a, a + nc, k, d1, L, U);
                std::vector<double> wu = Reference(s, a, a + nc, k, d1, U, L);
                std::vector<double> gl = d1, gu = d1;
                ZUZEV_ModifyBySupernode4(&s.rec, a, a + nc, k, gl.data(), gu.data());
                ExpectNear(gl, wl, "LU L target");
                ExpectNear(gu, wu, "LU U target");
                std::vector<double> wl2 = Reference(s, a, a + nc, k + 1, d2, L, U);
                std::vector<double> wu2 = Reference(s, a, a + nc, k + 1, d2, U, L);
                gl = d1;
                gu = d1;
                std::vector<double> gl2 = d2, gu2 = d2;
                gl2.push_back(12345.0);
                gu2.push_back(12345.0);
                ZUZEV_ModifyTwoBySupernode6(&s.rec, a, a + nc, k, gl.data(), gl2.data(), gu.data(), gu2.data());
                EXPECT_EQ(gl2.back(), 12345.0);
                EXPECT_EQ(gu2.back(), 12345.0);
                gl2.pop_back();
                gu2.pop_back();
                ExpectNear(gl, wl, "LU pair L");
                ExpectNear(gu, wu, "LU pair U");
                ExpectNear(gl2, wl2, "LU pair L second");
                ExpectNear(gu2, wu2, "LU pair U second");
                if (nc == 0) {
                    EXPECT_EQ(got1, d1) << "no source columns";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sparse, Kernels, ::testing::Values(Level::scalar, Level::avx2, Level::avx512),
                         [](const ::testing::TestParamInfo<Level> &i) { return platform_isa::level_name(i.param); });

TEST(SparseLevel1, AxpyScalAxpyi) {
    std::vector<double> x = {1, 2, 3, 4, 5, 6, 7}, y = {10, 20, 30, 40, 50, 60, 70};
    int one = 1;
    double alpha = 2.0;
    for (int n : {0, -3}) {
        std::vector<double> yy = y;
        dezuve_daxpy_(&n, &alpha, x.data(), &one, yy.data(), &one);
        EXPECT_EQ(yy, y);
        dezuve_dscal_(&n, &alpha, yy.data(), &one);
        EXPECT_EQ(yy, y);
        dezuve_daxpyi_(&n, &alpha, x.data(), nullptr, yy.data());
        EXPECT_EQ(yy, y);
    }
    for (int n = 1; n <= 7; n++) {
        std::vector<double> yy = y;
        int bad = 99;  // increments are not read
        dezuve_daxpy_(&n, &alpha, x.data(), &bad, yy.data(), &bad);
        for (int i = 0; i < 7; i++) EXPECT_EQ(yy[static_cast<size_t>(i)], i < n ? y[static_cast<size_t>(i)] + 2 * x[static_cast<size_t>(i)] : y[static_cast<size_t>(i)]);
        std::vector<double> xx = x;
        dezuve_dscal_(&n, &alpha, xx.data(), &bad);
        for (int i = 0; i < 7; i++) EXPECT_EQ(xx[static_cast<size_t>(i)], i < n ? 2 * x[static_cast<size_t>(i)] : x[static_cast<size_t>(i)]);
        // 1-based indices, reversed.
        std::vector<int> idx;
        for (int i = 0; i < n; i++) idx.push_back(7 - i);
        yy = y;
        dezuve_daxpyi_(&n, &alpha, x.data(), idx.data(), yy.data());
        for (int i = 0; i < n; i++) EXPECT_EQ(yy[static_cast<size_t>(6 - i)], y[static_cast<size_t>(6 - i)] + 2 * x[static_cast<size_t>(i)]);
    }
    double zero = 0.0;
    int n = 3;
    std::vector<double> yy = {1.0, -0.0, 2.0};
    dezuve_daxpy_(&n, &zero, x.data(), &one, yy.data(), &one);
    EXPECT_EQ(yy[0], 1.0);
    EXPECT_EQ(yy[2], 2.0);
}

// Spin waits return at once when the word already satisfies them.
TEST(SparseSpin, WaitsReturnWhenSatisfied) {
    volatile int w = 3;
    DEZUVE_SpinEq(&w, 2);
    DEZUVE_SpinNeq(&w, 3);
    SUCCEED();
}

}  // namespace
