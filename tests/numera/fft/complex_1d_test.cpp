// One-dimensional complex transforms in C form: accuracy against a naive
// DFT in long double, round trip, impulse, strides, split storage and the
// argument checks.
#include <numera/fft/fft.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using LComplex = std::complex<long double>;

// Values exactly representable in single precision, so one reference
// serves both precisions.
std::vector<LComplex> random_input(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<LComplex> x(n);
  for (auto &v : x) {
    const float re = u(gen), im = u(gen);
    v = LComplex(re, im);
  }
  return x;
}

// X(k) = sum_j x(j) exp(job * 2 pi i jk / n), angles reduced exactly.
std::vector<LComplex> naive_dft(const std::vector<LComplex> &x, int job) {
  const long n = static_cast<long>(x.size());
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<LComplex> root(n);
  for (long r = 0; r < n; ++r) {
    const long double a = 2 * pi * static_cast<long double>(r) / static_cast<long double>(n);
    root[r] = LComplex(cosl(a), job * sinl(a));
  }
  std::vector<LComplex> X(n);
  for (long k = 0; k < n; ++k) {
    long double re = 0, im = 0;
    long r = 0;
    for (long j = 0; j < n; ++j) {
      re += x[j].real() * root[r].real() - x[j].imag() * root[r].imag();
      im += x[j].real() * root[r].imag() + x[j].imag() * root[r].real();
      r += k;
      if (r >= n) r -= n;
    }
    X[k] = LComplex(re, im);
  }
  return X;
}

template <typename Getter>
double relative_rms(const std::vector<LComplex> &ref, Getter got) {
  long double err = 0, norm = 0;
  for (size_t k = 0; k < ref.size(); ++k) {
    err += std::norm(got(k) - ref[k]);
    norm += std::norm(ref[k]);
  }
  return static_cast<double>(sqrtl(err / norm));
}

// The four storage forms of one precision run on the same input.
template <typename Cx, typename R> struct Forms;
template <> struct Forms<numera_complex, float> {
  static numera_complex *init(int n) { return cfft1di(n, nullptr); }
  static int inter(int job, int n, numera_complex *a, int inc, const numera_complex *s) {
    return cfft1d(job, n, a, inc, s);
  }
  static int split(int job, int n, float *a, int off, int inc, const numera_complex *s) {
    return csfft1d(job, n, a, off, inc, s);
  }
};
template <> struct Forms<numera_zomplex, double> {
  static numera_zomplex *init(int n) { return zfft1di(n, nullptr); }
  static int inter(int job, int n, numera_zomplex *a, int inc, const numera_zomplex *s) {
    return zfft1d(job, n, a, inc, s);
  }
  static int split(int job, int n, double *a, int off, int inc, const numera_zomplex *s) {
    return zdfft1d(job, n, a, off, inc, s);
  }
};

template <typename Cx, typename R>
void check_against_dft(int n, double tolerance) {
  using F = Forms<Cx, R>;
  const auto x = random_input(n, 1000u + n);
  std::unique_ptr<Cx, decltype(&std::free)> save(F::init(n), &std::free);
  ASSERT_NE(save, nullptr);
  for (int job : {-1, 1}) {
    const auto ref = naive_dft(x, job);
    std::vector<Cx> a(n);
    for (int j = 0; j < n; ++j) a[j] = {static_cast<R>(x[j].real()), static_cast<R>(x[j].imag())};
    ASSERT_EQ(F::inter(job, n, a.data(), 1, save.get()), 0);
    EXPECT_LT(relative_rms(ref, [&](size_t k) { return LComplex(a[k].re, a[k].im); }), tolerance)
        << "interleaved n=" << n << " job=" << job;

    // Split storage: n real parts, then n imaginary parts.
    std::vector<R> s(2 * n);
    for (int j = 0; j < n; ++j) {
      s[j] = static_cast<R>(x[j].real());
      s[n + j] = static_cast<R>(x[j].imag());
    }
    ASSERT_EQ(F::split(job, n, s.data(), n, 1, save.get()), 0);
    EXPECT_LT(relative_rms(ref, [&](size_t k) { return LComplex(s[k], s[n + k]); }), tolerance)
        << "split n=" << n << " job=" << job;
  }
}

