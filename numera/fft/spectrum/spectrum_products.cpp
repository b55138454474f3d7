// Spectrum products: a <- a * b element by element for complex, packed
// real, unpacked real and split complex spectra in 1-D, 2-D and 3-D.  The
// 1-D kernels have a unit-stride path; every path computes each value as
//   re = ar*br - ai*bi,  im = ar*bi + ai*br
// in the element precision, reading both values before writing a, so the
// paths agree to the bit and a may be b.  The 2-D and 3-D forms share
// whole rows (2-D) or planes (3-D) among the mp threads; the packed lines
// along y and z at x positions 1 and nx run in the calling thread.
#include <numera/fft/fft.h>

#include "platform/mp/mp.hpp"

namespace {

template <typename R> inline void cmul(R *a, long ai, const R *b, long bi) {
  const R ar = a[0], aim = a[ai], br = b[0], bim = b[bi];
  a[0] = ar * br - aim * bim;
  a[ai] = ar * bim + aim * br;
}

// n complex values as contiguous pairs of reals, `Unroll` values per round
// after the n mod Unroll leading ones.
template <int Unroll, typename R> void pairs(long n, R *a, const R *b) {
  long k = 0;
  for (const long lead = n % Unroll; k < lead; ++k) cmul(a + 2 * k, 1, b + 2 * k, 1);
  for (; k < n; k += Unroll)
    for (int u = 0; u < Unroll; ++u) cmul(a + 2 * (k + u), 1, b + 2 * (k + u), 1);
}

// n complex values, value k with its real part at a[k*sa] and its imaginary
// part at a[k*sa + oa] (b likewise), taken in order from the first, two per
// round; an increment of 0 keeps multiplying the first value.
template <typename R> void strided(long n, R *a, long oa, long sa, const R *b, long ob, long sb) {
  long k = 0;
  if (n % 2) cmul(a, oa, b, ob), k = 1;
  for (; k < n; k += 2) {
    cmul(a + k * sa, oa, b + k * sb, ob);
    cmul(a + (k + 1) * sa, oa, b + (k + 1) * sb, ob);
  }
}

// Interleaved complex, increments in complex values.
template <typename R> void complex_1d(int n, R *a, int inca, const R *b, int incb) {
  if (n < 1) return;
  if (inca == 1 && incb == 1)
    pairs<4>(n, a, b);
  else
    strided<R>(n, a, 1, 2L * inca, b, 1, 2L * incb);
}

// Packed real spectrum of length n: real 0, m = (n-1)/2 complex terms at
// reals 2k-1, 2k, and for even n the real Nyquist term n-1.
template <typename R> void packed_1d(int n, R *a, long inca, const R *b, long incb) {
  if (n < 1) return;
  const long m = (n - 1) / 2;
  a[0] = a[0] * b[0];
  if (inca == 1 && incb == 1)
    pairs<2>(m, a + 1, b + 1);
  else
    strided<R>(m, a + inca, inca, 2L * inca, b + incb, incb, 2L * incb);
  if (n % 2 == 0) {
    const long la = (n - 1) * inca, lb = (n - 1) * incb;
    a[la] = a[la] * b[lb];
  }
}

// Unpacked real spectrum of length n: u = n/2 + 1 complex values at reals
// 2k, 2k+1, all multiplied as complex.
template <typename R> void unpacked_1d(int n, R *a, int inca, const R *b, int incb) {
  if (n < 1) return;
  const long u = n / 2 + 1;
  if (inca == 1 && incb == 1)
    pairs<2>(u, a, b);
  else
    strided<R>(u, a, inca, 2L * inca, b, incb, 2L * incb);
}

template <typename R> void split_1d(int n, R *a, long offa, long inca, const R *b, long offb, long incb) {
  if (n < 1) return;
  if (offa == 1 && offb == 1 && inca == 2 && incb == 2)
    pairs<2>(n, a, b);
  else
    strided<R>(n, a, offa, inca, b, offb, incb);
}

// ---- 2-D and 3-D: rows of contiguous complex values ----

// Row y (or row y of plane z) of a starts at a + (y-1)*row_a + (z-1)*plane_a
// + skip reals and holds `values` complex values.
template <typename R> struct Rows {
  long values;
  long rows;  // rows per plane
  R *a;
  const R *b;
  long skip;
  long row_a, row_b;
  long plane_a, plane_b;
};

template <typename R> void row_body(long first, long count, long, long, void *ctx) {
  const auto &r = *static_cast<const Rows<R> *>(ctx);
  for (long y = first; y < first + count; ++y)
    pairs<4>(r.values, r.a + r.skip + (y - 1) * r.row_a, r.b + r.skip + (y - 1) * r.row_b);
}

template <typename R> void plane_body(long first, long count, long, long, void *ctx) {
  const auto &r = *static_cast<const Rows<R> *>(ctx);
  for (long z = first; z < first + count; ++z) {
    R *pa = r.a + r.skip + (z - 1) * r.plane_a;
    const R *pb = r.b + r.skip + (z - 1) * r.plane_b;
    for (long y = 0; y < r.rows; ++y) pairs<4>(r.values, pa + y * r.row_a, pb + y * r.row_b);
  }
}

// rows of `values` complex values; leading dimensions in reals.
template <typename R>
void rows_2d(long values, int ny, R *a, long lda, const R *b, long ldb, long skip) {
  Rows<R> r{values, 0, a, b, skip, lda, ldb, 0, 0};
  __mp_simple_sched_(1, ny, 1, row_body<R>, &r);
}

template <typename R>
void planes_3d(long values, int ny, int nz, R *a, long ld1a, long ld2a, const R *b, long ld1b, long ld2b,
               long skip) {
  Rows<R> r{values, ny, a, b, skip, ld1a, ld1b, ld1a * ld2a, ld1b * ld2b};
  __mp_simple_sched_(1, nz, 1, plane_body<R>, &r);
}

// leading dimensions in complex values
template <typename R> void complex_2d(int nx, int ny, R *a, int lda, const R *b, int ldb) {
  if (nx < 1 || ny < 1) return;
  rows_2d<R>(nx, ny, a, 2L * lda, b, 2L * ldb, 0);
}

template <typename R> void complex_3d(int nx, int ny, int nz, R *a, int ld1a, int ld2a, const R *b, int ld1b,
                                      int ld2b) {
  if (nx < 1 || ny < 1 || nz < 1) return;
  planes_3d<R>(nx, ny, nz, a, 2L * ld1a, ld2a, b, 2L * ld1b, ld2b, 0);
}

// 2-D packed: columns x = 1 and (even nx) x = nx are packed spectra along
// y; the m complex x positions of every row follow real 0 of the row.
template <typename R> void packed_2d(int nx, int ny, R *a, int lda, const R *b, int ldb) {
  if (nx < 1 || ny < 1) return;
  packed_1d<R>(ny, a, lda, b, ldb);
  rows_2d<R>((nx - 1) / 2, ny, a, lda, b, ldb, 1);
  if (nx % 2 == 0) packed_1d<R>(ny, a + (nx - 1), lda, b + (nx - 1), ldb);
}

template <typename R> void unpacked_2d(int nx, int ny, R *a, int lda, const R *b, int ldb) {
  if (nx < 1 || ny < 1) return;
  rows_2d<R>(nx / 2 + 1, ny, a, lda, b, ldb, 0);
}

// 3-D packed, at one x position (offset x reals into every row): the
// y-line at y = 1 and (even ny) y = ny are packed spectra along z; the
// p = (ny-1)/2 pairs of rows 2l, 2l+1 hold split complex lines along z.
template <typename R>
void packed_z_lines(long x, int ny, int nz, R *a, int ld1a, long pa, const R *b, int ld1b, long pb) {
  packed_1d<R>(nz, a + x, pa, b + x, pb);
  for (long l = 1; l <= (ny - 1) / 2; ++l)
    split_1d<R>(nz, a + x + (2 * l - 1) * ld1a, ld1a, pa, b + x + (2 * l - 1) * ld1b, ld1b, pb);
  if (ny % 2 == 0) {
    const long y = ny - 1;
    packed_1d<R>(nz, a + x + y * ld1a, pa, b + x + y * ld1b, pb);
  }
}

template <typename R> void packed_3d(int nx, int ny, int nz, R *a, int ld1a, int ld2a, const R *b, int ld1b,
                                     int ld2b) {
  if (nx < 1 || ny < 1 || nz < 1) return;
  const long pa = static_cast<long>(ld1a) * ld2a, pb = static_cast<long>(ld1b) * ld2b;
  packed_z_lines<R>(0, ny, nz, a, ld1a, pa, b, ld1b, pb);
  planes_3d<R>((nx - 1) / 2, ny, nz, a, ld1a, ld2a, b, ld1b, ld2b, 1);
  if (nx % 2 == 0) packed_z_lines<R>(nx - 1, ny, nz, a, ld1a, pa, b, ld1b, pb);
}

template <typename R> void unpacked_3d(int nx, int ny, int nz, R *a, int ld1a, int ld2a, const R *b, int ld1b,
                                       int ld2b) {
  if (nx < 1 || ny < 1 || nz < 1) return;
  planes_3d<R>(nx / 2 + 1, ny, nz, a, ld1a, ld2a, b, ld1b, ld2b, 0);
}

float *re(numera_complex *p) { return &p->re; }
const float *re(const numera_complex *p) { return &p->re; }
double *re(numera_zomplex *p) { return &p->re; }
const double *re(const numera_zomplex *p) { return &p->re; }

}  // namespace

