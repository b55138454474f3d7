// The system clock: time(), poll() and qelnap.
#include "platform/clock/clock.hpp"

#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <time.h>

#include "platform/arena/arena.hpp"

namespace platform_clock {
namespace {

long system_now() { return static_cast<long>(time(nullptr)); }

int system_wait_readable(int fd, long seconds) {
  if (seconds < 0) seconds = 0;
  int ms = seconds > INT_MAX / 1000 ? INT_MAX : static_cast<int>(seconds * 1000);
  struct pollfd p;
  p.fd = fd;
  p.events = POLLIN;
  p.revents = 0;
  int r = poll(&p, 1, ms);
  if (r < 0) return -1;
  if (r == 0) return 0;
  // An error or hang-up condition also ends the wait: the read that follows
  // reports it.
  return 1;
}

int system_nap(long ticks) { return qelnap(ticks); }

const Clock systemClock = {system_now, system_wait_readable, system_nap};
const Clock *installed = &systemClock;

}  // namespace

const Clock &clock() { return *installed; }
void set_clock(const Clock *c) { installed = c ? c : &systemClock; }

}  // namespace platform_clock
