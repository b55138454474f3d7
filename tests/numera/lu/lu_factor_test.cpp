// dgetrf_ and dgetrf1_: argument errors through xerbla_, the residual of
// P*A = L*U over sizes, shapes and thread counts, the serial delegation,
// zero pivots, and well-separated pivots.
#include <numera/lu/lu.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <string>
#include <tuple>
#include <vector>

#include "lu/lu_support.hpp"

extern "C" void dgetf2_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                        int *info);

// This program's xerbla_ takes the place of LAPACK's for the whole process,
// as a Fortran program's own would: it records instead of stopping.
namespace {
struct XerblaCall {
  std::string name;
  int arg;
};
std::vector<XerblaCall> xerbla_calls;
}  // namespace

extern "C" void xerbla_(const char *name, const int *info, std::size_t len) {
  xerbla_calls.push_back({std::string(name, len), *info});
}

namespace {

using lu_test::Matrix;
using lu_test::random_matrix;
using lu_test::residual;
using lu_test::same_bits;

class Threads {
 public:
  explicit Threads(int t) : saved_(omp_get_max_threads()) { omp_set_num_threads(t); }
  ~Threads() { omp_set_num_threads(saved_); }

 private:
  int saved_;
};

struct Result {
  Matrix lu;
  std::vector<int> ipiv;
  int info = -99;
};

using Factor = void (*)(const int *, const int *, double *, const int *, int *, int *);

Result run(Factor f, const Matrix &a) {
  Result r{a, std::vector<int>(std::max(1, std::min(a.m, a.n)), -7), -99};
  f(&r.lu.m, &r.lu.n, r.lu.a.data(), &r.lu.lda, r.ipiv.data(), &r.info);
  return r;
}

// ---- argument checks ----

struct ArgCase {
  int m, n, lda, info;
};

TEST(LuArguments, BadArgumentsAreReportedOnceThroughXerbla) {
  const ArgCase cases[] = {{-1, 5, 1, -1}, {-1, -1, 0, -1}, {5, -3, 5, -2},
                           {5, 5, 4, -4},  {5, 0, 4, -4},   {0, 3, 0, -4}};
  const struct {
    Factor f;
    const char *name;
  } routines[] = {{dgetrf_, "DGETRF"}, {dgetrf1_, "DGETRF1"}};
  for (const auto &r : routines) {
    for (const ArgCase &c : cases) {
      SCOPED_TRACE(std::string(r.name) + " m=" + std::to_string(c.m) + " n=" +
                   std::to_string(c.n) + " lda=" + std::to_string(c.lda));
      xerbla_calls.clear();
      std::vector<double> a(64, 3.0);
      std::vector<int> ipiv(8, -7);
      int info = 12345;
      r.f(&c.m, &c.n, a.data(), &c.lda, ipiv.data(), &info);
      EXPECT_EQ(info, c.info);
      ASSERT_EQ(xerbla_calls.size(), 1u);
      EXPECT_EQ(xerbla_calls[0].name, r.name);
      EXPECT_EQ(xerbla_calls[0].arg, -c.info);
      EXPECT_EQ(a, std::vector<double>(64, 3.0));
      EXPECT_EQ(ipiv, std::vector<int>(8, -7));
    }
  }
}

TEST(LuArguments, EmptyMatricesReturnAtOnce) {
  const ArgCase cases[] = {{0, 5, 1, 0}, {0, 0, 1, 0}, {4, 0, 4, 0}};
  for (Factor f : {dgetrf_, dgetrf1_}) {
    for (const ArgCase &c : cases) {
      xerbla_calls.clear();
      std::vector<double> a(32, 3.0);
      std::vector<int> ipiv(8, -7);
      int info = 12345;
      f(&c.m, &c.n, a.data(), &c.lda, ipiv.data(), &info);
      EXPECT_EQ(info, 0);
      EXPECT_TRUE(xerbla_calls.empty());
      EXPECT_EQ(a, std::vector<double>(32, 3.0));
      EXPECT_EQ(ipiv, std::vector<int>(8, -7));
    }
  }
}

// ---- residuals over sizes, shapes and thread counts ----

// The sizes sit on the switches of the layout: LAPACK's block size (64),
// the N <= 1000 / N < 1000 width rules, the N < 1024 panel rule, and sizes
// with many blocks per worker.  Shapes keep N = size (the layout depends on
// N only): square, tall (M = 3N/2 + 1) and wide (M = 2N/3 + 1).
struct SizeCase {
  int size;
  std::vector<int> threads;
};

class LuResidual : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LuResidual, FactorsReproduceThePermutedMatrix) {
  const int s = GetParam().size;
  const int shapes[3][2] = {{s, s}, {3 * s / 2 + 1, s}, {2 * s / 3 + 1, s}};
  for (const auto &shape : shapes) {
    const Matrix a = random_matrix(shape[0], shape[1], 1000u * shape[0] + shape[1]);
    for (int t : GetParam().threads) {
      SCOPED_TRACE("m=" + std::to_string(a.m) + " n=" + std::to_string(a.n) +
                   " threads=" + std::to_string(t));
      Threads threads(t);
      const Result r = run(dgetrf_, a);
      EXPECT_EQ(r.info, 0);
      const int mn = std::min(a.m, a.n);
      for (int i = 0; i < mn; ++i) {
        ASSERT_GE(r.ipiv[i], i + 1);
        ASSERT_LE(r.ipiv[i], a.m);
      }
      EXPECT_LT(residual(a, r.lu, r.ipiv), 10.0);
    }
  }
}

