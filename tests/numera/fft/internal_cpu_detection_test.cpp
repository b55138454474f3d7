// The library's one CPU detection (platform/isa) runs once per process: the
// transforms, whose passes choose their level on every call, the filters
// and the dense LU all read the one cached answer.
#include <numera/fft/fft.h>
#include <numera/filter/filter.h>
#include <numera/lu/lu.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/isa/isa.hpp"

namespace {

TEST(CpuDetection, RunsOnceWhateverTheLibraryCalls) {
  for (int round = 0; round < 20; ++round) {
    const int n = 60 + round;  // radices 2, 3, 5 and general ones
    std::vector<numera_complex> c(n), csave(n + 15);
    cfft1di(n, csave.data());
    for (int i = 0; i < n; ++i) c[i] = numera_complex{float(i % 7), float(i % 3)};
    cfft1d(-1, n, c.data(), 1, csave.data());
    std::vector<float> r(n + 2), rsave(n + 15);  // sfft1du writes n + 2 reals
    sfft1di(n, rsave.data());
    for (int i = 0; i < n; ++i) r[i] = float(i % 5);
    sfft1d(-1, n, r.data(), 1, rsave.data());
    sfft1du(-1, n, r.data(), 1, rsave.data());

    std::vector<float> x(300, 1.0f), h(33, 0.5f), y(300, 0.0f);
    const int one = 1, zero = 0, nx = 300, nh = 33, ny = 300;
    const float alpha = 1.0f, beta = 0.0f;
    sfir1d_(x.data(), &one, &zero, &nx, h.data(), &one, &zero, &nh, y.data(), &one, &zero, &ny, &alpha, &beta);

    const int m = 40, lda = 40;
    std::vector<double> a(m * m);
    for (int i = 0; i < m * m; ++i) a[i] = (i % m == i / m) ? m : 1.0 / (1 + i % 11);
    std::vector<int> ipiv(m);
    int info = -1;
    dgetrf_(&m, &m, a.data(), &lda, ipiv.data(), &info);
    ASSERT_EQ(info, 0);
  }
  EXPECT_EQ(platform_isa::detection_runs(), 1);
}

}  // namespace
