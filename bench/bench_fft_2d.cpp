// Two-dimensional FFTs: cfft2d, zfft2d (complex, forward) and sfft2d,
// dfft2d, sfft2du, dfft2du (real, forward, packed and unpacked spectrum) on
// square arrays of 256^2 ... 4096^2 and the shapes 4096x256, 256x4096 and
// 1000x1000 (nx x ny, nx along the contiguous rows) at 1, 4 and 8 threads
// and on all processors,
// against FFTW's in-place plans of the same size with the same thread
// count (complex dft_2d; real r2c_2d on rows padded to 2*(nx/2 + 1)
// reals).  Save tables and FFTW plans (FFTW_MEASURE) are made once per
// case, outside the timed loop.  Each timed iteration copies the same
// input into the buffer and transforms it (the copy costs both sides the
// same).  Before the timing each side copies and transforms once, so
// neither pays for first touching its buffer's pages (FFTW's planning has
// touched its own).  The default work budget (FFT_MAXMEM unset) is used.
// Square cases are named kind/n/threads:t, the others kind/NXxNY/threads:t.
// At the end a table prints our time, FFTW's and the ratio ours/FFTW.
// FFT_BENCH_SEPARATE=1 runs FFTW's cases first, in a child process of
// their own (with --benchmark_out=F its results go to F.fftw), and then
// ours in this one; the table has both.  In one process FFTW's times
// depend on what the process ran and allocated before them: after our
// cases they measured 10 to 20 per cent slower than alone, where ours
// measured the same either way.
#include <numera/fft/fft.h>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "fft_bench_support.hpp"

#ifdef HAVE_FFTW3
#include <fftw3.h>
#endif

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace fft_bench;

struct Shape {
  long nx, ny;
};
const Shape kShapes[] = {{256, 256}, {512, 512}, {1024, 1024}, {2048, 2048}, {4096, 4096},
                         {4096, 256}, {256, 4096}, {1000, 1000}};
const std::vector<int> kThreads = thread_counts(omp_get_num_procs());

enum Kind { kC, kZ, kS, kD, kSU, kDU };
const char *const kOurs[] = {"cfft2d", "zfft2d", "sfft2d", "dfft2d", "sfft2du", "dfft2du"};
const char *const kPeer[] = {"fftwf_dft_2d", "fftw_dft_2d", "fftwf_r2c_2d", "fftw_r2c_2d", "fftwf_r2c_2d", "fftw_r2c_2d"};

bool is_double(Kind k) { return k == kZ || k == kD || k == kDU; }
bool is_complex(Kind k) { return k == kC || k == kZ; }
bool is_unpacked(Kind k) { return k == kSU || k == kDU; }

// Reals per row and in the whole array.
long row_reals(Kind k, long nx) { return is_complex(k) ? 2 * nx : (is_unpacked(k) ? 2 * (nx / 2 + 1) : nx); }
long array_reals(Kind k, Shape s) { return row_reals(k, s.nx) * s.ny; }

template <typename R> int call(Kind k, int nx, int ny, R *a, int lda, void *save) {
  switch (k) {
    case kC: return cfft2d(-1, nx, ny, reinterpret_cast<numera_complex *>(a), lda, static_cast<numera_complex *>(save));
    case kZ: return zfft2d(-1, nx, ny, reinterpret_cast<numera_zomplex *>(a), lda, static_cast<numera_zomplex *>(save));
    case kS: return sfft2d(-1, nx, ny, reinterpret_cast<float *>(a), lda, static_cast<float *>(save));
    case kD: return dfft2d(-1, nx, ny, reinterpret_cast<double *>(a), lda, static_cast<double *>(save));
    case kSU: return sfft2du(-1, nx, ny, reinterpret_cast<float *>(a), lda, static_cast<float *>(save));
    case kDU: return dfft2du(-1, nx, ny, reinterpret_cast<double *>(a), lda, static_cast<double *>(save));
  }
  return -1;
}

