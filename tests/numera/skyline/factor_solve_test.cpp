// The skyline factorisation and solves through the exported entries:
// residuals of 2-D Laplacians and random profiles in both forms, U^T*D*U
// against the matrix, solutions against LAPACK's dense dposv, process-count
// invariance, restarts, the single-block case and the solves' edge cases.
#include <numera/sparse/skyline/skyline.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "skyline/skyline_support.hpp"

extern "C" void dposv_(const char *uplo, const int *n, const int *nrhs, double *a, const int *lda,
                       double *b, const int *ldb, int *info);

namespace {

using skyline_test::Matrix;
using skyline_test::Profile;

struct Factored {
  Profile p;
  std::vector<double> dinv;
};

Factored factor(const Matrix &m, bool reversed, int nproc, int jstart = 1) {
  Factored f{reversed ? skyline_test::reversed_form(m) : skyline_test::plain_form(m),
             std::vector<double>(m.n, 0.0)};
  (reversed ? dskyrj_ : dskyj_)(f.p.a.data(), f.p.idiag.data(), f.dinv.data(), &nproc, &m.n,
                                &jstart);
  return f;
}

std::vector<double> solve(const Factored &f, const Matrix &m, bool reversed,
                          std::vector<double> b) {
  std::vector<int> iwork(m.n, -7);
  (reversed ? fbsrj_ : fbsj_)(f.p.a.data(), f.dinv.data(), &m.n, f.p.idiag.data(), b.data(),
                              iwork.data());
  for (int j = 1; j <= m.n; ++j) {
    const int expect = reversed ? m.first[j - 1] : j - m.first[j - 1];
    EXPECT_EQ(iwork[j - 1], expect) << "iwork(" << j << ")";
  }
  return b;
}

std::vector<double> rhs(int n) {
  std::vector<double> b(n);
  for (int i = 0; i < n; ++i) b[i] = 1.0 + std::sin(0.3 * i) + 0.01 * (i % 17);
  return b;
}

int thread_count() {
  int count = 0;
  if (DIR *d = opendir("/proc/self/task")) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') ++count;
    closedir(d);
  }
  return count;
}

// The thread count once it has come down to `want` (a joined thread's /proc
// entry can outlive the join by a moment), or the count after two seconds.
int thread_count_settled(int want) {
  int n = thread_count();
  for (int i = 0; i < 2000 && n != want; ++i) {
    usleep(1000);
    n = thread_count();
  }
  return n;
}

// ---- residuals ----

struct ResidualCase {
  int n, width, nproc;
};

class LaplacianResidual : public ::testing::TestWithParam<ResidualCase> {};

