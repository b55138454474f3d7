// The one CPU detection of the process: cpu_features, detected_level,
// level_runs, level_name and the detection counter.
#include "platform/isa/isa.hpp"

#include <atomic>

namespace platform_isa {

namespace {

std::atomic<long> runs{0};

Features detect() {
  runs.fetch_add(1, std::memory_order_relaxed);
  __builtin_cpu_init();
  Features f;
  f.sse2 = __builtin_cpu_supports("sse2");
  f.avx2 = __builtin_cpu_supports("avx2");
  f.avx512f = __builtin_cpu_supports("avx512f");
  f.fma = __builtin_cpu_supports("fma");
  return f;
}

}  // namespace

const Features &cpu_features() {
  static const Features f = detect();
  return f;
}

Level detected_level() {
  static const Level level = [] {
    const Features &f = cpu_features();
    if (f.avx512f) return Level::avx512;
    if (f.avx2) return Level::avx2;
    return Level::sse2;
  }();
  return level;
}

bool level_runs(Level level) { return static_cast<int>(level) <= static_cast<int>(detected_level()); }

const char *level_name(Level level) {
  switch (level) {
    case Level::scalar: return "scalar";
    case Level::sse2: return "sse2";
    case Level::avx2: return "avx2";
    case Level::avx512: return "avx512";
  }
  return "unknown";
}

long detection_runs() { return runs.load(std::memory_order_relaxed); }

}  // namespace platform_isa
