// Dense LU: GFLOP/s of our dgetrf_ against OpenBLAS's dgetrf and against
// reference LAPACK's own dgetrf, square N x N, for N = 1000 .. 8000 and
// 1, 4 and 8 threads, followed by a table with the ratios.
//
// OpenBLAS is loaded by its own library name (not through the system's
// LAPACK alternative) with RTLD_DEEPBIND, so its dgetrf uses its own
// kernels.  Reference LAPACK's dgetrf is looked up in the reference LAPACK
// that libnumera links, by handle, so it runs its own code, not ours; it
// is serial (reference BLAS), so it runs once per N, and N = 8000 only when
// NUMERA_BENCH_REF_8000 is set (it takes minutes).
//
// Run with OpenBLAS's processor overrides unset for that command only:
//   env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE ./bench_lu
// On a shared machine add --benchmark_repetitions=3
// --benchmark_enable_random_interleaving=true: the table keeps the best.
#include <numera/lu/lu.h>

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Factor = void (*)(const int *, const int *, double *, const int *, int *, int *);
using SetThreads = void (*)(int);

const char *kOpenBlas = "/usr/lib/x86_64-linux-gnu/openblas-pthread/libopenblas.so.0";

Factor openblas_dgetrf = nullptr;
SetThreads openblas_threads = nullptr;
Factor reference_dgetrf = nullptr;

void load_peers() {
  if (void *h = dlopen(kOpenBlas, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND)) {
    openblas_dgetrf = reinterpret_cast<Factor>(dlsym(h, "dgetrf_"));
    openblas_threads = reinterpret_cast<SetThreads>(dlsym(h, "openblas_set_num_threads"));
  }
  // The reference LAPACK's own dgetrf (libnumera carries LAPACK without it),
  // bound to its own routines and the reference BLAS.
  if (void *h = dlopen(NUMERA_REF_LAPACK_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND))
    reference_dgetrf = reinterpret_cast<Factor>(dlsym(h, "dgetrf_"));
}

const std::vector<double> &pristine(int n) {
  static std::map<int, std::vector<double>> cache;
  auto &v = cache[n];
  if (v.empty()) {
    v.resize(static_cast<std::size_t>(n) * n);
    std::mt19937_64 g(n);
    std::uniform_real_distribution<double> u(-1, 1);
    for (double &x : v) x = u(g);
  }
  return v;
}

// (implementation, N, threads) -> GFLOP/s of the best run.
std::map<std::tuple<int, int, int>, double> results;
enum { kOurs = 0, kOpenBlasImpl = 1, kReference = 2 };

void factor_bench(benchmark::State &state, int impl) {
  const int n = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  Factor f = impl == kOurs ? dgetrf_ : impl == kOpenBlasImpl ? openblas_dgetrf : reference_dgetrf;
  if (!f) {
    state.SkipWithError("peer not available");
    return;
  }
  omp_set_num_threads(threads);
  if (impl == kOpenBlasImpl && openblas_threads) openblas_threads(threads);
  const std::vector<double> &a0 = pristine(n);
  std::vector<double> a(a0.size());
  std::vector<int> ipiv(n);
  int info = 0;
  double best = 0;
  for (auto _ : state) {
    std::memcpy(a.data(), a0.data(), a0.size() * sizeof(double));
    const auto t0 = std::chrono::steady_clock::now();
    f(&n, &n, a.data(), &n, ipiv.data(), &info);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(secs);
    best = std::max(best, 2.0 * n * n * (n / 3.0) / secs * 1e-9);
  }
  if (info != 0) state.SkipWithError("factorisation failed");
  state.counters["GFLOPs"] = best;
  // Best over repetitions too (--benchmark_repetitions, optionally with
  // --benchmark_enable_random_interleaving to mix ours and the peers').
  double &slot = results[{impl, n, threads}];
  slot = std::max(slot, best);
}

void register_all() {
  const int sizes[] = {1000, 2000, 4000, 8000};
  for (int n : sizes)
    for (int t : {1, 4, 8}) {
      const int iters = n <= 2000 ? 5 : n == 4000 ? 3 : 1;
      benchmark::RegisterBenchmark("ours/dgetrf", factor_bench, kOurs)
          ->Args({n, t})->UseManualTime()->Iterations(iters)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("openblas/dgetrf", factor_bench, kOpenBlasImpl)
          ->Args({n, t})->UseManualTime()->Iterations(iters)->Unit(benchmark::kMillisecond);
    }
  for (int n : sizes) {
    if (n == 8000 && !std::getenv("NUMERA_BENCH_REF_8000")) continue;
    benchmark::RegisterBenchmark("reference_lapack/dgetrf", factor_bench, kReference)
        ->Args({n, 1})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

void print_table() {
  std::printf("\n%6s %7s %12s %14s %8s %16s %8s\n", "N", "threads", "ours GF/s", "OpenBLAS GF/s",
              "ratio", "ref LAPACK GF/s", "ratio");
  for (int n : {1000, 2000, 4000, 8000})
    for (int t : {1, 4, 8}) {
      auto get = [&](int impl, int threads) {
        auto it = results.find({impl, n, threads});
        return it == results.end() ? 0.0 : it->second;
      };
      const double ours = get(kOurs, t), ob = get(kOpenBlasImpl, t), ref = get(kReference, 1);
      std::printf("%6d %7d %12.1f %14.1f %8.2f", n, t, ours, ob, ob > 0 ? ours / ob : 0.0);
      if (ref > 0)
        std::printf(" %16.2f %8.1f\n", ref, ours / ref);
      else
        std::printf(" %16s %8s\n", "-", "-");
    }
}

}  // namespace

int main(int argc, char **argv) {
  load_peers();
  std::printf("OpenBLAS dgetrf: %s\nreference LAPACK dgetrf: %s\n",
              openblas_dgetrf ? kOpenBlas : "not found",
              reference_dgetrf ? "found" : "not found");
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  print_table();
  return 0;
}
