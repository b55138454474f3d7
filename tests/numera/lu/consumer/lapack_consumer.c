/* An application linked with libnumera one of the documented ways (plain
 * -lnumera, pkg-config or the CMake package): LAPACK's dgesv_ and dgesvx_
 * come from libnumera and factor with libnumera's dgetrf_.  The reference
 * LAPACK named by argv[1], opened privately, gives the factorisation that
 * ours must differ from.  Exit status 0 when all holds. */
#define _GNU_SOURCE
#include <numera/numera.h>

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

void dgesv_(const int *n, const int *nrhs, double *a, const int *lda, int *ipiv, double *b,
            const int *ldb, int *info);
void dgesvx_(const char *fact, const char *trans, const int *n, const int *nrhs, double *a,
             const int *lda, double *af, const int *ldaf, int *ipiv, char *equed, double *r,
             double *c, double *b, const int *ldb, double *x, const int *ldx, double *rcond,
             double *ferr, double *berr, double *work, int *iwork, int *info, size_t, size_t,
             size_t);

typedef void (*factor_fn)(const int *, const int *, double *, const int *, int *, int *);

static int from_libnumera(void *fn, const char *name) {
  Dl_info where;
  if (!dladdr(fn, &where) || !where.dli_fname || !strstr(where.dli_fname, "libnumera")) {
    printf("%s does not come from libnumera (%s)\n", name,
           where.dli_fname ? where.dli_fname : "unknown");
    return 0;
  }
  return 1;
}

enum { N = 200 };

int main(int argc, char **argv) {
  static double a[N * N], ours[N * N], theirs[N * N], lu[N * N], af[N * N];
  static double b[N], x[N], r[N], c[N], work[4 * N];
  static int ipiv[N], iwork[N];
  int n = N, nrhs = 1, info = 0;
  unsigned long long s = 12345;
  for (int i = 0; i < N * N; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    a[i] = (double)(s >> 11) / 9007199254740992.0 - 0.5;
  }
  const char *lapack = argc > 1 ? argv[1] : "";
  void *h = dlopen(lapack, RTLD_NOW | RTLD_LOCAL);
  factor_fn lapack_own = h ? (factor_fn)dlsym(h, "dgetrf_") : NULL;
  if (!lapack_own) {
    printf("reference LAPACK's dgetrf_ not found in %s\n", lapack);
    return 1;
  }
  if (!from_libnumera((void *)dgetrf_, "dgetrf_") || !from_libnumera((void *)dgesv_, "dgesv_") ||
      !from_libnumera((void *)dgesvx_, "dgesvx_"))
    return 1;
  memcpy(ours, a, sizeof a);
  dgetrf_(&n, &n, ours, &n, ipiv, &info);
  memcpy(theirs, a, sizeof a);
  lapack_own(&n, &n, theirs, &n, ipiv, &info);
  if (memcmp(ours, theirs, sizeof a) == 0) {
    printf("cannot tell the two factorisations apart\n");
    return 1;
  }
  memcpy(lu, a, sizeof a);
  for (int i = 0; i < N; ++i) b[i] = 1;
  dgesv_(&n, &nrhs, lu, &n, ipiv, b, &n, &info);
  if (info != 0 || memcmp(lu, ours, sizeof a) != 0) {
    printf("dgesv_ did not factor with libnumera's dgetrf_\n");
    return 1;
  }
  char equed = 'N';
  double rcond, ferr, berr;
  for (int i = 0; i < N; ++i) b[i] = 1;
  memcpy(lu, a, sizeof a);
  dgesvx_("N", "N", &n, &nrhs, lu, &n, af, &n, ipiv, &equed, r, c, b, &n, x, &n, &rcond, &ferr,
          &berr, work, iwork, &info, 1, 1, 1);
  if (info != 0 || memcmp(af, ours, sizeof a) != 0) {
    printf("dgesvx_ did not factor with libnumera's dgetrf_\n");
    return 1;
  }
  printf("dgesv_ and dgesvx_ reach libnumera's dgetrf_\n");
  return 0;
}
