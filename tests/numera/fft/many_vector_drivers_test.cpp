// Many-vector drivers: bit-equal to one kernel call per vector, for every
// member, stride and thread count; strides leave the gaps alone; the
// groups are the contiguous ranges the threads own.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using idx = std::ptrdiff_t;

template <typename R> struct Member {
  const char *name;
  int width;     // reals per element
  bool unpacked; // vector slots of 2*((n+2)/2) reals
  void (*driver)(const int *, const int *, const int *, R *, const int *, const int *, const R *, R *);
  void (*fwd)(const int *, R *, const R *, R *);
  void (*bwd)(const int *, R *, const R *, R *);
  void (*init)(const int *, R *);
  // Elements moved per vector and reals of one work slice.
  idx slot(int n) const { return unpacked ? 2 * ((n + 2) / 2) : n; }
  idx slice(int n) const { return slot(n) * width; }
  std::vector<R> table(int n) const {
    std::vector<R> t(width * (static_cast<idx>(n) + 15) + 16, R(0));
    init(&n, t.data());
    return t;
  }
};

const Member<float> kSingle[] = {
    {"cmp1dfft_", 2, false, cmp1dfft_, cfftf_, cfftb_, cffti_},
    {"smp1dfft_", 1, false, smp1dfft_, sfftf_, sfftb_, sffti_},
    {"smp1dfftu_", 1, true, smp1dfftu_, sfftfu_, sfftbu_, sffti_},
};
const Member<double> kDouble[] = {
    {"zmp1dfft_", 2, false, zmp1dfft_, zfftf_, zfftb_, zffti_},
    {"dmp1dfft_", 1, false, dmp1dfft_, dfftf_, dfftb_, dffti_},
    {"dmp1dfftu_", 1, true, dmp1dfftu_, dfftfu_, dfftbu_, dffti_},
};

template <typename R> std::vector<R> random_values(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<R> v(n);
  for (auto &x : v) x = static_cast<R>(u(gen));
  return v;
}

// Real offset of element e of a vector whose slot has `len` elements, with
// the BLAS rule for negative strides.
idx offset(idx e, idx len, idx inc, int width) { return (inc < 0 ? (len - 1 - e) * -inc : e * inc) * width; }

struct Case {
  int n, m, inc, lda;  // lda in elements
};

// Runs the driver on m vectors and, separately, the kernel on a copy of
// each vector; the arrays must agree to the bit, everywhere.
// lda is raised where an unpacked slot would not fit, so that vectors
// never overlap.
template <typename R> void expect_bit_equal(const Member<R> &mb, Case c, int job, int threads) {
  const idx len = mb.slot(c.n), ainc = c.inc < 0 ? -c.inc : c.inc;
  c.lda = std::max<int>(c.lda, static_cast<int>((len - 1) * ainc + 1));
  const idx span = ((len - 1) * ainc + 1) * mb.width;
  const idx total = (static_cast<idx>(c.m) - 1) * c.lda * mb.width + span;
  std::vector<R> a = random_values<R>(total, c.n * 31 + c.m), ref = a;
  const std::vector<R> tab = mb.table(c.n);
  const int p = std::min(threads, c.m);
  std::vector<R> work(2 * p * mb.slice(c.n) + 8);
  omp_set_num_threads(threads);
  mb.driver(&job, &c.n, &c.m, a.data(), &c.inc, &c.lda, tab.data(), work.data());
  omp_set_num_threads(1);

  std::vector<R> v(mb.slice(c.n)), w(mb.slice(c.n));
  for (idx k = 0; k < c.m; ++k) {
    R *vec = ref.data() + k * c.lda * mb.width;
    for (idx e = 0; e < len; ++e)
      std::memcpy(&v[e * mb.width], vec + offset(e, len, c.inc, mb.width), mb.width * sizeof(R));
    (job == -1 ? mb.fwd : mb.bwd)(&c.n, v.data(), tab.data(), w.data());
    for (idx e = 0; e < len; ++e)
      std::memcpy(vec + offset(e, len, c.inc, mb.width), &v[e * mb.width], mb.width * sizeof(R));
  }
  EXPECT_EQ(std::memcmp(a.data(), ref.data(), a.size() * sizeof(R)), 0)
      << mb.name << " n=" << c.n << " m=" << c.m << " inc=" << c.inc << " lda=" << c.lda << " job=" << job
      << " threads=" << threads;
}

