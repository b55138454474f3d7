// The many-target update kernel at every instruction-set level against a
// naive sum: target counts around the register blocks, row tails, source
// groups longer than one pass, rectangles, lower triangles and packed
// destinations, with every value outside the update checked untouched.
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include <immintrin.h>

#include <gtest/gtest.h>

#include "numera/sparse/engine/block_update.hpp"

// The vector body once more, with the tile of the widest level (8 targets
// by 3 vectors of 8 rows) on vectors of 8 doubles made of two AVX2
// halves: the blocking of that level checked on a processor without it.
#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace wide_tile {
struct Vec {
    struct type {
        __m256d lo, hi;
    };
    static constexpr int W = 8;
    static type load(const double *p) { return {_mm256_loadu_pd(p), _mm256_loadu_pd(p + 4)}; }
    static void store(double *p, type v) {
        _mm256_storeu_pd(p, v.lo);
        _mm256_storeu_pd(p + 4, v.hi);
    }
    static type set1(double v) { return {_mm256_set1_pd(v), _mm256_set1_pd(v)}; }
    static type fnmadd(type a, type b, type c) {
        return {_mm256_fnmadd_pd(a.lo, b.lo, c.lo), _mm256_fnmadd_pd(a.hi, b.hi, c.hi)};
    }
};
constexpr int kRowVectors = 3;
#define NUMERA_BLOCK_TARGETS 8
constexpr int kTargets = NUMERA_BLOCK_TARGETS;
#include "numera/sparse/engine/isa/block_update_body.hpp"
#undef NUMERA_BLOCK_TARGETS
}  // namespace wide_tile
#pragma GCC pop_options

