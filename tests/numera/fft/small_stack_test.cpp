// The transforms keep their own stack small: the largest 1-D, 2-D and 3-D
// transforms (fused passes, batched lines, column blocks) run on a thread
// with a 64 KiB stack and give the same bits as on the main thread.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/small_stack.hpp"

namespace {

// One transform of `reals` values of storage, run forward in place.
struct Case {
  const char *name;
  int threads;
  std::size_t reals;  // storage, counted in float or double values
  bool dbl;
  std::function<int(void *data)> run;
};

template <typename T> std::vector<T> random_data(std::size_t n) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<T> u(-1, 1);
  std::vector<T> v(n);
  for (T &x : v) x = u(gen);
  return v;
}

// kN2s, kN2g, kN2h: squares whose columns go through the stack block in
// groups (those of kN2g and kN2h double rows in parts on a small stack).
const int kN1 = 1 << 20, kN2 = 1024, kN2s = 256, kN2g = 512, kN2h = 1000, kN3 = 64;

std::vector<Case> cases() {
  // Tables are made once, on the main thread.
  static numera_complex *c1 = cfft1di(kN1, nullptr);
  static numera_zomplex *z1 = zfft1di(kN1, nullptr);
  static numera_complex *c2 = cfft2di(kN2, kN2, nullptr);
  static double *d2 = dfft2di(kN2, kN2, nullptr);
  static numera_zomplex *z2 = zfft2di(kN2s, kN2s, nullptr);
  static numera_zomplex *z2g = zfft2di(kN2g, kN2g, nullptr);
  static numera_complex *c2g = cfft2di(kN2g, kN2g, nullptr);
  static numera_zomplex *z2h = zfft2di(kN2h, kN2h, nullptr);
  static numera_zomplex *z3 = zfft3di(kN3, kN3, kN3, nullptr);
  static float *s3 = sfft3di(kN3, kN3, kN3, nullptr);
  return {
      {"cfft1d_2p20", 1, 2u * kN1, false,
       [](void *p) { return cfft1d(-1, kN1, static_cast<numera_complex *>(p), 1, c1); }},
      {"zfft1d_2p20", 1, 2u * kN1, true,
       [](void *p) { return zfft1d(-1, kN1, static_cast<numera_zomplex *>(p), 1, z1); }},
      {"cfft2d_1024", 4, 2u * kN2 * kN2, false,
       [](void *p) { return cfft2d(-1, kN2, kN2, static_cast<numera_complex *>(p), kN2, c2); }},
      {"dfft2d_1024", 4, std::size_t(kN2 + 2) * kN2, true,
       [](void *p) { return dfft2d(-1, kN2, kN2, static_cast<double *>(p), kN2 + 2, d2); }},
      {"zfft2d_256", 4, 2u * kN2s * kN2s, true,
       [](void *p) { return zfft2d(-1, kN2s, kN2s, static_cast<numera_zomplex *>(p), kN2s, z2); }},
      {"zfft2d_256_one_thread", 1, 2u * kN2s * kN2s, true,
       [](void *p) { return zfft2d(-1, kN2s, kN2s, static_cast<numera_zomplex *>(p), kN2s, z2); }},
      {"zfft2d_512", 4, 2u * kN2g * kN2g, true,
       [](void *p) { return zfft2d(-1, kN2g, kN2g, static_cast<numera_zomplex *>(p), kN2g, z2g); }},
      {"zfft2d_512_one_thread", 1, 2u * kN2g * kN2g, true,
       [](void *p) { return zfft2d(-1, kN2g, kN2g, static_cast<numera_zomplex *>(p), kN2g, z2g); }},
      {"cfft2d_512_one_thread", 1, 2u * kN2g * kN2g, false,
       [](void *p) { return cfft2d(-1, kN2g, kN2g, static_cast<numera_complex *>(p), kN2g, c2g); }},
      {"zfft2d_1000", 4, 2u * kN2h * kN2h, true,
       [](void *p) { return zfft2d(-1, kN2h, kN2h, static_cast<numera_zomplex *>(p), kN2h, z2h); }},
      {"zfft3d_64", 4, 2u * kN3 * kN3 * kN3, true,
       [](void *p) { return zfft3d(-1, kN3, kN3, kN3, static_cast<numera_zomplex *>(p), kN3, kN3, z3); }},
      {"sfft3d_64", 4, std::size_t(kN3 + 2) * kN3 * kN3, false,
       [](void *p) { return sfft3d(-1, kN3, kN3, kN3, static_cast<float *>(p), kN3 + 2, kN3, s3); }},
  };
}

class SmallStack : public ::testing::TestWithParam<int> {};

template <typename T> void compare(const Case &c) {
  const std::vector<T> input = random_data<T>(c.reals);
  std::vector<T> here = input, there = input;
  omp_set_num_threads(c.threads);
  const int r_here = c.run(here.data());
  int r_there = -99;
  suite_test::run_on_stack(64 * 1024, [&] {
    omp_set_num_threads(c.threads);
    r_there = c.run(there.data());
  });
  omp_set_num_threads(1);
  EXPECT_EQ(r_here, 0);
  EXPECT_EQ(r_there, 0);
  EXPECT_EQ(std::memcmp(here.data(), there.data(), here.size() * sizeof(T)), 0);
}

TEST_P(SmallStack, SameBitsOnA64KiBStack) {
  const Case c = cases()[GetParam()];
  if (c.dbl)
    compare<double>(c);
  else
    compare<float>(c);
}

INSTANTIATE_TEST_SUITE_P(Transforms, SmallStack, ::testing::Range(0, 12),
                         [](const ::testing::TestParamInfo<int> &p) {
                           return std::string(cases()[p.param].name);
                         });

}  // namespace
