// Two-dimensional FFTs: cfft2d, zfft2d (complex, forward) and sfft2d,
// dfft2d, sfft2du (real, forward, packed and unpacked spectrum) on square
// arrays of 256^2 ... 4096^2 at 1, 4 and 8 threads, against FFTW's
// in-place plans of the same size with the same thread count (complex
// dft_2d; real r2c_2d on rows padded to 2*(n/2 + 1) reals).  Save tables
// and FFTW plans (FFTW_MEASURE) are made once per case, outside the timed
// loop.  Each timed iteration copies the same input into the buffer and
// transforms it (the copy costs both sides the same).  The default work
// budget (FFT_MAXMEM unset) is used.  At the end a table prints our time,
// FFTW's and the ratio ours/FFTW per case.
#include <numera/fft/fft.h>

#include <benchmark/benchmark.h>
#include <omp.h>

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

const long kSizes[] = {256, 512, 1024, 2048, 4096};
const int kThreads[] = {1, 4, 8};

enum Kind { kC, kZ, kS, kD, kSU };
const char *const kOurs[] = {"cfft2d", "zfft2d", "sfft2d", "dfft2d", "sfft2du"};
const char *const kPeer[] = {"fftwf_dft_2d", "fftw_dft_2d", "fftwf_r2c_2d", "fftw_r2c_2d", "fftwf_r2c_2d"};

bool is_double(Kind k) { return k == kZ || k == kD; }
bool is_complex(Kind k) { return k == kC || k == kZ; }

// Reals per row and in the whole array.
long row_reals(Kind k, long n) { return is_complex(k) ? 2 * n : (k == kSU ? 2 * (n / 2 + 1) : n); }
long array_reals(Kind k, long n) { return row_reals(k, n) * n; }

template <typename R> void ours(benchmark::State &st, Kind k, long n, int threads) {
  omp_set_num_threads(threads);
  const int ni = static_cast<int>(n);
  const long len = array_reals(k, n);
  const auto x = input<R>(static_cast<std::size_t>(len), static_cast<unsigned>(n));
  Aligned buf(sizeof(R) * len);
  R *a = static_cast<R *>(buf.p);
  void *save = nullptr;
  switch (k) {
    case kC: save = cfft2di(ni, ni, nullptr); break;
    case kZ: save = zfft2di(ni, ni, nullptr); break;
    case kS: save = sfft2di(ni, ni, nullptr); break;
    case kD: save = dfft2di(ni, ni, nullptr); break;
    case kSU: save = sfft2dui(ni, ni, nullptr); break;
  }
  const int lda = static_cast<int>(is_complex(k) ? n : row_reals(k, n));
  for (auto _ : st) {
    std::memcpy(a, x.data(), sizeof(R) * len);
    int rc = 0;
    switch (k) {
      case kC: rc = cfft2d(-1, ni, ni, reinterpret_cast<numera_complex *>(a), lda, static_cast<numera_complex *>(save)); break;
      case kZ: rc = zfft2d(-1, ni, ni, reinterpret_cast<numera_zomplex *>(a), lda, static_cast<numera_zomplex *>(save)); break;
      case kS: rc = sfft2d(-1, ni, ni, reinterpret_cast<float *>(a), lda, static_cast<float *>(save)); break;
      case kD: rc = dfft2d(-1, ni, ni, reinterpret_cast<double *>(a), lda, static_cast<double *>(save)); break;
      case kSU: rc = sfft2du(-1, ni, ni, reinterpret_cast<float *>(a), lda, static_cast<float *>(save)); break;
    }
    if (rc != 0) st.SkipWithError("transform failed");
    benchmark::ClobberMemory();
  }
  std::free(save);
  omp_set_num_threads(1);
}

#ifdef HAVE_FFTW3
// The FFTW array of the real kinds has padded rows in every case.
long peer_reals(Kind k, long n) { return is_complex(k) ? 2 * n * n : 2 * (n / 2 + 1) * n; }

// One buffer and one plan per case for the whole program.
struct Planned {
  std::unique_ptr<Aligned> buf;
  fftwf_plan pf = nullptr;
  fftw_plan pd = nullptr;
};

