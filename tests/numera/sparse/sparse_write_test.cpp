// The Harwell-Boeing dump DEZUVE_WriteSparse against golden files written
// from the format: field widths, line counts, the right-hand-side header,
// the lower-triangle translation of a full adjacency, and the refusal to
// translate values.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "numera/sparse/sparse.h"
#include "sparse_support.hpp"

using namespace sparse_test;

namespace {

std::string Golden(const std::string &name) {
    std::ifstream in(std::string(SPARSE_GOLDEN_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// What DEZUVE_WriteSparse writes for these arguments.
std::string Written(Csc a, const char *key, int lower, bool with_values = false,
                    std::vector<double> rhs = {}) {
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    std::string k = key;
    DEZUVE_WriteSparse(f, a.n, a.pointers.data(), a.indices.data(), with_values ? a.values.data() : nullptr,
                       rhs.empty() ? nullptr : rhs.data(), k.data(), lower);
    fclose(f);
    std::string out(buf, len);
    free(buf);
    return out;
}

// The full adjacency of a lower-triangle pattern: both triangles, no diagonal.
Csc FullAdjacency(const Csc &lower) {
    std::vector<std::vector<int>> cols(static_cast<size_t>(lower.n));
    for (int j = 0; j < lower.n; j++)
        for (int p = lower.pointers[static_cast<size_t>(j)]; p < lower.pointers[static_cast<size_t>(j) + 1]; p++) {
            int i = lower.indices[static_cast<size_t>(p)];
            if (i == j) continue;
            cols[static_cast<size_t>(j)].push_back(i);
            cols[static_cast<size_t>(i)].push_back(j);
        }
    return FromColumns(cols);
}

Csc Order3() { return FromColumns({{0, 1, 2}, {1, 2}, {2}}); }

// The lower triangle of order 9 whose translation holds exactly 40 indices
// (one full line of width 2): the diagonal and the first 31 rows below it
// taken column by column.
Csc Lower40() {
    std::vector<std::vector<int>> cols(9);
    int left = 31;
    for (int j = 0; j < 9; j++) {
        cols[static_cast<size_t>(j)].push_back(j);
        for (int i = j + 1; i < 9 && left > 0; i++, left--) cols[static_cast<size_t>(j)].push_back(i);
    }
    return FromColumns(cols);
}

TEST(SparseWrite, OrderThreeLowerTriangle) {
    std::string out = Written(Order3(), "ORDER3", 0);
    EXPECT_EQ(out, Golden("order3.hb"));
    // Line 2 and the data lines, spelled out.
    EXPECT_NE(out.find("\n             2             1             1             0             0\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n 1 4 6 7\n 1 2 3 2 3 3\n"), std::string::npos);
}

TEST(SparseWrite, FullAdjacencyTranslatedGivesTheSameFile) {
    EXPECT_EQ(Written(FullAdjacency(Order3()), "ORDER3", 1), Golden("order3.hb"));
    // Rows stored at or above the diagonal, and a stored diagonal, are
    // skipped by the translation.
    EXPECT_EQ(Written(FromColumns({{1, 0, 2}, {0, 2, 1}, {2, 1, 0}}), "ORDER3", 1), Golden("order3.hb"));
}

TEST(SparseWrite, HundredColumnsFortyFiveEntries) {
    std::vector<std::vector<int>> cols(100);
    for (int j = 0; j < 45; j++) cols[static_cast<size_t>(j)].push_back(j);
    std::string out = Written(FromColumns(cols), "N100", 0);
    EXPECT_EQ(out, Golden("n100_m45.hb"));
    // 4 header lines, 4 pointer lines of 26, 26, 26 and 23 fields of 3, and
    // 3 index lines of 20, 20 and 5 fields of 4.
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 11u);
    const size_t widths[] = {78, 78, 78, 69, 80, 80, 20};
    for (size_t i = 0; i < 7; i++) EXPECT_EQ(lines[4 + i].size(), widths[i]) << i;
}

TEST(SparseWrite, ValuesAndRightHandSide) {
    Csc a = FromColumns({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4}});
    a.values = {4.0, -1.0, 4.5, -1.25, 4.0, -0.001, 1e10, -3.5e-7, 2.0};
    std::string out = Written(a, "RHS5", 0, true, {1.0, 2.5, -3.0, 0.125, 6.0});
    EXPECT_EQ(out, Golden("rhs5.hb"));
    EXPECT_NE(out.find("\nF" + std::string(79, ' ') + "\n"), std::string::npos);
}

TEST(SparseWrite, TranslatedIndexSectionFillingItsLastLine) {
    Csc lower = Lower40();
    EXPECT_EQ(Written(FullAdjacency(lower), "FULL40", 1), Golden("lower_full_line.hb"));
    EXPECT_EQ(Written(lower, "FULL40", 0), Golden("lower_full_line.hb"));
    // A path of 25 nodes: 26 pointers of width 3 fill one line exactly.
    Csc path = Tridiagonal(25);
    std::string out = Written(FullAdjacency(path), "PATH25", 1);
    EXPECT_EQ(out, Written(path, "PATH25", 0));
    EXPECT_EQ(out.find("\n\n"), std::string::npos);
    EXPECT_NE(out.find(" 47 49 50\n"), std::string::npos);
}

TEST(SparseWrite, LongKeyAndEmptyMatrix) {
    EXPECT_EQ(Written(FromColumns({{0, 1}, {1}}), "ALONGERKEY12", 0), Golden("long_key.hb"));
    EXPECT_EQ(Written(Csc{}, "EMPTY", 0), Golden("empty.hb"));
    EXPECT_EQ(Written(Csc{}, "EMPTY", 1), Golden("empty.hb"));
}

TEST(SparseWrite, ValuesCannotBeTranslated) {
    char path[] = "/tmp/sparse_write_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    Csc a = FullAdjacency(Order3());
    ChildResult r = RunInChild([&] {
        FILE *f = fopen(path, "w");
        char key[] = "ORDER3";
        DEZUVE_WriteSparse(f, a.n, a.pointers.data(), a.indices.data(), a.values.data(), nullptr, key, 1);
        printf("returned\n");
    });
    EXPECT_EQ(r.out, "Can only translate structure to lower-triangular\n");
    EXPECT_EQ(r.status, 1);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream got;
    got << in.rdbuf();
    // The header announces the value lines; the structure is complete.
    std::string want = Golden("order3.hb");
    want.replace(want.find("             2             1             1             0"),
                 56, "             4             1             1             2");
    EXPECT_EQ(got.str(), want);
    unlink(path);
}

}  // namespace
