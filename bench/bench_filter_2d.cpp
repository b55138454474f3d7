// 2-D all-pole filter: the wavefront form para_diir2d_ at 1, 2, 4 and 8
// threads against the single-thread form one_diir2d_ on a 2048 x 2048
// array, for a few filter sizes.
//
// The benchmark time is the wavefront's; the counters give both times per
// call in milliseconds (single: one_diir2d_ in one thread, measured once per
// filter size, best of 3; wavefront_ms the mean and best_ms the fastest
// call), speedup = single / wavefront_ms and best_speedup = single /
// best_ms.  On a shared machine the mean suffers from every thread that is
// descheduled during one of the wavefront's loops.  The 2-D FIR's
// comparison with SciPy is bench_filter_2d.py.
#include <numera/filter/filter.h>

#include <benchmark/benchmark.h>
#include <omp.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {

constexpr int kN = 2048;
using Clock = std::chrono::steady_clock;

struct Problem {
  std::vector<double> x, a, y;
  int na, ma;
  Problem(int na_, int ma_) : x(std::size_t(kN) * kN), a(std::size_t(na_) * ma_), y(x.size()), na(na_), ma(ma_) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    for (double &v : x) v = u(gen);
    // A stable filter: leading 1, tail summing to less than 1 in magnitude.
    for (double &v : a) v = u(gen) * 0.8 / double(a.size());
    a[0] = 1;
  }
  void run(void (*f)(const double *, const int *, const int *, const int *, const int *, const int *, const int *,
                     const double *, const int *, const int *, const int *, const int *, const int *, const int *,
                     double *, const int *, const int *, const int *, const int *, const int *, const int *)) {
    const int one = 1, n = kN, zero = 0;
    f(x.data(), &one, &n, &zero, &n, &zero, &n, a.data(), &one, &na, &zero, &na, &zero, &ma, y.data(), &one, &n,
      &zero, &n, &zero, &n);
  }
};

double single_ms(int na, int ma) {
  static std::map<std::pair<int, int>, double> cache;
  auto it = cache.find({na, ma});
  if (it != cache.end()) return it->second;
  Problem p(na, ma);
  omp_set_num_threads(1);
  double best = 1e300;
  for (int r = 0; r < 3; ++r) {
    const auto t0 = Clock::now();
    p.run(one_diir2d_);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    best = ms < best ? ms : best;
  }
  cache[{na, ma}] = best;
  return best;
}

void BM_iir2d_wavefront(benchmark::State &state) {
  const int na = int(state.range(0)), ma = int(state.range(1)), threads = int(state.range(2));
  const double single = single_ms(na, ma);
  Problem p(na, ma);
  omp_set_num_threads(threads);
  p.run(para_diir2d_);  // start the team outside the timing
  double total_ms = 0, best_ms = 1e300;
  long calls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    p.run(para_diir2d_);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    total_ms += ms;
    best_ms = ms < best_ms ? ms : best_ms;
    ++calls;
    benchmark::DoNotOptimize(p.y.data());
  }
  omp_set_num_threads(1);
  const double ours = total_ms / double(calls);
  state.counters["wavefront_ms"] = ours;
  state.counters["best_ms"] = best_ms;
  state.counters["single_ms"] = single;
  state.counters["speedup"] = single / ours;
  state.counters["best_speedup"] = single / best_ms;
}

void Args(benchmark::internal::Benchmark *b) {
  for (const auto &f : {std::pair<int, int>{2, 2}, {3, 3}, {5, 5}})
    for (int t : {1, 2, 4, 8}) b->Args({f.first, f.second, t});
  b->ArgNames({"na", "ma", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_iir2d_wavefront)->Apply(Args);

}  // namespace

BENCHMARK_MAIN();
