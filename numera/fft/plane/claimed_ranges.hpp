// Items of a parallel loop cut into one contiguous range per member, with
// the ranges' ends shared out (internal).  Member w first claims the items
// of its own range, one at a time from that range's counter, and then
// helps the members after it with theirs: every member keeps to its own
// part of the array while all are busy, and one slowed down by the machine
// hands its last items to the others.  Every item is claimed exactly once,
// whatever the number of members that actually run; what an item does does
// not depend on who claims it.
#ifndef NUMERA_FFT_CLAIMED_RANGES_HPP
#define NUMERA_FFT_CLAIMED_RANGES_HPP

#include <algorithm>
#include <atomic>

namespace numera_fft {

// Ranges at most (members beyond share the ranges of the first ones); kept
// small so the counters cost the caller's stack little.
constexpr long kMaxRanges = 64;

struct Ranges {
  struct alignas(64) Counter {
    std::atomic<long> next;
  };
  long items = 0, ranges = 0;
  Counter at[kMaxRanges];

  // Items 0 .. n-1 for m members: min(m, kMaxRanges) ranges (at least one).
  void reset(long n, long m) {
    items = n;
    ranges = std::clamp(m, 1L, kMaxRanges);
    for (long r = 0; r < ranges; ++r) at[r].next.store(r * n / ranges, std::memory_order_relaxed);
  }
  // Calls body(item) for every item member `me` (0-based) claims.
  template <typename F> void run(long me, F &&body) {
    for (long k = 0; k < ranges; ++k) {
      const long r = (me + k) % ranges, hi = (r + 1) * items / ranges;
      if (at[r].next.load(std::memory_order_relaxed) >= hi) continue;
      for (long it; (it = at[r].next.fetch_add(1, std::memory_order_relaxed)) < hi;) body(it);
    }
  }
};

}  // namespace numera_fft

#endif