template <typename R> void ours(benchmark::State &st, Kind k, Shape s, int threads) {
  omp_set_num_threads(threads);
  const int nx = static_cast<int>(s.nx), ny = static_cast<int>(s.ny);
  const long len = array_reals(k, s);
  const auto x = input<R>(static_cast<std::size_t>(len), static_cast<unsigned>(s.nx));
  Aligned buf(sizeof(R) * len);
  R *a = static_cast<R *>(buf.p);
  void *save = nullptr;
  switch (k) {
    case kC: save = cfft2di(nx, ny, nullptr); break;
    case kZ: save = zfft2di(nx, ny, nullptr); break;
    case kS: save = sfft2di(nx, ny, nullptr); break;
    case kD: save = dfft2di(nx, ny, nullptr); break;
    case kSU: save = sfft2dui(nx, ny, nullptr); break;
    case kDU: save = dfft2dui(nx, ny, nullptr); break;
  }
  const int lda = static_cast<int>(is_complex(k) ? s.nx : row_reals(k, s.nx));
  std::memcpy(a, x.data(), sizeof(R) * len);
  (void)call(k, nx, ny, a, lda, save);
  for (auto _ : st) {
    std::memcpy(a, x.data(), sizeof(R) * len);
    if (call(k, nx, ny, a, lda, save) != 0) st.SkipWithError("transform failed");
    benchmark::ClobberMemory();
  }
  std::free(save);
  omp_set_num_threads(1);
}

#ifdef HAVE_FFTW3
// The FFTW array of the real kinds has padded rows in every case.
long peer_reals(Kind k, Shape s) { return is_complex(k) ? 2 * s.nx * s.ny : 2 * (s.nx / 2 + 1) * s.ny; }

// One buffer and one plan per case for the whole program.
struct Planned {
  std::unique_ptr<Aligned> buf;
  fftwf_plan pf = nullptr;
  fftw_plan pd = nullptr;
};

// FFTW's first dimension is the slow one: (ny, nx).
Planned &planned(Kind k, Shape s, int threads) {
  static std::map<std::string, std::unique_ptr<Planned>> cache;
  auto &slot = cache[std::string(kPeer[k]) + std::to_string(s.nx) + "x" + std::to_string(s.ny) + "/" + std::to_string(threads)];
  if (slot) return *slot;
  slot = std::make_unique<Planned>();
  const int nx = static_cast<int>(s.nx), ny = static_cast<int>(s.ny);
  const long len = peer_reals(k, s);
  if (is_double(k)) {
    slot->buf = std::make_unique<Aligned>(sizeof(double) * len);
    fftw_plan_with_nthreads(threads);
    auto *d = static_cast<double *>(slot->buf->p);
    slot->pd = k == kZ ? fftw_plan_dft_2d(ny, nx, reinterpret_cast<fftw_complex *>(d),
                                          reinterpret_cast<fftw_complex *>(d), FFTW_FORWARD, FFTW_MEASURE)
                       : fftw_plan_dft_r2c_2d(ny, nx, d, reinterpret_cast<fftw_complex *>(d), FFTW_MEASURE);
  } else {
    slot->buf = std::make_unique<Aligned>(sizeof(float) * len);
    fftwf_plan_with_nthreads(threads);
    auto *f = static_cast<float *>(slot->buf->p);
    slot->pf = k == kC ? fftwf_plan_dft_2d(ny, nx, reinterpret_cast<fftwf_complex *>(f),
                                           reinterpret_cast<fftwf_complex *>(f), FFTW_FORWARD, FFTW_MEASURE)
                       : fftwf_plan_dft_r2c_2d(ny, nx, f, reinterpret_cast<fftwf_complex *>(f), FFTW_MEASURE);
  }
  return *slot;
}

template <typename R> void peer(benchmark::State &st, Kind k, Shape s, int threads) {
  const long len = peer_reals(k, s);
  const auto x = input<R>(static_cast<std::size_t>(len), static_cast<unsigned>(s.nx));
  Planned &p = planned(k, s, threads);
  std::memcpy(p.buf->p, x.data(), sizeof(R) * len);
  if (p.pd)
    fftw_execute(p.pd);
  else
    fftwf_execute(p.pf);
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

std::string name(const char *what, Shape s, int threads) {
  const std::string shape = s.nx == s.ny ? std::to_string(s.nx) : std::to_string(s.nx) + "x" + std::to_string(s.ny);
  return std::string(what) + "/" + shape + "/threads:" + std::to_string(threads);
}

}  // namespace

// Which cases this process registers.
enum class Sides { both, ours_only, peer_only };

