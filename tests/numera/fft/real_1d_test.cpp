// One-dimensional real transforms in C form: argument checks and their
// messages, strides, the unpacked counts, one table for both layouts.
#include "real_test_support.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace real_test;

std::string msg(const char *routine, const char *what, const char *rule) {
  return std::string("Error in \"") + routine + "\" \n\"" + what + "\" should be " + rule + "\n";
}

struct CheckCase {
  int job, n, inc;
  bool job_bad, n_bad, inc_bad;
};
const CheckCase kChecks[] = {
    {0, 0, 0, true, true, true},  {-1, 5, -2, false, false, true}, {2, 4, 1, true, false, false},
    {1, -3, 1, false, true, false}, {-1, 0, 2, false, true, false},
};

// Every check runs, in the order job, n, inc, each naming its routine; the
// return value is minus the count and nothing is touched.
TEST(Real1dChecks, MessagesAndCounts) {
  using Fn = int (*)(int, int, float *, int, float *);
  using Dn = int (*)(int, int, double *, int, double *);
  const struct {
    const char *name;
    Fn s;
    Dn d;
  } routines[] = {{"sfft1d", sfft1d, nullptr}, {"sfft1du", sfft1du, nullptr},
                  {"dfft1d", nullptr, dfft1d}, {"dfft1du", nullptr, dfft1du}};
  for (const auto &r : routines)
    for (const auto &c : kChecks) {
      float fa[8] = {1, 2, 3, 4, 5, 6, 7, 8};
      double da[8] = {1, 2, 3, 4, 5, 6, 7, 8};
      std::string want;
      if (c.job_bad) want += msg(r.name, "job", "+1 or -1");
      if (c.n_bad) want += msg(r.name, "n", "strictly positive");
      if (c.inc_bad) want += msg(r.name, "inc", "strictly positive");
      ::testing::internal::CaptureStderr();
      // The table is never looked at when a check fails.
      const int rc = r.s ? r.s(c.job, c.n, fa, c.inc, nullptr) : r.d(c.job, c.n, da, c.inc, nullptr);
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), want) << r.name;
      EXPECT_EQ(rc, -(int(c.job_bad) + int(c.n_bad) + int(c.inc_bad))) << r.name;
      for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(fa[i], float(i + 1));
        EXPECT_EQ(da[i], double(i + 1));
      }
    }
}

TEST(Real1dChecks, InitialiserRejectsNonPositiveLengths) {
  for (int n : {0, -1, -100}) {
    float buf[4] = {9, 9, 9, 9};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sfft1di(n, nullptr), nullptr);
    EXPECT_EQ(sfft1di(n, buf), nullptr);
    EXPECT_EQ(dfft1di(n, nullptr), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              msg("sfft1di", "n", "strictly positive") + msg("sfft1di", "n", "strictly positive") +
                  msg("dfft1di", "n", "strictly positive"));
    for (float v : buf) EXPECT_EQ(v, 9.0f);
  }
}

// A length whose factor list does not fit a single-precision table
// (2 * 3^13, 14 factors) is refused with a message; the caller's block is
// left as it was.
TEST(Real1dChecks, SingleTableRefusesTooManyFactors) {
  const int n = 3188646;
  std::vector<float> buf(n + 15 + 8, 5.0f);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(sfft1di(n, nullptr), nullptr);
  EXPECT_EQ(sfft1di(n, buf.data()), nullptr);
  const std::string line = "Error in \"sfft1di\" \n\"n\" should have at most 13 factors\n";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), line + line);
  for (float v : buf) ASSERT_EQ(v, 5.0f);
  // 13 factors still fit: 3^13.
  float *t = sfft1di(1594323, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(reinterpret_cast<int *>(t + 1594323)[1], 13);
  std::free(t);
}

template <typename R> class Real1d : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Real1d, Precisions);