extern "C" {

// ---- Fortran-callable forms ----
void cprod1d_(const int *n, numera_complex *a, const int *inca, const numera_complex *b, const int *incb) {
  complex_1d(*n, re(a), *inca, re(b), *incb);
}
void zprod1d_(const int *n, numera_zomplex *a, const int *inca, const numera_zomplex *b, const int *incb) {
  complex_1d(*n, re(a), *inca, re(b), *incb);
}
void sprod1d_(const int *n, float *a, const int *inca, const float *b, const int *incb) {
  packed_1d(*n, a, *inca, b, *incb);
}
void dprod1d_(const int *n, double *a, const int *inca, const double *b, const int *incb) {
  packed_1d(*n, a, *inca, b, *incb);
}
void sprod1du_(const int *n, float *a, const int *inca, const float *b, const int *incb) {
  unpacked_1d(*n, a, *inca, b, *incb);
}
void dprod1du_(const int *n, double *a, const int *inca, const double *b, const int *incb) {
  unpacked_1d(*n, a, *inca, b, *incb);
}
void csprod1d_(const int *n, float *a, const int *offa, const int *inca, const float *b, const int *offb,
               const int *incb) {
  split_1d(*n, a, *offa, *inca, b, *offb, *incb);
}
void zdprod1d_(const int *n, double *a, const int *offa, const int *inca, const double *b, const int *offb,
               const int *incb) {
  split_1d(*n, a, *offa, *inca, b, *offb, *incb);
}

void cprod2d_(const int *nx, const int *ny, numera_complex *a, const int *lda, const numera_complex *b,
              const int *ldb) {
  complex_2d(*nx, *ny, re(a), *lda, re(b), *ldb);
}
void zprod2d_(const int *nx, const int *ny, numera_zomplex *a, const int *lda, const numera_zomplex *b,
              const int *ldb) {
  complex_2d(*nx, *ny, re(a), *lda, re(b), *ldb);
}
void sprod2d_(const int *nx, const int *ny, float *a, const int *lda, const float *b, const int *ldb) {
  packed_2d(*nx, *ny, a, *lda, b, *ldb);
}
void dprod2d_(const int *nx, const int *ny, double *a, const int *lda, const double *b, const int *ldb) {
  packed_2d(*nx, *ny, a, *lda, b, *ldb);
}
void sprod2du_(const int *nx, const int *ny, float *a, const int *lda, const float *b, const int *ldb) {
  unpacked_2d(*nx, *ny, a, *lda, b, *ldb);
}
void dprod2du_(const int *nx, const int *ny, double *a, const int *lda, const double *b, const int *ldb) {
  unpacked_2d(*nx, *ny, a, *lda, b, *ldb);
}

void cprod3d_(const int *nx, const int *ny, const int *nz, numera_complex *a, const int *ld1a, const int *ld2a,
              const numera_complex *b, const int *ld1b, const int *ld2b) {
  complex_3d(*nx, *ny, *nz, re(a), *ld1a, *ld2a, re(b), *ld1b, *ld2b);
}
void zprod3d_(const int *nx, const int *ny, const int *nz, numera_zomplex *a, const int *ld1a, const int *ld2a,
              const numera_zomplex *b, const int *ld1b, const int *ld2b) {
  complex_3d(*nx, *ny, *nz, re(a), *ld1a, *ld2a, re(b), *ld1b, *ld2b);
}
void sprod3d_(const int *nx, const int *ny, const int *nz, float *a, const int *ld1a, const int *ld2a,
              const float *b, const int *ld1b, const int *ld2b) {
  packed_3d(*nx, *ny, *nz, a, *ld1a, *ld2a, b, *ld1b, *ld2b);
}
void dprod3d_(const int *nx, const int *ny, const int *nz, double *a, const int *ld1a, const int *ld2a,
              const double *b, const int *ld1b, const int *ld2b) {
  packed_3d(*nx, *ny, *nz, a, *ld1a, *ld2a, b, *ld1b, *ld2b);
}
void sprod3du_(const int *nx, const int *ny, const int *nz, float *a, const int *ld1a, const int *ld2a,
               const float *b, const int *ld1b, const int *ld2b) {
  unpacked_3d(*nx, *ny, *nz, a, *ld1a, *ld2a, b, *ld1b, *ld2b);
}
void dprod3du_(const int *nx, const int *ny, const int *nz, double *a, const int *ld1a, const int *ld2a,
               const double *b, const int *ld1b, const int *ld2b) {
  unpacked_3d(*nx, *ny, *nz, a, *ld1a, *ld2a, b, *ld1b, *ld2b);
}

// ---- C forms: the Fortran-callable form with the scalars' addresses ----
void cprod1d(int n, numera_complex *a, int inca, const numera_complex *b, int incb) {
  cprod1d_(&n, a, &inca, b, &incb);
}
void zprod1d(int n, numera_zomplex *a, int inca, const numera_zomplex *b, int incb) {
  zprod1d_(&n, a, &inca, b, &incb);
}
void sprod1d(int n, float *a, int inca, const float *b, int incb) { sprod1d_(&n, a, &inca, b, &incb); }
void dprod1d(int n, double *a, int inca, const double *b, int incb) { dprod1d_(&n, a, &inca, b, &incb); }
void sprod1du(int n, float *a, int inca, const float *b, int incb) { sprod1du_(&n, a, &inca, b, &incb); }
void dprod1du(int n, double *a, int inca, const double *b, int incb) { dprod1du_(&n, a, &inca, b, &incb); }
void csprod1d(int n, float *a, int offa, int inca, const float *b, int offb, int incb) {
  csprod1d_(&n, a, &offa, &inca, b, &offb, &incb);
}
void zdprod1d(int n, double *a, int offa, int inca, const double *b, int offb, int incb) {
  zdprod1d_(&n, a, &offa, &inca, b, &offb, &incb);
}
void cprod2d(int nx, int ny, numera_complex *a, int lda, const numera_complex *b, int ldb) {
  cprod2d_(&nx, &ny, a, &lda, b, &ldb);
}
void zprod2d(int nx, int ny, numera_zomplex *a, int lda, const numera_zomplex *b, int ldb) {
  zprod2d_(&nx, &ny, a, &lda, b, &ldb);
}
void sprod2d(int nx, int ny, float *a, int lda, const float *b, int ldb) { sprod2d_(&nx, &ny, a, &lda, b, &ldb); }
void dprod2d(int nx, int ny, double *a, int lda, const double *b, int ldb) { dprod2d_(&nx, &ny, a, &lda, b, &ldb); }
void sprod2du(int nx, int ny, float *a, int lda, const float *b, int ldb) { sprod2du_(&nx, &ny, a, &lda, b, &ldb); }
void dprod2du(int nx, int ny, double *a, int lda, const double *b, int ldb) {
  dprod2du_(&nx, &ny, a, &lda, b, &ldb);
}
void cprod3d(int nx, int ny, int nz, numera_complex *a, int ld1a, int ld2a, const numera_complex *b, int ld1b,
             int ld2b) {
  cprod3d_(&nx, &ny, &nz, a, &ld1a, &ld2a, b, &ld1b, &ld2b);
}
void zprod3d(int nx, int ny, int nz, numera_zomplex *a, int ld1a, int ld2a, const numera_zomplex *b, int ld1b,
             int ld2b) {
  zprod3d_(&nx, &ny, &nz, a, &ld1a, &ld2a, b, &ld1b, &ld2b);
}
void sprod3d(int nx, int ny, int nz, float *a, int ld1a, int ld2a, const float *b, int ld1b, int ld2b) {
  sprod3d_(&nx, &ny, &nz, a, &ld1a, &ld2a, b, &ld1b, &ld2b);
}
void dprod3d(int nx, int ny, int nz, double *a, int ld1a, int ld2a, const double *b, int ld1b, int ld2b) {
  dprod3d_(&nx, &ny, &nz, a, &ld1a, &ld2a, b, &ld1b, &ld2b);
}
void sprod3du(int nx, int ny, int nz, float *a, int ld1a, int ld2a, const float *b, int ld1b, int ld2b) {
  sprod3du_(&nx, &ny, &nz, a, &ld1a, &ld2a, b, &ld1b, &ld2b);
}
void dprod3du(int nx, int ny, int nz, double *a, int ld1a, int ld2a, const double *b, int ld1b, int ld2b) {
  dprod3du_(&nx, &ny, &nz, a, &ld1a, &ld2a, b, &ld1b, &ld2b);
}

}  // extern "C"