#ifdef HAVE_FFTW3
// FFT_BENCH_SEPARATE set (and not "0"): forks before any thread exists; the
// child runs FFTW's cases and writes "name ns" lines to `to_parent`, the
// parent reads them into `peer_ns` once the child has ended and then runs
// its own cases.  args: the child's arguments (its --benchmark_out file
// gets ".fftw" appended).
Sides separate_sides(std::vector<std::string> &args, int *to_parent, std::map<std::string, double> &peer_ns) {
  const char *sep = std::getenv("FFT_BENCH_SEPARATE");
  if (!sep || !*sep || std::strcmp(sep, "0") == 0) return Sides::both;
  int fd[2];
  std::fflush(stdout);
  if (pipe(fd) != 0) return Sides::both;
  const pid_t child = fork();
  if (child < 0) {
    close(fd[0]);
    close(fd[1]);
    return Sides::both;
  }
  if (child == 0) {
    close(fd[0]);
    *to_parent = fd[1];
    for (auto &a : args)
      if (a.rfind("--benchmark_out=", 0) == 0) a += ".fftw";
    return Sides::peer_only;
  }
  close(fd[1]);
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = read(fd[0], chunk, sizeof chunk)) != 0;) {
    if (got > 0) text.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  char name[256];
  double ns = 0;
  for (const char *p = text.c_str(); std::sscanf(p, "%255s %lf", name, &ns) == 2;) {
    peer_ns[name] = ns;
    p = std::strchr(p, '\n');
    if (!p) break;
    ++p;
  }
  return Sides::ours_only;
}
#endif

int main(int argc, char **argv) {
  Sides sides = Sides::both;
  std::vector<std::string> args(argv, argv + argc);
#ifdef HAVE_FFTW3
  int to_parent = -1;
  std::map<std::string, double> peer_ns;
  sides = separate_sides(args, &to_parent, peer_ns);
  std::vector<char *> child_argv;
  for (auto &a : args) child_argv.push_back(&a[0]);
  child_argv.push_back(nullptr);
  if (sides == Sides::peer_only) argv = child_argv.data();
  fftw_init_threads();
  fftwf_init_threads();
  // FFT_BENCH_WISDOM=prefix: FFTW's plans of an earlier run are read from
  // prefix.d / prefix.f and this run's written back, so repeated runs skip
  // the measuring of the plans (the plans are the ones FFTW_MEASURE picked).
  const char *wisdom = std::getenv("FFT_BENCH_WISDOM");
  if (wisdom) {
    fftw_import_wisdom_from_filename((std::string(wisdom) + ".d").c_str());
    fftwf_import_wisdom_from_filename((std::string(wisdom) + ".f").c_str());
  }
#endif
  for (int kind = kC; kind <= kDU; ++kind) {
    const Kind k = static_cast<Kind>(kind);
    for (Shape n : kShapes)
      for (int t : kThreads) {
        auto run_ours = is_double(k) ? ours<double> : ours<float>;
        if (sides != Sides::peer_only)
          benchmark::RegisterBenchmark(name(kOurs[k], n, t).c_str(), run_ours, k, n, t)->UseRealTime();
#ifdef HAVE_FFTW3
        // sfft2du and dfft2du are compared with the same FFTW plans as
        // sfft2d and dfft2d.
        auto run_peer = is_double(k) ? peer<double> : peer<float>;
        if (!is_unpacked(k) && sides != Sides::ours_only)
          benchmark::RegisterBenchmark(name(kPeer[k], n, t).c_str(), run_peer, k, n, t)->UseRealTime();
#endif
      }
  }
  benchmark::Initialize(&argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
#ifndef HAVE_FFTW3
  std::printf("\nFFTW not found: only our times were measured.\n");
#else
  if (wisdom) {
    fftw_export_wisdom_to_filename((std::string(wisdom) + ".d").c_str());
    fftwf_export_wisdom_to_filename((std::string(wisdom) + ".f").c_str());
  }
  if (sides == Sides::peer_only) {
    // The child hands its times to the parent, which prints the table.
    std::string text;
    for (const auto &e : reporter.ns) text += e.first + " " + std::to_string(e.second) + "\n";
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t put = write(to_parent, text.data() + done, text.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    close(to_parent);
    benchmark::Shutdown();
    return 0;
  }
  for (const auto &e : peer_ns) reporter.ns[e.first] = e.second;
#endif

  std::printf("\n| transform | nx x ny | threads | ours ms | FFTW ms | ratio |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (int kind = kC; kind <= kDU; ++kind)
    for (Shape n : kShapes)
      for (int t : kThreads) {
        const double o = reporter.ns_of(name(kOurs[kind], n, t)), f = reporter.ns_of(name(kPeer[kind], n, t));
        if (o < 0) continue;
        std::printf("| %s | %ldx%ld | %d | %.3f | %.3f | %.2f |\n", kOurs[kind], n.nx, n.ny, t, o / 1e6, f / 1e6, ratio(o, f));
      }
  benchmark::Shutdown();
  return 0;
}
