// Many-vector drivers: one 1-D kernel over m vectors of one length that lie
// lda apart in one array, one contiguous group of vectors per thread.
//
// Complex vectors are transformed in groups by the batched-lines engine,
// one vector per lane, where they lie (slice k, or slices 2k-2 and 2k-1,
// as its scratch when large enough); otherwise, and for real vectors:
// contiguous vectors (inc = 1) are transformed where they lie with slice k
// of the work as the kernel's scratch.  Strided vectors are gathered into
// buffer k (work slice 2k-2), transformed there with scratch slice 2k-1 and
// scattered back.  Slices are chosen by the group number, never by the
// thread, so the result does not depend on how groups meet threads.  The
// gather and scatter follow the BLAS copy rules: a negative stride walks
// the vector from its far end.
#include "numera/fft/fft.h"
#include "numera/fft/plane/many_vector_drivers.hpp"
#include "numera/fft/plane/batched_lines.hpp"
#include "numera/fft/plane/claimed_ranges.hpp"
#include "numera/fft/precision.hpp"
#include "platform/mp/mp.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

using idx = std::ptrdiff_t;

// A vector element of W reals of type R.
template <typename R, int W> inline void put(R *dst, const R *src) { std::memcpy(dst, src, W * sizeof(R)); }

// Element k of a length-len vector with stride inc, BLAS style.
inline idx strided(idx k, idx len, idx inc) { return inc < 0 ? (len - 1 - k) * -inc : k * inc; }

template <typename R> struct Loop {
  void (*kernel)(const int *, R *, const R *, R *);
  int batched;  // complex vectors: -1 forward, 1 backward through the batch; 0 real
  int n;      // transform length
  long m, p;  // vectors, groups
  R *a;
  idx inc, lda;  // in elements
  const R *save;
  R *work;
  idx slice;  // L, in reals
  idx len;    // elements moved per vector: n, or the whole unpacked slot
};

template <typename R, int W> void in_place_body(long first, long count, long, long, void *ctx) {
  const auto &c = *static_cast<const Loop<R> *>(ctx);
  for (long k = first; k < first + count; ++k) {
    long lo, hi;
    numera_fft::vector_group(k, c.m, c.p, &lo, &hi);
    R *scratch = c.work + (k - 1) * c.slice;
    if (c.batched && numera_fft::batched_lines_job<R>(c.batched, c.n, hi - lo + 1, c.a + (lo - 1) * c.lda * W,
                                                      c.lda * W, W, c.save, scratch, c.slice))
      continue;
    for (long v = lo; v <= hi; ++v) c.kernel(&c.n, c.a + (v - 1) * c.lda * W, c.save, scratch);
  }
}

template <typename R, int W> void strided_body(long first, long count, long, long, void *ctx) {
  const auto &c = *static_cast<const Loop<R> *>(ctx);
  for (long k = first; k < first + count; ++k) {
    long lo, hi;
    numera_fft::vector_group(k, c.m, c.p, &lo, &hi);
    R *buffer = c.work + (2 * k - 2) * c.slice;
    R *scratch = c.work + (2 * k - 1) * c.slice;
    if (c.batched) {
      // Element e of each vector at first + e*inc (first: the far end for
      // a negative stride), the vectors lda apart: batched in place.
      R *first = c.a + (lo - 1) * c.lda * W + strided(0, c.len, c.inc) * W;
      if (numera_fft::batched_lines_job<R>(c.batched, c.n, hi - lo + 1, first, c.lda * W, c.inc * W, c.save, buffer,
                                           2 * c.slice)) {
        // The buffer ends holding the group's last vector, as after the
        // gathered path.
        const R *vec = c.a + (hi - 1) * c.lda * W;
        for (idx e = 0; e < c.len; ++e) put<R, W>(buffer + e * W, vec + strided(e, c.len, c.inc) * W);
        continue;
      }
    }
    for (long v = lo; v <= hi; ++v) {
      R *vec = c.a + (v - 1) * c.lda * W;
      for (idx e = 0; e < c.len; ++e) put<R, W>(buffer + e * W, vec + strided(e, c.len, c.inc) * W);
      c.kernel(&c.n, buffer, c.save, scratch);
      for (idx e = 0; e < c.len; ++e) put<R, W>(vec + strided(e, c.len, c.inc) * W, buffer + e * W);
    }
  }
}

