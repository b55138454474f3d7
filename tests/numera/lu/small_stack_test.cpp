// dgetrf_ keeps its own stack small: it runs on a thread with a 64 KiB
// stack (common for worker threads of other runtimes) and gives the same
// factors as on the main thread, with one thread and with a team of four.
#include <numera/lu/lu.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <vector>

#include "lu/lu_support.hpp"
#include "tests/support/small_stack.hpp"

namespace {

class SmallStack : public ::testing::TestWithParam<int> {};

TEST_P(SmallStack, FactorsOnA64KiBStack) {
  const int threads = GetParam(), n = 1500;
  const lu_test::Matrix a = lu_test::random_matrix(n, n, 7, 0);
  omp_set_num_threads(threads);
  std::vector<double> here = a.a, there = a.a;
  std::vector<int> piv_here(n), piv_there(n);
  int info_here = -1, info_there = -1;
  dgetrf_(&n, &n, here.data(), &n, piv_here.data(), &info_here);
  suite_test::run_on_stack(64 * 1024, [&] {
    omp_set_num_threads(threads);
    dgetrf_(&n, &n, there.data(), &n, piv_there.data(), &info_there);
  });
  omp_set_num_threads(1);
  EXPECT_EQ(info_here, 0);
  EXPECT_EQ(info_there, 0);
  EXPECT_EQ(piv_here, piv_there);
  EXPECT_TRUE(lu_test::same_bits(here, there));
}

INSTANTIATE_TEST_SUITE_P(Threads, SmallStack, ::testing::Values(1, 4),
                         [](const ::testing::TestParamInfo<int> &p) {
                           return std::to_string(p.param) + "_threads";
                         });

}  // namespace