TEST_P(LaplacianResidual, BothFormsSolve) {
  const ResidualCase c = GetParam();
  const Matrix m = skyline_test::laplacian(c.n, c.width);
  const std::vector<double> b = rhs(c.n);
  for (bool reversed : {false, true}) {
    const Factored f = factor(m, reversed, c.nproc);
    const std::vector<double> x = solve(f, m, reversed, b);
    EXPECT_LE(skyline_test::relative_residual(m, x, b), 1e-12) << "reversed " << reversed;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LaplacianResidual,
                         ::testing::Values(ResidualCase{1, 1, 1}, ResidualCase{50, 7, 1},
                                           ResidualCase{96, 10, 4}, ResidualCase{97, 10, 4},
                                           ResidualCase{1000, 32, 3},
                                           ResidualCase{1000, 150, 8},
                                           ResidualCase{2000, 250, 5},
                                           ResidualCase{10000, 100, 8}));

// ---- the factor itself ----

// U^T*D*U rebuilt from the factor equals the matrix, and D is the
// reciprocal of dinv.
TEST(SkylineFactor, ReconstructsMatrix) {
  for (bool reversed : {false, true}) {
    for (const Matrix &m : {skyline_test::random_profile(230, 120, 5u),
                            skyline_test::laplacian(200, 14)}) {
      const Factored f = factor(m, reversed, 3);
      double worst = 0.0;
      for (int j = 1; j <= m.n; ++j) {
        EXPECT_EQ(f.dinv[j - 1], 1.0 / skyline_test::at(f.p, reversed, m, j, j));
        for (int i = m.first[j - 1]; i <= j; ++i) {
          // (U^T D U)(i, j) = sum over k <= i of U(k,i) D(k) U(k,j).
          double s = 0.0;
          for (int k = std::max(m.first[i - 1], m.first[j - 1]); k <= i; ++k) {
            const double uki = k == i ? 1.0 : skyline_test::at(f.p, reversed, m, k, i);
            const double ukj = k == j ? 1.0 : skyline_test::at(f.p, reversed, m, k, j);
            s += uki * skyline_test::at(f.p, reversed, m, k, k) * ukj;
          }
          worst = std::max(worst, std::fabs(s - m.value(i, j)));
        }
      }
      EXPECT_LE(worst, 1e-12) << "reversed " << reversed << " n " << m.n;
    }
  }
}

// The solution agrees with LAPACK's dense Cholesky solve.
TEST(SkylineFactor, MatchesDenseSolve) {
  const Matrix m = skyline_test::random_profile(300, 200, 11u);
  std::vector<double> dense(static_cast<size_t>(m.n) * m.n);
  for (int j = 1; j <= m.n; ++j)
    for (int i = 1; i <= m.n; ++i) dense[(i - 1) + static_cast<size_t>(j - 1) * m.n] = m.value(i, j);
  const std::vector<double> b = rhs(m.n);
  std::vector<double> ref = b;
  int nrhs = 1, info = -1;
  dposv_("U", &m.n, &nrhs, dense.data(), &m.n, ref.data(), &m.n, &info);
  ASSERT_EQ(info, 0);
  for (bool reversed : {false, true}) {
    const std::vector<double> x = solve(factor(m, reversed, 4), m, reversed, b);
    for (int i = 0; i < m.n; ++i) EXPECT_NEAR(x[i], ref[i], 1e-12 * (1 + std::fabs(ref[i])));
  }
}

// The factor is the same bit for bit for every process count.
TEST(SkylineFactor, SameForEveryProcessCount) {
  for (const Matrix &m : {skyline_test::laplacian(1500, 130), skyline_test::random_profile(1200, 260, 3u)}) {
    for (bool reversed : {false, true}) {
      const Factored one = factor(m, reversed, 1);
      for (int nproc : {2, 3, 4, 8}) {
        const Factored more = factor(m, reversed, nproc);
        EXPECT_EQ(0, std::memcmp(one.p.a.data(), more.p.a.data(), one.p.a.size() * sizeof(double)))
            << "nproc " << nproc << " reversed " << reversed;
        EXPECT_EQ(0, std::memcmp(one.dinv.data(), more.dinv.data(), one.dinv.size() * sizeof(double)))
            << "nproc " << nproc << " reversed " << reversed;
      }
    }
  }
}

// Restarting in mid-block from the factored leading columns gives the
// factor of one whole call, up to rounding; columns before jstart keep
// their values.
TEST(SkylineFactor, RestartInMidBlock) {
  const Matrix m = skyline_test::random_profile(700, 230, 9u);
  for (bool reversed : {false, true}) {
    const Factored whole = factor(m, reversed, 2);
    for (int jstart : {50, 150, 290, 700, 701}) {
      Factored part{reversed ? skyline_test::reversed_form(m) : skyline_test::plain_form(m),
                    std::vector<double>(m.n, 0.0)};
      for (int j = 1; j < jstart && j <= m.n; ++j) {
        part.dinv[j - 1] = whole.dinv[j - 1];
        for (int i = m.first[j - 1]; i <= j; ++i) {
          const std::ptrdiff_t p = reversed ? part.p.idiag[j - 1] + (j - i) : part.p.idiag[j - 1] - (j - i);
          part.p.a[p - 1] = whole.p.a[p - 1];
        }
      }
      const Factored before = part;
      const int nproc = 3;
      (reversed ? dskyrj_ : dskyj_)(part.p.a.data(), part.p.idiag.data(), part.dinv.data(), &nproc,
                                    &m.n, &jstart);
      for (int j = 1; j <= m.n; ++j) {
        for (int i = m.first[j - 1]; i <= j; ++i) {
          const double got = skyline_test::at(part.p, reversed, m, i, j);
          if (j < jstart) {
            ASSERT_EQ(got, skyline_test::at(before.p, reversed, m, i, j));
          } else {
            const double want = skyline_test::at(whole.p, reversed, m, i, j);
            ASSERT_NEAR(got, want, 1e-13 * (1 + std::fabs(want))) << i << "," << j << " jstart " << jstart;
          }
        }
        if (j >= jstart || (!reversed && j == 1))
          ASSERT_NEAR(part.dinv[j - 1], whole.dinv[j - 1], 1e-13 * std::fabs(whole.dinv[j - 1]));
        else
          ASSERT_EQ(part.dinv[j - 1], whole.dinv[j - 1]);
      }
    }
  }
}

// Up to 96 columns there is one block: no job reaches any helper.
TEST(SkylineFactor, SingleBlockPostsNoJob) {
  const int helpers = 7;
  subini_(&helpers);
  relcpu_();
  auto *blocks = static_cast<unsigned char *>(tdata);
  for (int i = 0; i <= helpers; ++i) std::memset(blocks + 256 * i + 8, 0, 8);
  const Matrix m = skyline_test::laplacian(96, 40);
  for (bool reversed : {false, true}) factor(m, reversed, 8);
  for (int i = 0; i <= helpers; ++i) {
    void *routine = nullptr;
    std::memcpy(&routine, blocks + 256 * i + 8, sizeof routine);
    EXPECT_EQ(routine, nullptr) << "helper " << i;
  }
}

// Every helper thread is gone when the call returns, also on repeated calls.
TEST(SkylineFactor, LeavesNoHelperThread) {
  const int before = thread_count();
  const Matrix m = skyline_test::laplacian(1000, 120);
  for (int round = 0; round < 3; ++round) {
    factor(m, false, 8);
    EXPECT_EQ(thread_count_settled(before), before);
  }
}

// n < 1 returns at once and touches nothing.
TEST(SkylineFactor, EmptyOrderDoesNothing) {
  double a[2] = {5, 6}, dinv[2] = {7, 8}, b[2] = {1, 2};
  int idiag[3] = {1, 2, 3}, iwork[2] = {9, 9};
  for (int n : {0, -3}) {
    const int nproc = 4, jstart = 1;
    dskyj_(a, idiag, dinv, &nproc, &n, &jstart);
    dskyrj_(a, idiag, dinv, &nproc, &n, &jstart);
    fbsj_(a, dinv, &n, idiag, b, iwork);
    fbsrj_(a, dinv, &n, idiag, b, iwork);
  }
  EXPECT_EQ(a[0], 5);
  EXPECT_EQ(dinv[0], 7);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(iwork[0], 9);
}

// jstart > n changes nothing but dinv(1) in the plain form.
TEST(SkylineFactor, StartBeyondOrderChangesNothing) {
  const Matrix m = skyline_test::laplacian(300, 20);
  for (bool reversed : {false, true}) {
    Factored f{reversed ? skyline_test::reversed_form(m) : skyline_test::plain_form(m),
               std::vector<double>(m.n, 2.5)};
    const std::vector<double> a0 = f.p.a;
    const int nproc = 2, jstart = m.n + 1;
    (reversed ? dskyrj_ : dskyj_)(f.p.a.data(), f.p.idiag.data(), f.dinv.data(), &nproc, &m.n, &jstart);
    EXPECT_EQ(f.p.a, a0);
    EXPECT_EQ(f.dinv[0], reversed ? 2.5 : 0.25);
    for (int j = 2; j <= m.n; ++j) EXPECT_EQ(f.dinv[j - 1], 2.5);
  }
}

// ---- solves ----

TEST(SkylineSolve, EdgeCases) {
  // n = 1: b(1)*dinv(1).
  {
    double a[1] = {4}, dinv[1] = {0.25}, b[1] = {3};
    int idiag[2] = {1, 2}, iwork[1] = {5}, n = 1;
    fbsj_(a, dinv, &n, idiag, b, iwork);
    EXPECT_EQ(b[0], 0.75);
    EXPECT_EQ(iwork[0], 0);
    fbsrj_(a, dinv, &n, idiag, b, iwork);
    EXPECT_EQ(b[0], 0.1875);
    EXPECT_EQ(iwork[0], 1);
  }
  // A zero right-hand side stays zero; the two forms agree to rounding.
  const Matrix m = skyline_test::random_profile(400, 90, 21u);
  for (bool reversed : {false, true}) {
    const std::vector<double> x = solve(factor(m, reversed, 1), m, reversed, std::vector<double>(m.n, 0.0));
    for (double v : x) EXPECT_EQ(v, 0.0);
  }
  const std::vector<double> b = rhs(m.n);
  const std::vector<double> xp = solve(factor(m, false, 2), m, false, b);
  const std::vector<double> xr = solve(factor(m, true, 2), m, true, b);
  for (int i = 0; i < m.n; ++i) EXPECT_NEAR(xp[i], xr[i], 1e-13 * (1 + std::fabs(xp[i])));
}

// A zero pivot gives an infinite reciprocal and no message.
TEST(SkylineSolve, ZeroPivotSpreadsWithoutMessage) {
  const Matrix m = skyline_test::laplacian(10, 3);
  Profile p = skyline_test::plain_form(m);
  p.a[p.idiag[0] - 1] = 0.0;
  std::vector<double> dinv(m.n);
  const int nproc = 1, jstart = 1;
  const skyline_test::ChildResult r = skyline_test::run_child([&] {
    dskyj_(p.a.data(), p.idiag.data(), dinv.data(), &nproc, &m.n, &jstart);
    std::exit(std::isinf(dinv[0]) ? 0 : 3);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

// ddotrv_ follows the reference dot product's order; with a negative
// increment it starts at the far end.
TEST(SkylineSolve, ReferenceDotProduct) {
  std::vector<double> x(13), y(13);
  for (int i = 0; i < 13; ++i) {
    x[i] = 1.0 / (i + 3);
    y[i] = std::ldexp(1.0, i % 5 * 20) * (i % 2 ? -1 : 1);
  }
  const int one = 1, minus = -1;
  for (int n : {0, 3, 5, 13}) {
    double s = 0.0;
    const int m = n % 5;
    for (int i = 0; i < m; ++i) s = s + x[i] * y[i];
    for (int i = m; i < n; i += 5)
      s = s + x[i] * y[i] + x[i + 1] * y[i + 1] + x[i + 2] * y[i + 2] + x[i + 3] * y[i + 3] + x[i + 4] * y[i + 4];
    EXPECT_EQ(ddotrv_(&n, x.data(), &one, y.data(), &one), s) << n;
    double r = 0.0;
    for (int i = 0; i < n; ++i) r = r + x[n - 1 - i] * y[i];
    EXPECT_EQ(ddotrv_(&n, x.data(), &minus, y.data(), &one), r) << n;
  }
  const int zero = 0;
  EXPECT_EQ(dotblk_(&zero, x.data(), &one, y.data(), &one), 0.0);
}

}  // namespace