namespace {

using numera_sparse::BlockUpdate;
using platform_isa::Level;

enum class Layout { rectangle, lower_rectangle, packed };

struct Shape {
    int m, nt, nq;
    Layout layout;
};

// A packed source block built from plain columns: column q holds rows
// q .. rows-1 and starts where column q-1 ends.
struct Source {
    int rows, cols;
    std::vector<std::vector<double>> column;  // column[q][r - q]
    std::vector<double> packed;
    std::vector<std::ptrdiff_t> start;  // index of column q's first value (row q)
    Source(int r, int c, std::mt19937 &rng) : rows(r), cols(c) {
        std::uniform_real_distribution<double> d(-1.0, 1.0);
        std::ptrdiff_t at = 0;
        for (int q = 0; q < c; q++) {
            column.emplace_back();
            start.push_back(at);
            for (int p = q; p < r; p++) {
                column.back().push_back(d(rng));
                packed.push_back(column.back().back());
                at++;
            }
        }
    }
    double value(int r, int q) const { return column[q][r - q]; }
    // The interface's base for rows counted from `row0`: [o_q + i] is row
    // row0 + i of column q, where o_q = packed_column(q, rows).
    const double *at_row(int row0) const { return packed.data() + row0; }
};

struct Dest {
    std::vector<double> values;
    std::vector<std::ptrdiff_t> first;  // index of target j's row 0 (packed: of its row j, minus j)
};

Dest MakeDest(const Shape &s, std::mt19937 &rng) {
    std::uniform_real_distribution<double> d(-1.0, 1.0);
    Dest out;
    std::ptrdiff_t at = 0;
    for (int j = 0; j < s.nt; j++) {
        if (s.layout == Layout::packed) {
            out.first.push_back(at - j);
            at += s.m - j;
        } else {
            out.first.push_back(at);
            at += s.m + 3;  // three values between columns that must stay
        }
    }
    out.values.resize(static_cast<size_t>(at + 5));  // and a guard after the last target
    for (double &v : out.values) v = d(rng);
    return out;
}

bool Updated(const Shape &s, int i, int j) { return s.layout == Layout::rectangle || i >= j; }

class BlockUpdateLevels : public ::testing::TestWithParam<Level> {
protected:
    void SetUp() override {
        if (!platform_isa::level_runs(GetParam()) ||
            (GetParam() != Level::scalar && !platform_isa::cpu_features().fma))
            GTEST_SKIP() << "the processor lacks this level";
    }
};

// Runs one shape; the source's target rows start at `xrow`, the update
// rows at `arow` (the supernode case: both at the first target row; the
// dense case: other rows of the same columns).
using Kernel = void (*)(const BlockUpdate &);

void RunShape(Kernel kernel, bool in_order, const Shape &s, int arow, int xrow, unsigned seed) {
    std::mt19937 rng(seed);
    const int rows = std::max(arow + s.m, xrow + s.nt);
    Source src(rows, s.nq, rng);
    Dest got = MakeDest(s, rng);
    const std::vector<double> before = got.values;

    BlockUpdate u;
    u.m = s.m;
    u.nt = s.nt;
    u.nq = s.nq;
    u.A = src.at_row(arow);
    u.X = src.at_row(xrow);
    u.P = src.at_row(0);
    u.lda = rows;
    u.D = got.values.data() + (s.layout == Layout::packed ? 0 : got.first[0]);
    u.ldd = s.layout == Layout::packed ? s.m : s.m + 3;
    u.packed = s.layout == Layout::packed;
    u.lower = s.layout != Layout::rectangle;
    kernel(u);

    // Naive sums: long double for the vector levels, and for the scalar
    // level the plain double loop in source column order, bit for bit.
    for (int j = 0; j < s.nt; j++) {
        for (int i = 0; i < s.m; i++) {
            if (!Updated(s, i, j)) continue;
            const size_t k = static_cast<size_t>(got.first[j] + i);
            double plain = before[k];
            long double exact = before[k];
            long double size = std::fabs(before[k]);
            for (int q = 0; q < s.nq; q++) {
                const double coef = src.value(q, q) * src.value(xrow + j, q);
                plain -= src.value(arow + i, q) * coef;
                exact -= static_cast<long double>(src.value(arow + i, q)) * coef;
                size += std::fabs(static_cast<long double>(src.value(arow + i, q)) * coef);
            }
            if (in_order)
                ASSERT_EQ(got.values[k], plain) << "row " << i << " target " << j;
            else
                ASSERT_NEAR(got.values[k], static_cast<double>(exact), 1.2e-16 * (s.nq + 2) * static_cast<double>(size))
                    << "row " << i << " target " << j;
            got.values[k] = before[k];  // so that the rest can be compared whole
        }
    }
    ASSERT_EQ(got.values, before) << "a value outside the update changed";
}

// Every shape of the tables below through one kernel.
void RunTable(Kernel kernel, bool in_order) {
    int cases = 0;
    for (Layout layout : {Layout::rectangle, Layout::lower_rectangle, Layout::packed}) {
        for (int nt : {1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 17, 25}) {
            for (int extra : {0, 1, 5, 12, 13, 24, 25, 193}) {
                for (int nq : {1, 5, 128, 129, 260}) {
                    // Rectangles may be shorter than their target count.
                    const int m = layout == Layout::rectangle && extra == 5 ? 3 : nt + extra;
                    const Shape s{m, nt, nq, layout};
                    const unsigned seed = static_cast<unsigned>(cases++);
                    SCOPED_TRACE(::testing::Message() << "m " << m << " nt " << nt << " nq " << nq << " layout "
                                                      << static_cast<int>(layout));
                    if (layout == Layout::packed) {
                        RunShape(kernel, in_order, s, nq, nq, seed);
                    } else {
                        RunShape(kernel, in_order, s, nq + nt + 2, nq, seed);
                    }
                    if (::testing::Test::HasFatalFailure()) return;
                }
            }
        }
    }
}

void RunLong(Kernel kernel, bool in_order) {
    // Several row chunks, row counts that are no multiple of a tile, and a
    // lower update whose later targets start past the first chunk.
    static const Shape shapes[] = {
        {400, 6, 300, Layout::rectangle},
        {385, 200, 40, Layout::lower_rectangle},
        {577, 300, 131, Layout::packed},
        {1000, 3, 7, Layout::packed},
    };
    unsigned seed = 1000;
    for (const Shape &s : shapes) {
        SCOPED_TRACE(::testing::Message() << "m " << s.m << " nt " << s.nt << " nq " << s.nq);
        RunShape(kernel, in_order, s, s.layout == Layout::packed ? s.nq : s.nq + s.nt, s.nq, seed++);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

Level level_in_use;
void AtLevel(const BlockUpdate &u) { numera_sparse::block_update_at(level_in_use, u); }

TEST_P(BlockUpdateLevels, ManyTargetUpdatesMatchTheNaiveSum) {
    level_in_use = GetParam();
    RunTable(AtLevel, GetParam() == Level::scalar);
}

TEST_P(BlockUpdateLevels, RowsBeyondOneChunkAndLongGroups) {
    level_in_use = GetParam();
    RunLong(AtLevel, GetParam() == Level::scalar);
}

TEST_P(BlockUpdateLevels, NothingToDoLeavesTheDestination) {
    std::vector<double> d(16, 7.0), a(64, 1.0);
    BlockUpdate u;
    u.A = u.X = u.P = a.data();
    u.lda = 8;
    u.D = d.data();
    u.ldd = 4;
    for (int k = 0; k < 3; k++) {
        u.m = k == 0 ? 0 : 4;
        u.nt = k == 1 ? 0 : 4;
        u.nq = k == 2 ? 0 : 4;
        numera_sparse::block_update_at(GetParam(), u);
        EXPECT_EQ(d, std::vector<double>(16, 7.0));
    }
}

TEST(SparseBlockUpdate, WidestTileShapeOnHalfVectors) {
    if (!platform_isa::level_runs(Level::avx2) || !platform_isa::cpu_features().fma)
        GTEST_SKIP() << "the processor lacks AVX2 with FMA";
    RunTable(wide_tile::block_update, false);
    if (HasFatalFailure()) return;
    RunLong(wide_tile::block_update, false);
}

INSTANTIATE_TEST_SUITE_P(Sparse, BlockUpdateLevels, ::testing::Values(Level::scalar, Level::avx2, Level::avx512),
                         [](const ::testing::TestParamInfo<Level> &i) { return platform_isa::level_name(i.param); });

}  // namespace