const std::vector<int> kAllThreads = {1, 2, 3, 4, 8};

INSTANTIATE_TEST_SUITE_P(Sizes, LuResidual,
                         ::testing::Values(SizeCase{1, kAllThreads}, SizeCase{5, kAllThreads},
                                           SizeCase{63, kAllThreads}, SizeCase{64, kAllThreads},
                                           SizeCase{65, kAllThreads}, SizeCase{999, kAllThreads},
                                           SizeCase{1000, kAllThreads},
                                           SizeCase{1001, kAllThreads},
                                           SizeCase{1023, kAllThreads},
                                           SizeCase{1024, kAllThreads},
                                           SizeCase{1500, {2, 3, 8}}, SizeCase{3000, {1}},
                                           SizeCase{3000, {8}}),
                         [](const auto &info) {
                           std::string name = "N" + std::to_string(info.param.size);
                           if (info.param.threads.size() == 1)
                             name += "_T" + std::to_string(info.param.threads[0]);
                           return name;
                         });

// ---- the serial and unblocked ways of working ----

TEST(LuDelegation, OneThreadIsExactlyTheSerialFactorisation) {
  Threads one(1);
  for (auto [m, n] : {std::pair{65, 65}, {300, 200}, {200, 300}, {1100, 1000}}) {
    const Matrix a = random_matrix(m, n, 7u + m);
    const Result ours = run(dgetrf_, a), serial = run(dgetrf1_, a);
    EXPECT_TRUE(same_bits(ours.lu.a, serial.lu.a)) << m << "x" << n;
    EXPECT_EQ(ours.ipiv, serial.ipiv);
    EXPECT_EQ(ours.info, serial.info);
  }
}

TEST(LuDelegation, InsideAParallelLoopIsExactlyTheSerialFactorisation) {
  Threads four(4);
  const Matrix a = random_matrix(700, 600, 11);
  const Result serial = run(dgetrf1_, a);
  Result inside[2];
#pragma omp parallel num_threads(2)
  inside[omp_get_thread_num()] = run(dgetrf_, a);
  for (const Result &r : inside) {
    EXPECT_TRUE(same_bits(r.lu.a, serial.lu.a));
    EXPECT_EQ(r.ipiv, serial.ipiv);
  }
}