const Case kCases[] = {
    {16, 9, 1, 16},   // packed back to back
    {15, 10, 1, 19},  // padded, odd length
    {1, 5, 1, 3},     // length 1
    {12, 10, 2, 30},  // gaps between the elements
    {7, 6, 3, 25},    // wider gaps, odd length
    {10, 4, -2, 24},  // negative stride: walks each vector from its far end
    {6, 3, 1, 8},     // fewer vectors than threads
    {30, 17, 1, 32},
};

TEST(ManyVectorDrivers, BitEqualToOneKernelCallPerVector) {
  for (int threads : {1, 3, 4, 8})
    for (const Case &c : kCases)
      for (int job : {-1, 1}) {
        for (const auto &mb : kSingle) expect_bit_equal(mb, c, job, threads);
        for (const auto &mb : kDouble) expect_bit_equal(mb, c, job, threads);
      }
}

// Every job other than -1 runs the backward kernel.
TEST(ManyVectorDrivers, AnyOtherJobIsBackward) {
  for (int job : {0, 7, -2}) {
    std::vector<float> a = random_values<float>(2 * 8 * 5, 3), b = a;
    const std::vector<float> tab = kSingle[0].table(8);
    std::vector<float> work(2 * 2 * 8 * 4);
    const int n = 8, m = 5, inc = 1, lda = 8, back = 1;
    omp_set_num_threads(4);
    cmp1dfft_(&job, &n, &m, a.data(), &inc, &lda, tab.data(), work.data());
    cmp1dfft_(&back, &n, &m, b.data(), &inc, &lda, tab.data(), work.data());
    omp_set_num_threads(1);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "job=" << job;
  }
}

// m below 1 touches neither the array nor the work.
TEST(ManyVectorDrivers, NoVectorsTouchNothing) {
  const std::vector<double> tab = kDouble[0].table(4);
  for (int m : {0, -3})
    for (int inc : {1, 2}) {
      std::vector<double> a(64, 5.0), work(64, 7.0);
      const int job = -1, n = 4, lda = 8;
      zmp1dfft_(&job, &n, &m, a.data(), &inc, &lda, tab.data(), work.data());
      dmp1dfftu_(&job, &n, &m, a.data(), &inc, &lda, tab.data(), work.data());
      EXPECT_EQ(a, std::vector<double>(64, 5.0));
      EXPECT_EQ(work, std::vector<double>(64, 7.0));
    }
}

// With m = 10 vectors on 4 threads the groups are 1-2, 3-5, 6-7 and 8-10.
// On the strided path group k gathers its vectors one after the other into
// its own buffer (work slice 2k-2) and transforms them there, so after the
// call buffer k holds the transformed last vector of group k.
TEST(ManyVectorDrivers, GroupsOfTenVectorsOnFourThreads) {
  const int n = 8, m = 10, inc = 2, lda = 2 * n, job = -1;
  std::vector<float> a = random_values<float>(2 * lda * m, 9);
  const std::vector<float> tab = kSingle[0].table(n);
  std::vector<float> work(2 * 4 * 2 * n);
  omp_set_num_threads(4);
  cmp1dfft_(&job, &n, &m, a.data(), &inc, &lda, tab.data(), work.data());
  omp_set_num_threads(1);
  const int last_of_group[4] = {2, 5, 7, 10};
  for (int k = 1; k <= 4; ++k) {
    const float *buffer = work.data() + (2 * k - 2) * 2 * n;
    const float *vec = a.data() + 2 * (last_of_group[k - 1] - 1) * lda;
    for (int e = 0; e < n; ++e)
      EXPECT_EQ(std::memcmp(buffer + 2 * e, vec + 2 * e * inc, 2 * sizeof(float)), 0)
          << "group " << k << " element " << e;
  }
}

}  // namespace