// W reals per element; unpacked drivers move whole slots of 2*((n+2)/2)
// reals.
template <typename R, int W, bool Unpacked>
void drive(int job, int n, int m, R *a, int inc, int lda, const R *save, R *work,
           void (*forward)(const int *, R *, const R *, R *), void (*backward)(const int *, R *, const R *, R *)) {
  if (m < 1) return;
  long p = mp_numthreads_();
  if (p > m) p = m;
  const idx slot = Unpacked ? 2 * ((idx{n} + 2) / 2) : idx{n};
  // Complex vectors go through the batched lines (same bits as one kernel
  // call per vector); real ones keep the kernel.
  const int batched = (W == 2 && !Unpacked) ? (job == -1 ? -1 : 1) : 0;
  Loop<R> loop{job == -1 ? forward : backward, batched, n, m, p, a, inc, lda, save, work, slot * W, slot};
  __mp_simple_sched_(1, p, 1, inc == 1 ? in_place_body<R, W> : strided_body<R, W>, &loop);
}

}  // namespace

namespace numera_fft {

template <typename R> void (*row_kernel(RowKind kind, bool fwd))(const int *, R *, const R *, R *) {
  switch (kind) {
    case RowKind::complex_rows: return fwd ? Prec<R>::complex_forward : Prec<R>::complex_backward;
    case RowKind::real_rows: return fwd ? Prec<R>::real_forward : Prec<R>::real_backward;
    case RowKind::real_unpacked_rows: break;
  }
  return fwd ? Prec<R>::real_forward_unpacked : Prec<R>::real_backward_unpacked;
}

// Complex rows up to this length go to the kernel one by one: with only
// one row of scratch per member the batches across rows are narrow, and
// (measured at 256, single and double) they cost more than the kernel on
// the contiguous row; longer rows are batched as the driver batches them.
constexpr int kPlainRows = 256;

template <typename R>
void RowsJob<R>::prepare(int job, int n_, int m_, R *a_, int lda, const R *save_, R *work_, RowKind kind, long threads) {
  const bool unpacked = kind == RowKind::real_unpacked_rows;
  w = kind == RowKind::complex_rows ? 2 : 1;
  const idx slot = unpacked ? 2 * ((idx{n_} + 2) / 2) : idx{n_};
  kernel = row_kernel<R>(kind, job == -1);
  batched = w == 2 ? (job == -1 ? -1 : 1) : 0;
  n = n_;
  m = m_;
  a = a_;
  ld = idx{lda} * w;
  save = save_;
  work = work_;
  slice = slot * w;
  members = std::max(1L, std::min<long>(threads, m_));
  chunk = std::max<long>(1, m_ / (4 * members));
  chunks.reset(m_ > 0 ? (m_ + chunk - 1) / chunk : 0, members);
  starts.store(0, std::memory_order_relaxed);
}

template <typename R> void RowsJob<R>::member(long me) {
  if (me >= members) return;
  R *scratch = work + me * slice;
  chunks.run(me, [&](long q) {
    const long lo = q * chunk, cnt = std::min(chunk, m - lo);
    R *v0 = a + lo * ld;
    if (batched && n > kPlainRows && batched_lines_job<R>(batched, n, cnt, v0, ld, 2, save, scratch, slice)) return;
    for (long v = lo; v < lo + cnt; ++v) kernel(&n, a + v * ld, save, scratch);
  });
}

template struct RowsJob<float>;
template struct RowsJob<double>;

}  // namespace numera_fft

extern "C" {

void cmp1dfft_(const int *job, const int *n, const int *m, float *a, const int *inc, const int *lda,
               const float *save, float *work) {
  drive<float, 2, false>(*job, *n, *m, a, *inc, *lda, save, work, cfftf_, cfftb_);
}
void zmp1dfft_(const int *job, const int *n, const int *m, double *a, const int *inc, const int *lda,
               const double *save, double *work) {
  drive<double, 2, false>(*job, *n, *m, a, *inc, *lda, save, work, zfftf_, zfftb_);
}
void smp1dfft_(const int *job, const int *n, const int *m, float *a, const int *inc, const int *lda,
               const float *save, float *work) {
  drive<float, 1, false>(*job, *n, *m, a, *inc, *lda, save, work, sfftf_, sfftb_);
}
void dmp1dfft_(const int *job, const int *n, const int *m, double *a, const int *inc, const int *lda,
               const double *save, double *work) {
  drive<double, 1, false>(*job, *n, *m, a, *inc, *lda, save, work, dfftf_, dfftb_);
}
void smp1dfftu_(const int *job, const int *n, const int *m, float *a, const int *inc, const int *lda,
                const float *save, float *work) {
  drive<float, 1, true>(*job, *n, *m, a, *inc, *lda, save, work, sfftfu_, sfftbu_);
}
void dmp1dfftu_(const int *job, const int *n, const int *m, double *a, const int *inc, const int *lda,
                const double *save, double *work) {
  drive<double, 1, true>(*job, *n, *m, a, *inc, *lda, save, work, dfftfu_, dfftbu_);
}

}  // extern "C"
