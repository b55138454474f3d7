// Fortran-callable passes of the real mixed-radix transforms, packed and
// unpacked: sradf2_ ... sradf5_, sradfg_ (forward), sradb2_ ... sradbg_
// (backward), sradfu2_ ... sradfug_ and sradbu2_ ... sradbug_ (unpacked) in
// single precision, dradf2_ ... dradbug_ in double.  Each is a one-line
// wrapper of the pass templates in real_passes.hpp.  Called with a group
// count below 2 an unpacked special pass runs its final (forward) or first
// (backward) form, which writes or reads the unpacked layout; otherwise it
// is the packed pass.  The unpacked general passes are the packed ones.
#include <numera/fft/fft.h>

#include "numera/fft/real/real_passes.hpp"

namespace {

using namespace numera_fft;

// Forward passes; U: the unpacked form.
template <typename R, bool U>
void forward2(const int *m, const int *L, const R *in, R *out, const R *w1) {
  if (U && *L < 2)
    radf2<R, true>(*m, *L, in, out, w1);
  else
    radf2<R, false>(*m, *L, in, out, w1);
}
template <typename R, bool U>
void forward3(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2) {
  if (U && *L < 2)
    radf3<R, true>(*m, *L, in, out, w1, w2);
  else
    radf3<R, false>(*m, *L, in, out, w1, w2);
}
template <typename R, bool U>
void forward4(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, const R *w3) {
  if (U && *L < 2)
    radf4<R, true>(*m, *L, in, out, w1, w2, w3);
  else
    radf4<R, false>(*m, *L, in, out, w1, w2, w3);
}
template <typename R, bool U>
void forward5(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, const R *w3,
              const R *w4) {
  if (U && *L < 2)
    radf5<R, true>(*m, *L, in, out, w1, w2, w3, w4);
  else
    radf5<R, false>(*m, *L, in, out, w1, w2, w3, w4);
}
template <typename R>
void forward_general(const int *m, const int *p, const int *L, const int *mL, R *first, R *second,
                     const R *w) {
  radfg<R>(*m, *p, *L, *mL, first, second, w);
}

// Backward passes; U: the unpacked form.
template <typename R, bool U>
void backward2(const int *m, const int *L, const R *in, R *out, const R *w1) {
  if (U && *L < 2)
    radb2<R, true>(*m, *L, in, out, w1);
  else
    radb2<R, false>(*m, *L, in, out, w1);
}
template <typename R, bool U>
void backward3(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2) {
  if (U && *L < 2)
    radb3<R, true>(*m, *L, in, out, w1, w2);
  else
    radb3<R, false>(*m, *L, in, out, w1, w2);
}
template <typename R, bool U>
void backward4(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, const R *w3) {
  if (U && *L < 2)
    radb4<R, true>(*m, *L, in, out, w1, w2, w3);
  else
    radb4<R, false>(*m, *L, in, out, w1, w2, w3);
}
template <typename R, bool U>
void backward5(const int *m, const int *L, const R *in, R *out, const R *w1, const R *w2, const R *w3,
               const R *w4) {
  if (U && *L < 2)
    radb5<R, true>(*m, *L, in, out, w1, w2, w3, w4);
  else
    radb5<R, false>(*m, *L, in, out, w1, w2, w3, w4);
}
template <typename R>
void backward_general(const int *m, const int *p, const int *L, const int *mL, R *first, R *second,
                      const R *w) {
  radbg<R>(*m, *p, *L, *mL, first, second, w);
}

}  // namespace

