// Spectrum scaling: the scaled elements against alpha * x in the factor's
// precision, padding rows and columns left alone, no work for empty
// dimensions, and the unpacked-spectrum count that includes the Nyquist
// value.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// One scaling member: element type E of `parts` reals of type A.
template <typename E, typename A, int Parts> struct Member {
  using Elem = E;
  using Real = A;
  static constexpr int parts = Parts;
};
struct C : Member<numera_complex, float, 2> {
  static void s1(int n, float a, numera_complex *x, int inc) { cscal1d(n, a, x, inc); }
  static void s2(int nx, int ny, float a, numera_complex *x, int lda) { cscal2d(nx, ny, a, x, lda); }
  static void s3(int nx, int ny, int nz, float a, numera_complex *x, int l1, int l2) {
    cscal3d(nx, ny, nz, a, x, l1, l2);
  }
  static constexpr auto f1 = cscal1d_;
  static constexpr auto f2 = cscal2d_;
  static constexpr auto f3 = cscal3d_;
};
struct Z : Member<numera_zomplex, double, 2> {
  static void s1(int n, double a, numera_zomplex *x, int inc) { zscal1d(n, a, x, inc); }
  static void s2(int nx, int ny, double a, numera_zomplex *x, int lda) { zscal2d(nx, ny, a, x, lda); }
  static void s3(int nx, int ny, int nz, double a, numera_zomplex *x, int l1, int l2) {
    zscal3d(nx, ny, nz, a, x, l1, l2);
  }
  static constexpr auto f1 = zscal1d_;
  static constexpr auto f2 = zscal2d_;
  static constexpr auto f3 = zscal3d_;
};
struct S : Member<float, float, 1> {
  static void s1(int n, float a, float *x, int inc) { sscal1d(n, a, x, inc); }
  static void s2(int nx, int ny, float a, float *x, int lda) { sscal2d(nx, ny, a, x, lda); }
  static void s3(int nx, int ny, int nz, float a, float *x, int l1, int l2) { sscal3d(nx, ny, nz, a, x, l1, l2); }
  static constexpr auto f1 = sscal1d_;
  static constexpr auto f2 = sscal2d_;
  static constexpr auto f3 = sscal3d_;
};
struct D : Member<double, double, 1> {
  static void s1(int n, double a, double *x, int inc) { dscal1d(n, a, x, inc); }
  static void s2(int nx, int ny, double a, double *x, int lda) { dscal2d(nx, ny, a, x, lda); }
  static void s3(int nx, int ny, int nz, double a, double *x, int l1, int l2) { dscal3d(nx, ny, nz, a, x, l1, l2); }
  static constexpr auto f1 = dscal1d_;
  static constexpr auto f2 = dscal2d_;
  static constexpr auto f3 = dscal3d_;
};

template <typename M> class Scaling : public ::testing::Test {
 protected:
  using R = typename M::Real;
  using E = typename M::Elem;
  static constexpr R alpha = R(-0.3);

  // `count` elements of random reals.
  static std::vector<E> random_elements(std::size_t count, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<R> u(-1, 1);
    std::vector<E> v(count);
    R *r = reinterpret_cast<R *>(v.data());
    for (std::size_t i = 0; i < count * M::parts; ++i) r[i] = u(gen);
    return v;
  }

  // Every real of element i is alpha times its old value when scaled(i),
  // otherwise bit-identical to it.
  template <typename Pred>
  static void expect_scaled(const std::vector<E> &before, const std::vector<E> &after, Pred scaled) {
    const R *b = reinterpret_cast<const R *>(before.data());
    const R *a = reinterpret_cast<const R *>(after.data());
    for (std::size_t i = 0; i < before.size(); ++i)
      for (int p = 0; p < M::parts; ++p) {
        const std::size_t j = i * M::parts + p;
        if (scaled(static_cast<long>(i))) {
          ASSERT_EQ(a[j], alpha * b[j]) << "element " << i << " part " << p;
        } else {
          ASSERT_EQ(std::memcmp(&a[j], &b[j], sizeof(R)), 0) << "element " << i << " part " << p;
        }
      }
  }
};

using Members = ::testing::Types<C, Z, S, D>;
TYPED_TEST_SUITE(Scaling, Members);

TYPED_TEST(Scaling, OneDimensionScalesEveryIncthElement) {
  using M = TypeParam;
  const int n = 7, inc = 3;
  const auto before = this->random_elements(n * inc, 1);
  auto c_form = before, f_form = before;
  M::s1(n, this->alpha, c_form.data(), inc);
  M::f1(&n, &this->alpha, f_form.data(), &inc);
  this->expect_scaled(before, c_form, [&](long i) { return i % inc == 0; });
  this->expect_scaled(before, f_form, [&](long i) { return i % inc == 0; });
}