// With inc = 3 only the elements of the sequence change; the results equal
// those of inc = 1 to the bit.  Forward sfft1du writes 2((n+2)/2) reals.
TYPED_TEST(Real1d, StrideTouchesOnlyTheSequence) {
  using R = TypeParam;
  const R fill = R(-31.5);
  for (int n : {1, 2, 5, 8, 12, 15, 49, 60}) {
    R *s = Real<R>::init1d(n, nullptr);
    ASSERT_NE(s, nullptr);
    const int u = 2 * ((n + 2) / 2);
    const auto x = random_vector<R>(n, 11 * n);
    for (int form = 0; form < 2; ++form) {
      auto run = form ? Real<R>::t1du : Real<R>::t1d;
      const int written_fwd = form ? u : n;
      // Contiguous reference.
      std::vector<R> ref(u, R(0));
      std::copy(x.begin(), x.end(), ref.begin());
      ASSERT_EQ(run(-1, n, ref.data(), 1, s), 0);
      // Strided forward.
      std::vector<R> a(3 * u + 3, fill);
      for (int j = 0; j < n; ++j) a[3 * j] = x[j];
      ASSERT_EQ(run(-1, n, a.data(), 3, s), 0);
      int changed = 0;
      for (int i = 0; i < 3 * u + 3; ++i) {
        if (i % 3) {
          EXPECT_EQ(a[i], fill) << "n=" << n << " i=" << i;
        } else if (i / 3 < written_fwd) {
          EXPECT_TRUE(same_bits(a[i], ref[i / 3])) << "n=" << n << " j=" << i / 3;
        } else {
          EXPECT_EQ(a[i], fill) << "n=" << n << " i=" << i;
        }
        if (a[i] != fill) ++changed;
      }
      EXPECT_LE(changed, written_fwd);
      // Strided backward: n reals written, the spectrum slots past n kept.
      std::vector<R> b = a;
      ASSERT_EQ(run(1, n, b.data(), 3, s), 0);
      ASSERT_EQ(run(1, n, ref.data(), 1, s), 0);
      for (int i = 0; i < 3 * u + 3; ++i) {
        if (i % 3 == 0 && i / 3 < n) {
          EXPECT_TRUE(same_bits(b[i], ref[i / 3])) << "n=" << n;
          EXPECT_NEAR(b[i], R(n) * x[i / 3], 1e-4 * n) << "n=" << n;
        } else {
          EXPECT_TRUE(same_bits(b[i], a[i])) << "n=" << n << " i=" << i;
        }
      }
    }
    std::free(s);
  }
}

// The unpacked counts of the examples: n = 8 writes 10 reals, n = 5 six.
TEST(Real1d, UnpackedForwardWriteCounts) {
  for (const auto &c : {std::pair<int, int>{8, 10}, {5, 6}, {1, 2}}) {
    const int n = c.first;
    float *s = sfft1di(n, nullptr);
    std::vector<float> a(3 * 12, -2.0f);
    for (int j = 0; j < n; ++j) a[3 * j] = float(j + 1);
    ASSERT_EQ(sfft1du(-1, n, a.data(), 3, s), 0);
    int written = 0;
    for (float v : a) written += v != -2.0f;
    EXPECT_EQ(written, c.second) << "n=" << n;
    std::free(s);
  }
  // n = 1: (x(0), 0) at array[0] and array[inc].
  float *s1 = sfft1di(1, nullptr);
  float a[4] = {3.5f, 7.0f, 7.0f, 7.0f};
  ASSERT_EQ(sfft1du(-1, 1, a, 2, s1), 0);
  EXPECT_EQ(a[0], 3.5f);
  EXPECT_EQ(a[1], 7.0f);
  EXPECT_TRUE(same_bits(a[2], 0.0f));
  EXPECT_EQ(a[3], 7.0f);
  std::free(s1);
}

// One table serves both layouts: the unpacked forward result is the packed
// one moved up, and forward then backward gives n times the data with
// either form.
TYPED_TEST(Real1d, OneTableServesBothLayouts) {
  using R = TypeParam;
  for (int n : {6, 7, 16, 45, 77, 360}) {
    R *s = Real<R>::init1d(n, nullptr);
    ASSERT_NE(s, nullptr);
    const auto x = random_vector<R>(n, n + 5);
    std::vector<R> p = x, u(n + 2, R(0));
    std::copy(x.begin(), x.end(), u.begin());
    ASSERT_EQ(Real<R>::t1d(-1, n, p.data(), 1, s), 0);
    ASSERT_EQ(Real<R>::t1du(-1, n, u.data(), 1, s), 0);
    EXPECT_TRUE(same_bits(u[0], p[0]));
    for (int i = 1; i < n; ++i) ASSERT_TRUE(same_bits(u[i + 1], p[i])) << "n=" << n;
    ASSERT_EQ(Real<R>::t1d(1, n, p.data(), 1, s), 0);
    ASSERT_EQ(Real<R>::t1du(1, n, u.data(), 1, s), 0);
    std::vector<long double> nx(n);
    for (int j = 0; j < n; ++j) nx[j] = static_cast<long double>(n) * x[j];
    EXPECT_LT(rel_rms(p.data(), nx, n), 2 * tolerance<R>(n));
    for (int j = 0; j < n; ++j) ASSERT_TRUE(same_bits(u[j], p[j])) << "n=" << n;
    // A caller's block is filled and handed back.
    std::vector<R> own(n + 15);
    EXPECT_EQ(Real<R>::init1d(n, own.data()), own.data());
    std::vector<R> q = x, r = x;
    ASSERT_EQ(Real<R>::t1d(-1, n, q.data(), 1, own.data()), 0);
    ASSERT_EQ(Real<R>::t1d(-1, n, r.data(), 1, s), 0);
    for (int j = 0; j < n; ++j) ASSERT_TRUE(same_bits(q[j], r[j])) << "n=" << n;
    std::free(s);
  }
}

}  // namespace
