// The clock the object-system client waits on: the time in seconds, a wait
// until a descriptor is readable, and the tick sleep (qelnap).  Internal
// tests install a clock of their own so that schedules of many seconds run
// in milliseconds.
#ifndef PLATFORM_CLOCK_CLOCK_HPP
#define PLATFORM_CLOCK_CLOCK_HPP

namespace platform_clock {

struct Clock {
  // Seconds since the epoch.
  long (*now)();
  // Waits up to `seconds` whole seconds (negative counts as 0) for `fd` to
  // become readable: 1 readable, 0 timed out, -1 failure (errno set; EINTR
  // when a signal interrupted the wait).
  int (*wait_readable)(int fd, long seconds);
  // Sleeps `ticks` clock ticks.
  int (*nap)(long ticks);
};

// The clock in use.
const Clock &clock();
// Installs another clock (null: the system clock again).
void set_clock(const Clock *c);

inline long now() { return clock().now(); }
inline int wait_readable(int fd, long seconds) { return clock().wait_readable(fd, seconds); }
inline int nap(long ticks) { return clock().nap(ticks); }

}  // namespace platform_clock

#endif
