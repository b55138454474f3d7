// Pieces shared by the FFT benchmarks: input data, aligned buffers, the
// reporter that keeps every run's time for a closing table, and the timing
// of the peer's runs with the counters that compare it with ours.
#ifndef NUMERA_BENCH_FFT_BENCH_SUPPORT_HPP
#define NUMERA_BENCH_FFT_BENCH_SUPPORT_HPP

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fft_bench {

// len values uniform in (-1, 1) from a generator seeded with seed.
template <typename R> std::vector<R> input(std::size_t len, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<R> u(-1, 1);
  std::vector<R> x(len);
  for (auto &v : x) v = u(gen);
  return x;
}

// A 64-byte aligned block of `bytes` bytes.
struct Aligned {
  void *p = nullptr;
  explicit Aligned(std::size_t bytes) {
    if (posix_memalign(&p, 64, bytes) != 0) std::abort();
  }
  ~Aligned() { std::free(p); }
  Aligned(const Aligned &) = delete;
  Aligned &operator=(const Aligned &) = delete;
};

template <typename R> void scale(R *a, std::size_t len, R k) {
  for (std::size_t i = 0; i < len; ++i) a[i] *= k;
}

// ours / theirs, or 0 when either time is missing.
// Thread counts of the multi-threaded tables: 1, 4, 8 and every processor
// of the machine (when it has more than 8).
inline std::vector<int> thread_counts(int processors) {
  std::vector<int> t = {1, 4, 8};
  if (processors > 8) t.push_back(processors);
  return t;
}

inline double ratio(double ours, double theirs) { return ours > 0 && theirs > 0 ? ours / theirs : 0.0; }

// ---- closing tables ---------------------------------------------------------

// Keeps the per-iteration real time of every run for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const auto &r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        ns[r.benchmark_name()] = r.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  // Nanoseconds per iteration of the run `name` (registered with or
  // without UseRealTime), or -1 when it did not run.
  double ns_of(const std::string &name) const {
    auto it = ns.find(name + "/real_time");
    if (it == ns.end()) it = ns.find(name);
    return it == ns.end() ? -1.0 : it->second;
  }
};

// ---- peer timing as counters ------------------------------------------------

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Sums the seconds of `timed` over `runs` calls, each followed by an
// untimed call of `after`.
template <typename Timed, typename After> double timed_runs(benchmark::IterationCount runs, Timed timed, After after) {
  double total = 0;
  for (benchmark::IterationCount i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    timed();
    total += seconds_since(t0);
    after();
  }
  return total;
}

enum class TimeUnit { ms, us };

// Counters ours_<unit> and fftw_<unit> (per-iteration times from the
// seconds summed over all iterations) and ratio = ours / FFTW; a negative
// `theirs` means there is no peer, which the label says.
inline void set_time_counters(benchmark::State &state, double ours, double theirs, TimeUnit unit) {
  const double iters = static_cast<double>(state.iterations());
  const double per = unit == TimeUnit::ms ? 1e3 : 1e6;
  const std::string suffix = unit == TimeUnit::ms ? "_ms" : "_us";
  state.counters["ours" + suffix] = per * ours / iters;
  if (theirs < 0) {
    state.SetLabel("FFTW not found: peer skipped");
    return;
  }
  state.counters["fftw" + suffix] = per * theirs / iters;
  state.counters["ratio"] = ours / theirs;
}

}  // namespace fft_bench

#endif
