// The convolution theorem end to end: forward transforms of x and h, their
// product, the backward transform of it scaled by 1/N equals the direct
// circular convolution of x and h (computed in long double), for complex,
// split, packed and unpacked real data in one and two dimensions.
#include "fft/spectrum_convolution.hpp"

namespace {

using namespace spectrum_convolution;

template <typename R> std::vector<Layout<R>> layouts_1d(int n) {
  using A = Api<R>;
  std::shared_ptr<void> c(A::ci1(n), FreeTable()), s(A::si1(n), FreeTable());
  const auto *ct = static_cast<const typename A::C *>(c.get());
  auto *st = static_cast<R *>(s.get());
  const int u2 = 2 * (n / 2 + 1);
  return {
      {"complex inc 2", true, n, 1, 1, 4u * n, [](long x, long, long) { return 4 * x; }, 1,
       [=](int job, R *a) { return A::c1(job, n, a, 2, ct); }, [=](R *a, const R *b) { A::cp1(n, a, 2, b); },
       [=](R f, R *a) { A::cscal1(n, f, a, 2); }, c},
      {"split", true, n, 1, 1, 2u * n, [](long x, long, long) { return x; }, n,
       [=](int job, R *a) { return A::cs1(job, n, a, n, 1, ct); }, [=](R *a, const R *b) { A::csp1(n, a, n, b); },
       [=](R f, R *a) { A::sscal1(2 * n, f, a); }, c},
      {"packed", false, n, 1, 1, std::size_t(n), [](long x, long, long) { return x; }, 0,
       [=](int job, R *a) { return A::s1(job, n, a, st); }, [=](R *a, const R *b) { A::sp1(n, a, b); },
       [=](R f, R *a) { A::sscal1(n, f, a); }, s},
      {"unpacked", false, n, 1, 1, std::size_t(u2), [](long x, long, long) { return x; }, 0,
       [=](int job, R *a) { return A::s1u(job, n, a, st); }, [=](R *a, const R *b) { A::sp1u(n, a, b); },
       [=](R f, R *a) { A::sscal1(u2, f, a); }, s},
  };
}

template <typename R> std::vector<Layout<R>> layouts_2d(int nx, int ny) {
  using A = Api<R>;
  std::shared_ptr<void> c(A::ci2(nx, ny), FreeTable()), s(A::si2(nx, ny), FreeTable()),
      su(A::si2u(nx, ny), FreeTable());
  const auto *ct = static_cast<const typename A::C *>(c.get());
  const auto *st = static_cast<const R *>(s.get());
  const auto *sut = static_cast<const R *>(su.get());
  const int u2 = 2 * (nx / 2 + 1), ldc = nx + 1, lds = nx + 2, ldu = u2 + 1;
  return {
      {"complex", true, nx, ny, 1, 2u * ldc * ny, [=](long x, long y, long) { return 2 * (x + y * ldc); }, 1,
       [=](int job, R *a) { return A::c2(job, nx, ny, a, ldc, ct); },
       [=](R *a, const R *b) { A::cp2(nx, ny, a, ldc, b); }, [=](R f, R *a) { A::cscal2(nx, ny, f, a, ldc); }, c},
      {"packed", false, nx, ny, 1, std::size_t(lds) * ny, [=](long x, long y, long) { return x + y * lds; }, 0,
       [=](int job, R *a) { return A::s2(job, nx, ny, a, lds, st); },
       [=](R *a, const R *b) { A::sp2(nx, ny, a, lds, b); }, [=](R f, R *a) { A::sscal2(nx, ny, f, a, lds); }, s},
      {"unpacked", false, nx, ny, 1, std::size_t(ldu) * ny, [=](long x, long y, long) { return x + y * ldu; }, 0,
       [=](int job, R *a) { return A::s2u(job, nx, ny, a, ldu, sut); },
       [=](R *a, const R *b) { A::sp2u(nx, ny, a, ldu, b); }, [=](R f, R *a) { A::sscal2(u2, ny, f, a, ldu); },
       su},
  };
}

template <typename R> class ConvolutionTheorem : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(ConvolutionTheorem, Precisions);

TYPED_TEST(ConvolutionTheorem, OneDimension) {
  for (int n : {1, 2, 7, 8, 12, 15, 30})
    for (const auto &l : layouts_1d<TypeParam>(n)) check_theorem(l, 100 + n);
}

TYPED_TEST(ConvolutionTheorem, TwoDimensions) {
  const struct {
    int nx, ny;
  } shapes[] = {{6, 4}, {5, 3}, {4, 5}, {7, 6}, {1, 4}, {2, 2}, {9, 1}};
  for (const auto &s : shapes)
    for (const auto &l : layouts_2d<TypeParam>(s.nx, s.ny)) check_theorem(l, 200 + s.nx * 10 + s.ny);
}

}  // namespace
