// Three-dimensional FFTs: cfft3d (complex, in place) and sfft3d (real,
// packed spectrum, in place) on n^3 arrays against FFTW's 3-D plans of the
// same size with the same number of threads.
//
// One iteration is a forward and a backward transform; the data are scaled
// back by 1/n^3 outside the timing, on both sides.  FFTW plans are made once
// per case with FFTW_MEASURE before any timing (complex in place, real r2c
// and c2r out of place, its natural mode).  The benchmark time is ours; the
// counters give both per-iteration times in milliseconds and
// ratio = ours / FFTW (below 1: we are faster).  Our thread count is set
// with omp_set_num_threads, FFTW's with fftw(f)_plan_with_nthreads.
#include <numera/fft/fft.h>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "fft_bench_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

#ifdef HAVE_FFTW3
#include <fftw3.h>
#endif

namespace {

using namespace fft_bench;

#ifdef HAVE_FFTW3
struct FftwThreads {
  FftwThreads() { fftwf_init_threads(); }
};
void fftw_threads(int t) {
  static FftwThreads once;
  fftwf_plan_with_nthreads(t);
}
#endif

void bm_complex(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  const std::size_t points = static_cast<std::size_t>(n) * n * n;
  numera_complex *save = cfft3di(n, n, n, nullptr);
  std::vector<float> a = input<float>(2 * points, 1);
#ifdef HAVE_FFTW3
  fftw_threads(threads);
  fftwf_complex *c = fftwf_alloc_complex(points);
  fftwf_plan f = fftwf_plan_dft_3d(n, n, n, c, c, FFTW_FORWARD, FFTW_MEASURE);
  fftwf_plan b = fftwf_plan_dft_3d(n, n, n, c, c, FFTW_BACKWARD, FFTW_MEASURE);
  std::copy(a.begin(), a.end(), reinterpret_cast<float *>(c));
#endif
  omp_set_num_threads(threads);
  auto *data = reinterpret_cast<numera_complex *>(a.data());
  double ours = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    cfft3d(-1, n, n, n, data, n, n, save);
    cfft3d(1, n, n, n, data, n, n, save);
    ours += seconds_since(t0);
    state.PauseTiming();
    scale(a.data(), a.size(), 1.0f / static_cast<float>(points));
    state.ResumeTiming();
  }
#ifdef HAVE_FFTW3
  const double theirs = timed_runs(
      state.iterations(),
      [&] {
        fftwf_execute(f);
        fftwf_execute(b);
      },
      [&] { scale(reinterpret_cast<float *>(c), 2 * points, 1.0f / static_cast<float>(points)); });
  set_time_counters(state, ours, theirs, TimeUnit::ms);
  fftwf_destroy_plan(f);
  fftwf_destroy_plan(b);
  fftwf_free(c);
#else
  set_time_counters(state, ours, -1, TimeUnit::ms);
#endif
  omp_set_num_threads(1);
  std::free(save);
}

void bm_real(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  const std::size_t points = static_cast<std::size_t>(n) * n * n;
  float *save = sfft3di(n, n, n, nullptr);
  std::vector<float> a = input<float>(points, 2);
#ifdef HAVE_FFTW3
  fftw_threads(threads);
  float *r = fftwf_alloc_real(points);
  fftwf_complex *c = fftwf_alloc_complex(static_cast<std::size_t>(n) * n * (n / 2 + 1));
  fftwf_plan f = fftwf_plan_dft_r2c_3d(n, n, n, r, c, FFTW_MEASURE);
  fftwf_plan b = fftwf_plan_dft_c2r_3d(n, n, n, c, r, FFTW_MEASURE);
  std::copy(a.begin(), a.end(), r);
#endif
  omp_set_num_threads(threads);
  double ours = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    sfft3d(-1, n, n, n, a.data(), n, n, save);
    sfft3d(1, n, n, n, a.data(), n, n, save);
    ours += seconds_since(t0);
    state.PauseTiming();
    scale(a.data(), a.size(), 1.0f / static_cast<float>(points));
    state.ResumeTiming();
  }
#ifdef HAVE_FFTW3
  const double theirs = timed_runs(
      state.iterations(),
      [&] {
        fftwf_execute(f);
        fftwf_execute(b);
      },
      [&] { scale(r, points, 1.0f / static_cast<float>(points)); });
  set_time_counters(state, ours, theirs, TimeUnit::ms);
  fftwf_destroy_plan(f);
  fftwf_destroy_plan(b);
  fftwf_free(r);
  fftwf_free(c);
#else
  set_time_counters(state, ours, -1, TimeUnit::ms);
#endif
  omp_set_num_threads(1);
  std::free(save);
}

void cases(benchmark::internal::Benchmark *b) {
  for (int n : {64, 128, 256})
    for (int t : {1, 4, 8}) b->Args({n, t});
  b->ArgNames({"n", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(bm_complex)->Name("cfft3d")->Apply(cases);
BENCHMARK(bm_real)->Name("sfft3d")->Apply(cases);

}  // namespace

BENCHMARK_MAIN();