// When the runtime cannot start the whole team (here: no active parallel
// levels allowed), the workers could never meet; the serial way takes over.
TEST(LuDelegation, ShortTeamFallsBackToTheSerialFactorisation) {
  Threads four(4);
  const int saved = omp_get_max_active_levels();
  omp_set_max_active_levels(0);
  const Matrix a = random_matrix(500, 500, 13);
  const Result r = run(dgetrf_, a);
  omp_set_max_active_levels(saved);
  const Result serial = run(dgetrf1_, a);
  EXPECT_TRUE(same_bits(r.lu.a, serial.lu.a));
  EXPECT_EQ(r.ipiv, serial.ipiv);
}

TEST(LuDelegation, SmallProblemsGoToTheUnblockedRoutine) {
  Threads eight(8);
  for (auto [m, n] : {std::pair{64, 64}, {1000, 64}, {40, 900}, {2, 2}}) {
    const Matrix a = random_matrix(m, n, 17u + n);
    const Result ours = run(dgetrf_, a), unblocked = run(dgetf2_, a);
    EXPECT_TRUE(same_bits(ours.lu.a, unblocked.lu.a)) << m << "x" << n;
    EXPECT_EQ(ours.ipiv, unblocked.ipiv);
  }
}

// ---- zero pivots ----

// Exactly zero columns stay exactly zero through every update, so the
// first of them gives the first zero pivot in every way of working.
TEST(LuZeroPivot, InfoNamesTheFirstZeroPivotAndTheFactorisationFinishes) {
  const struct {
    int m, n;
    std::vector<int> zero_cols;  // 1-based
  } cases[] = {{200, 200, {7}},       {1100, 1100, {500, 900}}, {600, 1200, {3, 700}},
               {1300, 1030, {1030}},  {300, 250, {250}}};
  for (const auto &c : cases) {
    Matrix a = random_matrix(c.m, c.n, 23u + c.n);
    for (int col : c.zero_cols)
      for (int i = 0; i < c.m; ++i) a(i, col - 1) = 0;
    for (int t : {1, 2, 4, 8}) {
      SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n) + " threads " +
                   std::to_string(t));
      Threads threads(t);
      const Result r = run(dgetrf_, a);
      const int k = c.zero_cols[0];
      EXPECT_EQ(r.info, k);
      EXPECT_EQ(r.lu(k - 1, k - 1), 0.0);
      // Pivots after it are still chosen and the factors still hold.
      const int mn = std::min(c.m, c.n);
      if (k < mn) {
        EXPECT_NE(r.lu(mn - 1, mn - 1), 0.0);
      }
      EXPECT_LT(residual(a, r.lu, r.ipiv), 10.0);
    }
  }
}

// ---- pivots of well-separated matrices ----

// A = P0 * D with D strongly column diagonally dominant: partial pivoting
// then picks D's diagonal row at every step, by a wide margin, so the pivot
// rows follow from P0 alone whatever the rounding.
TEST(LuPivots, WellSeparatedPivotsAreTheSameInEveryWayOfWorking) {
  for (auto [m, n] : {std::pair{1001, 1001}, {1300, 1100}, {900, 1200}}) {
    Matrix d = random_matrix(m, n, 31u + m);
    for (int j = 0; j < std::min(m, n); ++j) d(j, j) = 4.0 * m;
    std::vector<int> p0(m);  // row i of A is row p0[i] of D
    for (int i = 0; i < m; ++i) p0[i] = i;
    std::mt19937 gen(5);
    std::shuffle(p0.begin(), p0.end(), gen);
    Matrix a = d;
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) a(i, j) = d(p0[i], j);
    // Expected interchanges: step k brings D's row k to position k.
    std::vector<int> where(m), rowof(p0), expect;
    for (int i = 0; i < m; ++i) where[p0[i]] = i;
    for (int k = 0; k < std::min(m, n); ++k) {
      const int at = where[k];
      expect.push_back(at + 1);
      std::swap(rowof[k], rowof[at]);
      where[rowof[k]] = k;
      where[rowof[at]] = at;
    }
    for (int t : {1, 2, 3, 8}) {
      Threads threads(t);
      const Result r = run(dgetrf_, a);
      EXPECT_EQ(r.ipiv, expect) << m << "x" << n << " threads " << t;
      EXPECT_EQ(r.info, 0);
    }
  }
}

}  // namespace
