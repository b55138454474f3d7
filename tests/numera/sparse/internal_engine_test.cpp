// Hidden pieces of the sparse engine: the dense-window decision, the cache
// rule and probe, and the unload file's reads and writes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "numera/sparse/engine/engine.hpp"

using namespace numera_sparse;

namespace {

struct WindowCase {
    int s;
    int p;
    double work_share;  // the last supernode's s^3/3 over ops
    int use_dense;
    int dense_block;
};

class SparseDenseWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(SparseDenseWindow, Decision) {
    const WindowCase &c = GetParam();
    double s = c.s;
    double ops = (s * s * s / 3.0) / c.work_share;
    int use = -1, block = -1;
    dense_window(c.s, ops, c.p, false, &use, &block);
    EXPECT_EQ(use, c.use_dense);
    EXPECT_EQ(block, c.dense_block);
    dense_window(c.s, ops, c.p, true, &use, &block);
    EXPECT_EQ(use, 0);
    EXPECT_EQ(block, 1);
}

INSTANTIATE_TEST_SUITE_P(All, SparseDenseWindow,
                         ::testing::Values(WindowCase{3000, 4, 0.5, 1, 270},
                                           WindowCase{3000, 1, 0.5, 1, 300},
                                           WindowCase{1500, 2, 0.9, 1, 192},
                                           WindowCase{1500, 1, 0.9, 0, 270},
                                           WindowCase{1200, 16, 0.5, 0, 54},
                                           WindowCase{999, 1, 1.0, 0, 180},
                                           WindowCase{3000, 4, 0.19, 0, 1}));

TEST(SparseCache, RuleAndProbe) {
    EXPECT_EQ(cache_rule(1048576), 131072);
    EXPECT_EQ(cache_rule(4194304), 393216);
    EXPECT_EQ(cache_rule(1048584), 98304);  // just above: three quarters
    EXPECT_EQ(cache_rule(0), 0);
    // The probe applies the rule to what this machine reports.
    long reported = sysconf(_SC_LEVEL2_CACHE_SIZE);
    if (reported > 0) {
        EXPECT_EQ(DEZUVE_cachesize(), cache_rule(static_cast<unsigned long long>(reported)));
    } else {
        EXPECT_EQ(DEZUVE_cachesize(), cache_rule(probe_l2_bytes()));
    }
    EXPECT_EQ(DEZUVE_cachesize(), DEZUVE_cachesize());
}

std::string WriteTemp(const std::string &bytes) {
    char path[] = "/tmp/sparse_reload_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(write_all(fd, bytes.data(), bytes.size()));
    close(fd);
    return path;
}

TEST(SparseUnloadFile, ReadsExactlyTheExpectedSize) {
    std::vector<double> v = {1.5, -2.0, 3.25, 4.0};
    std::string bytes(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(double));
    std::string path = WriteTemp(bytes);
    double *lv = nullptr, *uv = nullptr;
    ASSERT_EQ(read_unload_file(path.c_str(), 4, 0, &lv, &uv), 0);
    EXPECT_EQ(std::vector<double>(lv, lv + 4), v);
    EXPECT_EQ(uv, nullptr);
    free(lv);
    ASSERT_EQ(read_unload_file(path.c_str(), 2, 1, &lv, &uv), 0);
    EXPECT_EQ(lv[1], -2.0);
    EXPECT_EQ(uv[0], 3.25);
    free(lv);
    free(uv);
    for (auto [lnz, lu] : {std::pair{3, 0}, std::pair{5, 0}, std::pair{4, 1}, std::pair{1, 1}, std::pair{0, 0}}) {
        EXPECT_EQ(read_unload_file(path.c_str(), lnz, lu, &lv, &uv), 2) << lnz << " " << lu;
        EXPECT_EQ(lv, nullptr);
        EXPECT_EQ(uv, nullptr);
    }
    unlink(path.c_str());
    EXPECT_EQ(read_unload_file(path.c_str(), 4, 0, &lv, &uv), 1);
    // Something that is not a regular file is refused, not read.
    EXPECT_EQ(read_unload_file("/dev/zero", 4, 0, &lv, &uv), 2);
}

TEST(SparseUnloadFile, WriteFailureIsReported) {
    int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    double v[4] = {};
    EXPECT_FALSE(write_all(fd, v, sizeof v));
    EXPECT_TRUE(write_all(fd, v, 0));
    close(fd);
    // A pipe takes a write of more than its buffer in several parts.
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::vector<char> big(1 << 20, 'x');
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        _exit(write_all(p[1], big.data(), big.size()) ? 0 : 1);
    }
    close(p[1]);
    std::vector<char> got(big.size());
    EXPECT_TRUE(read_exact(p[0], got.data(), got.size()));
    char extra;
    EXPECT_FALSE(read_exact(p[0], &extra, 1));
    close(p[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(got, big);
}

}  // namespace

namespace {

TEST(SparseBlockSize, Rule) {
    double excess = 0;
    EXPECT_EQ(block_size_rule(1.0e9, 1000000, 1, &excess), 100000);
    EXPECT_EQ(block_size_rule(1.0e9, 1000000, 4, &excess), 64);
    EXPECT_EQ(excess, 250.0);
    EXPECT_EQ(block_size_rule(1.0e9, 100000000, 4, &excess), 24);
    EXPECT_EQ(excess, 2.5);
    EXPECT_EQ(block_size_rule(1.0e9, 10000000, 2, &excess), 25);  // 50 / 2
    EXPECT_EQ(block_size_rule(1.0e300, 3, 2, &excess), 64);
}

}  // namespace

namespace {

struct ChunkCase {
    std::vector<int> counts;  // values of each column of one supernode
    int cache;
    std::vector<int> chunks;
};

class SparseChunks : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(SparseChunks, FindFit) {
    const ChunkCase &c = GetParam();
    int n = static_cast<int>(c.counts.size());
    std::vector<int> snode(static_cast<size_t>(n)), lcolptr(static_cast<size_t>(n) + 1, 0), chunk(static_cast<size_t>(n));
    for (int j = 0; j < n; j++) {
        snode[static_cast<size_t>(j)] = j == 0 ? n : -j;
        lcolptr[static_cast<size_t>(j) + 1] = lcolptr[static_cast<size_t>(j)] + c.counts[static_cast<size_t>(j)];
    }
    find_fit(n, snode.data(), lcolptr.data(), c.cache, chunk.data());
    std::vector<int> got;
    for (int j = 0; j < n; j++)
        if (chunk[static_cast<size_t>(j)] != -1) got.push_back(chunk[static_cast<size_t>(j)]);
    EXPECT_EQ(got, c.chunks);
}

INSTANTIATE_TEST_SUITE_P(All, SparseChunks,
                         ::testing::Values(ChunkCase{{6, 5, 4, 3, 2, 1}, 20, {4, 2}},
                                           ChunkCase{{6, 5, 4, 3, 2, 1}, 16, {3, 3}},
                                           ChunkCase{{6, 5, 4, 3, 2, 1}, 10, {6}},
                                           ChunkCase{{6, 5, 4, 3, 2, 1}, 21, {6}},
                                           ChunkCase{{6, 5, 4, 3, 2, 1}, 1000, {6}},
                                           ChunkCase{{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 60, {4, 8}}));

}  // namespace
