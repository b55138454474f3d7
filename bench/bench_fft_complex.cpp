// One-dimensional complex FFT: cfft1d and zfft1d (forward, stride 1)
// against FFTW's in-place plans of the same length on the same data.
// Save tables and FFTW plans (FFTW_MEASURE) are made once per length,
// outside the timed loop.  Each timed iteration copies the same input into
// the buffer and transforms it (the copy keeps the values from growing and
// costs both sides the same).  At the end a table prints our time, FFTW's
// and the ratio ours/FFTW per length.
#include <numera/fft/fft.h>

#include <benchmark/benchmark.h>

#include "fft_bench_support.hpp"

#ifdef HAVE_FFTW3
#include <fftw3.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fft_bench;

std::vector<long> lengths() {
  std::vector<long> n;
  for (int e = 6; e <= 20; ++e) n.push_back(1L << e);
  // Prime lengths and lengths with one factor 7, 11 or 13 run the general
  // odd-prime pass.
  for (long v : {360L, 1000L, 3000L, 100000L, 97L, 1009L, 10007L, 7168L, 5632L, 3328L, 3003L}) n.push_back(v);
  return n;
}

// n complex values of the same data for both sides.
template <typename R> std::vector<R> complex_input(long n) { return input<R>(static_cast<std::size_t>(2 * n), static_cast<unsigned>(n)); }

// A buffer of n complex values.
template <typename R> struct Buffer {
  Aligned block;
  R *p;
  explicit Buffer(long n) : block(sizeof(R) * 2 * n), p(static_cast<R *>(block.p)) {}
};

void ours_single(benchmark::State &st, long n) {
  const auto x = complex_input<float>(n);
  Buffer<float> buf(n);
  std::unique_ptr<numera_complex, decltype(&std::free)> save(cfft1di(static_cast<int>(n), nullptr), &std::free);
  auto *a = reinterpret_cast<numera_complex *>(buf.p);
  for (auto _ : st) {
    std::memcpy(buf.p, x.data(), sizeof(float) * 2 * n);
    cfft1d(-1, static_cast<int>(n), a, 1, save.get());
    benchmark::ClobberMemory();
  }
}

void ours_double(benchmark::State &st, long n) {
  const auto x = complex_input<double>(n);
  Buffer<double> buf(n);
  std::unique_ptr<numera_zomplex, decltype(&std::free)> save(zfft1di(static_cast<int>(n), nullptr), &std::free);
  auto *a = reinterpret_cast<numera_zomplex *>(buf.p);
  for (auto _ : st) {
    std::memcpy(buf.p, x.data(), sizeof(double) * 2 * n);
    zfft1d(-1, static_cast<int>(n), a, 1, save.get());
    benchmark::ClobberMemory();
  }
}

#ifdef HAVE_FFTW3
// One buffer and one plan per length for the whole program.
template <typename R, typename Plan> struct Planned {
  Buffer<R> buf;
  Plan plan;
  explicit Planned(long n) : buf(n), plan(make(n, buf.p)) {}
  static fftwf_plan make_one(long n, float *p) {
    auto *c = reinterpret_cast<fftwf_complex *>(p);
    return fftwf_plan_dft_1d(static_cast<int>(n), c, c, FFTW_FORWARD, FFTW_MEASURE);
  }
  static fftw_plan make_one(long n, double *p) {
    auto *c = reinterpret_cast<fftw_complex *>(p);
    return fftw_plan_dft_1d(static_cast<int>(n), c, c, FFTW_FORWARD, FFTW_MEASURE);
  }
  static Plan make(long n, R *p) { return make_one(n, p); }
};

template <typename R, typename Plan>
Planned<R, Plan> &planned(long n) {
  static std::map<long, std::unique_ptr<Planned<R, Plan>>> cache;
  auto &slot = cache[n];
  if (!slot) slot = std::make_unique<Planned<R, Plan>>(n);
  return *slot;
}

void fftw_single(benchmark::State &st, long n) {
  const auto x = complex_input<float>(n);
  auto &p = planned<float, fftwf_plan>(n);
  for (auto _ : st) {
    std::memcpy(p.buf.p, x.data(), sizeof(float) * 2 * n);
    fftwf_execute(p.plan);
    benchmark::ClobberMemory();
  }
}

void fftw_double(benchmark::State &st, long n) {
  const auto x = complex_input<double>(n);
  auto &p = planned<double, fftw_plan>(n);
  for (auto _ : st) {
    std::memcpy(p.buf.p, x.data(), sizeof(double) * 2 * n);
    fftw_execute(p.plan);
    benchmark::ClobberMemory();
  }
}
#endif

std::string name(const char *what, long n) { return std::string(what) + "/" + std::to_string(n); }

}  // namespace

int main(int argc, char **argv) {
  for (long n : lengths()) {
    benchmark::RegisterBenchmark(name("cfft1d", n).c_str(), ours_single, n);
#ifdef HAVE_FFTW3
    benchmark::RegisterBenchmark(name("fftwf", n).c_str(), fftw_single, n);
#endif
    benchmark::RegisterBenchmark(name("zfft1d", n).c_str(), ours_double, n);
#ifdef HAVE_FFTW3
    benchmark::RegisterBenchmark(name("fftw", n).c_str(), fftw_double, n);
#endif
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
#ifndef HAVE_FFTW3
  std::printf("\nFFTW not found: only our times were measured.\n");
#endif

  std::printf("\n| n | cfft1d ns | FFTW (float) ns | ratio | zfft1d ns | FFTW (double) ns | ratio |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (long n : lengths()) {
    const double cs = reporter.ns_of(name("cfft1d", n)), fs = reporter.ns_of(name("fftwf", n));
    const double zd = reporter.ns_of(name("zfft1d", n)), fd = reporter.ns_of(name("fftw", n));
    if (cs < 0 && zd < 0) continue;
    std::printf("| %ld | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f |\n", n, cs, fs, ratio(cs, fs), zd, fd,
                ratio(zd, fd));
  }
  benchmark::Shutdown();
  return 0;
}