const int kLengths[] = {1,  2,  3,  4,   5,   7,    8,    11,   12,   13,   16,
                        49, 60, 77, 97, 360, 1000, 1024, 2310, 3136, 4096};

TEST(Complex1d, SingleMatchesNaiveDft) {
  for (int n : kLengths) check_against_dft<numera_complex, float>(n, 1e-5);
}
TEST(Complex1d, DoubleMatchesNaiveDft) {
  for (int n : kLengths) check_against_dft<numera_zomplex, double>(n, 1e-13);
}

// Forward then backward multiplies by n; an impulse at 0 becomes all ones
// (exactly: every pass only adds zeros and multiplies by (1, 0)).
template <typename Cx, typename R>
void round_trip_and_impulse(double tolerance) {
  using F = Forms<Cx, R>;
  for (int n : {1, 6, 7, 77, 120, 3136}) {
    std::unique_ptr<Cx, decltype(&std::free)> save(F::init(n), &std::free);
    const auto x = random_input(n, 7u * n);
    std::vector<Cx> a(n);
    for (int j = 0; j < n; ++j) a[j] = {static_cast<R>(x[j].real()), static_cast<R>(x[j].imag())};
    ASSERT_EQ(F::inter(-1, n, a.data(), 1, save.get()), 0);
    ASSERT_EQ(F::inter(1, n, a.data(), 1, save.get()), 0);
    std::vector<LComplex> scaled(x);
    for (auto &v : scaled) v *= static_cast<long double>(n);
    EXPECT_LT(relative_rms(scaled, [&](size_t k) { return LComplex(a[k].re, a[k].im); }), tolerance)
        << "n=" << n;

    for (int job : {-1, 1}) {
      std::vector<Cx> d(n, Cx{0, 0});
      d[0] = {1, 0};
      ASSERT_EQ(F::inter(job, n, d.data(), 1, save.get()), 0);
      for (int k = 0; k < n; ++k) {
        ASSERT_EQ(d[k].re, 1) << "n=" << n << " k=" << k;
        ASSERT_EQ(d[k].im, 0) << "n=" << n << " k=" << k;
      }
    }
  }
}
TEST(Complex1d, RoundTripAndImpulseSingle) { round_trip_and_impulse<numera_complex, float>(1e-5); }
TEST(Complex1d, RoundTripAndImpulseDouble) { round_trip_and_impulse<numera_zomplex, double>(1e-13); }

// A stride of 3 changes only every third value, and those exactly as the
// contiguous transform would; split storage with inc 2 and off 1 is the
// interleaved layout and gives the same bits.
template <typename Cx, typename R>
void strides_and_split_layouts() {
  using F = Forms<Cx, R>;
  for (int n : {5, 12, 77}) {
    std::unique_ptr<Cx, decltype(&std::free)> save(F::init(n), &std::free);
    const auto x = random_input(3 * n, 99u + n);
    std::vector<Cx> strided(3 * n);
    for (int j = 0; j < 3 * n; ++j)
      strided[j] = {static_cast<R>(x[j].real()), static_cast<R>(x[j].imag())};
    for (int job : {-1, 1}) {
      const std::vector<Cx> before = strided;
      std::vector<Cx> dense(n);
      for (int j = 0; j < n; ++j) dense[j] = strided[3 * j];
      ASSERT_EQ(F::inter(job, n, strided.data(), 3, save.get()), 0);
      ASSERT_EQ(F::inter(job, n, dense.data(), 1, save.get()), 0);
      for (int j = 0; j < 3 * n; ++j) {
        const Cx &want = j % 3 == 0 ? dense[j / 3] : before[j];
        ASSERT_EQ(std::memcmp(&strided[j], &want, sizeof(Cx)), 0) << "n=" << n << " j=" << j;
      }

      std::vector<Cx> pairs(dense);
      ASSERT_EQ(F::split(job, n, reinterpret_cast<R *>(pairs.data()), 1, 2, save.get()), 0);
      ASSERT_EQ(F::inter(job, n, dense.data(), 1, save.get()), 0);
      EXPECT_EQ(std::memcmp(pairs.data(), dense.data(), sizeof(Cx) * n), 0) << "n=" << n;
    }
  }
}
TEST(Complex1d, StridesAndSplitLayoutsSingle) { strides_and_split_layouts<numera_complex, float>(); }
TEST(Complex1d, StridesAndSplitLayoutsDouble) { strides_and_split_layouts<numera_zomplex, double>(); }