TYPED_TEST(Scaling, TwoDimensionsLeaveTheLeadingDimensionPaddingAlone) {
  using M = TypeParam;
  const struct {
    int nx, ny, lda;
  } shapes[] = {{5, 4, 8}, {1, 9, 2}, {6, 1, 6}, {0, 3, 4}, {13, 17, 15}};
  for (int threads : {1, 3}) {
    omp_set_num_threads(threads);
    for (const auto &s : shapes) {
      SCOPED_TRACE(::testing::Message() << s.nx << "x" << s.ny << " lda " << s.lda << ", " << threads << " threads");
      const auto before = this->random_elements(static_cast<std::size_t>(s.lda) * (s.ny + 1), 2);
      auto c_form = before, f_form = before;
      M::s2(s.nx, s.ny, this->alpha, c_form.data(), s.lda);
      M::f2(&s.nx, &s.ny, &this->alpha, f_form.data(), &s.lda);
      auto in_rows = [&](long i) { return i % s.lda < s.nx && i / s.lda < s.ny; };
      this->expect_scaled(before, c_form, in_rows);
      this->expect_scaled(before, f_form, in_rows);
    }
  }
  omp_set_num_threads(1);
}

TYPED_TEST(Scaling, ThreeDimensionsLeavePaddingRowsAndColumnsAlone) {
  using M = TypeParam;
  const struct {
    int nx, ny, nz, ld1, ld2;
  } shapes[] = {{3, 4, 5, 6, 7}, {4, 2, 9, 4, 2}, {1, 1, 3, 2, 3}, {5, 3, 1, 5, 4}};
  for (int threads : {1, 4}) {
    omp_set_num_threads(threads);
    for (const auto &s : shapes) {
      SCOPED_TRACE(::testing::Message() << s.nx << "x" << s.ny << "x" << s.nz << ", " << threads << " threads");
      const long plane = static_cast<long>(s.ld1) * s.ld2;
      const auto before = this->random_elements(static_cast<std::size_t>(plane) * (s.nz + 1), 3);
      auto c_form = before, f_form = before;
      M::s3(s.nx, s.ny, s.nz, this->alpha, c_form.data(), s.ld1, s.ld2);
      M::f3(&s.nx, &s.ny, &s.nz, &this->alpha, f_form.data(), &s.ld1, &s.ld2);
      auto inside = [&](long i) { return i % s.ld1 < s.nx && i % plane / s.ld1 < s.ny && i / plane < s.nz; };
      this->expect_scaled(before, c_form, inside);
      this->expect_scaled(before, f_form, inside);
    }
  }
  omp_set_num_threads(1);
}

// With no rows (2-D) or no planes (3-D) nothing else is even read: every
// other argument may be null.
TYPED_TEST(Scaling, NoRowsOrPlanesReadNothingElse) {
  using M = TypeParam;
  for (int empty : {0, -2}) {
    M::f2(nullptr, &empty, nullptr, nullptr, nullptr);
    M::f3(nullptr, nullptr, &empty, nullptr, nullptr, nullptr, nullptr);
    M::s2(4, empty, this->alpha, nullptr, 4);
    M::s3(4, 3, empty, this->alpha, nullptr, 4, 3);
  }
}

// The unpacked spectrum of n = 8 reals is 5 complex values (10 reals):
// count 10 scales all of them, count 8 leaves the Nyquist value X(4).
template <typename R> void check_unpacked_nyquist(void (*scal)(int, R, R *, int),
                                                  int (*fft)(int, int, R *, int, R *), R *(*init)(int, R *)) {
  const int n = 8;
  std::vector<R> save(n + 15);
  ASSERT_NE(init(n, save.data()), nullptr);
  std::vector<R> spectrum(10);
  for (int j = 0; j < n; ++j) spectrum[j] = R(j * j % 5) + R(0.5);
  ASSERT_EQ(fft(-1, n, spectrum.data(), 1, save.data()), 0);
  ASSERT_NE(spectrum[8], R(0));  // a Nyquist value that scaling changes
  for (int count : {10, 8}) {
    SCOPED_TRACE(count);
    auto scaled = spectrum;
    scal(count, R(0.5), scaled.data(), 1);
    for (int j = 0; j < 10; ++j) EXPECT_EQ(scaled[j], j < count ? R(0.5) * spectrum[j] : spectrum[j]) << j;
  }
}

TEST(ScalingSpectrum, UnpackedCountIncludesTheNyquistValue) {
  check_unpacked_nyquist<float>(sscal1d, sfft1du, sfft1di);
  check_unpacked_nyquist<double>(dscal1d, dfft1du, dfft1di);
}

}  // namespace
