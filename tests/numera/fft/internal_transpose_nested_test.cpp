// Transposes called from inside a body of the parallel runtime (as the 3-D
// drivers call them): the inner loops run in the calling thread and finish
// before they return, with the same results.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr int kMats = 12, kM = 37, kN = 21;

struct Work {
  std::vector<std::vector<float>> a, b, sq;
  std::atomic<int> wrong{0};
};

void body(long first, long count, long, long, void *ctx) {
  auto &w = *static_cast<Work *>(ctx);
  for (long k = first - 1; k < first - 1 + count; ++k) {
    const int m = kM, n = kN, lda = kM, ldb = kN, sn = kM;
    crectrans_(&m, &n, w.a[k].data(), &lda, w.b[k].data(), &ldb);
    csqrtrans_(&sn, w.sq[k].data(), &lda);
    // Each result is complete as soon as the call returns.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < m; ++i)
        if (std::memcmp(&w.b[k][2 * (j + i * ldb)], &w.a[k][2 * (i + j * lda)], 8) != 0) ++w.wrong;
  }
}

TEST(TransposesNested, InsideAParallelBody) {
  for (int threads : {1, 4, 8}) {
    omp_set_num_threads(threads);
    Work w;
    for (int k = 0; k < kMats; ++k) {
      std::vector<float> a(2 * kM * kN), sq(2 * kM * kM);
      for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(k * 100000 + i);
      for (std::size_t i = 0; i < sq.size(); ++i) sq[i] = static_cast<float>(k * 100000 + i);
      w.a.push_back(a);
      w.b.emplace_back(2 * kM * kN, -1.0f);
      w.sq.push_back(sq);
    }
    __mp_simple_sched_(1, kMats, 1, body, &w);
    EXPECT_EQ(w.wrong.load(), 0);
    for (int k = 0; k < kMats; ++k)
      for (int j = 0; j < kM; ++j)
        for (int i = 0; i < kM; ++i)
          ASSERT_EQ(w.sq[k][2 * (j + i * kM)], static_cast<float>(k * 100000 + 2 * (i + j * kM)));
  }
  omp_set_num_threads(1);
}

}  // namespace