Planned &planned(Kind k, long n, int threads) {
  static std::map<std::string, std::unique_ptr<Planned>> cache;
  auto &slot = cache[std::string(kPeer[k]) + std::to_string(n) + "/" + std::to_string(threads)];
  if (slot) return *slot;
  slot = std::make_unique<Planned>();
  const int ni = static_cast<int>(n);
  const long len = peer_reals(k, n);
  if (is_double(k)) {
    slot->buf = std::make_unique<Aligned>(sizeof(double) * len);
    fftw_plan_with_nthreads(threads);
    auto *d = static_cast<double *>(slot->buf->p);
    slot->pd = k == kZ ? fftw_plan_dft_2d(ni, ni, reinterpret_cast<fftw_complex *>(d),
                                          reinterpret_cast<fftw_complex *>(d), FFTW_FORWARD, FFTW_MEASURE)
                       : fftw_plan_dft_r2c_2d(ni, ni, d, reinterpret_cast<fftw_complex *>(d), FFTW_MEASURE);
  } else {
    slot->buf = std::make_unique<Aligned>(sizeof(float) * len);
    fftwf_plan_with_nthreads(threads);
    auto *f = static_cast<float *>(slot->buf->p);
    slot->pf = k == kC ? fftwf_plan_dft_2d(ni, ni, reinterpret_cast<fftwf_complex *>(f),
                                           reinterpret_cast<fftwf_complex *>(f), FFTW_FORWARD, FFTW_MEASURE)
                       : fftwf_plan_dft_r2c_2d(ni, ni, f, reinterpret_cast<fftwf_complex *>(f), FFTW_MEASURE);
  }
  return *slot;
}

template <typename R> void peer(benchmark::State &st, Kind k, long n, int threads) {
  const long len = peer_reals(k, n);
  const auto x = input<R>(static_cast<std::size_t>(len), static_cast<unsigned>(n));
  Planned &p = planned(k, n, threads);
  for (auto _ : st) {
    std::memcpy(p.buf->p, x.data(), sizeof(R) * len);
    if (p.pd)
      fftw_execute(p.pd);
    else
      fftwf_execute(p.pf);
    benchmark::ClobberMemory();
  }
}
#endif

std::string name(const char *what, long n, int threads) {
  return std::string(what) + "/" + std::to_string(n) + "/threads:" + std::to_string(threads);
}

}  // namespace

int main(int argc, char **argv) {
#ifdef HAVE_FFTW3
  fftw_init_threads();
  fftwf_init_threads();
#endif
  for (int kind = kC; kind <= kSU; ++kind) {
    const Kind k = static_cast<Kind>(kind);
    for (long n : kSizes)
      for (int t : kThreads) {
        auto run_ours = is_double(k) ? ours<double> : ours<float>;
        benchmark::RegisterBenchmark(name(kOurs[k], n, t).c_str(), run_ours, k, n, t)->UseRealTime();
#ifdef HAVE_FFTW3
        // sfft2du is compared with the same FFTW plan as sfft2d.
        auto run_peer = is_double(k) ? peer<double> : peer<float>;
        if (k != kSU) benchmark::RegisterBenchmark(name(kPeer[k], n, t).c_str(), run_peer, k, n, t)->UseRealTime();
#endif
      }
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
#ifndef HAVE_FFTW3
  std::printf("\nFFTW not found: only our times were measured.\n");
#endif

  std::printf("\n| transform | n x n | threads | ours ms | FFTW ms | ratio |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (int kind = kC; kind <= kSU; ++kind)
    for (long n : kSizes)
      for (int t : kThreads) {
        const double o = reporter.ns_of(name(kOurs[kind], n, t)), f = reporter.ns_of(name(kPeer[kind], n, t));
        if (o < 0) continue;
        std::printf("| %s | %ld | %d | %.3f | %.3f | %.2f |\n", kOurs[kind], n, t, o / 1e6, f / 1e6, ratio(o, f));
      }
  benchmark::Shutdown();
  return 0;
}