extern "C" {

// Single precision: packed forward, packed backward, unpacked forward, unpacked backward.
void sradf2_(const int *m, const int *L, const float *in, float *out, const float *w1) {
  forward2<float, false>(m, L, in, out, w1);
}
void sradf3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2) {
  forward3<float, false>(m, L, in, out, w1, w2);
}
void sradf4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3) {
  forward4<float, false>(m, L, in, out, w1, w2, w3);
}
void sradf5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3, const float *w4) {
  forward5<float, false>(m, L, in, out, w1, w2, w3, w4);
}
void sradfg_(const int *m, const int *p, const int *L, const int *mL, float *first, float *, float *,
             float *second, float *, const float *w) {
  forward_general<float>(m, p, L, mL, first, second, w);
}
void sradb2_(const int *m, const int *L, const float *in, float *out, const float *w1) {
  backward2<float, false>(m, L, in, out, w1);
}
void sradb3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2) {
  backward3<float, false>(m, L, in, out, w1, w2);
}
void sradb4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3) {
  backward4<float, false>(m, L, in, out, w1, w2, w3);
}
void sradb5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
             const float *w3, const float *w4) {
  backward5<float, false>(m, L, in, out, w1, w2, w3, w4);
}
void sradbg_(const int *m, const int *p, const int *L, const int *mL, float *first, float *, float *,
             float *second, float *, const float *w) {
  backward_general<float>(m, p, L, mL, first, second, w);
}
void sradfu2_(const int *m, const int *L, const float *in, float *out, const float *w1) {
  forward2<float, true>(m, L, in, out, w1);
}
void sradfu3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2) {
  forward3<float, true>(m, L, in, out, w1, w2);
}
void sradfu4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
              const float *w3) {
  forward4<float, true>(m, L, in, out, w1, w2, w3);
}
void sradfu5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
              const float *w3, const float *w4) {
  forward5<float, true>(m, L, in, out, w1, w2, w3, w4);
}
void sradfug_(const int *m, const int *p, const int *L, const int *mL, float *first, float *, float *,
              float *second, float *, const float *w) {
  forward_general<float>(m, p, L, mL, first, second, w);
}
void sradbu2_(const int *m, const int *L, const float *in, float *out, const float *w1) {
  backward2<float, true>(m, L, in, out, w1);
}
void sradbu3_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2) {
  backward3<float, true>(m, L, in, out, w1, w2);
}
void sradbu4_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
              const float *w3) {
  backward4<float, true>(m, L, in, out, w1, w2, w3);
}
void sradbu5_(const int *m, const int *L, const float *in, float *out, const float *w1, const float *w2,
              const float *w3, const float *w4) {
  backward5<float, true>(m, L, in, out, w1, w2, w3, w4);
}
void sradbug_(const int *m, const int *p, const int *L, const int *mL, float *first, float *, float *,
              float *second, float *, const float *w) {
  backward_general<float>(m, p, L, mL, first, second, w);
}

// Double precision: packed forward, packed backward, unpacked forward, unpacked backward.
void dradf2_(const int *m, const int *L, const double *in, double *out, const double *w1) {
  forward2<double, false>(m, L, in, out, w1);
}
void dradf3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2) {
  forward3<double, false>(m, L, in, out, w1, w2);
}
void dradf4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
             const double *w3) {
  forward4<double, false>(m, L, in, out, w1, w2, w3);
}
void dradf5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
             const double *w3, const double *w4) {
  forward5<double, false>(m, L, in, out, w1, w2, w3, w4);
}
void dradfg_(const int *m, const int *p, const int *L, const int *mL, double *first, double *, double *,
             double *second, double *, const double *w) {
  forward_general<double>(m, p, L, mL, first, second, w);
}
void dradb2_(const int *m, const int *L, const double *in, double *out, const double *w1) {
  backward2<double, false>(m, L, in, out, w1);
}
void dradb3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2) {
  backward3<double, false>(m, L, in, out, w1, w2);
}
void dradb4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
             const double *w3) {
  backward4<double, false>(m, L, in, out, w1, w2, w3);
}
void dradb5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
             const double *w3, const double *w4) {
  backward5<double, false>(m, L, in, out, w1, w2, w3, w4);
}
void dradbg_(const int *m, const int *p, const int *L, const int *mL, double *first, double *, double *,
             double *second, double *, const double *w) {
  backward_general<double>(m, p, L, mL, first, second, w);
}
void dradfu2_(const int *m, const int *L, const double *in, double *out, const double *w1) {
  forward2<double, true>(m, L, in, out, w1);
}
void dradfu3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2) {
  forward3<double, true>(m, L, in, out, w1, w2);
}
void dradfu4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3) {
  forward4<double, true>(m, L, in, out, w1, w2, w3);
}
void dradfu5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3, const double *w4) {
  forward5<double, true>(m, L, in, out, w1, w2, w3, w4);
}
void dradfug_(const int *m, const int *p, const int *L, const int *mL, double *first, double *, double *,
              double *second, double *, const double *w) {
  forward_general<double>(m, p, L, mL, first, second, w);
}
void dradbu2_(const int *m, const int *L, const double *in, double *out, const double *w1) {
  backward2<double, true>(m, L, in, out, w1);
}
void dradbu3_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2) {
  backward3<double, true>(m, L, in, out, w1, w2);
}
void dradbu4_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3) {
  backward4<double, true>(m, L, in, out, w1, w2, w3);
}
void dradbu5_(const int *m, const int *L, const double *in, double *out, const double *w1, const double *w2,
              const double *w3, const double *w4) {
  backward5<double, true>(m, L, in, out, w1, w2, w3, w4);
}
void dradbug_(const int *m, const int *p, const int *L, const int *mL, double *first, double *, double *,
              double *second, double *, const double *w) {
  backward_general<double>(m, p, L, mL, first, second, w);
}

}  // extern "C"
