// Skyline solver: dskyj_ + fbsj_ (factor and one solve) against LAPACK's
// banded Cholesky dpbtrf + dpbtrs on 2-D Laplacians of band 100 .. 500
// (grid as wide as the band, 20000 unknowns), at 1, 4 and 8 processes,
// followed by a table of the times and ratios.
//
// Peers: reference LAPACK's dpbtrf/dpbtrs as libnumera carries them (on
// the reference BLAS; serial, so timed at 1 thread only) and OpenBLAS's,
// loaded by its own library name with RTLD_LOCAL | RTLD_DEEPBIND so that
// it runs its own kernels, at the same thread count as ours.
//
// Run with OpenBLAS's processor overrides unset for that command only:
//   env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE ./bench_skyline
#include <numera/sparse/skyline/skyline.h>

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

extern "C" {
void dpbtrf_(const char *uplo, const int *n, const int *kd, double *ab, const int *ldab, int *info);
void dpbtrs_(const char *uplo, const int *n, const int *kd, const int *nrhs, const double *ab,
             const int *ldab, double *b, const int *ldb, int *info);
}

namespace {

using Pbtrf = void (*)(const char *, const int *, const int *, double *, const int *, int *);
using Pbtrs = void (*)(const char *, const int *, const int *, const int *, const double *,
                       const int *, double *, const int *, int *);
using SetThreads = void (*)(int);

const char *kOpenBlas = "/usr/lib/x86_64-linux-gnu/openblas-pthread/libopenblas.so.0";
Pbtrf openblas_pbtrf = nullptr;
Pbtrs openblas_pbtrs = nullptr;
SetThreads openblas_threads = nullptr;

constexpr int kN = 20000;
const int kBands[] = {100, 200, 300, 400, 500};

void load_peers() {
  if (void *h = dlopen(kOpenBlas, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND)) {
    openblas_pbtrf = reinterpret_cast<Pbtrf>(dlsym(h, "dpbtrf_"));
    openblas_pbtrs = reinterpret_cast<Pbtrs>(dlsym(h, "dpbtrs_"));
    openblas_threads = reinterpret_cast<SetThreads>(dlsym(h, "openblas_set_num_threads"));
  }
}

// Entry (i, j), i <= j, of the Laplacian of a grid `width` points wide.
double laplace(int i, int j, int width) {
  if (i == j) return 4.0;
  if (i == j - 1 && (j - 1) % width != 0) return -1.0;
  if (i == j - width) return -1.0;
  return 0.0;
}

struct Problem {
  std::vector<double> profile, band, rhs;
  std::vector<int> idiag;
};

const Problem &problem(int width) {
  static std::map<int, Problem> cache;
  Problem &p = cache[width];
  if (p.idiag.empty()) {
    for (int j = 1; j <= kN; ++j) {
      for (int i = std::max(1, j - width); i <= j; ++i) p.profile.push_back(laplace(i, j, width));
      p.idiag.push_back(static_cast<int>(p.profile.size()));
    }
    const int ld = width + 1;
    p.band.assign(static_cast<size_t>(ld) * kN, 0.0);
    for (int j = 1; j <= kN; ++j)
      for (int i = std::max(1, j - width); i <= j; ++i)
        p.band[(width + i - j) + static_cast<size_t>(j - 1) * ld] = laplace(i, j, width);
    for (int i = 0; i < kN; ++i) p.rhs.push_back(1.0 + (i % 7));
  }
  return p;
}

enum { kOurs = 0, kReference = 1, kOpenBlasImpl = 2 };
std::map<std::tuple<int, int, int>, double> best;  // (impl, band, threads) -> seconds

void run(benchmark::State &state, int impl) {
  const int width = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  const Problem &p = problem(width);
  Pbtrf pbtrf = impl == kReference ? dpbtrf_ : openblas_pbtrf;
  Pbtrs pbtrs = impl == kReference ? dpbtrs_ : openblas_pbtrs;
  if (impl == kOpenBlasImpl) {
    if (!pbtrf || !pbtrs) {
      state.SkipWithError("OpenBLAS not available");
      return;
    }
    if (openblas_threads) openblas_threads(threads);
  }
  std::vector<double> a, b, dinv(kN);
  std::vector<int> iwork(kN);
  double fastest = 1e30;
  for (auto _ : state) {
    a = impl == kOurs ? p.profile : p.band;
    b = p.rhs;
    const auto t0 = std::chrono::steady_clock::now();
    if (impl == kOurs) {
      const int jstart = 1;
      dskyj_(a.data(), p.idiag.data(), dinv.data(), &threads, &kN, &jstart);
      fbsj_(a.data(), dinv.data(), &kN, p.idiag.data(), b.data(), iwork.data());
    } else {
      const int ld = width + 1, one = 1;
      int info = 0;
      pbtrf("U", &kN, &width, a.data(), &ld, &info);
      pbtrs("U", &kN, &width, &one, a.data(), &ld, b.data(), &kN, &info);
      if (info != 0) state.SkipWithError("dpbtrf failed");
    }
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(secs);
    fastest = std::min(fastest, secs);
  }
  double &slot = best[{impl, width, threads}];
  slot = slot == 0 ? fastest : std::min(slot, fastest);
}

void register_all() {
  for (int width : kBands)
    for (int t : {1, 4, 8}) {
      benchmark::RegisterBenchmark("ours/dskyj+fbsj", run, kOurs)
          ->Args({width, t})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("openblas/dpbtrf+dpbtrs", run, kOpenBlasImpl)
          ->Args({width, t})->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
      if (t == 1)
        benchmark::RegisterBenchmark("reference_lapack/dpbtrf+dpbtrs", run, kReference)
            ->Args({width, t})->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
    }
}

void print_table() {
  std::printf("\nTimes in ms (best call); ratio = peer / ours (above 1: ours faster)\n");
  std::printf("%5s %7s %9s %9s %10s %9s %8s %12s\n", "band", "threads", "ours", "OpenBLAS",
              "ratio", "ref", "ratio", "ours(1)/ours");
  for (int width : kBands)
    for (int t : {1, 4, 8}) {
      auto get = [&](int impl, int threads) {
        auto it = best.find({impl, width, threads});
        return it == best.end() ? 0.0 : it->second * 1e3;
      };
      const double ours = get(kOurs, t), ob = get(kOpenBlasImpl, t), ref = get(kReference, 1);
      const double ours1 = get(kOurs, 1);
      std::printf("%5d %7d %9.1f %9.1f %10.2f", width, t, ours, ob, ours > 0 ? ob / ours : 0.0);
      if (t == 1 && ref > 0)
        std::printf(" %9.1f %8.2f", ref, ref / ours);
      else
        std::printf(" %9s %8s", "-", "-");
      std::printf(" %12.2f\n", ours > 0 ? ours1 / ours : 0.0);
    }
}

}  // namespace

int main(int argc, char **argv) {
  load_peers();
  std::printf("OpenBLAS dpbtrf: %s\n", openblas_pbtrf ? kOpenBlas : "not found");
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  return 0;
}
