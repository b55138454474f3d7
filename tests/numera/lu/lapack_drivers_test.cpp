// LAPACK's drivers come with libnumera and reach our dgetrf_ (LAPACK is
// linked into the library without its own dgetrf).
#include <numera/lu/lu.h>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <omp.h>

#include <string>
#include <vector>

#include "lu/lu_support.hpp"

extern "C" {
void dgesv_(const int *n, const int *nrhs, double *a, const int *lda, int *ipiv, double *b,
            const int *ldb, int *info);
void dgesvx_(const char *fact, const char *trans, const int *n, const int *nrhs, double *a,
             const int *lda, double *af, const int *ldaf, int *ipiv, char *equed, double *r,
             double *c, double *b, const int *ldb, double *x, const int *ldx, double *rcond,
             double *ferr, double *berr, double *work, int *iwork, int *info, std::size_t,
             std::size_t, std::size_t);
}

namespace {

using Factor = void (*)(const int *, const int *, double *, const int *, int *, int *);

// The reference LAPACK's own dgetrf_, from the shared reference library
// opened privately (libnumera carries LAPACK without its dgetrf).
Factor lapack_own_dgetrf() {
  void *h = dlopen(NUMERA_REF_LAPACK_PATH, RTLD_NOW | RTLD_LOCAL);
  return h ? reinterpret_cast<Factor>(dlsym(h, "dgetrf_")) : nullptr;
}

// True when the function's code lies in libnumera.
bool in_libnumera(void *fn) {
  Dl_info where;
  return dladdr(fn, &where) && where.dli_fname && std::string(where.dli_fname).find("libnumera") != std::string::npos;
}

struct Fixture : ::testing::Test {
  int n = 300;
  lu_test::Matrix a = lu_test::random_matrix(300, 300, 41, 0);
  std::vector<int> ipiv = std::vector<int>(300);
  int info = -1;

  std::vector<double> factor_with(Factor f) {
    std::vector<double> lu = a.a;
    f(&n, &n, lu.data(), &n, ipiv.data(), &info);
    return lu;
  }
};

TEST_F(Fixture, DriversFactorWithOurDgetrf) {
  EXPECT_TRUE(in_libnumera(reinterpret_cast<void *>(&dgesv_)));
  EXPECT_TRUE(in_libnumera(reinterpret_cast<void *>(&dgesvx_)));
  for (int threads : {1, 4}) {
    omp_set_num_threads(threads);
    const std::vector<double> ours = factor_with(dgetrf_);
    Factor theirs_fn = lapack_own_dgetrf();
    ASSERT_NE(theirs_fn, nullptr);
    ASSERT_NE(reinterpret_cast<void *>(theirs_fn), reinterpret_cast<void *>(&dgetrf_));
    const std::vector<double> theirs = factor_with(theirs_fn);
    // The two factorisations round differently, which is what tells them
    // apart below.
    ASSERT_FALSE(lu_test::same_bits(ours, theirs));

    std::vector<double> lu = a.a, b(n, 1.0);
    const int nrhs = 1;
    dgesv_(&n, &nrhs, lu.data(), &n, ipiv.data(), b.data(), &n, &info);
    EXPECT_EQ(info, 0);
    EXPECT_TRUE(lu_test::same_bits(lu, ours)) << "dgesv_ did not factor with our dgetrf_";

    std::vector<double> a_in = a.a, af(a.a.size()), r(n), c(n), x(n), ferr(1), berr(1),
                        work(4 * n), b2(n, 1.0);
    std::vector<int> iwork(n);
    char equed = 'N';
    double rcond = 0;
    dgesvx_("N", "N", &n, &nrhs, a_in.data(), &n, af.data(), &n, ipiv.data(), &equed, r.data(),
            c.data(), b2.data(), &n, x.data(), &n, &rcond, ferr.data(), berr.data(), work.data(),
            iwork.data(), &info, 1, 1, 1);
    EXPECT_EQ(info, 0);
    EXPECT_TRUE(lu_test::same_bits(af, ours)) << "dgesvx_ did not factor with our dgetrf_";
    // And the solutions solve the system.
    for (int i = 0; i < n; ++i) {
      long double s = 0;
      for (int j = 0; j < n; ++j) s += a(i, j) * static_cast<long double>(x[j]);
      EXPECT_NEAR(static_cast<double>(s), 1.0, 1e-9);
    }
  }
  omp_set_num_threads(1);
}

}  // namespace
