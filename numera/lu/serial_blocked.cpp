// Serial blocked LU: dgetrf1_ and the two panel factorisations.  All three
// share one right-looking scheme and differ in block width, panel method
// and the shape of the trailing update.
#include <numera/lu/lu.h>

#include "numera/lu/lapack_calls.hpp"

#include <algorithm>

namespace {

using numera_lu::at;

enum class Update { BlockByBlock, Whole };

// Right-looking blocked factorisation of the m x n array a with block width
// nb.  panel(rows, cols, a, ipiv, iinfo) factors one panel; the columns to
// the right are updated block by block (nb wide, chunk rows per multiply)
// or all at once.
template <class Panel>
void blocked(int m, int n, double *a, int lda, int *ipiv, int *info, int nb, int chunk,
             Update update, Panel panel) {
  const int mn = std::min(m, n);
  int last = 1;
  for (int j = 1; j <= mn; j += nb) {
    last = j;
    const int jb = std::min(mn - j + 1, nb);
    int iinfo = 0;
    panel(m - j + 1, jb, at(a, lda, j, j), ipiv + (j - 1), &iinfo);
    if (*info == 0 && iinfo > 0) *info = iinfo + j - 1;
    for (int i = j; i <= std::min(m, j + jb - 1); ++i) ipiv[i - 1] += j - 1;
    if (j + jb > n) continue;
    if (update == Update::BlockByBlock) {
      for (int jj = j + jb; jj <= n; jj += nb) {
        const int jjb = std::min(n - jj + 1, nb);
        numera_lu::swap_rows(jjb, at(a, lda, 1, jj), lda, j, j + jb - 1, ipiv);
        numera_lu::dtrsm0(jb, jjb, at(a, lda, j, j), lda, at(a, lda, j, jj), lda);
        for (int i = j + jb; i <= m; i += chunk)
          numera_lu::dgemm0(std::min(chunk, m - i + 1), jjb, jb, at(a, lda, i, j), lda,
                            at(a, lda, j, jj), lda, at(a, lda, i, jj), lda);
      }
    } else {
      const int r = n - j - jb + 1;
      numera_lu::swap_rows(r, at(a, lda, 1, j + jb), lda, j, j + jb - 1, ipiv);
      numera_lu::dtrsm0(jb, r, at(a, lda, j, j), lda, at(a, lda, j, j + jb), lda);
      if (j + jb <= m)
        numera_lu::dgemm0(m - j - jb + 1, r, jb, at(a, lda, j + jb, j), lda,
                          at(a, lda, j, j + jb), lda, at(a, lda, j + jb, j + jb), lda);
    }
  }
  // Later interchanges on the earlier panels, each nb wide.
  for (int j = last - nb; j >= 1; j -= nb)
    numera_lu::swap_rows(nb, at(a, lda, 1, j), lda, j + nb, mn, ipiv);
}

}  // namespace

extern "C" {

void numbank_dgetrf2_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                      int *info, const int *nb) {
  *info = 0;
  if (*m == 0 || *n == 0) return;
  if (*nb < 2 || *nb >= std::min(*m, *n)) {
    dgetf2_(m, n, a, lda, ipiv, info);
    return;
  }
  const int ld = *lda;
  blocked(*m, *n, a, ld, ipiv, info, *nb, 0, Update::Whole,
          [ld](int rows, int cols, double *p, int *piv, int *iinfo) {
            dgetf2_(&rows, &cols, p, &ld, piv, iinfo);
          });
}

void numbank_dgetrf1_(const int *m, const int *n, double *a, const int *lda, int *ipiv,
                      int *info, const int *nb, const int *nbi, const int *chunk) {
  *info = 0;
  if (*m == 0 || *n == 0) return;
  if (*nb < 2 || *nb >= std::min(*m, *n)) {
    dgetf2_(m, n, a, lda, ipiv, info);
    return;
  }
  const int ld = *lda, inner = *nbi;
  blocked(*m, *n, a, ld, ipiv, info, *nb, *chunk, Update::BlockByBlock,
          [ld, inner](int rows, int cols, double *p, int *piv, int *iinfo) {
            numbank_dgetrf2_(&rows, &cols, p, &ld, piv, iinfo, &inner);
          });
}

void dgetrf1_(const int *m, const int *n, double *a, const int *lda, int *ipiv, int *info) {
  *info = 0;
  if (*m < 0)
    *info = -1;
  else if (*n < 0)
    *info = -2;
  else if (*lda < std::max(1, *m))
    *info = -4;
  if (*info != 0) {
    const int arg = -*info;
    xerbla_("DGETRF1", &arg, 7);
    return;
  }
  if (*m == 0 || *n == 0) return;
  const int nb = *n < 1000 ? 24 : 120;
  if (nb >= std::min(*m, *n)) {
    dgetf2_(m, n, a, lda, ipiv, info);
    return;
  }
  const int ld = *lda, inner = *n < 1000 ? 12 : 48;
  blocked(*m, *n, a, ld, ipiv, info, nb, 1024, Update::BlockByBlock,
          [ld, inner](int rows, int cols, double *p, int *piv, int *iinfo) {
            const int innermost = 6, chunk = 1024;
            numbank_dgetrf1_(&rows, &cols, p, &ld, piv, iinfo, &inner, &innermost, &chunk);
          });
}

}  // extern "C"
