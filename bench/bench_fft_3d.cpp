// Three-dimensional FFTs: cfft3d (complex, in place) and sfft3d (real,
// packed spectrum, in place) on n^3 arrays (named kind/n:N/threads:T) and
// on 64x64x1024 (nx x ny x nz, nx contiguous; named
// kind/64x64x1024/threads:T) against FFTW's 3-D plans of the same size
// with the same number of threads (1, 4, 8 and all processors).  Each side runs one untimed forward and
// backward pair before the timing (FFTW's planning has run its own).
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
#include <string>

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

void bm_complex(benchmark::State &state, int nx, int ny, int nz, int threads) {
  const std::size_t points = static_cast<std::size_t>(nx) * ny * nz;
  numera_complex *save = cfft3di(nx, ny, nz, nullptr);
  std::vector<float> a = input<float>(2 * points, 1);
#ifdef HAVE_FFTW3
  fftw_threads(threads);
  fftwf_complex *c = fftwf_alloc_complex(points);
  fftwf_plan f = fftwf_plan_dft_3d(nz, ny, nx, c, c, FFTW_FORWARD, FFTW_MEASURE);
  fftwf_plan b = fftwf_plan_dft_3d(nz, ny, nx, c, c, FFTW_BACKWARD, FFTW_MEASURE);
  std::copy(a.begin(), a.end(), reinterpret_cast<float *>(c));
#endif
  omp_set_num_threads(threads);
  auto *data = reinterpret_cast<numera_complex *>(a.data());
  cfft3d(-1, nx, ny, nz, data, nx, ny, save);
  cfft3d(1, nx, ny, nz, data, nx, ny, save);
  scale(a.data(), a.size(), 1.0f / static_cast<float>(points));
  double ours = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    cfft3d(-1, nx, ny, nz, data, nx, ny, save);
    cfft3d(1, nx, ny, nz, data, nx, ny, save);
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

void bm_real(benchmark::State &state, int nx, int ny, int nz, int threads) {
  const std::size_t points = static_cast<std::size_t>(nx) * ny * nz;
  float *save = sfft3di(nx, ny, nz, nullptr);
  std::vector<float> a = input<float>(points, 2);
#ifdef HAVE_FFTW3
  fftw_threads(threads);
  float *r = fftwf_alloc_real(points);
  fftwf_complex *c = fftwf_alloc_complex(static_cast<std::size_t>(nz) * ny * (nx / 2 + 1));
  fftwf_plan f = fftwf_plan_dft_r2c_3d(nz, ny, nx, r, c, FFTW_MEASURE);
  fftwf_plan b = fftwf_plan_dft_c2r_3d(nz, ny, nx, c, r, FFTW_MEASURE);
  std::copy(a.begin(), a.end(), r);
#endif
  omp_set_num_threads(threads);
  sfft3d(-1, nx, ny, nz, a.data(), nx, ny, save);
  sfft3d(1, nx, ny, nz, a.data(), nx, ny, save);
  scale(a.data(), a.size(), 1.0f / static_cast<float>(points));
  double ours = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    sfft3d(-1, nx, ny, nz, a.data(), nx, ny, save);
    sfft3d(1, nx, ny, nz, a.data(), nx, ny, save);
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

struct Shape {
  int nx, ny, nz;
};
const Shape kShapes[] = {{64, 64, 64}, {128, 128, 128}, {256, 256, 256}, {64, 64, 1024}};

std::string name(const char *what, Shape s, int threads) {
  const std::string shape = s.nx == s.ny && s.ny == s.nz ? "n:" + std::to_string(s.nx)
                                                         : std::to_string(s.nx) + "x" + std::to_string(s.ny) + "x" +
                                                               std::to_string(s.nz);
  return std::string(what) + "/" + shape + "/threads:" + std::to_string(threads);
}

}  // namespace

int main(int argc, char **argv) {
#ifdef HAVE_FFTW3
  // FFT_BENCH_WISDOM=prefix: FFTW's plans of an earlier run are read from
  // prefix.f and this run's written back (see bench_fft_2d.cpp).
  const char *wisdom = std::getenv("FFT_BENCH_WISDOM");
  if (wisdom) {
    fftw_threads(1);
    fftwf_import_wisdom_from_filename((std::string(wisdom) + ".f").c_str());
  }
#endif
  for (int kind = 0; kind < 2; ++kind)
    for (Shape s : kShapes)
      for (int t : thread_counts(omp_get_num_procs()))
        benchmark::RegisterBenchmark(name(kind ? "sfft3d" : "cfft3d", s, t).c_str(), kind ? bm_real : bm_complex,
                                     s.nx, s.ny, s.nz, t)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
#ifdef HAVE_FFTW3
  if (wisdom) fftwf_export_wisdom_to_filename((std::string(wisdom) + ".f").c_str());
#endif
  benchmark::Shutdown();
  return 0;
}
