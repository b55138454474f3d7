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

// Members a Ranges tells apart: the parallel runtime's largest team.
constexpr long kMaxMembers = 256;

struct Ranges {
  struct alignas(64) Counter {
    std::atomic<long> next;
  };
  long items = 0, members = 0;
  Counter at[kMaxMembers];

  // items 0 .. n-1 over min(m, kMaxMembers) ranges (at least one).
  void reset(long n, long m) {
    items = n;
    members = std::clamp(m, 1L, kMaxMembers);
    for (long r = 0; r < members; ++r) at[r].next.store(r * n / members, std::memory_order_relaxed);
  }
  // Calls body(item) for every item member `me` (0 .. members-1) claims.
  template <typename F> void run(long me, F &&body) {
    for (long k = 0; k < members; ++k) {
      const long r = (me + k) % members, hi = (r + 1) * items / members;
      if (at[r].next.load(std::memory_order_relaxed) >= hi) continue;
      for (long it; (it = at[r].next.fetch_add(1, std::memory_order_relaxed)) < hi;) body(it);
    }
  }
};

}  // namespace numera_fft

#endif
