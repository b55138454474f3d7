// One-dimensional real FFTs: sfft1d, dfft1d (packed spectrum) and sfft1du
// (unpacked spectrum) against FFTW's r2c/c2r plans of the same length.
//
// One iteration is a forward transform, a backward transform and a scaling
// by 1/n (so the data stay bounded); the peer does the same with its r2c and
// c2r plans, made once with FFTW_MEASURE outside the timing.  The benchmark
// time is ours; the counters give both per-iteration times in
// microseconds and ratio = ours / FFTW (below 1: we are faster).  Both run
// in one thread on the same data.
#include <numera/fft/fft.h>

#include <benchmark/benchmark.h>

#include "fft_bench_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#ifdef HAVE_FFTW3
#include <fftw3.h>
#endif

namespace {

const int kSizes[] = {1 << 6,  1 << 7,  1 << 8,  1 << 9,  1 << 10, 1 << 11, 1 << 12, 1 << 13,
                      1 << 14, 1 << 15, 1 << 16, 1 << 17, 1 << 18, 1 << 19, 1 << 20, 360,
                      1000,    3000,    100000,
                      // Primes and lengths with one factor 7, 11 or 13 run the
                      // general odd-prime pass.
                      97,      1009,    10007,   7168,    5632,    3328,    3003};

using namespace fft_bench;

// n values uniform in (-1, 1), then zeros up to len.
template <typename R> std::vector<R> padded_input(int n, std::size_t len) {
  std::mt19937 gen(n);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  std::vector<R> v(len, R(0));
  for (int i = 0; i < n; ++i) v[i] = static_cast<R>(dist(gen));
  return v;
}

template <typename R> struct Ours;
template <> struct Ours<float> {
  static float *init(int n) { return sfft1di(n, nullptr); }
  static void run(bool unpacked, int job, int n, float *a, float *s) {
    if (unpacked)
      sfft1du(job, n, a, 1, s);
    else
      sfft1d(job, n, a, 1, s);
  }
};
template <> struct Ours<double> {
  static double *init(int n) { return dfft1di(n, nullptr); }
  static void run(bool, int job, int n, double *a, double *s) { dfft1d(job, n, a, 1, s); }
};

#ifdef HAVE_FFTW3
template <typename R> struct Peer;
template <> struct Peer<float> {
  fftwf_plan f, b;
  float *r;
  fftwf_complex *c;
  explicit Peer(int n) {
    r = fftwf_alloc_real(n);
    c = fftwf_alloc_complex(n / 2 + 1);
    f = fftwf_plan_dft_r2c_1d(n, r, c, FFTW_MEASURE);
    b = fftwf_plan_dft_c2r_1d(n, c, r, FFTW_MEASURE);
  }
  ~Peer() {
    fftwf_destroy_plan(f);
    fftwf_destroy_plan(b);
    fftwf_free(r);
    fftwf_free(c);
  }
  void round_trip() {
    fftwf_execute(f);
    fftwf_execute(b);
  }
};
template <> struct Peer<double> {
  fftw_plan f, b;
  double *r;
  fftw_complex *c;
  explicit Peer(int n) {
    r = fftw_alloc_real(n);
    c = fftw_alloc_complex(n / 2 + 1);
    f = fftw_plan_dft_r2c_1d(n, r, c, FFTW_MEASURE);
    b = fftw_plan_dft_c2r_1d(n, c, r, FFTW_MEASURE);
  }
  ~Peer() {
    fftw_destroy_plan(f);
    fftw_destroy_plan(b);
    fftw_free(r);
    fftw_free(c);
  }
  void round_trip() {
    fftw_execute(f);
    fftw_execute(b);
  }
};
#endif

template <typename R, bool Unpacked> void bm_real(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  R *save = Ours<R>::init(n);
  std::vector<R> a = padded_input<R>(n, n + 2);
#ifdef HAVE_FFTW3
  Peer<R> peer(n);  // planned before any timing
#endif
  double ours = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Ours<R>::run(Unpacked, -1, n, a.data(), save);
    Ours<R>::run(Unpacked, 1, n, a.data(), save);
    scale(a.data(), n, R(1) / R(n));
    ours += seconds_since(t0);
    benchmark::DoNotOptimize(a.data());
  }
#ifdef HAVE_FFTW3
  const std::vector<R> x = padded_input<R>(n, n);
  std::copy(x.begin(), x.end(), peer.r);
  const double theirs = timed_runs(
      state.iterations(),
      [&] {
        peer.round_trip();
        scale(peer.r, n, R(1) / R(n));
      },
      [&] { benchmark::DoNotOptimize(peer.r); });
  set_time_counters(state, ours, theirs, TimeUnit::us);
#else
  set_time_counters(state, ours, -1, TimeUnit::us);
#endif
  std::free(save);
}

void sizes(benchmark::internal::Benchmark *b) {
  for (int n : kSizes) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(bm_real, float, false)->Name("sfft1d")->Apply(sizes);
BENCHMARK_TEMPLATE(bm_real, double, false)->Name("dfft1d")->Apply(sizes);
BENCHMARK_TEMPLATE(bm_real, float, true)->Name("sfft1du")->Apply(sizes);

}  // namespace

BENCHMARK_MAIN();
