// The convolution theorem end to end in three dimensions: complex, packed
// and unpacked real data, forward transforms, product, scaled backward
// transform against a direct circular convolution in long double.
#include "fft/spectrum_convolution.hpp"

namespace {

using namespace spectrum_convolution;

template <typename R> struct Api3;
template <> struct Api3<float> {
  using C = numera_complex;
  static C *ci(int nx, int ny, int nz) { return cfft3di(nx, ny, nz, nullptr); }
  static int c(int job, int nx, int ny, int nz, float *a, int l1, int l2, const C *s) {
    return cfft3d(job, nx, ny, nz, reinterpret_cast<C *>(a), l1, l2, s);
  }
  static void cp(int nx, int ny, int nz, float *a, int l1, int l2, const float *b) {
    cprod3d(nx, ny, nz, reinterpret_cast<C *>(a), l1, l2, reinterpret_cast<const C *>(b), l1, l2);
  }
  static void cscal(int nx, int ny, int nz, float f, float *a, int l1, int l2) {
    cscal3d(nx, ny, nz, f, reinterpret_cast<C *>(a), l1, l2);
  }
  static float *si(int nx, int ny, int nz) { return sfft3di(nx, ny, nz, nullptr); }
  static float *siu(int nx, int ny, int nz) { return sfft3dui(nx, ny, nz, nullptr); }
  static int s(int job, int nx, int ny, int nz, float *a, int l1, int l2, const float *t) {
    return sfft3d(job, nx, ny, nz, a, l1, l2, t);
  }
  static int su(int job, int nx, int ny, int nz, float *a, int l1, int l2, const float *t) {
    return sfft3du(job, nx, ny, nz, a, l1, l2, t);
  }
  static void sp(int nx, int ny, int nz, float *a, int l1, int l2, const float *b) {
    sprod3d(nx, ny, nz, a, l1, l2, b, l1, l2);
  }
  static void spu(int nx, int ny, int nz, float *a, int l1, int l2, const float *b) {
    sprod3du(nx, ny, nz, a, l1, l2, b, l1, l2);
  }
  static void sscal(int nx, int ny, int nz, float f, float *a, int l1, int l2) { sscal3d(nx, ny, nz, f, a, l1, l2); }
};
template <> struct Api3<double> {
  using C = numera_zomplex;
  static C *ci(int nx, int ny, int nz) { return zfft3di(nx, ny, nz, nullptr); }
  static int c(int job, int nx, int ny, int nz, double *a, int l1, int l2, const C *s) {
    return zfft3d(job, nx, ny, nz, reinterpret_cast<C *>(a), l1, l2, s);
  }
  static void cp(int nx, int ny, int nz, double *a, int l1, int l2, const double *b) {
    zprod3d(nx, ny, nz, reinterpret_cast<C *>(a), l1, l2, reinterpret_cast<const C *>(b), l1, l2);
  }
  static void cscal(int nx, int ny, int nz, double f, double *a, int l1, int l2) {
    zscal3d(nx, ny, nz, f, reinterpret_cast<C *>(a), l1, l2);
  }
  static double *si(int nx, int ny, int nz) { return dfft3di(nx, ny, nz, nullptr); }
  static double *siu(int nx, int ny, int nz) { return dfft3dui(nx, ny, nz, nullptr); }
  static int s(int job, int nx, int ny, int nz, double *a, int l1, int l2, const double *t) {
    return dfft3d(job, nx, ny, nz, a, l1, l2, t);
  }
  static int su(int job, int nx, int ny, int nz, double *a, int l1, int l2, const double *t) {
    return dfft3du(job, nx, ny, nz, a, l1, l2, t);
  }
  static void sp(int nx, int ny, int nz, double *a, int l1, int l2, const double *b) {
    dprod3d(nx, ny, nz, a, l1, l2, b, l1, l2);
  }
  static void spu(int nx, int ny, int nz, double *a, int l1, int l2, const double *b) {
    dprod3du(nx, ny, nz, a, l1, l2, b, l1, l2);
  }
  static void sscal(int nx, int ny, int nz, double f, double *a, int l1, int l2) { dscal3d(nx, ny, nz, f, a, l1, l2); }
};

template <typename R> std::vector<Layout<R>> layouts_3d(int nx, int ny, int nz) {
  using A = Api3<R>;
  std::shared_ptr<void> c(A::ci(nx, ny, nz), FreeTable()), s(A::si(nx, ny, nz), FreeTable()),
      su(A::siu(nx, ny, nz), FreeTable());
  const auto *ct = static_cast<const typename A::C *>(c.get());
  const auto *st = static_cast<const R *>(s.get());
  const auto *sut = static_cast<const R *>(su.get());
  const int u2 = 2 * (nx / 2 + 1), l2 = ny + 1, lc = nx + 1, ls = nx + 2, lu = u2 + 1;
  return {
      {"complex 3-D", true, nx, ny, nz, 2u * lc * l2 * nz,
       [=](long x, long y, long z) { return 2 * (x + (y + z * l2) * lc); }, 1,
       [=](int job, R *a) { return A::c(job, nx, ny, nz, a, lc, l2, ct); },
       [=](R *a, const R *b) { A::cp(nx, ny, nz, a, lc, l2, b); },
       [=](R f, R *a) { A::cscal(nx, ny, nz, f, a, lc, l2); }, c},
      {"packed 3-D", false, nx, ny, nz, std::size_t(ls) * l2 * nz,
       [=](long x, long y, long z) { return x + (y + z * l2) * ls; }, 0,
       [=](int job, R *a) { return A::s(job, nx, ny, nz, a, ls, l2, st); },
       [=](R *a, const R *b) { A::sp(nx, ny, nz, a, ls, l2, b); },
       [=](R f, R *a) { A::sscal(nx, ny, nz, f, a, ls, l2); }, s},
      {"unpacked 3-D", false, nx, ny, nz, std::size_t(lu) * l2 * nz,
       [=](long x, long y, long z) { return x + (y + z * l2) * lu; }, 0,
       [=](int job, R *a) { return A::su(job, nx, ny, nz, a, lu, l2, sut); },
       [=](R *a, const R *b) { A::spu(nx, ny, nz, a, lu, l2, b); },
       [=](R f, R *a) { A::sscal(u2, ny, nz, f, a, lu, l2); }, su},
  };
}

template <typename R> class ConvolutionTheorem3D : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ConvolutionTheorem3D, Precisions);

TYPED_TEST(ConvolutionTheorem3D, ThreeDimensions) {
  const struct {
    int nx, ny, nz;
  } shapes[] = {{4, 3, 2}, {3, 4, 5}, {2, 2, 6}, {5, 1, 3}, {6, 5, 4}};
  for (const auto &s : shapes)
    for (const auto &l : layouts_3d<TypeParam>(s.nx, s.ny, s.nz)) check_theorem(l, 300 + s.nx * 100 + s.ny * 10 + s.nz);
}

}  // namespace