// ---- argument checks ----

std::string message(const char *routine, const char *what) {
  const std::string rule = std::string(what) == "job" ? "+1 or -1" : "strictly positive";
  return std::string("Error in \"") + routine + "\" \n\"" + what + "\" should be " + rule + "\n";
}

struct BadCall {
  int job, n, inc;
  std::vector<const char *> complaints;
};

TEST(Complex1d, ArgumentChecksReportEveryFailureAndTouchNothing) {
  const BadCall calls[] = {
      {0, 0, 0, {"job", "n", "inc"}}, {-1, 5, -2, {"inc"}}, {2, 5, 1, {"job"}},
      {1, -3, 1, {"n"}},              {7, 1, 0, {"job", "inc"}},
  };
  // Canary data and a table that must stay as they are (a save pointer of
  // garbage would do, it must not be read).
  std::vector<numera_zomplex> zdata(16, numera_zomplex{3.5, -2.25}), ztab(64, numera_zomplex{9, 9});
  std::vector<numera_complex> cdata(16, numera_complex{3.5f, -2.25f}), ctab(64, numera_complex{9, 9});
  const auto zd0 = zdata, zt0 = ztab;
  const auto cd0 = cdata, ct0 = ctab;
  for (const auto &c : calls) {
    struct Routine {
      const char *name;
      std::function<int()> call;
    };
    const Routine routines[] = {
        {"cfft1d", [&] { return cfft1d(c.job, c.n, cdata.data(), c.inc, ctab.data()); }},
        {"zfft1d", [&] { return zfft1d(c.job, c.n, zdata.data(), c.inc, ztab.data()); }},
        {"csfft1d",
         [&] { return csfft1d(c.job, c.n, reinterpret_cast<float *>(cdata.data()), 1, c.inc, ctab.data()); }},
        {"zdfft1d",
         [&] { return zdfft1d(c.job, c.n, reinterpret_cast<double *>(zdata.data()), 1, c.inc, ztab.data()); }},
    };
    for (const auto &r : routines) {
      std::string expected;
      for (const char *what : c.complaints) expected += message(r.name, what);
      testing::internal::CaptureStderr();
      const int rc = r.call();
      EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << r.name;
      EXPECT_EQ(rc, -static_cast<int>(c.complaints.size())) << r.name;
    }
  }
  EXPECT_EQ(std::memcmp(zdata.data(), zd0.data(), sizeof(numera_zomplex) * zdata.size()), 0);
  EXPECT_EQ(std::memcmp(ztab.data(), zt0.data(), sizeof(numera_zomplex) * ztab.size()), 0);
  EXPECT_EQ(std::memcmp(cdata.data(), cd0.data(), sizeof(numera_complex) * cdata.size()), 0);
  EXPECT_EQ(std::memcmp(ctab.data(), ct0.data(), sizeof(numera_complex) * ctab.size()), 0);
}

TEST(Complex1d, InitialisersRefuseNonPositiveLengths) {
  for (int n : {0, -1, -100}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cfft1di(n, nullptr), nullptr);
    EXPECT_EQ(zfft1di(n, nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              message("cfft1di", "n") + message("zfft1di", "n"));
  }
  // A caller's table is filled and handed back; n = 1 leaves it as it was.
  std::vector<numera_zomplex> t(8 + 15), one(1 + 15, numera_zomplex{4, 4});
  EXPECT_EQ(zfft1di(8, t.data()), t.data());
  EXPECT_EQ(reinterpret_cast<int *>(t.data() + 8)[1], 2);
  EXPECT_EQ(zfft1di(1, one.data()), one.data());
  for (const auto &v : one) EXPECT_EQ(v.re, 4);
}

}  // namespace
