// The minimum degree order is fixed choice by choice: changes to the
// ordering's data structures or loops must leave it exactly as recorded for
// these graphs (grids with many ties, dense rows, deferred and fixed nodes,
// lists in arbitrary order).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <numera/numera.h>

#include "amd_fixture_graphs.hpp"

namespace {

const std::map<std::string, std::vector<int>> &Recorded() {
    static const std::map<std::string, std::vector<int>> orders = {
#include "amd_fixture_orders.inc"
    };
    return orders;
}

class SparseAmdRecorded : public ::testing::TestWithParam<amd_fixture::Problem> {};

TEST_P(SparseAmdRecorded, OrderIsUnchanged) {
    const amd_fixture::Problem &p = GetParam();
    auto it = Recorded().find(p.name);
    ASSERT_NE(it, Recorded().end());
    std::vector<int> ap = p.pointers, ai = p.indices;
    ai.push_back(-7);
    std::vector<int> perm(static_cast<size_t>(p.n) + 1, -5), invp(static_cast<size_t>(p.n) + 1, -5);
    ASSERT_EQ(DEZUVE_MyAMD(p.n, p.nfree, p.defer, ap.data(), ai.data(), perm.data(), invp.data()), 0);
    EXPECT_EQ(perm[static_cast<size_t>(p.n)], p.n);
    EXPECT_EQ(invp[static_cast<size_t>(p.n)], p.n);
    perm.pop_back();
    EXPECT_EQ(perm, it->second);
}

INSTANTIATE_TEST_SUITE_P(Graphs, SparseAmdRecorded, ::testing::ValuesIn(amd_fixture::Problems()),
                         [](const ::testing::TestParamInfo<amd_fixture::Problem> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
